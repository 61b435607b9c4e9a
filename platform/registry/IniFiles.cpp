/*
 * Implements the INI file classes over TIniDocument. Every read parses the file afresh or takes
 * the copy an open batch holds. Every write goes through Change, which hands the edit either to
 * the batch kept under the file's resolved name or to a locked read, edit and whole-file replace.
 * BeginUpdate and EndUpdate push and pop those batch names in FUpdates, and the destructor closes
 * any left open. The typed reads and writes of TCustomIniFile turn values into text and back,
 * relying only on ReadString, WriteString and ReadSection.
 */
#include "platform/registry/IniFiles.h"

#include "platform/rtl/UserFolders.h"
#include "platform/registry/FileBatch.h"
#include "platform/registry/IniDocument.h"
#include "platform/registry/SafeFile.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StoredFloat.h"
#include "platform/rtl/StringList.h"

#include <climits>
#include <cstdlib>

namespace {

// An INI file is a small settings file; anything larger is not one.
constexpr std::size_t MaxIniSize = 16u << 20;

// Either a carriage return or a line feed counts, so text in either break style is caught.
bool HasLineBreak(const AnsiString& text) {
    return text.find_first_of("\r\n") != AnsiString::npos;
}

TFileBatches<ini_file::TIniDocument>& Batches() {
    static TFileBatches<ini_file::TIniDocument> batches;
    return batches;
}

// The name a batch on Path is kept under: the file its writes replace, in
// its folder's real path, so that every spelling of one file shares one
// batch (a second one would wait for the first one's lock). A name that
// cannot be resolved stands for itself, and its writes fail as they would
// without a batch.
AnsiString BatchName(const AnsiString& Path) {
    AnsiString target;
    try {
        target = WriteTarget(Path);
    } catch (const EInOutError&) {
        return Path;
    }
    const auto slash = target.rfind('/');
    if (slash == AnsiString::npos) return target;
    // For a file straight under the root, such as "/a.ini", the folder is "/" rather than the
    // empty text before the slash.
    const AnsiString folder = slash == 0 ? AnsiString("/") : target.substr(0, slash);
    char resolved[PATH_MAX];
    // A folder that does not exist yet cannot be resolved, so the name stays as WriteTarget gave
    // it.
    if (!realpath(folder.c_str(), resolved)) return target;
    const AnsiString real(resolved);
    // Joining "/" with another "/" would give "//a.ini", so a real path of "/" is joined without a
    // second slash.
    return (real == "/" ? real : real + "/") + target.substr(slash + 1);
}

std::unique_ptr<ini_file::TIniDocument> ReadDocument(const AnsiString& Path) {
    return std::make_unique<ini_file::TIniDocument>(
        ini_file::TIniDocument::Parse(ReadWholeFile(Path, MaxIniSize).Data));
}

} // namespace

bool TCustomIniFile::SectionExists(const AnsiString& Section) {
    TStringList names;
    ReadSection(Section, &names);
    return names.Count() > 0;
}

bool TCustomIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident) {
    TStringList names;
    ReadSection(Section, &names);
    return names.IndexOf(Ident) >= 0;
}

int TCustomIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) {
    AnsiString text = ReadString(Section, Ident, "");
    // Rewrites "0x1F" as "$1F" for StrToIntDef; the text must have something after "0x", so "0x"
    // alone is passed on unchanged.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    return StrToIntDef(text, Default);
}

void TCustomIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) {
    // Default goes in as 1 or 0, so a missing or malformed value gives back Default, while a
    // stored "2" or "$10" reads as true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Ident,
                                 double Default) {
    const AnsiString text = ReadString(Section, Ident, "");
    double value = Default;
    // An empty or missing value returns Default without calling the parser.
    if (!text.empty() && TryStoredFloatText(text, value)) return value;
    return Default;
}

void TCustomIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value) {
    WriteString(Section, Ident, StoredFloatText(Value));
}

TIniFile::TIniFile(const AnsiString& FileName)
    : TCustomIniFile(FileName),
      FPath(FileName.find('/') == AnsiString::npos ? ConfigFolder() + "/" + FileName : FileName) {}

TIniFile::~TIniFile() {
    // A destructor cannot report a failed write: EndUpdate is the call that does.
    while (!FUpdates.empty()) {
        try {
            EndUpdate();
        } catch (...) {
        }
    }
}

void TIniFile::BeginUpdate() {
    // The batch is named by the file's real folder, which must be there for
    // the writes to find the same name; a folder that cannot be made fails
    // the first write.
    try {
        // A failure here is dropped; Change makes the folder again on the first write and reports
        // the failure then.
        if (FileName().find('/') == AnsiString::npos) ForceConfigFolder(ConfigFolder());
    } catch (const std::exception&) {
    }
    // The name is computed once and stored, so EndUpdate ends the very batch this call began even
    // if the folder later resolves differently.
    FUpdates.push_back(BatchName(FPath));
    Batches().Begin(FUpdates.back());
}

void TIniFile::EndUpdate() {
    if (FUpdates.empty()) return;
    const AnsiString target = FUpdates.back();
    FUpdates.pop_back();
    try {
        Batches().End(target, [&](const ini_file::TIniDocument& document) {
            ReplaceReadableFile(target, document.Text(), 0666, MaxIniSize);
        });
    } catch (const EInOutError& error) {
        throw EIniFileException(error.Message);
    }
}

const ini_file::TIniDocument& TIniFile::Current() {
    try {
        const AnsiString target = BatchName(FPath);
        // Read runs load only when the batch must fill its copy; when Read returns false, the file
        // is read from FPath directly.
        const auto load = [&] { return ReadDocument(target); };
        if (!Batches().Read(target, load, [&](auto held) { FDocument = std::move(held); }))
            FDocument = ReadDocument(FPath);
    } catch (const EInOutError& error) {
        throw EIniFileException(error.Message);
    }
    // The reference stays valid until the next Current call on this object replaces FDocument.
    return *FDocument;
}

template <typename Edit> void TIniFile::Change(Edit&& edit) {
    try {
        // The folder is made before BatchName, since a folder that is missing would resolve to a
        // different batch name than BeginUpdate used.
        if (FileName().find('/') == AnsiString::npos) ForceConfigFolder(ConfigFolder());
        const AnsiString batch = BatchName(FPath);
        // When Modify takes the edit, only the batch copy changes and nothing is written now.
        if (Batches().Modify(batch, [&] { return ReadDocument(batch); }, edit)) return;
        const AnsiString target = WriteTarget(FPath);
        // The lock is held across the fresh read, the edit and the replace, so a write by another
        // process in between cannot be lost.
        TFileLock lock(target);
        const auto document = ReadDocument(target);
        // An edit that reports no change skips the write and leaves the file untouched.
        if (!edit(*document)) return;
        ReplaceReadableFile(target, document->Text(), 0666, MaxIniSize);
    } catch (const EInOutError& error) {
        throw EIniFileException(error.Message);
    }
}

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                const AnsiString& Default) {
    AnsiString value;
    if (!Current().ReadValue(Section, Ident, value)) return Default;
    // Only a matching pair is stripped: "\"a\"" gives a, while "'a\"" stays as it is, and so does
    // a lone quote, which is one character long.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident,
                           const AnsiString& Value) {
    const auto refuse = [&](const AnsiString& what) {
        throw EIniFileException("Cannot write [" + Section + "] " + Ident + " to " + FPath + ": " +
                                what);
    };
    if (HasLineBreak(Section) || Section.find(']') != AnsiString::npos)
        refuse("a section name cannot hold ']' or a line break");
    if (Section.find_first_not_of(" \t") == AnsiString::npos)
        refuse("a section name cannot be empty");
    if (HasLineBreak(Ident) || Ident.find('=') != AnsiString::npos)
        refuse("a value name cannot hold '=' or a line break");
    // Read back, such a line would be a comment or a section header.
    const auto identStart = Ident.find_first_not_of(" \t");
    if (identStart == AnsiString::npos) refuse("a value name cannot be empty");
    if (Ident[identStart] == ';' || Ident[identStart] == '[')
        refuse("a value name cannot begin with ';' or '['");
    if (HasLineBreak(Value)) refuse("a value cannot hold a line break");
    // Every check runs before Change, so a refused write neither locks nor reads the file.
    Change([&](ini_file::TIniDocument& document) {
        return document.WriteValue(Section, Ident, Value);
    });
}

void TIniFile::ReadSection(const AnsiString& Section, TStrings* Strings) {
    Strings->Clear();
    Current().KeyNames(Section, Strings);
}

void TIniFile::ReadSections(TStrings* Strings) {
    Strings->Clear();
    Current().SectionNames(Strings);
}

void TIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings) {
    TStringList names;
    ReadSection(Section, &names);
    Strings->Clear();
    // Each ReadString reads the file again, so outside a batch a value may come from a newer file
    // than the names.
    for (int i = 0; i < names.Count(); ++i)
        Strings->Add(names[i] + "=" + ReadString(Section, names[i], ""));
}

void TIniFile::EraseSection(const AnsiString& Section) {
    Change([&](ini_file::TIniDocument& document) { return document.EraseSection(Section); });
}

void TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
    Change([&](ini_file::TIniDocument& document) { return document.DeleteKey(Section, Ident); });
}
