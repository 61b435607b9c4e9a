#pragma once
// Text values going into statements built with format strings.
#include "platform/rtl/AnsiString.h"

// The value as one SQL string expression that no character of it can break
// out of: every apostrophe is doubled, and since the query layer takes a
// colon followed by a name for a parameter, every colon is spelt as
// '||CHAR(58)||' so that the statement text holds none. A NUL is spelt the
// same way (CHAR(0)), since the statement text would end at it. Every other
// character stays in the literal as it is. "12:30" gives '12'||CHAR(58)||'30'.
// A text with very many colons and NULs has its links put in parentheses,
// so that the expression stays within SQLite's depth limit at any length.
AnsiString QuoteSqlString(const AnsiString& Value);

// Source with every occurrence of Pattern replaced, case counting. An empty
// Pattern changes nothing.
AnsiString ReplaceAll(const AnsiString& Source, const AnsiString& Pattern,
                      const AnsiString& Replacement);
