#pragma once
// The file name of a MIME part in its header: the "name" parameter of
// Content-Type and the "filename" parameter of Content-Disposition. A name
// of printable ASCII that fits its line is written quoted; any other goes
// as RFC 2047 encoded words in "name" (which most readers decode there)
// and as an RFC 2231 value in "filename", cut into numbered sections so
// that no header line grows long. Reading takes either form back.
#include "platform/rtl/AnsiString.h"

#include <vector>

namespace mail {

// The lines that carry the parameter AParameter ("name" or "filename") for
// AName, each to follow the header line it belongs to; all but the last
// end in ";". EMxMessageException for a name holding a CR, LF or NUL.
std::vector<AnsiString> FileNameParameterLines(const AnsiString& AParameter,
                                               const AnsiString& AName);

// The value of parameter AName in a header value such as
// `attachment; filename*=UTF-8''caf%C3%A9.csv`: an RFC 2231 value (whole or
// in numbered sections) wins over a plain one; a plain one has its encoded
// words decoded. The bytes of a named character set are kept as they come.
AnsiString ParameterText(const AnsiString& AValue, const AnsiString& AName);

} // namespace mail
