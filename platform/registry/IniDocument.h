#pragma once
// The lines of an INI file and the edits made on them. Every line the file
// had is kept (comments, blank lines, lines that are not entries); an edit
// touches only the lines it changes. Section and key names compare without
// case and without the blanks around them. Lines before the first section
// header belong to no section.
#include "platform/rtl/AnsiString.h"

#include <optional>
#include <unordered_map>
#include <vector>

class TStrings;

namespace ini_file {

class TIniDocument {
public:
    static TIniDocument Parse(const AnsiString& Text);
    // Every line with its line break, in the break style the file used.
    AnsiString Text() const;

    // The text after '=' with the blanks around it removed, from the first
    // matching entry of the first matching section.
    bool ReadValue(const AnsiString& Section, const AnsiString& Ident, AnsiString& Value) const;
    // These give true when the text changed.
    bool WriteValue(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
    bool EraseSection(const AnsiString& Section);
    bool DeleteKey(const AnsiString& Section, const AnsiString& Ident);

    // Each name once, in file order; Strings is not cleared.
    void SectionNames(TStrings* Strings) const;
    void KeyNames(const AnsiString& Section, TStrings* Strings) const;

private:
    struct TRange {
        std::size_t Header, End; // header line, and one past the section's last line
    };
    std::vector<TRange> Sections(const AnsiString& Section) const;

    std::vector<AnsiString> Lines;
    bool CRLF = false;
    // The section written last, so that a run of writes to one section finds
    // its entries without going through the file for each: its name, its
    // last line that is not blank, and the line of the first entry of each
    // name (in the folded form). Any other edit forgets it.
    struct TWritten {
        AnsiString Section;
        std::size_t LastContent = 0;
        std::unordered_map<AnsiString, std::size_t> Keys;
    };
    std::optional<TWritten> Written;
};

} // namespace ini_file
