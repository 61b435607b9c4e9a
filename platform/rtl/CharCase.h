#pragma once
// Letter case of single code points, by Unicode's one-to-one (simple) case
// mappings, for every alphabet Unicode gives cases: Latin, Greek, Cyrillic,
// Armenian, Georgian, Cherokee, Deseret, the fullwidth forms and the rest.
// A code point without a mapping (or outside Unicode) maps to itself, and
// so does one whose full mapping is several characters (İ, ᾳ), as Qt's
// tables have it.
// Mappings may change a character's UTF-8 length: the dotless i (2 bytes)
// has the upper case I (1 byte), the Kelvin sign (3 bytes) the lower case k.

char32_t UpperCaseOf(char32_t CodePoint);
char32_t LowerCaseOf(char32_t CodePoint);
// The form a capitalised word begins with: the upper case for most
// letters, but the title-case digraph for a digraph (ǅ for ǆ), and a
// Georgian letter stays as it is.
char32_t TitleCaseOf(char32_t CodePoint);
// The form case-blind comparisons go by: one for all the cases of a
// letter, including those lower and upper case alone do not join (ß and ẞ,
// σ and ς, k and the Kelvin sign).
char32_t FoldedCaseOf(char32_t CodePoint);
// Unicode classes the code point as a letter (of any case, or none).
bool IsLetterCodePoint(char32_t CodePoint);
// Unicode's Cased property: a letter with case (of either case or a title
// case), or another character that has one (ª, ⓐ).
bool IsCasedCodePoint(char32_t CodePoint);
// Unicode's Case_Ignorable property: what may stand between letters of one
// word without ending it (combining marks, format characters, modifier
// letters and symbols, the apostrophe, the point, the colon, ...).
bool IsCaseIgnorableCodePoint(char32_t CodePoint);
