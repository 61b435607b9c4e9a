/*
 * Each call tries the storage object as a registry-backed INI file first and then as a plain INI
 * file, so an object that is both takes the registry path. When it is neither, reads return the
 * default and writes, erases and listings do nothing. Boolean values are stored as the integers 0
 * and 1. StrToIniStr and IniStrToStr check the length limit before they convert.
 */
#include "formstore/StorageDispatch.h"

#include "platform/registry/IniFiles.h"
#include "platform/registry/RegIniFile.h"
#include "platform/rtl/FloatFormat.h"

namespace formstore {

namespace {

// The limit counts bytes of the input (size()), not characters: a 4097-byte string raises, and a
// 4096-byte one passes.
constexpr std::size_t MaxIniLine = 4096;

TRegIniFile* AsRegistry(TObject* IniFile) {
    return dynamic_cast<TRegIniFile*>(IniFile);
}
TCustomIniFile* AsIniFile(TObject* IniFile) {
    return dynamic_cast<TCustomIniFile*>(IniFile);
}

// A one-character value such as a lone quote counts as quoted, because its first and last
// character are the same one.
bool Quoted(const AnsiString& S, char Quote) {
    return !S.empty() && S.front() == Quote && S.back() == Quote;
}

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

// Only a space or a tab counts as a blank: " a" and "a\t" match, but a value ending in a line
// break does not.
bool HasBlankEnd(const AnsiString& S) {
    return !S.empty() && (IsBlank(S.front()) || IsBlank(S.back()));
}

void CheckLineLength(const AnsiString& Str) {
    if (Str.size() > MaxIniLine) throw Exception("Line too long");
}

} // namespace

AnsiString IniReadString(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident,
                         const AnsiString& Default) {
    if (TRegIniFile* Reg = AsRegistry(IniFile)) return Reg->ReadString(Section, Ident, Default);
    if (TCustomIniFile* Ini = AsIniFile(IniFile)) return Ini->ReadString(Section, Ident, Default);
    return Default;
}

void IniWriteString(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident,
                    const AnsiString& Value) {
    if (TRegIniFile* Reg = AsRegistry(IniFile)) {
        Reg->WriteString(Section, Ident, Value);
    } else if (TCustomIniFile* Ini = AsIniFile(IniFile)) {
        // An INI file reads a value without its blanks at either end and
        // without one pair of quotes around it: quotes keep both.
        if (Quoted(Value, '"') || Quoted(Value, '\'') || HasBlankEnd(Value))
            Ini->WriteString(Section, Ident, '"' + Value + '"');
        else
            Ini->WriteString(Section, Ident, Value);
    }
}

int IniReadInteger(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident,
                   int Default) {
    // The registry value is read as text with an empty default, so a missing value or a text such
    // as "12x" both give Default through StrToIntDef.
    if (TRegIniFile* Reg = AsRegistry(IniFile))
        return StrToIntDef(Reg->ReadString(Section, Ident, AnsiString()), Default);
    if (TCustomIniFile* Ini = AsIniFile(IniFile)) return Ini->ReadInteger(Section, Ident, Default);
    return Default;
}

void IniWriteInteger(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident,
                     int Value) {
    if (TRegIniFile* Reg = AsRegistry(IniFile))
        Reg->WriteString(Section, Ident, IntToStr(Value));
    else if (TCustomIniFile* Ini = AsIniFile(IniFile))
        Ini->WriteString(Section, Ident, IntToStr(Value));
}

bool IniReadBool(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident,
                 bool Default) {
    // The default goes in as 1 or 0, so a missing value returns Default unchanged; a stored "2" or
    // "-1" reads as true.
    return IniReadInteger(IniFile, Section, Ident, Default ? 1 : 0) != 0;
}

void IniWriteBool(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident,
                  bool Value) {
    IniWriteInteger(IniFile, Section, Ident, Value ? 1 : 0);
}

void IniEraseSection(TObject* IniFile, const AnsiString& Section) {
    if (TRegIniFile* Reg = AsRegistry(IniFile))
        Reg->EraseSection(Section);
    else if (TCustomIniFile* Ini = AsIniFile(IniFile))
        Ini->EraseSection(Section);
}

void IniDeleteKey(TObject* IniFile, const AnsiString& Section, const AnsiString& Ident) {
    if (TRegIniFile* Reg = AsRegistry(IniFile))
        Reg->DeleteKey(Section, Ident);
    else if (TCustomIniFile* Ini = AsIniFile(IniFile))
        Ini->DeleteKey(Section, Ident);
}

void IniReadSections(TObject* IniFile, TStrings* Strings) {
    if (TRegIniFile* Reg = AsRegistry(IniFile))
        Reg->ReadSections(Strings);
    else if (TCustomIniFile* Ini = AsIniFile(IniFile))
        Ini->ReadSections(Strings);
}

void IniReadSection(TObject* IniFile, const AnsiString& Section, TStrings* Strings) {
    if (TRegIniFile* Reg = AsRegistry(IniFile))
        Reg->ReadSection(Section, Strings);
    else if (TCustomIniFile* Ini = AsIniFile(IniFile))
        Ini->ReadSection(Section, Strings);
}

AnsiString StrToIniStr(const AnsiString& Str) {
    CheckLineLength(Str);
    AnsiString Result;
    Result.reserve(Str.size());
    for (std::size_t I = 0; I < Str.size(); ++I) {
        const char C = Str[I];
        if (C == '\0') break;
        if (C == '\r' || C == '\n') {
            // CR LF and LF CR are one line break.
            const char Pair = C == '\r' ? '\n' : '\r';
            // Only the opposite partner is swallowed, so "\r\r" gives two breaks and "\r\n\r"
            // gives "\\n\\n" (the first pair merged, then a lone CR).
            if (I + 1 < Str.size() && Str[I + 1] == Pair) ++I;
            Result += "\\n";
        } else {
            Result += C;
        }
    }
    return Result;
}

AnsiString IniStrToStr(const AnsiString& Str) {
    CheckLineLength(Str);
    AnsiString Result;
    Result.reserve(Str.size());
    for (std::size_t I = 0; I < Str.size(); ++I) {
        // Every "\n" escape becomes CR LF, whatever break the text had before: "a\nb" is stored as
        // "a\\nb" and reads back as "a\r\nb". A backslash at the very end, or one followed by any
        // other character, is copied unchanged.
        if (Str[I] == '\\' && I + 1 < Str.size() && Str[I + 1] == 'n') {
            Result += "\r\n";
            ++I;
        } else {
            Result += Str[I];
        }
    }
    return Result;
}

} // namespace formstore
