#pragma once
// Scoped switches of a grid, undone when the scope ends, also when an
// exception leaves it: painting off, redrawing off, fast assignment on, and
// any flag on.
#include "grid/foundation/CountScope.h"
#include "grid/model/BaseGrid.h"

#include <exception>

namespace grid {

class TgxPaintOff {
public:
    explicit TgxPaintOff(TgxBaseGrid& Grid) : FGrid(Grid) { FGrid.SetEnablePaint(false); }
    ~TgxPaintOff() { FGrid.SetEnablePaint(true); }
    TgxPaintOff(const TgxPaintOff&) = delete;
    TgxPaintOff& operator=(const TgxPaintOff&) = delete;

private:
    TgxBaseGrid& FGrid;
};

// Redrawing on again repaints the grid at once, and the paint may fail (a
// handler that raises): that failure reaches the caller, unless the scope
// is already left by another one, which is then the one reported.
class TgxRedrawOff {
public:
    explicit TgxRedrawOff(TgxBaseGrid& Grid)
        : FGrid(Grid), FFailing(std::uncaught_exceptions()) {
        FGrid.SetEnableRedraw(false);
    }
    ~TgxRedrawOff() noexcept(false) {
        if (std::uncaught_exceptions() == FFailing) {
            FGrid.SetEnableRedraw(true);
            return;
        }
        try {
            FGrid.SetEnableRedraw(true);
        } catch (...) {
        }
    }
    TgxRedrawOff(const TgxRedrawOff&) = delete;
    TgxRedrawOff& operator=(const TgxRedrawOff&) = delete;

private:
    TgxBaseGrid& FGrid;
    int FFailing;
};

// The end of fast assignment does what it put off, and that reaches the
// application's handlers (a top-left move the grid reports): their failure
// reaches the caller, unless the scope is already left by another one,
// which is then the one reported.
class TgxFastAssignOn {
public:
    explicit TgxFastAssignOn(TgxBaseGrid& Grid)
        : FGrid(Grid), FFailing(std::uncaught_exceptions()) {
        FGrid.SetFastAssign(true);
    }
    ~TgxFastAssignOn() noexcept(false) {
        if (std::uncaught_exceptions() == FFailing) {
            FGrid.SetFastAssign(false);
            return;
        }
        try {
            FGrid.SetFastAssign(false);
        } catch (...) {
        }
    }
    TgxFastAssignOn(const TgxFastAssignOn&) = delete;
    TgxFastAssignOn& operator=(const TgxFastAssignOn&) = delete;

private:
    TgxBaseGrid& FGrid;
    int FFailing;
};

// Sets a flag for the life of a scope, however the scope is left.
class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
};

} // namespace grid
