// The mouse wheel over a control.
#include "platform/gui/Bridge.h"
#include "platform/gui/Controls.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The turn of one notch of a wheel.
constexpr int WheelNotch = 120;

// The controls asked about the turn being handed out now: a control that
// passes a turn on (a grid's editor to its grid) has asked its receiver.
std::vector<std::uint64_t> GAsked;

} // namespace

void BeginWheelTurn() {
    GAsked.clear();
}

bool AskedAboutWheelTurn(const TControl* Control) {
    return std::find(GAsked.begin(), GAsked.end(), Control->Serial()) != GAsked.end();
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    GAsked.push_back(Serial());
    bool Handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    if (Handled) return true;
    const std::uint64_t Id = Serial();
    FWheelAccumulator += WheelDelta;
    while (std::abs(FWheelAccumulator) >= WheelNotch) {
        const bool Down = FWheelAccumulator < 0;
        FWheelAccumulator += Down ? WheelNotch : -WheelNotch;
        Handled = Down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
        // A handler that freed the control used the wheel up.
        if (!Exists(this, Id)) return true;
    }
    return Handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
    return Handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
    return Handled;
}

void TControl::WMMouseWheel(TMessage& Message) {
    const TWMMouseWheel Wheel(Message);
    TShiftState Shift;
    if (Wheel.Keys() & MK_SHIFT) Shift << ssShift;
    if (Wheel.Keys() & MK_CONTROL) Shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) Shift << ssAlt;
    if (Wheel.WheelDelta() != 0 &&
        DoMouseWheel(Shift, Wheel.WheelDelta(), Point(Wheel.XPos(), Wheel.YPos()))) {
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}
