#pragma once
// Accelerator characters: the character after a single '&' of a caption
// ("&&" shows one '&'), which Alt and that character reach from anywhere on
// the form (CM_DIALOGCHAR).
#include "platform/gui/Messages.h"
#include "platform/rtl/AnsiString.h"

// Whether the dialog character (a CM_DIALOGCHAR's WParam: the key of a
// letter or digit, or a whole UTF-8 character) is the caption's
// accelerator. Letters of every script match without regard to case.
bool IsAccel(WPARAM CharCode, const AnsiString& Caption);
