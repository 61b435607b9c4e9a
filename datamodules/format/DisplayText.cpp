#include "datamodules/format/DisplayText.h"

#include "platform/rtl/Graphemes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct Disposition {
    const char* Name;
    TColor Colour;
};

constexpr std::array<Disposition, 7> Dispositions{{
    {"", clWhite},
    {"Ready", clWhite},
    {"On Time", clLime},
    {"Late", clRed},
    {"Done", clAqua},
    {"Scheduled", clFuchsia},
    {"Removed", clWhite},
}};

constexpr std::array<const char*, 10> WorkOrderStatuses{
    "Pending",   "Engineering", "Purchasing",   "Ready",    "Released",
    "Completed", "Shipped",     "Installation", "Invoiced", "Paid",
};

// The phone layouts expect exactly ten digits; any other text is shown as it
// was typed rather than cut up at the wrong places. A multibyte character
// makes ten bytes fewer than ten characters, and would be cut in two.
bool IsTenCharacterPhone(const AnsiString& Phone) {
    return Phone.size() == 10 && std::none_of(Phone.begin(), Phone.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x80;
           });
}

// The first character of a text as a reader sees it: a letter with the
// accents written after it, a Hangul syllable of conjoining letters, an
// emoji with its tone and joined emoji, or a flag.
AnsiString FirstCharacter(const AnsiString& Text) {
    return Text.substr(0, GraphemeLengthAt(Text, 0));
}

} // namespace

void DispositionName(int DispNbr, AnsiString& Name, bool WantColour, TColor& Colour) {
    if (DispNbr < 0 || DispNbr >= static_cast<int>(Dispositions.size())) return;
    Name = Dispositions[DispNbr].Name;
    if (WantColour) Colour = Dispositions[DispNbr].Colour;
}

void WorkOrderStatusName(int Status, AnsiString& Output) {
    if (Status >= 0 && Status < static_cast<int>(WorkOrderStatuses.size()))
        Output = WorkOrderStatuses[Status];
    else
        Output = "Bad Status";
}

void FormatPhoneByPreference(int PhonePreference, const AnsiString& Phone, AnsiString& Output) {
    switch (PhonePreference) {
    case 1:
        FormatPhoneNorthAmerican(Phone, Output);
        break;
    case 2:
        Output = Phone;
        break;
    case 3:
        FormatPhoneAreaTwo(Phone, Output);
        break;
    default:
        break;
    }
}

void FormatPhoneNorthAmerican(const AnsiString& Phone, AnsiString& Output) {
    if (!IsTenCharacterPhone(Phone)) {
        Output = Phone;
        return;
    }
    Output = "(" + Phone.substr(0, 3) + ") " + Phone.substr(3, 3) + "-" + Phone.substr(6, 4);
}

void FormatPhoneAreaTwo(const AnsiString& Phone, AnsiString& Output) {
    if (!IsTenCharacterPhone(Phone)) {
        Output = Phone;
        return;
    }
    Output = "(" + Phone.substr(0, 2) + ") " + Phone.substr(2, 4) + " " + Phone.substr(6, 4);
}

void TrimDecimalZeros(AnsiString& Number) {
    // An exponent text (a figure too long for the fixed form) or INF or NAN
    // has no decimals of its own: appending ".00" or trimming its trailing
    // zeros would write another figure, 1.5E20 becoming 1.5E2.
    if (std::any_of(Number.begin(), Number.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return;
    const std::size_t point = Number.find('.');
    if (point == AnsiString::npos) {
        Number += ".00";
        return;
    }
    // The first two decimals stay even when they are zeros.
    const std::size_t kept = std::min(Number.size(), point + 3);
    std::size_t end = Number.size();
    while (end > kept && Number[end - 1] == '0')
        --end;
    Number.resize(end);
}

void MakeInitials(const AnsiString& First, const AnsiString& Second, AnsiString& Output) {
    Output = FirstCharacter(First) + "." + FirstCharacter(Second) + ".";
}
