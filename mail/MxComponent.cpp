#include "mail/MxComponent.h"

#include "mail/MxStackPosix.h"
#include "platform/classes/Publish.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace mail {

namespace {

// One lock for the count and the stack, so components may come and go on
// any thread without two of them making or freeing the stack at once.
struct StackState {
    std::mutex Lock;
    int Count = 0;
    TMxStackClass StackClass;
    std::shared_ptr<TMxStack> Stack;
};

StackState& State() {
    static StackState state;
    return state;
}

} // namespace

void SetStackClass(TMxStackClass AStackClass) {
    std::lock_guard guard(State().Lock);
    State().StackClass = std::move(AStackClass);
}

TMxStack* GStack() {
    std::lock_guard guard(State().Lock);
    return State().Stack.get();
}

int MxComponentCount() {
    std::lock_guard guard(State().Lock);
    return State().Count;
}

TMxComponent::TMxComponent(TComponent* AOwner) : TMxBaseComponent(AOwner) {
    StackState& state = State();
    std::lock_guard guard(state.Lock);
    // Without a class set, the POSIX stack serves.
    if (state.Count == 0) state.Stack = state.StackClass ? state.StackClass() : CreateStackPosix();
    ++state.Count;
}

TMxComponent::~TMxComponent() {
    StackState& state = State();
    std::lock_guard guard(state.Lock);
    if (--state.Count == 0) state.Stack.reset();
}

AnsiString StatusFormat(TMxStatus AStatus) {
    switch (AStatus) {
    case TMxStatus::stResolving:
        return "Resolving hostname %s.";
    case TMxStatus::stConnecting:
        return "Connecting to %s.";
    case TMxStatus::stConnected:
        return "Connected.";
    case TMxStatus::stDisconnecting:
        return "Disconnecting.";
    case TMxStatus::stDisconnected:
        return "Disconnected.";
    default:
        return "%s";
    }
}

void TMxComponent::ReportStatus(TMxStatus AStatus, const AnsiString& AArgument) {
    if (!OnStatus) return;
    AnsiString text = StatusFormat(AStatus);
    const std::size_t at = text.find("%s");
    if (at != AnsiString::npos) text.replace(at, 2, AArgument);
    OnStatus(this, AStatus, text);
}

void TMxComponent::StartWork(TWorkMode AWorkMode, std::int32_t ASize) {
    TWorkInfo& info = FWorkInfos[static_cast<int>(AWorkMode)];
    if (++info.Level == 1) {
        info.Max = ASize;
        info.Count = 0;
        if (OnWorkBegin) {
            // A begin handler that refuses the work leaves no bracket open:
            // no FinishWork follows, and a level left raised would keep
            // every later piece of work from being announced.
            try {
                OnWorkBegin(this, AWorkMode, ASize);
            } catch (...) {
                --info.Level;
                throw;
            }
        }
    }
}

void TMxComponent::AdvanceWork(TWorkMode AWorkMode, std::int32_t ACount) {
    TWorkInfo& info = FWorkInfos[static_cast<int>(AWorkMode)];
    if (info.Level > 0) {
        // A piece of work beyond 2 GiB holds the count at its largest figure
        // instead of turning it negative.
        info.Count = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{info.Count} + ACount, INT32_MIN, INT32_MAX));
        if (OnWork) OnWork(this, AWorkMode, info.Count);
    }
}

void TMxComponent::FinishWork(TWorkMode AWorkMode) {
    TWorkInfo& info = FWorkInfos[static_cast<int>(AWorkMode)];
    const bool outermost = info.Level == 1;
    // An unbalanced finish must not leave the level below 0, or the next
    // StartWork would never announce its work; it is lowered before the end
    // handler runs, so a handler that raises cannot leave it raised either.
    if (info.Level > 0) --info.Level;
    if (outermost && OnWorkEnd) OnWorkEnd(this, AWorkMode);
}

namespace {

// The mail components' status and work events are set in code: a component
// stream carries no handlers, so the base classes stream nothing of their
// own.
const TPublished<TMxBaseComponent, TComponent> BaseComponentClass("TMxBaseComponent", [](auto&) {});
const TPublished<TMxComponent, TMxBaseComponent> ComponentClass("TMxComponent", [](auto&) {});

} // namespace

} // namespace mail
