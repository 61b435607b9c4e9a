#include "alert/app/PlacementConversion.h"

#include "components/ExtractWord.h"
#include "components/RegistryRoutines.h"
#include "formstore/FormPlacement.h"
#include "formstore/PlacementFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <climits>
#include <memory>

HKEY PlacementRootKey(std::uint8_t Root) {
    switch (Root) {
    case 1:
        return HKEY_LOCAL_MACHINE;
    case 2:
        return HKEY_CURRENT_CONFIG;
    case 3:
        return HKEY_CLASSES_ROOT;
    case 4:
        return HKEY_USERS;
    case 5:
        return HKEY_DYN_DATA;
    default:
        return HKEY_CURRENT_USER;
    }
}

AnsiString PlacementSuffix() {
    return formstore::ScreenSizeSuffix();
}

AnsiString ReadPlacementValue(TRegistry& Reg, const AnsiString& Name) {
    AnsiString Text = components::ReadRegistryString(Reg, Name + PlacementSuffix(), "", false);
    if (Text.empty()) Text = components::ReadRegistryString(Reg, Name, "", false);
    return Text;
}

void WritePlacementValue(TRegistry& Reg, const AnsiString& Name, const AnsiString& Text) {
    components::WriteRegistryString(Reg, Name + PlacementSuffix(), Text);
    components::WriteRegistryString(Reg, Name, Text);
}

namespace {

// A stored text is not to be trusted to keep right and bottom within range.
int SumWithinRange(int A, int B) {
    const long long Sum = static_cast<long long>(A) + B;
    return static_cast<int>(std::clamp<long long>(Sum, INT_MIN, INT_MAX));
}

// Left, top, width, height as left, top, right, bottom.
AnsiString ConvertedNormPos(const AnsiString& Text) {
    const components::TSysCharSet Delims{',', ' '};
    const int Left = StrToIntDef(components::GetWord(1, Text, Delims), 0);
    const int Top = StrToIntDef(components::GetWord(2, Text, Delims), 0);
    const int Width = StrToIntDef(components::GetWord(3, Text, Delims), 0);
    const int Height = StrToIntDef(components::GetWord(4, Text, Delims), 0);
    return Format("%d,%d,%d,%d", Left, Top, SumWithinRange(Left, Width),
                  SumWithinRange(Top, Height));
}

// "NormPos(1920x1080)": a position kept for one screen size.
bool IsSizedNormPosName(const AnsiString& Name) {
    const AnsiString Prefix = "NormPos(";
    if (!Name.starts_with(Prefix) || !Name.ends_with(")")) return false;
    const AnsiString Size = Name.substr(Prefix.size(), Name.size() - Prefix.size() - 1);
    const std::size_t X = Size.find('x');
    const auto Digits = [](const AnsiString& Text) {
        return !Text.empty() &&
               std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
    };
    return X != AnsiString::npos && Digits(Size.substr(0, X)) && Digits(Size.substr(X + 1));
}

void ConvertNormPos(TRegistry& Reg) {
    // The positions of the other screen sizes the window was shown on are
    // in the older form too: left as they were, the window would come back
    // on such a screen with its width and height taken for its right and
    // bottom.
    const AnsiString Current = "NormPos" + PlacementSuffix();
    TStringList Names;
    Reg.GetValueNames(&Names);
    for (int I = 0; I < Names.Count(); ++I) {
        const AnsiString Name = Names[I];
        if (!IsSizedNormPosName(Name) || CompareText(Name, Current) == 0) continue;
        const AnsiString Text = components::ReadRegistryString(Reg, Name, "", false);
        if (!Text.empty()) components::WriteRegistryString(Reg, Name, ConvertedNormPos(Text));
    }

    const AnsiString Text = ReadPlacementValue(Reg, "NormPos");
    if (Text.empty()) return;
    WritePlacementValue(Reg, "NormPos", ConvertedNormPos(Text));
}

void ConvertIntegerValue(TRegistry& Reg, const AnsiString& Path, const AnsiString& Name) {
    if (Reg.GetDataType(Name) != rdInteger) return;
    const int Value = Reg.ReadInteger(Name);
    // A store that cannot be written says why; the message leads with
    // what could not be done.
    AnsiString Cause;
    bool Deleted = false;
    try {
        Deleted = Reg.DeleteValue(Name);
    } catch (const ERegistryException& E) {
        Cause = " (" + E.Message + ")";
    }
    if (!Deleted)
        throw Exception(Format("Could not delete registry value: %s\\%s", Path, Name) + Cause);
    // Unlike the placement texts above, a failure here would lose the value
    // just deleted, so it is not swallowed.
    Reg.WriteString(Name, IntToStr(Value));
}

} // namespace

void ConvertPlacementValues(std::uint8_t Root, const AnsiString& KeyPath,
                            const AnsiString& Section) {
    auto Reg = std::make_unique<TRegistry>();
    Reg->SetRootKey(PlacementRootKey(Root));
    AnsiString Path = KeyPath;
    if (Path.empty() || Path.back() != '\\') Path += '\\';
    Path += Section;
    if (!Reg->OpenKey(Path, false)) return;
    if (Reg->GetDataType("Flags") != rdInteger) return;
    ConvertNormPos(*Reg);
    for (const char* Name : {"Flags", "PixelsPerInch", "ShowCmd"})
        ConvertIntegerValue(*Reg, Path, Name);
}

void ConvertFormPlacement(formstore::TFormPlacement* Placement) {
    ConvertPlacementValues(static_cast<std::uint8_t>(Placement->RegistryRoot()),
                           Placement->GetIniFileName(), Placement->GetIniSection());
}
