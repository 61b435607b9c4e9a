#pragma once
// A control's own picture as its window shows it, without the controls it
// holds: what lies behind those controls, or what a control in front of
// others shows over them.
#include "platform/gui/Controls.h"
#include "platform/gui/Graphics.h"

// Paints Control's window (its background, frame and what it draws itself,
// such as a panel's caption) onto Target with the window's top-left corner
// at (X, Y), leaving out its child controls. Nothing for nullptr.
void PaintWindowPicture(TWinControl* Control, TCanvas* Target, int X, int Y);

// Paints a control without a window of its own that draws through its Qt
// widget (a label) onto Target with its top-left corner at (X, Y), over
// what Target holds there: a transparent label adds its text alone.
// Nothing for nullptr.
void PaintControlPicture(TControl* Control, TCanvas* Target, int X, int Y);
