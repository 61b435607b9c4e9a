/*
 * Backs the framework's standard controls with Qt widgets. Each control makes its widget in
 * CreateWidget and copies its stored fields into it in WidgetCreated; after that, property setters
 * write straight to the widget. The widgets' signals become the framework's events (Click, Change,
 * Select, Scroll) through SafeCall, so an exception from a handler goes to the application instead
 * of through Qt. While code writes a widget's value, TSettingGuard raises GSettingInCode, and the
 * signal handlers skip what the program did itself. Offsets cross between the framework's UTF-8
 * bytes and Qt's UTF-16 positions through the QtApp.h helpers.
 */
#include "platform/gui/StdCtrls.h"

#include "platform/gui/Accelerators.h"
#include "platform/gui/Bridge.h"
#include "platform/gui/EditTextRules.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/Exceptions.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Code changing a widget's value: the widget's change signals, which stand
// for the user's changes, are not passed on meanwhile.
class TSettingGuard {
public:
    // Keeps the flag's old value and puts it back on destruction, so guards nest: an inner guard
    // ending leaves the outer guard's true in place.
    explicit TSettingGuard(bool& Flag) : FFlag(Flag), FOld(Flag) { Flag = true; }
    ~TSettingGuard() { FFlag = FOld; }
    TSettingGuard(const TSettingGuard&) = delete;
    TSettingGuard& operator=(const TSettingGuard&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// One flag for the whole layer is enough: code runs on one thread, and a
// value set in code never waits for the user.
bool GSettingInCode = false;

// Drops each single '&' and turns "&&" into one '&': "&Save && Exit" becomes "Save & Exit", and a
// lone trailing '&' is dropped too.
AnsiString StripAccelerators(const AnsiString& S) {
    AnsiString Result;
    for (std::size_t I = 0; I < S.size(); ++I) {
        if (S[I] == '&') {
            if (I + 1 < S.size() && S[I + 1] == '&') {
                Result += '&';
                ++I;
            }
            continue;
        }
        Result += S[I];
    }
    return Result;
}

} // namespace

// ---- TCustomLabel ---------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TControl(AOwner) {
    FWidth = 65;
    FHeight = 17;
    ControlStyle << csReplicatable;
}

QWidget* TCustomLabel::CreateWidget() {
    return new QLabel();
}

void TCustomLabel::WidgetCreated() {
    UpdateLabel();
}

// Writes text, alignment and wrapping to the QLabel. Before the widget exists this does nothing,
// and WidgetCreated calls it again to catch up.
void TCustomLabel::UpdateLabel() {
    if (!WidgetAllocated()) return;
    auto* L = static_cast<QLabel*>(Widget());
    // Plain text, so a caption that looks like markup is shown as typed, not read as rich text.
    L->setTextFormat(Qt::PlainText);
    // With FShowAccelChar, the accelerator marks are taken out of the shown text; without it,
    // every '&' is shown as it stands.
    L->setText(ToQString(FShowAccelChar ? StripAccelerators(FText) : FText));
    Qt::Alignment A = FAlignment == taCenter         ? Qt::AlignHCenter
                      : FAlignment == taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    A |= FLayout == tlCenter   ? Qt::AlignVCenter
         : FLayout == tlBottom ? Qt::AlignBottom
                               : Qt::AlignTop;
    L->setAlignment(A);
    L->setWordWrap(FWordWrap);
}

// Fits the label to its text with the font's metrics. It does nothing while the component is
// loading or when AutoSize is off.
void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    // Font metrics need the Qt application object; EnsureQtApplication makes it when there is none
    // yet.
    EnsureQtApplication();
    const QFontMetrics M(ToQFont(*Font()));
    const QString Shown = ToQString(FShowAccelChar ? StripAccelerators(FText) : FText);
    int W = FWidth;
    int H;
    if (FWordWrap) {
        // Wrapped: the width stays, and only the height follows the text, measured in a very tall
        // box at least 1 pixel wide.
        H = M.boundingRect(QRect(0, 0, std::max(W, 1), 100000), Qt::TextWordWrap, Shown).height();
    } else {
        // Unwrapped: the width is that of the widest line and the height is one font line per
        // line, so "a\nbb" gets two lines and the width of "bb".
        W = 0;
        for (const QString& Line : Shown.split(QLatin1Char('\n')))
            W = std::max(W, M.horizontalAdvance(Line));
        H = M.height() *
            static_cast<int>(std::max<qsizetype>(Shown.count(QLatin1Char('\n')) + 1, 1));
    }
    // An empty caption still gets one line's height.
    if (H < M.height()) H = M.height();
    int X = FLeft;
    // The right edge stays put; reckoned in 64 bits, held within the int range.
    if (FAlignment == taRightJustify && !FWordWrap)
        X = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(FLeft) + FWidth - W, INT_MIN, INT_MAX));
    SetBounds(X, FTop, W, H);
}

// FText is set first because both UpdateLabel and AdjustBounds read it.
void TCustomLabel::SetTextValue(const AnsiString& Value) {
    FText = Value;
    UpdateLabel();
    AdjustBounds();
}

void TCustomLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

TColor TCustomLabel::EffectiveBackground() const {
    return FTransparent ? clNone : Color();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    UpdateLabel();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    FLayout = Value;
    UpdateLabel();
}

void TCustomLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value) {
    FWordWrap = Value;
    UpdateLabel();
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
    FTransparent = Value;
    UpdateWidgetColor();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    FShowAccelChar = Value;
    UpdateLabel();
    AdjustBounds();
}

// Moves the free notification from the old target to the new one, so Notification can clear
// FFocusControl when that control is destroyed.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl) RemoveFreeNotification(FFocusControl);
    FFocusControl = Value;
    if (Value) FreeNotification(Value);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// An accelerator of the label moves focus to FFocusControl, and Result 1 tells the sender the key
// was used. Without a focus control, while disabled, or with accelerators not shown, the message
// goes on to the inherited handler.
void TCustomLabel::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR && FFocusControl && Enabled() && FShowAccelChar &&
        IsAccel(Message.WParam, FText) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        Message.Result = 1;
        return;
    }
    TControl::Dispatch(Message);
}

// ---- buttons ---------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    // The widget reports its own clicks.
    ControlStyle = {csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 75;
    FHeight = 25;
}

QWidget* TButton::CreateWidget() {
    return new QPushButton();
}

void TButton::WidgetCreated() {
    // Without TabStop the button still takes focus from a click, but not from Tab.
    Widget()->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    // An owner-drawn button shows a painted widget of its own instead.
    auto* B = qobject_cast<QPushButton*>(Widget());
    if (!B) return;
    SetButtonText(B, FText);
    // Qt's auto-default would make a focused button the dialog's default. Here Return reaches a
    // button only through its own WM_KEYDOWN or through CM_DIALOGKEY with FDefault.
    B->setAutoDefault(false);
    B->setDefault(FDefault);
    // The clicked signal runs Click inside SafeCall, so an exception from OnClick goes to the
    // application's handler.
    QObject::connect(B, &QPushButton::clicked, B,
                     [this](bool) { SafeCall(this, [this] { Click(); }); });
}

void TButton::SetTextValue(const AnsiString& Value) {
    FText = Value;
    if (!WidgetAllocated()) return;
    if (auto* B = qobject_cast<QPushButton*>(Widget())) SetButtonText(B, Value);
}

void TButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!WidgetAllocated()) return;
    if (auto* B = qobject_cast<QPushButton*>(Widget())) B->setDefault(Value);
}

void TButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        // Return on the focused button runs DoKeyDown first; when that returns true, no click
        // follows.
        if (Message.WParam == VK_RETURN) {
            TWMKey M(Message);
            if (DoKeyDown(M)) return;
            Click();
            return;
        }
        break;
    case CM_DIALOGKEY:
        // Return reaches the default button and Escape the cancel button from anywhere on the
        // form, but only while the button can take focus.
        if (((Message.WParam == VK_RETURN && FDefault) ||
             (Message.WParam == VK_ESCAPE && FCancel)) &&
            CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    default:
        break;
    }
    TButtonControl::Dispatch(Message);
}

void TButton::Click() {
    // The parent form's ModalResult is set before the inherited Click runs the handlers, so
    // OnClick already sees it.
    if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

// ---- TCustomCheckBox ---------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 97;
    FHeight = 17;
}

QWidget* TCustomCheckBox::CreateWidget() {
    return new QCheckBox();
}

void TCustomCheckBox::WidgetCreated() {
    auto* B = static_cast<QCheckBox*>(Widget());
    SetButtonText(B, FText);
    B->setTristate(FAllowGrayed);
    // Left-justified puts the caption to the left of the box, which Qt does by laying the check
    // box out right to left.
    B->setLayoutDirection(FAlignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    ApplyState();
    // By the time of this signal, the widget has changed its own state. Toggle works from FState,
    // and SetState writes the result back, so the framework's order wins over Qt's tristate cycle.
    // Changes made by ApplyState are skipped through GSettingInCode.
    QObject::connect(B, &QCheckBox::clicked, B, [this](bool) {
        if (GSettingInCode) return;
        SafeCall(this, [this] { Toggle(); });
    });
}

void TCustomCheckBox::ApplyState() {
    if (!WidgetAllocated()) return;
    // setCheckState can emit the widget's signals; the guard marks them as coming from code.
    TSettingGuard Guard(GSettingInCode);
    auto* B = static_cast<QCheckBox*>(Widget());
    B->setCheckState(FState == cbChecked  ? Qt::Checked
                     : FState == cbGrayed ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
}

// Each step goes through SetState, so every toggle raises Click once.
void TCustomCheckBox::Toggle() {
    // The framework's order: unchecked, (grayed,) checked, unchecked.
    switch (FState) {
    case cbUnchecked:
        SetState(FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    // The same state is still written to the widget, which undoes a change the widget made on its
    // own, but no Click is raised.
    if (Value == FState) {
        ApplyState();
        return;
    }
    FState = Value;
    ApplyState();
    // Click fires on every real change of state, from code as well as from the user.
    Click();
}

void TCustomCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    // Turning AllowGrayed off moves a grayed box to unchecked without a Click.
    if (!Value && FState == cbGrayed) FState = cbUnchecked;
    if (WidgetAllocated()) static_cast<QCheckBox*>(Widget())->setTristate(Value);
    ApplyState();
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    if (WidgetAllocated())
        Widget()->setLayoutDirection(Value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCustomCheckBox::SetTextValue(const AnsiString& Value) {
    FText = Value;
    if (WidgetAllocated()) SetButtonText(static_cast<QCheckBox*>(Widget()), Value);
}

void TCustomCheckBox::Dispatch(TMessage& Message) {
    // An accelerator focuses the box and toggles it only if it really got focus; the key counts as
    // used either way.
    if (Message.Msg == CM_DIALOGCHAR && IsAccel(Message.WParam, FText) && CanFocus()) {
        SetFocus();
        if (Focused()) Toggle();
        Message.Result = 1;
        return;
    }
    TButtonControl::Dispatch(Message);
}

// ---- TCustomEdit --------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    FHeight = 21;
    ControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

QWidget* TCustomEdit::CreateWidget() {
    return new QLineEdit();
}

namespace {

QLineEdit* LineEdit(const TCustomEdit* Edit) {
    return static_cast<QLineEdit*>(const_cast<TCustomEdit*>(Edit)->Widget());
}

QString ApplyCase(const QString& S, TEditCharCase Case) {
    switch (Case) {
    case ecUpperCase:
        return EditTextInUpperCase(S);
    case ecLowerCase:
        return EditTextInLowerCase(S);
    default:
        return S;
    }
}

// The edit's length limit counts characters, not the UTF-16 units Qt's own
// limit counts, which would cut an emoji into half a surrogate pair.
void ApplyMaxLength(QLineEdit* E, int MaxLength) {
    // Reuses the limit validator installed by an earlier call. Only when the edit has none does a
    // new one get made, owned by the edit.
    auto* Limit = dynamic_cast<TEditLengthLimit*>(const_cast<QValidator*>(E->validator()));
    if (!Limit) {
        Limit = new TEditLengthLimit(E);
        E->setValidator(Limit);
    }
    Limit->SetLimit(MaxLength);
}

} // namespace

void TCustomEdit::WidgetCreated() {
    auto* E = static_cast<QLineEdit*>(Widget());
    E->setFrame(FBorderStyle != bsNone);
    // The stored text goes through the case rule, so a lower-case value shows in upper case in an
    // ecUpperCase edit.
    E->setText(ApplyCase(ToQString(FText), FCharCase));
    ApplyMaxLength(E, FMaxLength);
    E->setReadOnly(FReadOnly);
    E->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    // SetPasswordChar also sets the echo mode, so FPasswordChar applies from creation.
    SetPasswordChar(FPasswordChar);
    // textEdited comes only from the user's editing, not from setText. Text in the wrong case is
    // rewritten with the guard up, and then Change runs once for the edit.
    QObject::connect(E, &QLineEdit::textEdited, E, [this, E](const QString& Text) {
        if (GSettingInCode) return;
        SafeCall(this, [&] {
            const QString Cased = ApplyCase(Text, FCharCase);
            if (Cased != Text) {
                TSettingGuard Guard(GSettingInCode);
                // setText moves the caret to the end; the position is saved so the caret stays
                // where the user typed.
                const int Pos = E->cursorPosition();
                E->setText(Cased);
                E->setCursorPosition(Pos);
            }
            Change();
        });
    });
}

AnsiString TCustomEdit::GetText() const {
    return FromQString(LineEdit(this)->text());
}

// The guard keeps the widget's signals out of the change path; OnChange comes from TextChanged
// instead.
void TCustomEdit::SetTextValue(const AnsiString& Value) {
    TSettingGuard Guard(GSettingInCode);
    LineEdit(this)->setText(ApplyCase(ToQString(Value), FCharCase));
}

void TCustomEdit::TextChanged() {
    TWinControl::TextChanged();
    Change();
}

// WM_COMMAND carries EN_CHANGE in the high word of WParam and the edit itself in LParam, so a
// parent can tell which edit changed.
void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
    // The parent hears of every change, as from a window's edit control.
    if (TWinControl* P = Parent())
        P->Perform(WM_COMMAND, MakeWParam(0, static_cast<Word>(EN_CHANGE)),
                   reinterpret_cast<LPARAM>(static_cast<TWinControl*>(this)));
}

// Only the Base role is set: the background of the text area, while the rest keeps the style's
// colours.
void TCustomEdit::UpdateWidgetColor() {
    if (!WidgetAllocated()) return;
    QWidget* W = Widget();
    QPalette P = W->palette();
    P.setColor(QPalette::Base, ToQColor(Color()));
    W->setPalette(P);
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle Value) {
    FBorderStyle = Value;
    if (WidgetAllocated()) LineEdit(this)->setFrame(Value != bsNone);
}

void TCustomEdit::SetMaxLength(int Value) {
    // A negative length is stored as 0.
    FMaxLength = Value < 0 ? 0 : Value;
    ApplyMaxLength(LineEdit(this), FMaxLength);
}

void TCustomEdit::SetPasswordChar(char Value) {
    FPasswordChar = Value;
    QLineEdit* E = LineEdit(this);
    // No mask character: normal echo again, and the style sheet that carried the mask is cleared.
    if (Value == '\0') {
        E->setEchoMode(QLineEdit::Normal);
        E->setStyleSheet(QString());
        return;
    }
    E->setEchoMode(QLineEdit::Password);
    // The mask character goes into the style sheet as its code: '*' is written as 42.
    E->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1 }")
                         .arg(static_cast<int>(static_cast<unsigned char>(Value))));
}

void TCustomEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    LineEdit(this)->setReadOnly(Value);
}

// Switching to upper or lower case converts the existing text and reports a change only when the
// text differs. Switching back to ecNormal leaves the text as it is.
void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FCharCase) return;
    FCharCase = Value;
    if (Value != ecNormal) {
        const AnsiString Old = GetText();
        const AnsiString New = FromQString(ApplyCase(ToQString(Old), Value));
        if (New != Old) {
            SetTextValue(New);
            TextChanged();
        }
    }
}

bool TCustomEdit::Modified() const {
    return LineEdit(this)->isModified();
}

void TCustomEdit::SetModified(bool Value) {
    LineEdit(this)->setModified(Value);
}

// The start of the selection, or the caret when nothing is selected, as a UTF-8 byte offset: in
// "éa", Qt position 1 is byte 2.
int TCustomEdit::SelStart() const {
    QLineEdit* E = LineEdit(this);
    const int Pos = E->hasSelectedText() ? E->selectionStart() : E->cursorPosition();
    return QtPosToBytes(E->text(), Pos);
}

void TCustomEdit::SetSelStart(int Value) {
    QLineEdit* E = LineEdit(this);
    E->deselect();
    E->setCursorPosition(BytesToQtPos(E->text(), Value));
}

int TCustomEdit::SelLength() const {
    QLineEdit* E = LineEdit(this);
    if (!E->hasSelectedText()) return 0;
    // The selection's length in UTF-8 bytes, to match the byte offsets of SelStart.
    return static_cast<int>(E->selectedText().toUtf8().size());
}

// Selects Value bytes from SelStart. Both ends are turned back into Qt positions, and a negative
// Value selects nothing.
void TCustomEdit::SetSelLength(int Value) {
    QLineEdit* E = LineEdit(this);
    const QString Text = E->text();
    const int StartBytes = SelStart();
    const int Start = BytesToQtPos(Text, StartBytes);
    const int End = BytesToQtPos(Text, StartBytes + std::max(Value, 0));
    E->setSelection(Start, End - Start);
}

AnsiString TCustomEdit::SelText() const {
    return FromQString(LineEdit(this)->selectedText());
}

// Replaces the selection, or inserts at the caret, with the case rule applied. The change is
// reported here, since the guard keeps the widget's own signal out.
void TCustomEdit::SetSelText(const AnsiString& Value) {
    QLineEdit* E = LineEdit(this);
    {
        TSettingGuard Guard(GSettingInCode);
        E->insert(ApplyCase(ToQString(Value), FCharCase));
    }
    TWinControl::TextChanged();
    Change();
}

void TCustomEdit::SelectAll() {
    LineEdit(this)->selectAll();
}

void TCustomEdit::ClearSelection() {
    // Only with a selection, so an empty one raises no change event.
    if (SelLength() > 0) SetSelText(AnsiString());
}

void TCustomEdit::Clear() {
    SetText(AnsiString());
}

// The clipboard actions go through Perform as messages; DefaultHandler below carries them out on
// the widget.
void TCustomEdit::CutToClipboard() {
    Perform(WM_CUT);
}

void TCustomEdit::CopyToClipboard() {
    Perform(WM_COPY);
}

void TCustomEdit::PasteFromClipboard() {
    Perform(WM_PASTE);
}

void TCustomEdit::Undo() {
    Perform(WM_UNDO);
}

// The inherited handler runs first; then the edit's own messages are answered from the QLineEdit.
void TCustomEdit::DefaultHandler(TMessage& Message) {
    TWinControl::DefaultHandler(Message);
    QLineEdit* E = LineEdit(this);
    switch (Message.Msg) {
    case EM_GETSEL: {
        // Byte offsets; also written where WParam and LParam point.
        const int Start = SelStart(), End = Start + SelLength();
        // A nonzero WParam or LParam is taken as a pointer to an int that receives the offset.
        if (Message.WParam) *reinterpret_cast<int*>(Message.WParam) = Start;
        if (Message.LParam) *reinterpret_cast<int*>(Message.LParam) = End;
        // The packed result holds only the low 16 bits of each offset.
        Message.Result = MakeLParam(static_cast<Word>(Start), static_cast<Word>(End));
        return;
    }
    case EM_SETSEL: {
        // A start of -1 only drops the selection; an end of -1 (or any
        // offset past the text) means the end of the text. The caret ends
        // at End.
        const QString Text = E->text();
        const int Length = static_cast<int>(Text.toUtf8().size());
        // A negative offset, or one past the end, becomes the text's byte length, so (0, -1)
        // selects everything.
        auto Clamp = [&](std::intptr_t V) {
            return V < 0 || V > Length ? Length : static_cast<int>(V);
        };
        const auto RawStart = static_cast<std::intptr_t>(Message.WParam);
        if (static_cast<int>(RawStart) == -1) {
            E->deselect();
            return;
        }
        const int Start = BytesToQtPos(Text, Clamp(static_cast<int>(RawStart)));
        const int End = BytesToQtPos(Text, Clamp(Message.LParam));
        // Equal ends only move the caret. setSelection with a negative length selects backward, so
        // the caret still ends at End.
        if (Start == End) {
            E->deselect();
            E->setCursorPosition(End);
        } else {
            E->setSelection(Start, End - Start);
        }
        return;
    }
    case EM_SETRECT:
    case EM_SETRECTNP:
        // The formatting rectangle becomes the text margins.
        if (const auto* R = reinterpret_cast<const TRect*>(Message.LParam)) {
            // The right and bottom margins are the distance from the rectangle to the widget's
            // edges: a 100-pixel-wide edit with Right 90 gets a right margin of 10.
            const QRect G = E->rect();
            E->setTextMargins(std::max(R->Left, 0), std::max(R->Top, 0),
                              std::max(G.width() - R->Right, 0), std::max(G.height() - R->Bottom, 0));
        }
        return;
    // Accepted and answered with no effect.
    case EM_SCROLLCARET:
        return;
    case WM_CHAR:
        // A character sent from code is typed, as into a window's edit;
        // one from the keyboard goes on to the widget.
        if (!FromNativeInput(WM_CHAR) && !FReadOnly) {
            const auto Ch = static_cast<unsigned char>(Message.WParam);
            // A character of several bytes comes one WM_CHAR per byte, as
            // the keyboard sends it: it is typed once its last byte is in.
            if (Ch >= 0x80) {
                // A lead byte (0xC0 and up) starts a new sequence and drops any unfinished one; a
                // continuation byte with no lead before it is dropped.
                if (Ch >= 0xC0) {
                    FPartialChar.assign(1, static_cast<char>(Ch));
                    return;
                }
                if (FPartialChar.empty()) return;
                FPartialChar += static_cast<char>(Ch);
                const auto Lead = static_cast<unsigned char>(FPartialChar[0]);
                // The length comes from the lead byte: 0xE0 to 0xEF means 3 bytes, so 'é' (lead
                // 0xC3) is typed on its second byte.
                const std::size_t Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
                if (FPartialChar.size() < Length) return;
            }
            const AnsiString Typed = Ch >= 0x80 ? FPartialChar : AnsiString();
            FPartialChar.clear();
            {
                TSettingGuard Guard(GSettingInCode);
                // Byte 8 deletes backward. Printable ASCII, and complete characters that decode
                // without a replacement character, are inserted with the case rule. Anything else
                // is ignored and raises no change.
                if (Ch == 8)
                    E->backspace();
                else if (Ch >= 32 && Ch < 128)
                    E->insert(ApplyCase(QString(QChar(Ch)), FCharCase));
                else if (!Typed.empty() && !ToQString(Typed).contains(QChar::ReplacementCharacter))
                    E->insert(ApplyCase(ToQString(Typed), FCharCase));
                else
                    return;
            }
            TWinControl::TextChanged();
            Change();
        }
        return;
    default:
        break;
    }
    // Cut, copy, paste, clear and undo run with the guard up. A change is reported only when the
    // text really differs, so WM_COPY never reports one.
    const QString Before = E->text();
    {
        TSettingGuard Guard(GSettingInCode);
        switch (Message.Msg) {
        case WM_CUT:
            E->cut();
            break;
        case WM_COPY:
            E->copy();
            break;
        case WM_PASTE:
            E->paste();
            break;
        case WM_CLEAR:
            E->del();
            break;
        case WM_UNDO:
            E->undo();
            break;
        default:
            return;
        }
    }
    if (E->text() != Before) {
        TWinControl::TextChanged();
        Change();
    }
}

// ---- TCustomMemo ----------------------------------------------------------------------------

// The memo's lines, read from and written to its widget. The text's last
// line break does not start a line of its own.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* AMemo) : Memo(AMemo) {}
    AnsiString ClassName() const override { return "TMemoStrings"; }

    AnsiString Get(int Index) const override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        return FromQString(Editor()->document()->findBlockByNumber(Index).text());
    }

    int GetCount() const override {
        const QTextDocument* Doc = Editor()->document();
        const int Blocks = Doc->blockCount();
        // A final line break leaves an empty last block that is not counted: "a\nb\n" has 3 blocks
        // and 2 lines, and an empty memo has 0 lines.
        if (Doc->lastBlock().text().isEmpty()) return Blocks - 1;
        return Blocks;
    }

    void Put(int Index, const AnsiString& S) override {
        // Every line there is can be written, the empty one after a final
        // line break too (on an empty memo, that is line 0). Only that
        // line's block changes: a memo that keeps a log under a status line
        // must not pay for the whole log at every status change.
        QTextDocument* Doc = Editor()->document();
        if (Index < 0 || Index >= Doc->blockCount()) IndexError(Index);
        EditInCode([&] {
            // Selects from the start of the block to its end and types over it, so the line breaks
            // on either side stay.
            QTextCursor Cursor(Doc->findBlockByNumber(Index));
            Cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            Cursor.insertText(ToQString(S));
        });
    }

    void Insert(int Index, const AnsiString& S) override {
        const int Count = GetCount();
        if (Index < 0 || Index > Count) IndexError(Index);
        // Index equal to Count goes to Append, which deals with a missing final break.
        if (Index == Count) {
            Append(S);
            return;
        }
        EditInCode([&] {
            QTextCursor Cursor(Editor()->document()->findBlockByNumber(Index));
            // Text with a break, inserted at the start of a block, pushes the old line down by
            // one.
            Cursor.insertText(ToQString(S) + QLatin1Char('\n'));
        });
    }

    void Delete(int Index) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        QTextDocument* Doc = Editor()->document();
        EditInCode([&] {
            const QTextBlock Block = Doc->findBlockByNumber(Index);
            QTextCursor Cursor(Doc);
            if (Block.next().isValid()) {
                // The line and the break after it.
                Cursor.setPosition(Block.position());
                Cursor.setPosition(Block.next().position(), QTextCursor::KeepAnchor);
            } else {
                // The last line has no break after it: the one before it goes.
                Cursor.setPosition(Block.position() > 0 ? Block.position() - 1 : 0);
                // A block's length counts its separator, hence the - 1.
                Cursor.setPosition(Block.position() + Block.length() - 1, QTextCursor::KeepAnchor);
            }
            Cursor.removeSelectedText();
        });
    }

    void Clear() override {
        // An empty memo is left alone, so Clear raises no change for it.
        if (Editor()->document()->isEmpty()) return;
        {
            TSettingGuard Guard(GSettingInCode);
            Editor()->setPlainText(QString());
        }
        Memo->TextChanged();
    }

protected:
    // The whole text goes through the memo, with its CR LF conversion.
    AnsiString GetTextStr() const override { return Memo->GetText(); }
    void SetTextStr(const AnsiString& Value) override { Memo->SetText(Value); }

private:
    QPlainTextEdit* Editor() const { return static_cast<QPlainTextEdit*>(Memo->Widget()); }

    void Append(const AnsiString& S) {
        QPlainTextEdit* E = Editor();
        EditInCode([&] {
            QTextCursor Cursor(E->document());
            Cursor.movePosition(QTextCursor::End);
            const bool Empty = E->document()->isEmpty();
            // "a" becomes "a\nb", "a\n" becomes "a\nb\n", and an empty memo becomes "b\n".
            const bool EndsWithBreak = !Empty && E->document()->lastBlock().text().isEmpty();
            // Into the empty line after a final break the line goes with a
            // break of its own; after a last line without one, a break
            // goes before it instead.
            if (Empty || EndsWithBreak)
                Cursor.insertText(ToQString(S) + QLatin1Char('\n'));
            else
                Cursor.insertText(QLatin1Char('\n') + ToQString(S));
        });
    }

    // One change made by the program, not by the user: no change event of
    // its own from the widget, and no undo step, so that a memo the
    // program keeps writing to does not keep a copy of every line it ever
    // held (writing the whole text clears the undo steps the same way).
    template <class Edit> void EditInCode(Edit&& Change) {
        // Undo is off only for this one change and is then put back as it was. TextChanged runs
        // after the guard ends and raises OnChange once.
        QTextDocument* Doc = Editor()->document();
        {
            TSettingGuard Guard(GSettingInCode);
            const bool Undo = Doc->isUndoRedoEnabled();
            Doc->setUndoRedoEnabled(false);
            Change();
            Doc->setUndoRedoEnabled(Undo);
        }
        Memo->TextChanged();
    }

    TCustomMemo* Memo;
};

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TWinControl(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    FWidth = 185;
    FHeight = 89;
    ControlStyle = {csClickEvents, csSetCaption, csDoubleClicks};
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomMemo::~TCustomMemo() = default;

QWidget* TCustomMemo::CreateWidget() {
    return new QPlainTextEdit();
}

void TCustomMemo::WidgetCreated() {
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    // Mouse input arrives at the scroll area's viewport rather than at the editor, so the viewport
    // goes to WatchWidget as well.
    WatchWidget(this, E->viewport());
    E->setReadOnly(FReadOnly);
    E->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    SetScrollBars(FScrollBars);
    E->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    // textChanged fires for changes from code too. The guard filters those out, and the code paths
    // call TextChanged themselves.
    QObject::connect(E, &QPlainTextEdit::textChanged, E, [this] {
        if (GSettingInCode) return;
        SafeCall(this, [this] { Change(); });
    });
}

AnsiString TCustomMemo::GetText() const {
    const QString Plain =
        static_cast<QPlainTextEdit*>(const_cast<TCustomMemo*>(this)->Widget())->toPlainText();
    AnsiString Text = FromQString(Plain);
    AnsiString Result;
    Result.reserve(Text.size());
    // Qt separates lines with "\n", while the framework's text uses "\r\n": "a\nb" is returned as
    // "a\r\nb".
    for (char C : Text) {
        if (C == '\n')
            Result += "\r\n";
        else
            Result += C;
    }
    return Result;
}

void TCustomMemo::SetTextValue(const AnsiString& Value) {
    AnsiString Plain;
    Plain.reserve(Value.size());
    // CR LF and a lone CR each become one "\n", and a lone LF stays: "a\r\nb\rc" becomes
    // "a\nb\nc".
    for (std::size_t I = 0; I < Value.size(); ++I) {
        if (Value[I] == '\r') {
            Plain += '\n';
            if (I + 1 < Value.size() && Value[I + 1] == '\n') ++I;
        } else {
            Plain += Value[I];
        }
    }
    TSettingGuard Guard(GSettingInCode);
    static_cast<QPlainTextEdit*>(Widget())->setPlainText(ToQString(Plain));
}

void TCustomMemo::TextChanged() {
    TWinControl::TextChanged();
    Change();
}

void TCustomMemo::Change() {
    if (OnChange) OnChange(this);
}

void TCustomMemo::SetLines(TStrings* Value) {
    FLines->Assign(Value);
}

void TCustomMemo::Clear() {
    FLines->Clear();
}

void TCustomMemo::SetReadOnly(bool Value) {
    FReadOnly = Value;
    static_cast<QPlainTextEdit*>(Widget())->setReadOnly(Value);
}

void TCustomMemo::SetWordWrap(bool Value) {
    FWordWrap = Value;
    static_cast<QPlainTextEdit*>(Widget())->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    auto* E = static_cast<QPlainTextEdit*>(Widget());
    // ssBoth turns both bars on, and any other value leaves off each bar it does not name. A bar
    // is either always shown or always hidden, never shown only when needed.
    const bool H = Value == ssHorizontal || Value == ssBoth;
    const bool V = Value == ssVertical || Value == ssBoth;
    E->setHorizontalScrollBarPolicy(H ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    E->setVerticalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::UpdateWidgetColor() {
    if (!WidgetAllocated()) return;
    QWidget* W = Widget();
    QPalette P = W->palette();
    P.setColor(QPalette::Base, ToQColor(Color()));
    W->setPalette(P);
}

// ---- TCustomComboBox -------------------------------------------------------------------------

// The combo box's items, kept in its widget; objects beside them here.
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(TCustomComboBox* ACombo) : Combo(ACombo) {}
    AnsiString ClassName() const override { return "TComboBoxStrings"; }

    AnsiString Get(int Index) const override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        return FromQString(Box()->itemText(Index));
    }
    int GetCount() const override { return Box()->count(); }
    // Objects runs alongside the widget's items, index for index. Every insert, delete and clear
    // below changes both together, so their lengths stay equal.
    TObject* GetObject(int Index) const override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        return Objects[static_cast<std::size_t>(Index)];
    }
    void PutObject(int Index, TObject* AObject) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        Objects[static_cast<std::size_t>(Index)] = AObject;
    }
    void Put(int Index, const AnsiString& S) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        TSettingGuard Guard(GSettingInCode);
        Box()->setItemText(Index, ToQString(S));
    }
    void Insert(int Index, const AnsiString& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int Index, const AnsiString& S, TObject* AObject) override {
        if (Index < 0 || Index > GetCount()) IndexError(Index);
        QComboBox* B = Box();
        TSettingGuard Guard(GSettingInCode);
        const int Current = B->currentIndex();
        const QString Text = B->currentText();
        B->insertItem(Index, ToQString(S));
        // Index was checked against the item count, so it is a valid place in Objects as well.
        Objects.insert(Objects.begin() + Index, AObject);
        // Adding items chooses none of them.
        if (Current < 0) {
            // Inserting into a box with nothing chosen can make Qt choose an item. This returns to
            // no choice and puts back the edit text that change would have replaced.
            B->setCurrentIndex(-1);
            if (B->isEditable()) B->setEditText(Text);
        }
    }
    void Delete(int Index) override {
        if (Index < 0 || Index >= GetCount()) IndexError(Index);
        TSettingGuard Guard(GSettingInCode);
        Box()->removeItem(Index);
        Objects.erase(Objects.begin() + Index);
    }
    void Clear() override {
        TSettingGuard Guard(GSettingInCode);
        Box()->clear();
        Objects.clear();
    }

    std::vector<TObject*> Objects;

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(Combo->Widget()); }
    TCustomComboBox* Combo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)) {
    FWidth = 145;
    FHeight = 21;
    ControlStyle = {csSetCaption, csDoubleClicks, csFixedHeight};
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() = default;

namespace {

// A combo box steps one entry a whole notch of the wheel: the small turns of
// a fine wheel or a touchpad add up to a notch first, and a turn of several
// notches at once steps as many entries. (Qt's own combo box steps once an
// event, whatever its size.)
class TComboWidget : public QComboBox {
protected:
    // Three touchpad events of 40 add up to one notch and step once; a single event of 240 steps
    // twice. What is left over waits in FTurned for the next event.
    void wheelEvent(QWheelEvent* Event) override {
        constexpr int Notch = 120;
        const QPoint Turn = Event->angleDelta();
        // Horizontal turns, and turns while the list is open, keep Qt's own handling.
        if (Turn.y() == 0 || view()->isVisible()) {
            QComboBox::wheelEvent(Event);
            return;
        }
        FTurned += Turn.y();
        Event->accept();
        // A step can run handlers that destroy the widget; the QPointer ends the loop when that
        // happens.
        const QPointer<QComboBox> Self(this);
        while (Self && std::abs(FTurned) >= Notch) {
            const int Step = FTurned > 0 ? Notch : -Notch;
            FTurned -= Step;
            // Each step is replayed as a wheel event of exactly one notch.
            QWheelEvent One(Event->position(), Event->globalPosition(), QPoint(),
                            QPoint(Turn.x(), Step), Event->buttons(), Event->modifiers(),
                            Event->phase(), Event->inverted(), Event->source(),
                            Event->pointingDevice());
            QComboBox::wheelEvent(&One);
        }
    }

private:
    int FTurned = 0;
};

} // namespace

QWidget* TCustomComboBox::CreateWidget() {
    auto* B = new TComboWidget();
    // csDropDown and csSimple get a line edit to type in; any other style gets a box that only
    // chooses.
    B->setEditable(FStyle == csDropDown || FStyle == csSimple);
    return B;
}

void TCustomComboBox::WidgetCreated() {
    auto* B = static_cast<QComboBox*>(Widget());
    B->setMaxVisibleItems(FDropDownCount);
    // NoInsert: Return in the edit does not add the typed text as a new item.
    B->setInsertPolicy(QComboBox::NoInsert);
    B->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    if (B->lineEdit()) WatchWidget(this, B->lineEdit());
    // activated comes only from the user's choosing, not from setCurrentIndex; Click runs before
    // Select.
    QObject::connect(B, &QComboBox::activated, B, [this](int) {
        if (GSettingInCode) return;
        SafeCall(this, [this] {
            Click();
            Select();
        });
    });
    if (QLineEdit* E = B->lineEdit())
        QObject::connect(E, &QLineEdit::textEdited, E, [this](const QString&) {
            if (GSettingInCode) return;
            SafeCall(this, [this] { Change(); });
        });
}

int TCustomComboBox::ItemIndex() const {
    return static_cast<QComboBox*>(const_cast<TCustomComboBox*>(this)->Widget())->currentIndex();
}

void TCustomComboBox::SetItemIndex(int Value) {
    auto* B = static_cast<QComboBox*>(Widget());
    // An index out of range, including one below -1, becomes -1 (no choice), and an editable box
    // also has its text emptied.
    if (Value < -1 || Value >= B->count()) Value = -1;
    TSettingGuard Guard(GSettingInCode);
    B->setCurrentIndex(Value);
    if (Value < 0 && B->isEditable()) B->setEditText(QString());
}

void TCustomComboBox::SetItems(TStrings* Value) {
    FItems->Assign(Value);
}

AnsiString TCustomComboBox::GetText() const {
    return FromQString(
        static_cast<QComboBox*>(const_cast<TCustomComboBox*>(this)->Widget())->currentText());
}

void TCustomComboBox::SetTextValue(const AnsiString& Value) {
    auto* B = static_cast<QComboBox*>(Widget());
    TSettingGuard Guard(GSettingInCode);
    if (B->isEditable()) {
        // The entry written exactly so, also behind one in another case.
        B->setCurrentIndex(
            B->findText(ToQString(Value), Qt::MatchFixedString | Qt::MatchCaseSensitive));
        B->setEditText(ToQString(Value));
    } else {
        // The list's own case-blind comparison: every case of a letter in
        // every alphabet, an accent written apart as the same accent.
        B->setCurrentIndex(FItems->IndexOf(Value));
    }
}

// Switching between editable and not changes the widget's line edit; a new one needs WatchWidget
// and the textEdited connection again.
void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    if (!WidgetAllocated()) return;
    auto* B = static_cast<QComboBox*>(Widget());
    TSettingGuard Guard(GSettingInCode);
    const bool Editable = Value == csDropDown || Value == csSimple;
    if (B->isEditable() != Editable) {
        B->setEditable(Editable);
        if (QLineEdit* E = B->lineEdit()) {
            WatchWidget(this, E);
            QObject::connect(E, &QLineEdit::textEdited, E, [this](const QString&) {
                if (GSettingInCode) return;
                SafeCall(this, [this] { Change(); });
            });
        }
    }
}

void TCustomComboBox::SetDropDownCount(int Value) {
    FDropDownCount = Value;
    if (WidgetAllocated()) static_cast<QComboBox*>(Widget())->setMaxVisibleItems(Value);
}

bool TCustomComboBox::DroppedDown() const {
    auto* B = static_cast<QComboBox*>(const_cast<TCustomComboBox*>(this)->Widget());
    return B->view() && B->view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    auto* B = static_cast<QComboBox*>(Widget());
    if (Value) {
        // OnDropDown runs before the popup opens, so it can still fill in the items.
        if (OnDropDown) OnDropDown(this);
        B->showPopup();
    } else {
        B->hidePopup();
    }
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    // Setting -1 after the items are gone also empties an editable box's text.
    SetItemIndex(-1);
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

// Without an OnSelect handler, a choice is reported as OnChange instead.
void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::UpdateWidgetColor() {
    if (!WidgetAllocated()) return;
    QWidget* W = Widget();
    QPalette P = W->palette();
    P.setColor(QPalette::Base, ToQColor(Color()));
    W->setPalette(P);
}

// ---- TCustomGroupBox ---------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 185;
    FHeight = 105;
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

QWidget* TCustomGroupBox::CreateWidget() {
    auto* G = new QGroupBox();
    // The title is set without the accelerator, so Qt makes no shortcut from it.
    SetGroupTitle(G, FText);
    return G;
}

void TCustomGroupBox::SetTextValue(const AnsiString& Value) {
    FText = Value;
    if (WidgetAllocated()) SetGroupTitle(static_cast<QGroupBox*>(Widget()), Value);
}

void TCustomGroupBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR && IsAccel(Message.WParam, FText) && CanFocus()) {
        // The first control that FindNextControl finds, starting from none, gets the focus. The
        // key counts as used even when there is no such control.
        if (TWinControl* First = FindNextControl(nullptr, true, true, false)) First->SetFocus();
        Message.Result = 1;
        return;
    }
    TWinControl::Dispatch(Message);
}

// Children are placed below the title: the font's line height off the top, plus 2 pixels on every
// side. From (0,0,185,105) with a 16-pixel line, this gives (2,18,183,103).
void TCustomGroupBox::AdjustClientRect(TRect& R) const {
    EnsureQtApplication();
    const QFontMetrics M(ToQFont(*Font()));
    R.Top += M.height();
    R.Left += 2;
    R.Top += 2;
    R.Right -= 2;
    R.Bottom -= 2;
}

// ---- TScrollBar ------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    // The default height is the system's height for a horizontal scroll bar.
    FHeight = GetSystemMetrics(SM_CYHSCROLL);
    ControlStyle = {csFramed, csDoubleClicks};
    SetTabStop(true);
}

QWidget* TScrollBar::CreateWidget() {
    return new QScrollBar();
}

void TScrollBar::WidgetCreated() {
    auto* B = static_cast<QScrollBar*>(Widget());
    ApplyRange();
    // actionTriggered comes with the slider already moved for the action but the value not yet
    // set. The proposed position goes to UserScrolled, where OnScroll may change it. Signals
    // caused by ApplyRange are skipped through FApplying.
    QObject::connect(B, &QScrollBar::actionTriggered, B, [this, B](int Action) {
        if (FApplying) return;
        TScrollCode Code = scPosition;
        switch (Action) {
        case QAbstractSlider::SliderSingleStepAdd:
            Code = scLineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            Code = scLineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            Code = scPageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            Code = scPageUp;
            break;
        case QAbstractSlider::SliderToMinimum:
            Code = scTop;
            break;
        case QAbstractSlider::SliderToMaximum:
            Code = scBottom;
            break;
        case QAbstractSlider::SliderMove:
            Code = scTrack;
            break;
        default:
            // Any other action, such as SliderNoAction, is ignored.
            return;
        }
        const int Pos = B->sliderPosition();
        SafeCall(this, [&] { UserScrolled(Code, Pos); });
    });
    // Releasing the thumb reports its final position, then scEndScroll with the position that was
    // kept.
    QObject::connect(B, &QScrollBar::sliderReleased, B, [this, B] {
        const int Pos = B->sliderPosition();
        SafeCall(this, [&] {
            UserScrolled(scPosition, Pos);
            UserScrolled(scEndScroll, FPosition);
        });
    });
}

// OnScroll can change ScrollPos, and SetPosition takes the result. ApplyRange then moves the
// widget back to FPosition.
void TScrollBar::UserScrolled(TScrollCode Code, int Pos) {
    int ScrollPos = Pos;
    Scroll(Code, ScrollPos);
    SetPosition(ScrollPos);
    // The widget has moved its slider already; put it where the position is.
    ApplyRange();
}

void TScrollBar::KeyDown(Word& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Stepped here rather than by the widget, which takes Right on a
    // horizontal bar as a step back: each key steps the way it points.
    TScrollCode Code;
    int Pos = FPosition;
    switch (Key) {
    case VK_LEFT:
    case VK_UP:
        Code = scLineUp;
        Pos -= FSmallChange;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        Code = scLineDown;
        Pos += FSmallChange;
        break;
    case VK_PRIOR:
        Code = scPageUp;
        Pos -= FLargeChange;
        break;
    case VK_NEXT:
        Code = scPageDown;
        Pos += FLargeChange;
        break;
    case VK_HOME:
        Code = scTop;
        Pos = FMin;
        break;
    case VK_END:
        Code = scBottom;
        Pos = FMax;
        break;
    default:
        return;
    }
    Key = 0;
    // Clamped to the last position a whole page allows: Min 0, Max 100 and PageSize 10 give at
    // most 91.
    UserScrolled(Code, std::clamp(Pos, FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0))));
}

void TScrollBar::ApplyRange() {
    if (!WidgetAllocated()) return;
    auto* B = static_cast<QScrollBar*>(Widget());
    FApplying = true;
    B->setOrientation(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    // The page step is the page size, or LargeChange when the page size is 0.
    const int Page = FPageSize > 0 ? FPageSize : FLargeChange;
    // The widget's maximum is the last position a full page can start at: Max minus (PageSize -
    // 1), never below Min.
    B->setRange(FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
    B->setSingleStep(FSmallChange);
    B->setPageStep(Page);
    // Both the value and the slider position are set, so a thumb left in the middle of a drag
    // snaps back to FPosition.
    B->setValue(FPosition);
    B->setSliderPosition(FPosition);
    FApplying = false;
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (Value == FKind) return;
    FKind = Value;
    // Width and height are swapped so the bar turns with its kind.
    SetBounds(FLeft, FTop, FHeight, FWidth);
    ApplyRange();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    // A position outside the range is clamped, not refused; only Max below Min throws. OnChange
    // fires only when the position moved.
    if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
    const int Top = std::max(AMin, AMax - std::max(FPageSize - 1, 0));
    APosition = std::clamp(APosition, AMin, Top);
    const bool Changed = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    ApplyRange();
    if (Changed) Change();
}

void TScrollBar::SetSmallChange(int Value) {
    FSmallChange = Value;
    ApplyRange();
}

void TScrollBar::SetLargeChange(int Value) {
    FLargeChange = Value;
    ApplyRange();
}

void TScrollBar::SetPageSize(int Value) {
    // The page may be at most the whole range, Max - Min + 1. SetParams then clamps the position
    // to the new top.
    if (Value < 0 || Value > FMax - FMin + 1)
        throw EInvalidOperation("Scroll bar property out of range");
    FPageSize = Value;
    SetParams(FPosition, FMin, FMax);
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}
