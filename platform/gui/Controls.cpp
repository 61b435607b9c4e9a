/*
 * Builds the control tree. Each TControl gets its QWidget only when Widget() is first called, and
 * is then pushed its stored bounds, font, colour and children. Messages travel Perform,
 * WindowProc, WndProc, Dispatch, then a WM handler, ending in DefaultHandler. Bridge code reads
 * DefaultHandler's record of native input there. A registry maps each living control to a serial
 * that only grows; posted messages, window timers and FromWidget check it before touching a
 * control that may have been freed. Layout runs from SetBounds into the parent's Realign and
 * AlignControls, which moves anchored controls against a snapshot and stacks aligned ones.
 */
#include "platform/gui/Controls.h"

#include "platform/gui/Bridge.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/PendingInput.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

// The name of the widget property that holds the control's address; Widget() sets it and
// FromWidget reads it back.
const char* const ControlProperty = "beaconmillControl";

// Maps each living control to its serial. The constructor adds the control, and the destructor
// erases it as its last step. Exists compares both the address and the serial, so a new control
// built at a freed control's address is not taken for the old one.
std::unordered_map<const TControl*, std::uint64_t>& LiveControls() {
    static std::unordered_map<const TControl*, std::uint64_t> Live;
    return Live;
}

// Serials start at 1 and only grow, so no control has serial 0.
std::uint64_t NextSerial() {
    static std::uint64_t Serial = 0;
    return ++Serial;
}

// The control that holds the mouse. The destructor clears it, so it never names a freed control.
TControl* GCaptureControl = nullptr;

// The per-window timers: (control, id) -> service timer.
struct TWindowTimer {
    // The service that started the timer is kept with the id, so the timer is stopped on that same
    // service.
    ITimerService* Service;
    int Id;
};

// Keyed by control and event id, so SetTimer with a pair that is already running replaces that
// timer.
std::map<std::pair<const TControl*, unsigned>, TWindowTimer>& WindowTimers() {
    static std::map<std::pair<const TControl*, unsigned>, TWindowTimer> Timers;
    return Timers;
}

void KillWindowTimers(const TControl* Control) {
    auto& Timers = WindowTimers();
    for (auto It = Timers.begin(); It != Timers.end();) {
        if (It->first.first == Control) {
            It->second.Service->StopTimer(It->second.Id);
            // erase hands back the next entry, which keeps the walk valid while entries go.
            It = Timers.erase(It);
        } else {
            ++It;
        }
    }
}

} // namespace

// ---- TSizeConstraints ---------------------------------------------------------

void TSizeConstraints::Assign(TPersistent* Source) {
    // Copies all four limits and fires one Change. Any other source goes to the base Assign.
    if (auto* S = dynamic_cast<TSizeConstraints*>(Source)) {
        FMinWidth = S->FMinWidth;
        FMinHeight = S->FMinHeight;
        FMaxWidth = S->FMaxWidth;
        FMaxHeight = S->FMaxHeight;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

void TSizeConstraints::Change() {
    if (OnChange) OnChange(this);
}

void TSizeConstraints::SetMinWidth(int Value) {
    // A limit of 0 means no limit, because ConstrainedResize applies only limits above 0. Negative
    // values count as none.
    if (Value < 0) Value = 0;
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    // Raising the minimum above a set maximum raises the maximum too: with MaxWidth 50,
    // SetMinWidth(80) leaves both at 80. A maximum of 0 stays unlimited.
    if (FMaxWidth > 0 && FMaxWidth < Value) FMaxWidth = Value;
    Change();
}

void TSizeConstraints::SetMinHeight(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < Value) FMaxHeight = Value;
    Change();
}

void TSizeConstraints::SetMaxWidth(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    // Lowering the maximum below the minimum lowers the minimum: with MinWidth 80, SetMaxWidth(50)
    // leaves both at 50.
    if (Value > 0 && FMinWidth > Value) FMinWidth = Value;
    Change();
}

void TSizeConstraints::SetMaxHeight(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (Value > 0 && FMinHeight > Value) FMinHeight = Value;
    Change();
}

// ---- TControl ------------------------------------------------------------------

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FQt(std::make_unique<TQtState>()), FFont(std::make_unique<TFont>()),
      FConstraints(std::make_unique<TSizeConstraints>()), FSerial(NextSerial()) {
    ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Perform always goes through WindowProc. It starts as WndProc, and code may replace it to see
    // each message first.
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    FFont->OnChange = [this](TObject* Sender) { FontChangedEvent(Sender); };
    // A change of limits reapplies the current bounds, so SetBounds clamps them to the new limits
    // at once.
    FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
    LiveControls()[this] = FSerial;
}

TControl::~TControl() {
    // Teardown order: capture and timers go first, so nothing reaches this control again. Then it
    // leaves the parent and loses its widget. It leaves the live registry last, so Exists stays
    // true while its own teardown runs.
    Destroying();
    if (GCaptureControl == this) GCaptureControl = nullptr;
    KillWindowTimers(this);
    if (FParent) FParent->RemoveControl(this);
    DestroyWidget();
    LiveControls().erase(this);
}

bool TControl::Exists(const TControl* Control, std::uint64_t Serial) {
    auto It = LiveControls().find(Control);
    return It != LiveControls().end() && It->second == Serial;
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    // The walk goes up from the new parent. With a panel inside a form, Form->SetParent(Panel)
    // finds the form above the panel and throws.
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // A control it holds as its parent would close a loop that every walk
    // up to the form goes round for ever.
    for (const TWinControl* Up = AParent; Up; Up = Up->Parent())
        if (Up == this)
            throw EInvalidOperation(Format("Control '%s' lies inside '%s' and cannot be its parent",
                                           AParent->Name(), Name()));
    // InsertControl also takes the control out of an old parent, but it is removed here explicitly
    // before the new parent takes it.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

namespace {

// A window that leaves its form, or goes away, with the focus hands it to
// no one: Qt would pass it on to the next control of the chain, whose
// OnEnter would run while the form is being torn down.
void DropFocus(QWidget* W) {
    // The focus is cleared when it sits on W or on any widget inside it.
    QWidget* Focus = QApplication::focusWidget();
    if (Focus && (Focus == W || W->isAncestorOf(Focus))) Focus->clearFocus();
}

} // namespace

void TControl::ReparentWidget() {
    QWidget* W = FQt->Widget;
    if (!W) return;
    // A control with a parent lives in the parent's client widget. A parentless control's widget
    // is detached and hidden, except a form's, which stays a window of its own.
    QWidget* Target = FParent ? FParent->ClientWidget() : nullptr;
    if (Target && W->parentWidget() != Target) {
        W->setParent(Target);
        UpdateWidgetBounds();
    } else if (!Target && !dynamic_cast<TCustomForm*>(this) && W->parentWidget()) {
        DropFocus(W);
        W->hide();
        W->setParent(nullptr);
    }
    UpdateWidgetVisible();
}

QWidget* TControl::CreateWidget() {
    return new QWidget();
}

void TControl::WidgetCreated() {}

bool TControl::WidgetAlive() const {
    return FQt && !FQt->Widget.isNull();
}

// The live check gives nullptr for a widget that still carries the address of a control freed
// since.
TControl* TControl::FromWidget(QWidget* Widget) {
    if (!Widget)
        return nullptr;
    const QVariant V = Widget->property(ControlProperty);
    if (!V.isValid())
        return nullptr;
    auto* C = reinterpret_cast<TControl*>(V.value<quintptr>());
    return LiveControls().count(C) ? C : nullptr;
}

QWidget* TControl::Widget() {
    // The widget is made only on first use. Properties set before then are only stored, and are
    // pushed into the widget below.
    if (FQt->Widget) return FQt->Widget;
    EnsureQtApplication();
    QWidget* W = CreateWidget();
    FQt->Widget = W;
    FWidgetMade = true;
    W->setProperty(ControlProperty,
                   QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    W->setMouseTracking(true);
    // Mouse input belongs to the control under the mouse, not its parent.
    W->setAttribute(Qt::WA_NoMousePropagation);
    // The bridge is a child object of the widget, so it goes when the widget goes. DestroyWidget
    // also cuts its link to the control first.
    FQt->Bridge = new TControlBridge(this, W);
    W->installEventFilter(FQt->Bridge);
    if (FParent) {
        // The parent's widget first, so this one is made inside it.
        QWidget* Target = FParent->ClientWidget();
        W->setParent(Target);
    }
    // Bounds, font, colour, enabled state, hint and cursor may have been set before the widget
    // existed, so each is copied into it now. After that, WidgetCreated lets a subclass adjust a
    // widget that is already set up.
    UpdateWidgetBounds();
    UpdateWidgetFont();
    UpdateWidgetColor();
    W->setEnabled(FEnabled);
    W->setToolTip(ToQString(FHint));
    if (FCursor != crDefault) W->setCursor(ToQCursor(FCursor));
    WidgetCreated();
    // Children made before this widget move into it now.
    if (auto* Win = dynamic_cast<TWinControl*>(this)) {
        if (Win->PaintedWindow()) Win->UpdateWidgetFocusPolicy();
        // Each child's widget is made and then moved inside this one. The tab chain is rebuilt
        // only after all of them are in place.
        for (TControl* Child : Win->FControls) {
            Child->Widget();
            Child->ReparentWidget();
        }
        Win->UpdateTabChain();
    }
    // Visibility comes last, once the widget has its parent; UpdateWidgetVisible hides a widget
    // that still has none.
    UpdateWidgetVisible();
    return W;
}

void TControl::DestroyWidget() {
    if (!FQt) return;
    QPointer<QWidget> W = FQt->Widget;
    // The state is cleared before the widget goes: WidgetAlive and Widget() see no widget from
    // here, and a bridge still receiving events has no control to send them to.
    FQt->Widget = nullptr;
    FWidgetMade = false;
    if (FQt->Bridge) {
        FQt->Bridge->Control = nullptr;
        FQt->Bridge = nullptr;
    }
    if (!W) return;
    // With the property cleared, FromWidget no longer maps the dying widget to this control.
    W->setProperty(ControlProperty, QVariant());
    DropFocus(W);
    W->hide();
    if (TControlBridge::DispatchDepth > 0) {
        // Qt may still be delivering an event to this widget or one inside it.
        W->setParent(nullptr);
        W->deleteLater();
    } else {
        delete W.data();
    }
}

void TControl::UpdateWidgetBounds() {
    // Qt is never given a negative size; a stored negative width becomes 0.
    if (QWidget* W = FQt->Widget)
        W->setGeometry(FLeft, FTop, std::max(FWidth, 0), std::max(FHeight, 0));
}

void TControl::UpdateWidgetVisible() {
    QWidget* W = FQt->Widget;
    if (!W) return;
    // A control shows only inside a parent; a parentless one stays hidden
    // rather than becoming a window of its own.
    if (W->parentWidget())
        W->setVisible(FVisible);
    else
        W->hide();
}

void TControl::UpdateWidgetFont() {
    QWidget* W = FQt->Widget;
    if (!W) return;
    // The font colour goes into three palette roles, so plain text, edit text and button text all
    // follow it.
    W->setFont(ToQFont(*FFont));
    QPalette P = W->palette();
    const QColor Text = ToQColor(FFont->Color());
    P.setColor(QPalette::WindowText, Text);
    P.setColor(QPalette::Text, Text);
    P.setColor(QPalette::ButtonText, Text);
    W->setPalette(P);
}

void TControl::UpdateWidgetColor() {
    QWidget* W = FQt->Widget;
    if (!W) return;
    const TColor Back = EffectiveBackground();
    // A clNone background turns off filling, so whatever lies behind the widget shows through.
    if (Back == clNone) {
        W->setAutoFillBackground(false);
        return;
    }
    QPalette P = W->palette();
    P.setColor(QPalette::Window, ToQColor(Back));
    W->setPalette(P);
    W->setAutoFillBackground(true);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth < 0) AWidth = 0;
    if (AHeight < 0) AHeight = 0;
    // Example: with MinWidth 100, SetBounds(0, 0, 40, 20) stores a width of 100.
    ConstrainedResize(AWidth, AHeight);
    const bool Moved = ALeft != FLeft || ATop != FTop;
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    // Bounds equal to the stored ones send no WM_SIZE or WM_MOVE and start no realignment, so a
    // repeated call costs nothing.
    if (!Moved && !Sized) return;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateWidgetBounds();
    // While the parent is aligning, the anchor snapshot keeps its old values, so AnchorTo goes on
    // measuring from the layout the program set up.
    if (!FParent || !FParent->FAligning) UpdateAnchorRules();
    if (Sized) {
        const TRect R = ClientRect();
        // WM_SIZE carries the client width in the low word of LParam and the height in the high
        // word.
        Perform(WM_SIZE, SIZE_RESTORED,
                MakeLParam(static_cast<Word>(R.Width()), static_cast<Word>(R.Height())));
    }
    if (Moved) Perform(WM_MOVE, 0, PointToLParam(FLeft, FTop));
    // The parent lays out again after this control is moved or resized, or whenever it is aligned.
    // This is skipped while the parent is already aligning, because that alignment is what is
    // moving it.
    if (FParent && !FParent->FAligning && (FAlign != alNone || Sized || Moved)) FParent->Realign();
}

void TControl::WidgetGeometryChanged(int ALeft, int ATop, int AWidth, int AHeight) {
    // A geometry equal to the stored one ends here, with no messages.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TControl::ConstrainedResize(int& AWidth, int& AHeight) {
    const TSizeConstraints& C = *FConstraints;
    // Only limits above 0 apply. Each minimum is applied before its maximum, and the setters keep
    // a set minimum at or below a set maximum.
    if (C.MinWidth() > 0 && AWidth < C.MinWidth()) AWidth = C.MinWidth();
    if (C.MaxWidth() > 0 && AWidth > C.MaxWidth()) AWidth = C.MaxWidth();
    if (C.MinHeight() > 0 && AHeight < C.MinHeight()) AHeight = C.MinHeight();
    if (C.MaxHeight() > 0 && AHeight > C.MaxHeight()) AHeight = C.MaxHeight();
}

namespace {

// A sum of coordinates held within the int range.
int HeldCoordinate(long long Value) {
    // Example: a control with Left INT_MAX - 10 and Width 100 gets Right INT_MAX, instead of a
    // value that wraps negative.
    return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX));
}

} // namespace

TRect TControl::BoundsRect() const {
    return Rect(FLeft, FTop, HeldCoordinate(static_cast<long long>(FLeft) + FWidth),
                HeldCoordinate(static_cast<long long>(FTop) + FHeight));
}

TRect TControl::ClientRect() const {
    // The client area is the whole control, with its origin at (0, 0).
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int Value) {
    // The difference between Width and ClientWidth is kept: a Width of 120 with a client width of
    // 100, asked for client width 200, becomes 220.
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(int Value) {
    SetHeight(FHeight - ClientHeight() + Value);
}

TPoint TControl::ClientOrigin() const {
    auto* Self = const_cast<TControl*>(this);
    // With a widget, Qt maps the client widget's origin to the screen. Without one, the origin is
    // summed from the Left and Top values up the parent chain. A parentless control without a
    // widget uses its own Left and Top.
    if (Self->FQt->Widget) {
        QWidget* Client = Self->FQt->Widget;
        if (auto* Win = dynamic_cast<TWinControl*>(Self)) Client = Win->ClientWidget();
        const QPoint P = Client->mapToGlobal(QPoint(0, 0));
        return Point(P.x(), P.y());
    }
    if (!FParent) return Point(FLeft, FTop);
    const TPoint P = FParent->ClientOrigin();
    return Point(P.X + FLeft, P.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
    const TPoint O = ClientOrigin();
    return Point(P.X + O.X, P.Y + O.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
    const TPoint O = ClientOrigin();
    return Point(P.X - O.X, P.Y - O.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    // The parent lays out again at once, so the new alignment takes effect even without a resize.
    FAlign = Value;
    if (FParent) FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors) return;
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    // Snapshots the control's own bounds and the parent's client size. AnchorTo measures later
    // changes in the parent's size against these values. Without a parent the snapshot is marked
    // unknown.
    if (!FParent) {
        FAnchorsKnown = false;
        return;
    }
    const TRect R = FParent->ClientRect();
    FAnchorOrigin = Point(FLeft, FTop);
    FAnchorSize = Point(FWidth, FHeight);
    FAnchorParentSize = Point(R.Width(), R.Height());
    FAnchorsKnown = true;
}

void TControl::AnchorTo(int ParentWidth, int ParentHeight) {
    // The first call after the snapshot was lost only takes a new one; the control stays where it
    // is.
    if (!FAnchorsKnown) {
        UpdateAnchorRules();
        return;
    }
    // Reckoned in 64 bits: a control may lie near the end of the int range.
    const long long DW = static_cast<long long>(ParentWidth) - FAnchorParentSize.X;
    const long long DH = static_cast<long long>(ParentHeight) - FAnchorParentSize.Y;
    long long L = FAnchorOrigin.X;
    long long T = FAnchorOrigin.Y;
    long long W = FAnchorSize.X;
    long long H = FAnchorSize.Y;
    if (FAnchors.Contains(akLeft) && FAnchors.Contains(akRight))
        W += DW;
    else if (FAnchors.Contains(akRight))
        L += DW;
    else if (!FAnchors.Contains(akLeft))
        L += DW / 2;
    if (FAnchors.Contains(akTop) && FAnchors.Contains(akBottom))
        H += DH;
    else if (FAnchors.Contains(akBottom))
        T += DH;
    else if (!FAnchors.Contains(akTop))
        T += DH / 2;
    SetBounds(HeldCoordinate(L), HeldCoordinate(T), HeldCoordinate(W), HeldCoordinate(H));
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    // The widget changes before CM_ENABLEDCHANGED, so handlers of that message see the widget in
    // its new state.
    if (QWidget* W = FQt->Widget) W->setEnabled(Value);
    // A disabled control gets no more mouse input, the release of a press
    // it is following included: the press is cancelled instead.
    if (TControl* Capture = GCaptureControl; !Value && Capture) {
        const auto* Win = dynamic_cast<const TWinControl*>(this);
        // Capture held by this control or by any control inside it is cancelled with
        // WM_CANCELMODE, which releases it in Dispatch.
        if (Capture == this || (Win && Win->ContainsControl(Capture)))
            Capture->Perform(WM_CANCELMODE);
    }
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    // VisibleChanging runs while the old value is still in place.
    VisibleChanging();
    FVisible = Value;
    UpdateWidgetVisible();
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    // A hidden aligned control is left out of AlignControls, so its parent lays out again to close
    // or reopen its band.
    if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::Showing() const {
    // Each ancestor must be visible too. A control without a parent is not showing by this rule.
    return FVisible && FParent && FParent->Showing();
}

void TControl::FontChangedEvent(TObject*) {
    // A font change made by the program ends ParentFont. A change copied from the parent runs with
    // FUpdatingParentFont set, and so keeps ParentFont.
    if (!FUpdatingParentFont) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::FontChanged() {
    UpdateWidgetFont();
}

void TControl::ColorChanged() {
    UpdateWidgetColor();
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    // Turning ParentFont on copies the parent's font at once.
    if (Value && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) {
    if (!FParentFont || !FParent) return;
    // The flag is reset on both paths, so a throwing Assign cannot leave later font changes
    // counted as inherited.
    FUpdatingParentFont = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FUpdatingParentFont = false;
        throw;
    }
    FUpdatingParentFont = false;
}

void TControl::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // An explicit colour ends ParentColor, so later colour changes in the parent no longer reach
    // this control.
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    if (Value && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::CMParentColorChanged(TMessage&) {
    // The inherited colour is stored directly rather than through SetColor, so ParentColor stays
    // on. An equal colour sends no CM_COLORCHANGED.
    if (!FParentColor || !FParent || FColor == FParent->Color()) return;
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (Value == FBiDiMode) return;
    FBiDiMode = Value;
    Invalidate();
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (QWidget* W = FQt->Widget) {
        // crDefault removes the widget's own cursor, so the widget shows the cursor it inherits.
        if (Value == crDefault)
            W->unsetCursor();
        else
            W->setCursor(ToQCursor(Value));
    }
    Perform(CM_CURSORCHANGED);
}

void TControl::SetHint(const AnsiString& Value) {
    FHint = Value;
    if (QWidget* W = FQt->Widget) W->setToolTip(ToQString(Value));
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (Value == FPopupMenu) return;
    if (FPopupMenu) RemoveFreeNotification(FPopupMenu);
    FPopupMenu = Value;
    // The free notification makes Notification clear FPopupMenu when the menu is freed, so the
    // field never points at a freed menu.
    if (Value) FreeNotification(Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

AnsiString TControl::GetText() const {
    return FText;
}

void TControl::SetTextValue(const AnsiString& Value) {
    FText = Value;
}

void TControl::SetText(const AnsiString& Value) {
    // Text equal to the current text sends no CM_TEXTCHANGED.
    if (GetText() == Value) return;
    SetTextValue(Value);
    TextChanged();
}

void TControl::TextChanged() {
    Perform(CM_TEXTCHANGED);
}

void TControl::Invalidate() {
    InvalidateWidgetArea(nullptr);
}

void TControl::InvalidateWidgetArea(const TRect* R) {
    if (QWidget* W = FQt->Widget) {
        // R is in widget coordinates; nullptr marks the whole widget. A control with no widget has
        // nothing to mark.
        if (R)
            W->update(R->Left, R->Top, R->Width(), R->Height());
        else
            W->update();
    }
}

void TControl::Update() {
    // repaint paints at once, unlike update, which only marks the area for a later paint.
    if (QWidget* W = FQt->Widget) W->repaint();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (FParent) {
        auto& List = FParent->FControls;
        // The last entry of FControls is the front one. ControlAtPos searches from the end, so the
        // control brought to front wins hit tests.
        List.erase(std::remove(List.begin(), List.end(), this), List.end());
        List.push_back(this);
    }
    // A widget that is a window of its own is not raised.
    if (QWidget* W = FQt->Widget; W && !W->isWindow()) W->raise();
}

void TControl::SendToBack() {
    if (FParent) {
        auto& List = FParent->FControls;
        List.erase(std::remove(List.begin(), List.end(), this), List.end());
        // Moving to the start of FControls makes this the control found last by ControlAtPos.
        List.insert(List.begin(), this);
    }
    if (QWidget* W = FQt->Widget) W->lower();
}

LRESULT TControl::Perform(unsigned Msg, WPARAM WParam, LPARAM LParam) {
    // Result starts at 0, which is what Perform returns for a message that no handler answers.
    TMessage Message{Msg, WParam, LParam, 0};
    WindowProc(Message);
    return Message.Result;
}

void TControl::WndProc(TMessage& Message) {
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE: {
        // TWMMouse gives typed access to the button state and coordinates of the same message.
        TWMMouse M(Message);
        WMMouseMove(M);
        return;
    }
    case WM_LBUTTONDOWN: {
        TWMMouse M(Message);
        WMLButtonDown(M);
        return;
    }
    case WM_LBUTTONUP: {
        TWMMouse M(Message);
        WMLButtonUp(M);
        return;
    }
    case WM_LBUTTONDBLCLK: {
        TWMMouse M(Message);
        WMLButtonDblClk(M);
        return;
    }
    case WM_RBUTTONDOWN: {
        TWMMouse M(Message);
        WMRButtonDown(M);
        return;
    }
    case WM_RBUTTONUP: {
        TWMMouse M(Message);
        WMRButtonUp(M);
        return;
    }
    case WM_MBUTTONDOWN: {
        TWMMouse M(Message);
        WMMButtonDown(M);
        return;
    }
    case WM_MBUTTONUP: {
        TWMMouse M(Message);
        WMMButtonUp(M);
        return;
    }
    case WM_SIZE:
        // The default handling runs before OnResize, so the handler sees the size already handled.
        DefaultHandler(Message);
        Resize();
        return;
    case CM_FONTCHANGED:
        FontChanged();
        return;
    case CM_COLORCHANGED:
        ColorChanged();
        return;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        return;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        return;
    case WM_CANCELMODE:
    case CM_CANCELMODE:
        // Cancel mode releases the mouse when this control holds it.
        if (GCaptureControl == this) SetMouseCapture(false);
        DefaultHandler(Message);
        return;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        return;
    case WM_MOUSEWHEEL:
        WMMouseWheel(Message);
        return;
    default:
        DefaultHandler(Message);
    }
}

bool TControl::FromNativeInput(unsigned Msg) const {
    // True only while Qt input is being delivered and the message is the one the bridge sent for
    // it.
    return FQt->NativeDepth > 0 && FQt->NativeMsg == Msg;
}

void TControl::DefaultHandler(TMessage& Message) {
    TQtState& Q = *FQt;
    // The bridge reads NativeReached and NativeWParam after delivery. Reaching DefaultHandler lets
    // the Qt event go on to the widget, and with the WParam as the handlers left it.
    if (Q.NativeDepth > 0 && Message.Msg == Q.NativeMsg) {
        Q.NativeReached = true;
        Q.NativeWParam = Message.WParam;
    }
    switch (Message.Msg) {
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(GetText().size());
        break;
    case WM_NCHITTEST: {
        // A point over the control is in its client area.
        const TPoint P = ScreenToClient(Point(SignedLo(static_cast<std::uintptr_t>(Message.LParam)),
                                              SignedHi(static_cast<std::uintptr_t>(Message.LParam))));
        // Example: a control at screen (100, 50), 80 by 20. The point (150, 60) maps to client
        // (50, 10) and gets HTCLIENT; the point (190, 60) maps to x 90 and gets HTNOWHERE.
        Message.Result = P.X >= 0 && P.Y >= 0 && P.X < FWidth && P.Y < FHeight ? HTCLIENT : HTNOWHERE;
        break;
    }
    default:
        break;
    }
}

namespace {

TShiftState MouseShift(unsigned Keys) {
    TShiftState S;
    if (Keys & MK_SHIFT) S << ssShift;
    if (Keys & MK_CONTROL) S << ssCtrl;
    if (Keys & MK_LBUTTON) S << ssLeft;
    if (Keys & MK_RBUTTON) S << ssRight;
    if (Keys & MK_MBUTTON) S << ssMiddle;
    // The MK_ flags carry no Alt state, so Alt is read from the keyboard state.
    if (KeyboardStateToShiftState().Contains(ssAlt)) S << ssAlt;
    return S;
}

} // namespace

void TControl::SendCancelMode(TControl* Sender) {
    if (TCustomForm* Form = GetParentForm(this)) {
        // The form's active control is told to cancel any mode it is in, unless it is the sender.
        // LParam carries the sender.
        if (Form != Sender && Form->ActiveControl() && Form->ActiveControl() != Sender)
            Form->ActiveControl()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
    }
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
    if (ControlStyle.Contains(csNoStdEvents)) return;
    // Shift adds flags the message cannot carry, such as ssDouble for a double click.
    MouseDown(Button, MouseShift(Message.Keys()) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
    if (ControlStyle.Contains(csNoStdEvents)) return;
    MouseUp(Button, MouseShift(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMMouseMove(TWMMouse& Message) {
    DefaultHandler(Message.Message);
    if (!ControlStyle.Contains(csNoStdEvents))
        MouseMove(MouseShift(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TWMMouse& Message) {
    // An automatic drag takes the press: the drag has the mouse from here.
    if (FDragMode == dmAutomatic) {
        // An automatic drag takes the press in place of the normal handling: no capture, no
        // csClicked, and no OnMouseDown.
        BeginDrag(false);
        return;
    }
    // Order: other controls' modes end, then default handling, capture, the click mark, and
    // finally OnMouseDown.
    SendCancelMode(this);
    DefaultHandler(Message.Message);
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (ControlStyle.Contains(csClickEvents)) ControlState << csClicked;
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonUp(TWMMouse& Message) {
    DefaultHandler(Message.Message);
    // Capture is released before Click runs, so a Click handler starts with no control holding the
    // mouse.
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (ControlState.Contains(csClicked)) {
        ControlState >> csClicked;
        const TRect R = ClientRect();
        // Click needs a press marked csClicked and a release inside the client area. Pressing and
        // then releasing at x = -5 gives no Click, but OnMouseUp still fires.
        if (Message.XPos() >= R.Left && Message.XPos() < R.Right && Message.YPos() >= R.Top &&
            Message.YPos() < R.Bottom)
            Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
    SendCancelMode(this);
    DefaultHandler(Message.Message);
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // DblClick fires before OnMouseDown with ssDouble. No csClicked is set, so the release that
    // follows gives no Click.
    if (ControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMRButtonDown(TWMMouse& Message) {
    // Right and middle buttons neither capture the mouse nor click; they only raise the mouse
    // events.
    DefaultHandler(Message.Message);
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonUp(TWMMouse& Message) {
    DefaultHandler(Message.Message);
    DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonDown(TWMMouse& Message) {
    DefaultHandler(Message.Message);
    DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonUp(TWMMouse& Message) {
    DefaultHandler(Message.Message);
    DoMouseUp(Message, mbMiddle);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

bool TControl::MouseCapture() const {
    return GCaptureControl == this;
}

void TControl::SetMouseCapture(bool Value) {
    // Releasing acts only when this control holds the mouse, so it cannot take capture from
    // another control.
    if (Value)
        SetCaptureControl(this);
    else if (GCaptureControl == this)
        SetCaptureControl(nullptr);
}

TControl* GetCaptureControl() {
    return GCaptureControl;
}

void SetCaptureControl(TControl* Control) {
    if (Control == GCaptureControl) return;
    TControl* Old = GCaptureControl;
    // The new holder is stored before the old one is told, so a WM_CAPTURECHANGED handler already
    // sees it. LParam carries the new holder, which is nullptr on release.
    GCaptureControl = Control;
    if (Old) Old->Perform(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(Control));
}

// ---- TWinControl ------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    Destroying();
    // A parent frees its children, as the owner would; each one leaves the
    // owner's list as it goes.
    while (!FControls.empty()) {
        // Children go from the back. Each one is removed before it is freed, so the loop ends once
        // every child is gone.
        TControl* Child = FControls.back();
        RemoveControl(Child);
        delete Child;
    }
    // Leave the parent while this is still a windowed control: by the time
    // the base destructor runs, the parent could no longer tell it is one and
    // would keep it in its tab order.
    if (Parent()) Parent()->RemoveControl(this);
}

TControl* TWinControl::Controls(int Index) const {
    if (Index < 0 || Index >= ControlCount())
        throw EListError(Format("List index out of bounds (%d)", Index));
    // An index outside 0..ControlCount-1 raises EListError instead of reading past the list.
    return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
    // A control that already belongs here is not inserted again, so it is never listed twice.
    if (!AControl || AControl->FParent == this) return;
    if (AControl->FParent) AControl->FParent->RemoveControl(AControl);
    FControls.push_back(AControl);
    AControl->FParent = this;
    // Only windowed controls join the tab order.
    if (auto* Win = dynamic_cast<TWinControl*>(AControl)) FTabList.push_back(Win);
    AControl->UpdateAnchorRules();
    // A parent that has a widget makes the child's widget at once and relinks the tab chain.
    // Otherwise the child's widget, if it has one, is only detached until the parent's widget is
    // made.
    if (WidgetAllocated()) {
        AControl->Widget();
        AControl->ReparentWidget();
        UpdateTabChain();
    } else {
        AControl->ReparentWidget();
    }
    // The child takes the parent's font and colour where its ParentFont and ParentColor ask for
    // them.
    AControl->Perform(CM_PARENTFONTCHANGED);
    AControl->Perform(CM_PARENTCOLORCHANGED);
    if (AControl->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto It = std::find(FControls.begin(), FControls.end(), AControl);
    if (It == FControls.end()) return;
    FControls.erase(It);
    if (auto* Win = dynamic_cast<TWinControl*>(AControl))
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
    // The form may point at this control, or at one inside it, as active, focused or entered.
    // These pointers are cleared, so the form never keeps a control that has left it. Entered
    // moves up to this parent, with no exit sent.
    if (TCustomForm* Form = GetParentForm(this)) {
        if (Form->FActiveControl == AControl ||
            (dynamic_cast<TWinControl*>(AControl) && Form->FActiveControl &&
             static_cast<TWinControl*>(AControl)->ContainsControl(Form->FActiveControl)))
            Form->FActiveControl = nullptr;
        if (Form->FFocusedControl == AControl ||
            (dynamic_cast<TWinControl*>(AControl) && Form->FFocusedControl &&
             static_cast<TWinControl*>(AControl)->ContainsControl(Form->FFocusedControl)))
            Form->FFocusedControl = nullptr;
        // The control leaves without an exit; its parent stays entered.
        if (Form->FEnteredControl == AControl ||
            (dynamic_cast<TWinControl*>(AControl) && Form->FEnteredControl &&
             static_cast<TWinControl*>(AControl)->ContainsControl(Form->FEnteredControl)))
            Form->FEnteredControl = this;
    }
    AControl->FParent = nullptr;
    AControl->FAnchorsKnown = false;
    // During this control's own destruction, widgets are neither moved nor laid out again.
    if (!ComponentState().Contains(csDestroying)) AControl->ReparentWidget();
    if (AControl->FAlign != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    // A control counts as containing itself.
    for (const TControl* C = Control; C; C = C->FParent)
        if (C == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& P, bool AllowDisabled) const {
    // P is in this control's client coordinates, the space BoundsRect uses. The search runs from
    // front to back, and the right and bottom edges lie outside the control.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!C->Visible() || (!AllowDisabled && !C->Enabled())) continue;
        const TRect R = C->BoundsRect();
        if (P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom) return C;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // A copy is walked, so a handler that adds or removes controls does not upset the loop. The
    // first non-zero Result stops the broadcast.
    const std::vector<TControl*> List = FControls;
    for (TControl* C : List) {
        C->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(unsigned Msg) {
    TMessage Message{Msg, 0, 0, 0};
    Broadcast(Message);
}

HWND TWinControl::Handle() {
    // The window handle is the control itself, once HandleNeeded has run.
    HandleNeeded();
    return this;
}

QWidget* TWinControl::ClientWidget() {
    return Widget();
}

TTabOrder TWinControl::TabOrder() const {
    // The position in the parent's tab list, or -1 without a parent.
    if (!FParent) return -1;
    const auto& List = FParent->FTabList;
    auto It = std::find(List.begin(), List.end(), this);
    return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(TTabOrder Value) {
    if (!FParent) return;
    auto& List = FParent->FTabList;
    auto It = std::find(List.begin(), List.end(), this);
    if (It == List.end()) return;
    List.erase(It);
    // Example: in [A, B, C], B.SetTabOrder(10) removes B, clamps 10 to 2, and gives [A, C, B].
    if (Value < 0) Value = 0;
    if (Value > static_cast<int>(List.size())) Value = static_cast<int>(List.size());
    List.insert(List.begin() + Value, this);
    FParent->UpdateTabChain();
}

void TWinControl::UpdateTabChain() {
    // Qt keeps one flat focus chain per window and moves only the widget it
    // is given, not the widgets inside it: the chain is laid out for the
    // whole form, each container's controls right after the container, so
    // Tab reaches the controls inside a container (a calendar's day grid)
    // in their place in the tab order. Qt leaves a widget that takes no
    // focus out of the chain, so such a widget is passed over here.
    const TWinControl* Root = this;
    // The chain is built from the nearest form up the parent chain, or from the topmost parent
    // when no form lies above.
    while (Root->Parent() && !dynamic_cast<const TCustomForm*>(Root))
        Root = Root->Parent();
    std::vector<TWinControl*> List;
    Root->GetTabOrderList(List);
    QWidget* Previous = nullptr;
    for (TWinControl* C : List) {
        if (!C->WidgetAllocated()) continue;
        QWidget* W = C->Widget();
        if (W->focusPolicy() == Qt::NoFocus) continue;
        // Tab order is linked only between widgets in the same top-level window.
        if (Previous && Previous->window() == W->window()) QWidget::setTabOrder(Previous, W);
        Previous = W;
    }
}

void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop) return;
    FTabStop = Value;
    UpdateWidgetFocusPolicy();
    // A control that now takes the focus joins the chain in its place.
    if (Parent()) Parent()->UpdateTabChain();
    Perform(CM_TABSTOPCHANGED);
}

void TWinControl::UpdateWidgetFocusPolicy() {
    if (!WidgetAllocated()) return;
    QWidget* W = Widget();
    // A control that draws itself (a grid) takes the focus on a click by
    // its own mouse handling, and only then; with a tab stop, Tab reaches
    // it as it reaches any other control.
    if (PaintedWindow()) {
        W->setFocusPolicy(FTabStop ? Qt::TabFocus : Qt::NoFocus);
        return;
    }
    // A widget made to take no focus keeps that policy. Others get StrongFocus with a tab stop,
    // and ClickFocus without one.
    if (W->focusPolicy() == Qt::NoFocus) return;
    W->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TWinControl::CanFocus() const {
    TCustomForm* Form = GetParentForm(const_cast<TWinControl*>(this));
    if (!Form) return false;
    // Every control from this one up to the form, the form itself excluded, must be visible and
    // enabled. A control without a form cannot take focus.
    for (const TControl* C = this; C && C != Form; C = C->Parent())
        if (!C->Visible() || !C->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    // ValidParentForm throws for a control outside any form.
    TCustomForm* Form = ValidParentForm(this);
    Form->SetActiveControl(this);
}

bool TWinControl::Focused() const {
    if (!WidgetAllocated()) return false;
    QWidget* W = const_cast<TWinControl*>(this)->Widget();
    QWidget* Focus = QApplication::focusWidget();
    // Focus also counts as here when it lies on a focus proxy, or on an inner widget that belongs
    // to no control, such as the edit part of a composite widget.
    return Focus && (Focus == W || (W->focusProxy() && Focus == W->focusProxy()) ||
                     (Focus->focusProxy() == W) || (W->isAncestorOf(Focus) && !FromWidget(Focus)));
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    // Depth first: each container comes right before the controls inside it.
    for (TWinControl* C : FTabList) {
        List.push_back(C);
        C->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop, bool CheckParent) const {
    std::vector<TWinControl*> List;
    GetTabOrderList(List);
    if (List.empty()) return nullptr;
    const int N = static_cast<int>(List.size());
    auto It = std::find(List.begin(), List.end(), CurControl);
    // A current control that is not in the list starts the search at an end, so that going forward
    // checks index 0 first and going back checks the last index first.
    int Start = It == List.end() ? (GoForward ? N - 1 : 0) : static_cast<int>(It - List.begin());
    int I = Start;
    // Each entry is visited at most once, wrapping around the ends. Example: in [A, B, C] from B
    // going forward, C is tried, then A.
    for (int Step = 0; Step < N; ++Step) {
        I = GoForward ? (I + 1) % N : (I - 1 + N) % N;
        TWinControl* C = List[static_cast<std::size_t>(I)];
        if (C == CurControl) continue;
        if ((!CheckTabStop || C->TabStop()) && (!CheckParent || C->Parent() == this) &&
            C->CanFocus())
            return C;
    }
    return nullptr;
}

void TWinControl::EnableAlign() {
    // A call while alignment is already enabled does nothing. The level reaching 0 lays the
    // controls out once.
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
    // Realign does nothing while alignment is disabled, while it is already running, or while this
    // control is being destroyed.
    if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csDestroying)) return;
    TRect R = ClientRect();
    AdjustClientRect(R);
    FAligning = true;
    try {
        AlignControls(nullptr, R);
    } catch (...) {
        FAligning = false;
        throw;
    }
    FAligning = false;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::AlignControls(TControl*, TRect& R) {
    const TRect Client = ClientRect();
    // Anchored controls are placed against the full client size before the aligned bands are
    // carved from R.
    for (TControl* C : FControls)
        if (C->FAlign == alNone) C->AnchorTo(Client.Width(), Client.Height());

    auto Collect = [this](TAlign A) {
        std::vector<TControl*> List;
        for (TControl* C : FControls)
            if (C->FAlign == A && C->Visible()) List.push_back(C);
        return List;
    };
    auto Top = Collect(alTop);
    // Bands take the edges in order: top, bottom, left, right, then client in what is left.
    // Example: client 300 by 200 with top 30, bottom 20, left 50. The top band gets (0, 0, 300,
    // 30), the bottom band gets y 180, the left band gets (0, 30) sized 50 by 150, and the client
    // gets (50, 30) sized 250 by 150.
    std::stable_sort(Top.begin(), Top.end(),
                     [](TControl* A, TControl* B) { return A->Top() < B->Top(); });
    for (TControl* C : Top) {
        C->SetBounds(R.Left, R.Top, R.Width(), C->Height());
        R.Top += C->Height();
    }
    auto Bottom = Collect(alBottom);
    // Bottom bands are sorted by their lower edge, lowest first, so the control nearest the bottom
    // stays outermost; right bands likewise by their right edge.
    std::stable_sort(Bottom.begin(), Bottom.end(), [](TControl* A, TControl* B) {
        return A->BoundsRect().Bottom > B->BoundsRect().Bottom;
    });
    for (TControl* C : Bottom) {
        C->SetBounds(R.Left, R.Bottom - C->Height(), R.Width(), C->Height());
        R.Bottom -= C->Height();
    }
    auto LeftList = Collect(alLeft);
    std::stable_sort(LeftList.begin(), LeftList.end(),
                     [](TControl* A, TControl* B) { return A->Left() < B->Left(); });
    for (TControl* C : LeftList) {
        C->SetBounds(R.Left, R.Top, C->Width(), R.Height());
        R.Left += C->Width();
    }
    auto RightList = Collect(alRight);
    std::stable_sort(RightList.begin(), RightList.end(), [](TControl* A, TControl* B) {
        return A->BoundsRect().Right > B->BoundsRect().Right;
    });
    for (TControl* C : RightList) {
        C->SetBounds(R.Right - C->Width(), R.Top, C->Width(), R.Height());
        R.Right -= C->Width();
    }
    for (TControl* C : Collect(alClient))
        C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TWinControl::Resize() {
    // The children are laid out before OnResize, so the handler sees them in their new places.
    Realign();
    TControl::Resize();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // After updating its own widget, the control passes the change on so children with ParentFont
    // follow.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        TWMKey M(Message);
        // A key that DoKeyDown consumed, because the handler set it to 0, goes no further.
        if (DoKeyDown(M)) return;
        const Word Key = M.CharCode();
        // Enter or Escape that the control does not want is offered to the form as CM_DIALOGKEY. A
        // non-zero answer ends the key.
        if ((Key == VK_RETURN || Key == VK_ESCAPE) && !WantsKey(Key))
            if (TCustomForm* Form = GetParentForm(this);
                Form && Form != this && Form->Perform(CM_DIALOGKEY, Key) != 0)
                return;
        // Alt and a letter or digit that no one took is an accelerator: the
        // form offers it to its controls as a dialog character. Taken or
        // not, it types nothing (with Ctrl too it may be a character the
        // keyboard makes that way).
        if (Message.Msg == WM_SYSKEYDOWN &&
            ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))) {
            if (TCustomForm* Form = GetParentForm(this);
                Form && Form->Perform(CM_DIALOGCHAR, Key) != 0)
                return;
            // A non-negative GetKeyState means Ctrl is up. Only with Ctrl down does the key go on
            // to default handling.
            if (GetKeyState(VK_CONTROL) >= 0) return;
        }
        DefaultHandler(Message);
        return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        TWMKey M(Message);
        if (!DoKeyUp(M)) DefaultHandler(Message);
        return;
    }
    case WM_CHAR: {
        TWMKey M(Message);
        if (!DoKeyPress(M)) DefaultHandler(Message);
        return;
    }
    case WM_SYSCHAR:
        // Alt and a character that no key code names (a letter beyond
        // ASCII): the form offers the whole character to its controls as an
        // accelerator, as it does Alt and a letter key, and it types nothing.
        if (TCustomForm* Form = GetParentForm(this);
            Form && Form->Perform(CM_DIALOGCHAR, Message.WParam) != 0)
            return;
        if (GetKeyState(VK_CONTROL) >= 0) return;
        DefaultHandler(Message);
        return;
    case WM_SETFOCUS:
        DefaultHandler(Message);
        if (TCustomForm* Form = GetParentForm(this))
            if (Form != this) Form->SetFocusedControl(this);
        return;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        TControl::Dispatch(Message);
        // A control hidden or disabled with the focus inside gives it up,
        // and the controls the focus leaves exit (an open drop-down closes
        // with its grid's exit). Where the platform found another control
        // to take the focus, that move has done it already; where it found
        // none, the form keeps no focused control.
        if (Visible() && Enabled()) return;
        if (TCustomForm* Form = GetParentForm(this);
            Form && Form != this && !Form->ComponentState().Contains(csDestroying) &&
            !ComponentState().Contains(csDestroying) && ContainsControl(Form->FFocusedControl))
            Form->SetFocusedControl(nullptr);
        return;
    case CM_ENTER:
        DoEnter();
        return;
    case CM_EXIT:
        DoExit();
        return;
    default:
        TControl::Dispatch(Message);
    }
}

bool TWinControl::DoKeyDown(TWMKey& Message) {
    TCustomForm* Form = GetParentForm(this);
    // A form with KeyPreview sees the key first, and can consume it there.
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyDown(Message)) return true;
    if (!ControlStyle.Contains(csNoStdEvents)) {
        Word Key = Message.CharCode();
        KeyDown(Key, KeyboardStateToShiftState());
        // The code the handler left is written back, so DefaultHandler gets the changed key. A key
        // set to 0 counts as consumed.
        Message.SetCharCode(Key);
        if (Key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyUp(Message)) return true;
    if (!ControlStyle.Contains(csNoStdEvents)) {
        Word Key = Message.CharCode();
        KeyUp(Key, KeyboardStateToShiftState());
        Message.SetCharCode(Key);
        if (Key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyPress(Message)) return true;
    if (!ControlStyle.Contains(csNoStdEvents)) {
        char Ch = static_cast<char>(Message.CharCode());
        KeyPress(Ch);
        // Same rule for characters: a character set to 0 is consumed, and any other is written
        // back for default handling.
        Message.SetCharCode(static_cast<unsigned char>(Ch));
        if (Ch == 0) return true;
    }
    return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::WantsKey(Word) const {
    // By default a control wants neither Enter nor Escape, so both go to the form as dialog keys.
    return false;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---- free functions ---------------------------------------------------------------

TCustomForm* GetParentForm(TControl* Control) {
    // The topmost ancestor, when that is a form. nullptr both for a null control and for a tree
    // that does not end in a form.
    if (!Control) return nullptr;
    TControl* Top = Control;
    while (Top->Parent())
        Top = Top->Parent();
    return dynamic_cast<TCustomForm*>(Top);
}

TCustomForm* ValidParentForm(TControl* Control) {
    TCustomForm* Form = GetParentForm(Control);
    // Throws naming the control; a null control gives an empty name.
    if (!Form)
        throw EInvalidOperation(
            Format("Control '%s' has no parent window", Control ? Control->Name() : AnsiString()));
    return Form;
}

LRESULT SendMessage(HWND Wnd, unsigned Msg, WPARAM WParam, LPARAM LParam) {
    // Delivered at once through Perform; a null window returns 0.
    return Wnd ? Wnd->Perform(Msg, WParam, LParam) : 0;
}

namespace {

// The posted messages not yet delivered, in posting order, so that one can
// be taken out before the event loop gets to it.
struct TPostedMessage {
    // Id ties the entry to its queued delivery call. Serial lets the delivery drop a message whose
    // window was freed.
    std::uint64_t Id;
    HWND Wnd;
    std::uint64_t Serial;
    TMessage Message;
};

struct TPostedQueue {
    // Every access to Waiting and NextId holds Lock.
    std::mutex Lock;
    std::deque<TPostedMessage> Waiting;
    std::uint64_t NextId = 0;
};

TPostedQueue& PostedQueue() {
    static TPostedQueue Queue;
    return Queue;
}

} // namespace

bool PostMessage(HWND Wnd, unsigned Msg, WPARAM WParam, LPARAM LParam) {
    if (!Wnd) return false;
    EnsureQtApplication();
    const std::uint64_t Serial = Wnd->Serial();
    TPostedQueue& Queue = PostedQueue();
    std::uint64_t Id;
    {
        std::lock_guard Guard(Queue.Lock);
        Id = Queue.NextId++;
        // The entry is recorded before the call is queued, so RemovePostedMessage can find it
        // until delivery.
        Queue.Waiting.push_back({Id, Wnd, Serial, TMessage{Msg, WParam, LParam, 0}});
    }
    QMetaObject::invokeMethod(
        qApp,
        [Wnd, Serial, Msg, WParam, LParam, Id] {
            {
                TPostedQueue& Queue = PostedQueue();
                std::lock_guard Guard(Queue.Lock);
                const auto It = std::find_if(Queue.Waiting.begin(), Queue.Waiting.end(),
                                             [Id](const TPostedMessage& P) { return P.Id == Id; });
                // The lock is released before Perform, so a handler may post or remove messages
                // without blocking.
                if (It == Queue.Waiting.end()) return; // taken out
                Queue.Waiting.erase(It);
            }
            // A message for a window freed since it was posted is dropped.
            if (!TControl::Exists(Wnd, Serial)) return;
            SafeCall(Wnd, [&] { Wnd->Perform(Msg, WParam, LParam); });
        },
        Qt::QueuedConnection);
    return true;
}

// Takes out the first waiting match in posting order. A null Wnd matches any window. Entries whose
// window is gone are passed over.
bool RemovePostedMessage(HWND Wnd, unsigned Msg, TMsg* Removed) {
    TPostedQueue& Queue = PostedQueue();
    std::lock_guard Guard(Queue.Lock);
    const auto It =
        std::find_if(Queue.Waiting.begin(), Queue.Waiting.end(), [&](const TPostedMessage& P) {
            // A message for a window gone since is dropped at delivery anyway.
            return P.Message.Msg == Msg && (!Wnd || P.Wnd == Wnd) &&
                   TControl::Exists(P.Wnd, P.Serial);
        });
    if (It == Queue.Waiting.end()) return false;
    if (Removed) {
        *Removed = TMsg{};
        Removed->hwnd = It->Wnd;
        Removed->message = It->Message.Msg;
        Removed->wParam = It->Message.WParam;
        Removed->lParam = It->Message.LParam;
    }
    Queue.Waiting.erase(It);
    return true;
}

unsigned SetTimer(HWND Wnd, unsigned IDEvent, unsigned Elapse) {
    if (!Wnd) return 0;
    // A running timer with the same window and id is stopped first, so each pair has at most one
    // timer.
    KillTimer(Wnd, IDEvent);
    const std::uint64_t Serial = Wnd->Serial();
    ITimerService& Service = TimerService();
    const int Id = Service.StartTimer(HeldTimerPeriod(Elapse), [Wnd, Serial, IDEvent] {
        if (!TControl::Exists(Wnd, Serial)) return;
        SafeCall(Wnd, [&] { Wnd->Perform(WM_TIMER, IDEvent, 0); });
    });
    WindowTimers()[{Wnd, IDEvent}] = TWindowTimer{&Service, Id};
    // Id 0 is reported as 1; any other id is returned as given.
    return IDEvent == 0 ? 1 : IDEvent;
}

bool KillTimer(HWND Wnd, unsigned IDEvent) {
    auto& Timers = WindowTimers();
    auto It = Timers.find({Wnd, IDEvent});
    // False when the pair has no running timer.
    if (It == Timers.end()) return false;
    It->second.Service->StopTimer(It->second.Id);
    Timers.erase(It);
    return true;
}
