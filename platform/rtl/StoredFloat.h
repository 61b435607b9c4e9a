#pragma once
// Numbers kept as text in a settings file or a form's storage. The text is
// the general form in the process's decimal separator, as people read it,
// with as many digits as the value needs to come back unchanged; it reads
// back under either decimal separator, since the settings may change
// between the write and the read.
#include "platform/rtl/AnsiString.h"

// The general form with the fewest significant digits from Precision up
// (at most 18) that read back as Value: 0.1 stays "0.1", 1/3 takes 16
// digits and the largest double 17. AsSingle counts a text as read back
// when it gives the same single, so a single keeps its short form ("0.1"
// for 0.1f). A negative zero is "-0"; NaN and the infinities are "NAN",
// "INF" and "-INF". Under a decimal separator other than '.' and ',' the
// text takes '.', which every reader takes.
AnsiString StoredFloatText(double Value, int Precision = 15, bool AsSingle = false);

// Reads what StoredFloatText writes, with the process's decimal separator
// or the other one of '.' and ',', blanks around allowed; "NAN", "INF" and
// "-INF" in any case. The largest double written with 15 digits
// ("1.79769313486232E308", which rounds it up past itself) reads as the
// largest double. False for anything else, Value untouched.
bool TryStoredFloatText(const AnsiString& S, double& Value);
