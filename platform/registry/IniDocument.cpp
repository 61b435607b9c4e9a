/*
 * Holds a settings file as a list of lines and reads or changes values in place, so that every
 * other line, blank and comment keeps its text. Parse splits the text and remembers from the first
 * line break whether lines end in CR LF, and Text joins them again. Lookups go through Sections,
 * which finds every range headed by a matching name: reads use the first range, while EraseSection
 * and DeleteKey cover all of them. WriteValue keeps the section it last wrote in Written, its
 * folded keys mapped to line numbers, so that many writes to one section scan it once;
 * EraseSection and DeleteKey drop that state because they move lines.
 */
#include "platform/registry/IniDocument.h"

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

#include <string_view>

namespace ini_file {

namespace {

// The lines are looked at through views: a save of many values goes
// through every line for each value, which must cost no copies.
bool IsBlank(char c) {
    // Only space and tab count as blanks; Parse has already cut the CR off each line.
    return c == ' ' || c == '\t';
}

std::string_view Blankless(std::string_view text) {
    std::size_t first = 0, end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ASCII pairs are compared letter by letter without copying, e.g. "Key" and "KEY" match; any other
// byte sends both names through AnsiFoldCase on copies.
bool SameName(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
        return true;
    }
    return AnsiFoldCase(AnsiString(a)) == AnsiFoldCase(AnsiString(b));
}

bool IsSectionHeader(std::string_view line, std::string_view& name) {
    const std::string_view text = Blankless(line);
    if (text.empty() || text.front() != '[') return false;
    const auto close = text.find(']');
    if (close == std::string_view::npos) return false;
    // The name runs to the first ']' and is trimmed, and anything after it is ignored: "[ Main ]
    // ;x" gives "Main".
    name = Blankless(text.substr(1, close - 1));
    return true;
}

bool IsEntry(std::string_view line, std::string_view& key, std::string_view& value) {
    const std::string_view text = Blankless(line);
    // Lines that start with ';' are comments. The split is at the first '=', so " a = b=c " gives
    // key "a" and value "b=c".
    if (text.empty() || text.front() == ';' || text.front() == '[') return false;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    key = Blankless(text.substr(0, equals));
    value = Blankless(text.substr(equals + 1));
    return true;
}

// The form two names that SameName takes for one share: the folded case,
// which for ASCII letters is the lower case.
AnsiString Folded(std::string_view name) {
    if (!IsAscii(name)) return AnsiFoldCase(AnsiString(name));
    AnsiString folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// A linear search by SameName, so a name already listed in any case is not added again.
bool Contains(const TStrings* strings, std::string_view name) {
    for (int i = 0; i < strings->Count(); ++i)
        if (SameName(strings->Strings(i), name)) return true;
    return false;
}

} // namespace

TIniDocument TIniDocument::Parse(const AnsiString& Text) {
    TIniDocument document;
    // Only the first line break decides the ending; text with no break at all is written back with
    // "\n".
    const auto firstBreak = Text.find('\n');
    document.CRLF =
        firstBreak != AnsiString::npos && firstBreak > 0 && Text[firstBreak - 1] == '\r';
    std::size_t start = 0;
    // A final "\n" yields no empty last line and empty text yields no lines; since Text adds a
    // break after every line, "a\nb" comes back as "a\nb\n".
    while (start < Text.size()) {
        std::size_t end = Text.find('\n', start);
        if (end == AnsiString::npos) end = Text.size();
        AnsiString line = Text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        document.Lines.push_back(std::move(line));
        start = end + 1;
    }
    return document;
}

AnsiString TIniDocument::Text() const {
    const char* lineBreak = CRLF ? "\r\n" : "\n";
    AnsiString text;
    for (const AnsiString& line : Lines)
        text += line + lineBreak;
    return text;
}

// Each range runs from its header to the next header of any name, or to the end. For the lines
// "[A]", "x", "[B]", "[a]", asking for "A" gives {0,2} and {3,4}.
std::vector<TIniDocument::TRange> TIniDocument::Sections(const AnsiString& Section) const {
    // The file reads names without the blanks around them: so does the lookup.
    const std::string_view wanted = Blankless(Section);
    std::vector<TRange> ranges;
    bool inside = false;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        std::string_view name;
        if (!IsSectionHeader(Lines[i], name)) continue;
        if (inside) ranges.back().End = i;
        inside = SameName(name, wanted);
        if (inside) ranges.push_back(TRange{i, Lines.size()});
    }
    return ranges;
}

bool TIniDocument::ReadValue(const AnsiString& Section, const AnsiString& Ident,
                             AnsiString& Value) const {
    const auto ranges = Sections(Section);
    if (ranges.empty()) return false;
    const std::string_view wanted = Blankless(Ident);
    // Only the first section of the name is searched, and there the first matching entry wins.
    for (std::size_t i = ranges.front().Header + 1; i < ranges.front().End; ++i) {
        std::string_view key, value;
        if (IsEntry(Lines[i], key, value) && SameName(key, wanted)) {
            Value = AnsiString(value);
            return true;
        }
    }
    return false;
}

bool TIniDocument::WriteValue(const AnsiString& Section, const AnsiString& Ident,
                              const AnsiString& Value) {
    const std::string_view section = Blankless(Section);
    const AnsiString ident(Blankless(Ident));
    // Written is reused only while writes go to the same section; any other section's name
    // rebuilds it from a fresh scan.
    if (!Written || !SameName(Written->Section, section)) {
        Written.reset();
        const auto ranges = Sections(Section);
        if (ranges.empty()) {
            // A blank line parts the new section from a last line that has text.
            if (!Lines.empty() && !Blankless(Lines.back()).empty()) Lines.emplace_back();
            Lines.push_back("[" + AnsiString(section) + "]");
            Lines.push_back(ident + "=" + Value);
            Written = TWritten{AnsiString(section), Lines.size() - 1, {}};
            Written->Keys.emplace(Folded(ident), Lines.size() - 1);
            return true;
        }
        // The first section of the name, and the first entry of each name in it.
        const TRange range = ranges.front();
        Written = TWritten{AnsiString(section), range.Header, {}};
        for (std::size_t i = range.Header + 1; i < range.End; ++i) {
            std::string_view key, value;
            // emplace keeps the first line of a duplicated key, the one ReadValue returns.
            // LastContent starts at the header, so in an empty section the first new entry goes
            // right after it.
            if (IsEntry(Lines[i], key, value)) Written->Keys.emplace(Folded(key), i);
            if (!Blankless(Lines[i]).empty()) Written->LastContent = i;
        }
    }
    const auto found = Written->Keys.find(Folded(ident));
    if (found != Written->Keys.end()) {
        std::string_view key, value;
        IsEntry(Lines[found->second], key, value);
        // The key keeps the spelling it has in the file.
        const AnsiString line = AnsiString(key) + "=" + Value;
        // False tells the caller that the file's text did not change.
        if (Lines[found->second] == line) return false;
        Lines[found->second] = line;
        return true;
    }
    // After the section's last line that is not blank; nothing before it moves.
    const std::size_t at = Written->LastContent + 1;
    // Every indexed key lies at or before LastContent, so none of their line numbers shift; only
    // lines of later sections move, and those are not held in Written.
    Lines.insert(Lines.begin() + static_cast<long>(at), ident + "=" + Value);
    Written->Keys.emplace(Folded(ident), at);
    Written->LastContent = at;
    return true;
}

bool TIniDocument::EraseSection(const AnsiString& Section) {
    Written.reset();
    const auto ranges = Sections(Section);
    // Erasing from the last range back leaves the line numbers of the earlier ranges valid.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        Lines.erase(Lines.begin() + static_cast<long>(range->Header),
                    Lines.begin() + static_cast<long>(range->End));
    return !ranges.empty();
}

bool TIniDocument::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
    Written.reset();
    // Every copy goes, so that no later duplicate shows through.
    bool changed = false;
    const auto ranges = Sections(Section);
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        for (std::size_t i = range->End; i-- > range->Header + 1;) {
            std::string_view key, value;
            if (IsEntry(Lines[i], key, value) && SameName(key, Blankless(Ident))) {
                Lines.erase(Lines.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    return changed;
}

void TIniDocument::SectionNames(TStrings* Strings) const {
    for (const AnsiString& line : Lines) {
        std::string_view name;
        // Each name is listed once, in the spelling of its first header.
        if (IsSectionHeader(line, name) && !Contains(Strings, name)) Strings->Add(AnsiString(name));
    }
}

void TIniDocument::KeyNames(const AnsiString& Section, TStrings* Strings) const {
    const auto ranges = Sections(Section);
    if (ranges.empty()) return;
    // Only the keys of the first section of the name are listed, each in its first spelling.
    for (std::size_t i = ranges.front().Header + 1; i < ranges.front().End; ++i) {
        std::string_view key, value;
        if (IsEntry(Lines[i], key, value) && !Contains(Strings, key)) Strings->Add(AnsiString(key));
    }
}

} // namespace ini_file
