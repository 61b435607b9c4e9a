#pragma once
// A custom-drawn control's window beside a full repaint of it. A change
// repaints only what it invalidates and keeps the rest of the window as it
// stood, so a part it forgot shows as a difference here. The repaint goes
// onto a blank picture: a pixel no paint covers differs too.
#include "platform/gui/CustomControl.h"
#include "platform/gui/Graphics.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

class WindowAgainstRepaint {
public:
    explicit WindowAgainstRepaint(TCustomControl& Control)
        : FWidth(Control.ClientWidth()), FHeight(Control.ClientHeight()),
          FFrame(Control.WindowFrameWidth()) {
        if (FWidth <= 0 || FHeight <= 0) return;
        FWindow.SetSize(FWidth, FHeight);
        FWindow.Canvas()->CopyRect(Rect(0, 0, FWidth, FHeight), Control.Canvas(),
                                   Rect(0, 0, FWidth, FHeight));
        FFull.SetSize(FWidth + 2 * FFrame, FHeight + 2 * FFrame);
        Control.PaintTo(FFull.Canvas());
    }

    int Width() const { return FWidth > 0 && FHeight > 0 ? FWidth : 0; }
    int Height() const { return FWidth > 0 && FHeight > 0 ? FHeight : 0; }
    // The colour the window shows, and the one the repaint draws, at a
    // client point.
    std::uint32_t Shown(int X, int Y) { return FWindow.ScanLine(Y)[X] & 0xFFFFFFu; }
    std::uint32_t Drawn(int X, int Y) { return FFull.ScanLine(Y + FFrame)[X + FFrame] & 0xFFFFFFu; }
    bool Differs(int X, int Y) { return Shown(X, Y) != Drawn(X, Y); }

    // The first differing client point (row by row) outside Skip (the area
    // of a child window, say, which the control leaves to the child) that
    // Accepted does not take as drawn alike.
    std::optional<TPoint> FirstDifference(
        const TRect& Skip = Rect(0, 0, 0, 0),
        const std::function<bool(int X, int Y)>& Accepted = nullptr) {
        for (int Y = 0; Y < Height(); ++Y)
            for (int X = 0; X < Width(); ++X)
                if (!Inside(Skip, X, Y) && Differs(X, Y) && !(Accepted && Accepted(X, Y)))
                    return Point(X, Y);
        return std::nullopt;
    }
    int Differences(const TRect& Skip = Rect(0, 0, 0, 0)) {
        int Count = 0;
        for (int Y = 0; Y < Height(); ++Y)
            for (int X = 0; X < Width(); ++X)
                Count += !Inside(Skip, X, Y) && Differs(X, Y);
        return Count;
    }
    // "the window differs from a full repaint at X,Y", or "" when it does not.
    std::string Describe(const TRect& Skip = Rect(0, 0, 0, 0),
                         const std::function<bool(int X, int Y)>& Accepted = nullptr) {
        const std::optional<TPoint> At = FirstDifference(Skip, Accepted);
        return At ? "the window differs from a full repaint at " + std::to_string(At->X) + "," +
                        std::to_string(At->Y)
                  : std::string();
    }

private:
    static bool Inside(const TRect& R, int X, int Y) {
        return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
    }

    int FWidth, FHeight, FFrame;
    TBitmap FWindow, FFull;
};

}  // namespace testing_support
