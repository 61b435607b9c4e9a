// One event filter on the Qt application, there while any hook is
// installed, tells the hooks of presses, activation changes and the moves
// and size changes of windows.
#include "platform/gui/InputHook.h"

#include "platform/gui/Controls.h"
#include "platform/gui/QtApp.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

// The three callbacks of one hook, any of which may be empty; the hook and the filter's list share
// one entry, so Remove and Tell find it by pointer.
struct TInputHook::TEntry {
    TMouseHookProc OnMouse;
    TActivationHookProc OnActivation;
    TWindowPosHookProc OnWindowPos;
};

namespace {

using TEntryPtr = std::shared_ptr<TInputHook::TEntry>;

// The windowed control a widget belongs to (itself or an ancestor).
HWND WindowOfWidget(QWidget* W) {
    // Climbs from the widget through its parents and stops at the first one whose control is a
    // TWinControl; a widget with no such ancestor gives null.
    for (; W; W = W->parentWidget())
        if (auto* Win = dynamic_cast<TWinControl*>(TControl::FromWidget(W))) return Win;
    return nullptr;
}

// True also when W is the ancestor itself.
bool IsAncestor(const QWidget* Ancestor, const QWidget* W) {
    for (; W; W = W->parentWidget())
        if (W == Ancestor) return true;
    return false;
}

// There is only one of these, made by the first hook and dropped with the last; Entries holds the
// entries in the order the hooks were made.
class THookFilter : public QObject {
public:
    std::vector<TEntryPtr> Entries;
    // Above 0 while hooks are being told.
    static inline int Telling = 0;

protected:
    // Always returns false, so every event still reaches its widget; the filter only watches.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (!Watched->isWidgetType()) return false;
        auto* W = static_cast<QWidget*>(Watched);
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            Press(W, static_cast<QMouseEvent*>(Event));
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonRelease:
            // Ending the press here means a later press at the same point with the same button
            // counts as new, not as a copy.
            FLastPress = nullptr;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Child widgets also move and resize; only top-level windows are reported.
            if (W->isWindow()) {
                const TWindowPosHookInfo Info{WindowOfWidget(W), Event->type() == QEvent::Move,
                                              Event->type() == QEvent::Resize};
                Tell([&](const TInputHook::TEntry& E) {
                    if (E.OnWindowPos) E.OnWindowPos(Info);
                });
            }
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // Qt hands the event on to the window's children too.
            if (W->isWindow()) {
                const TActivationHookInfo Info{WindowOfWidget(W),
                                               Event->type() == QEvent::WindowActivate};
                Tell([&](const TInputHook::TEntry& E) {
                    if (E.OnActivation) E.OnActivation(Info);
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Drops copies of one press and maps the rest to a WM_ message, then tells every hook. For
    // example, a left press that a child ignores reaches its parent with the same global point and
    // button, and is skipped.
    void Press(QWidget* W, QMouseEvent* E) {
        const QPoint Global = E->globalPosition().toPoint();
        // A press the widget didn't take goes on to its parent as a copy;
        // that is the same press.
        if (FLastPress && IsAncestor(W, FLastPress) && Global == FLastGlobal &&
            E->button() == FLastButton)
            return;
        FLastPress = W;
        FLastGlobal = Global;
        FLastButton = E->button();

        // Frame presses are the non-client ones, on the title bar or border.
        const bool Frame = E->type() == QEvent::NonClientAreaMouseButtonPress ||
                           E->type() == QEvent::NonClientAreaMouseButtonDblClick;
        const bool Double = E->type() == QEvent::MouseButtonDblClick ||
                            E->type() == QEvent::NonClientAreaMouseButtonDblClick;
        unsigned Msg = 0;
        switch (E->button()) {
        case Qt::LeftButton:
            Msg = Frame ? WM_NCLBUTTONDOWN : Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            break;
        case Qt::RightButton:
            Msg = Frame ? WM_NCRBUTTONDOWN : Double ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
            break;
        case Qt::MiddleButton:
            // A middle press on the frame has no message here and is not reported; buttons other
            // than left, right and middle are not reported either.
            if (Frame) return;
            Msg = Double ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
            break;
        default:
            return;
        }
        HWND Target = WindowOfWidget(W);
        // The control holding the capture gets the press wherever it is.
        if (TControl* Capture = GetCaptureControl()) {
            if (auto* Win = dynamic_cast<TWinControl*>(Capture))
                Target = Win;
            else if (Capture->Parent())
                Target = Capture->Parent();
        }
        const TMouseHookInfo Info{Msg, Target, TPoint{Global.x(), Global.y()}};
        Tell([&](const TInputHook::TEntry& Entry) {
            if (Entry.OnMouse) Entry.OnMouse(Info);
        });
    }

    // Newest first; a hook removed meanwhile is skipped, and an exception
    // goes to the application's handler, not into Qt.
    template <class F> void Tell(F&& Call) {
        // Telling is a static counter, so nested telling adds up; the guard lowers it even if Call
        // throws.
        ++Telling;
        struct TDone {
            ~TDone() { --Telling; }
        } Done;
        // Hooks walk a copy of the list, so they may add or remove hooks while being told. A hook
        // added meanwhile is not in the copy and waits for the next event.
        const std::vector<TEntryPtr> Snapshot = Entries;
        for (auto It = Snapshot.rbegin(); It != Snapshot.rend(); ++It) {
            if (std::find(Entries.begin(), Entries.end(), *It) == Entries.end()) continue;
            SafeCall(nullptr, [&] { Call(**It); });
        }
    }

    QPointer<QWidget> FLastPress;
    QPoint FLastGlobal;
    Qt::MouseButton FLastButton = Qt::NoButton;
};

// A reference to the static, so the constructor can set it and Remove can clear it.
THookFilter*& Filter() {
    static THookFilter* F = nullptr;
    return F;
}

} // namespace

TInputHook::TInputHook(TMouseHookProc OnMouse, TActivationHookProc OnActivation,
                       TWindowPosHookProc OnWindowPos)
    : FEntry(std::make_shared<TEntry>(
          TEntry{std::move(OnMouse), std::move(OnActivation), std::move(OnWindowPos)})) {
    EnsureQtApplication();
    THookFilter*& F = Filter();
    // The first hook creates the filter and installs it on the whole application.
    if (!F) {
        F = new THookFilter;
        qApp->installEventFilter(F);
    }
    F->Entries.push_back(FEntry);
}

// The moved-from hook keeps a null entry, so its Remove does nothing.
TInputHook::TInputHook(TInputHook&& Other) noexcept : FEntry(std::move(Other.FEntry)) {}

TInputHook& TInputHook::operator=(TInputHook&& Other) noexcept {
    if (this != &Other) {
        // The hook's own entry leaves the list before it takes the other's.
        Remove();
        FEntry = std::move(Other.FEntry);
    }
    return *this;
}

void TInputHook::Remove() {
    // A null entry means the hook was already removed or moved from; calling Remove twice is
    // harmless.
    if (!FEntry) return;
    THookFilter*& F = Filter();
    if (F) {
        auto& List = F->Entries;
        List.erase(std::remove(List.begin(), List.end(), FEntry), List.end());
        if (List.empty()) {
            // The application may already be gone when the last hook goes.
            if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(F);
            // Removed by a hook as it is told: freed once Qt is done with it.
            if (THookFilter::Telling > 0)
                F->deleteLater();
            else
                delete F;
            // Cleared so that the next hook makes a new filter.
            F = nullptr;
        }
    }
    FEntry = nullptr;
}

// The number of hooks installed now; 0 when there is no filter.
int InputHookCount() {
    const THookFilter* F = Filter();
    return F ? static_cast<int>(F->Entries.size()) : 0;
}
