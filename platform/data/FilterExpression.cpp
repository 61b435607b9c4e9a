/*
 * Parses a filter text such as "[Price] >= 10 and Name = 'Sm*'" into a tree of Node once, in the
 * TFilterExpression constructor, and evaluates that tree against the fields' current values on
 * each Evaluate call. The Parser reads tokens with Next and descends by strength: OR weakest, then
 * AND, then NOT, then a single comparison or IS [NOT] NULL test. Compare uses the kind of the
 * field side to decide whether two operands meet as numbers, dates, truth values or text, and
 * applies the case and partial-match options. Eval combines those results up the tree.
 */
#include "platform/data/FilterExpression.h"

#include "platform/data/DBExceptions.h"
#include "platform/data/Field.h"
#include "platform/data/SqlDateText.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Graphemes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace {

// Or, And and the comparisons use Left and Right; Not, IsNull and IsNotNull use Left alone; Field
// and Constant are the leaves.
enum class Op { Or, And, Not, Eq, Ne, Lt, Gt, Le, Ge, IsNull, IsNotNull, Field, Constant };

// How two values are compared: by the kind of the field on one side.
enum class Kind { Text, Number, Date, Truth };

// Every numeric type, currency and BCD among them, compares as a number; string, memo and every
// type not listed here fall to text.
Kind KindOf(const TField* Field) {
    switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return Kind::Number;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return Kind::Date;
    case ftBoolean:
        return Kind::Truth;
    default:
        return Kind::Text;
    }
}

} // namespace

// Field points at a field of the TFields given to the parser and is not owned, so those fields
// must outlive the expression; Text and IsNull are used only by constants, IsNull marking the word
// NULL.
struct TFilterExpression::Node {
    Op Type;
    std::unique_ptr<Node> Left;
    std::unique_ptr<Node> Right;
    const TField* Field = nullptr;
    AnsiString Text; // a constant as written
    bool IsNull = false;
};

namespace {

using Node = TFilterExpression::Node;

class Parser {
public:
    Parser(const AnsiString& Text, const TFields& Fields) : FText(Text), FFields(Fields) {}

    // Next primes the first token before any Parse method looks at FToken; a token still left
    // after the whole OR chain, as the ")" of "[A] = 1)", is an error.
    std::unique_ptr<Node> Parse(bool& UsesCalculated) {
        Next();
        auto Root = ParseOr();
        if (FToken != Tok::End) Error("unexpected '" + FValue + "'");
        UsesCalculated = FUsesCalculated;
        return Root;
    }

private:
    enum class Tok { End, Name, String, Number, LParen, RParen, Compare, Word };

    [[noreturn]] void Error(const AnsiString& What) const {
        DatabaseError("Invalid filter \"" + FText + "\": " + What);
    }

    // Reads one token at FPos into FToken and FValue. Quoted text doubles a quote to hold one
    // ('O''Brien' gives O'Brien); a bracketed name runs to the first ']' and may hold spaces; a
    // number is a run of digits and dots begun by a digit, '-' or '.', with no exponent; a word is
    // letters, digits and '_'. A comparison sign takes a following '=', and '<' takes '>', so
    // "<>", "<=" and "!=" are one token.
    void Next() {
        while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
            ++FPos;
        FValue.clear();
        if (FPos >= FText.size()) {
            FToken = Tok::End;
            return;
        }
        const char C = FText[FPos];
        if (C == '(' || C == ')') {
            FToken = C == '(' ? Tok::LParen : Tok::RParen;
            FValue = C;
            ++FPos;
        } else if (C == '\'') {
            ++FPos;
            for (;;) {
                if (FPos >= FText.size()) Error("unterminated text");
                if (FText[FPos] == '\'') {
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                        FValue += '\'';
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                FValue += FText[FPos++];
            }
            FToken = Tok::String;
        } else if (C == '[') {
            const auto End = FText.find(']', FPos);
            if (End == AnsiString::npos) Error("unterminated field name");
            FValue = FText.substr(FPos + 1, End - FPos - 1);
            FPos = End + 1;
            FToken = Tok::Name;
        } else if (C == '=' || C == '<' || C == '>' || C == '!') {
            FValue = C;
            ++FPos;
            if (FPos < FText.size() && (FText[FPos] == '=' || (C == '<' && FText[FPos] == '>'))) {
                FValue += FText[FPos];
                ++FPos;
            }
            // A bare '!' means nothing; "!=" was joined above.
            if (FValue == "!") Error("unexpected '!'");
            FToken = Tok::Compare;
        } else if (std::isdigit(static_cast<unsigned char>(C)) || C == '-' || C == '.') {
            std::size_t Start = FPos++;
            while (FPos < FText.size() &&
                   (std::isdigit(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '.'))
                ++FPos;
            FValue = FText.substr(Start, FPos - Start);
            FToken = Tok::Number;
        } else if (std::isalpha(static_cast<unsigned char>(C)) || C == '_') {
            std::size_t Start = FPos;
            while (FPos < FText.size() &&
                   (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_'))
                ++FPos;
            FValue = FText.substr(Start, FPos - Start);
            FToken = Tok::Word;
        } else {
            Error(AnsiString("unexpected '") + C + "'");
        }
    }

    // Keywords match in any case: "AND", "And" and "and" are the same.
    bool IsWord(const char* Word) const { return FToken == Tok::Word && SameText(FValue, Word); }

    static std::unique_ptr<Node> Make(Op Type, std::unique_ptr<Node> L = nullptr,
                                      std::unique_ptr<Node> R = nullptr) {
        auto N = std::make_unique<Node>();
        N->Type = Type;
        N->Left = std::move(L);
        N->Right = std::move(R);
        return N;
    }

    // Left-associative: "a or b or c" builds Or(Or(a, b), c). ParseAnd binds tighter, so "[A] = 1
    // or [B] = 2 and [C] = 3" becomes Or(A = 1, And(B = 2, C = 3)).
    std::unique_ptr<Node> ParseOr() {
        auto Left = ParseAnd();
        while (IsWord("or")) {
            Next();
            Left = Make(Op::Or, std::move(Left), ParseAnd());
        }
        return Left;
    }

    std::unique_ptr<Node> ParseAnd() {
        auto Left = ParseNot();
        while (IsWord("and")) {
            Next();
            Left = Make(Op::And, std::move(Left), ParseNot());
        }
        return Left;
    }

    // NOT takes only the next NOT or comparison: "not [A] = 1 and [B] = 2" negates the first
    // comparison alone. Stacked NOTs nest.
    std::unique_ptr<Node> ParseNot() {
        if (IsWord("not")) {
            Next();
            return Make(Op::Not, ParseNot());
        }
        return ParseComparison();
    }

    std::unique_ptr<Node> ParseComparison() {
        // Parentheses restart at the weakest level, which is how an OR gets inside an AND.
        if (FToken == Tok::LParen) {
            Next();
            auto Inner = ParseOr();
            if (FToken != Tok::RParen) Error("')' expected");
            Next();
            return Inner;
        }
        auto Left = ParseOperand();
        if (IsWord("is")) {
            Next();
            bool Negated = false;
            if (IsWord("not")) {
                Negated = true;
                Next();
            }
            if (!IsWord("null")) Error("NULL expected after IS");
            Next();
            return Make(Negated ? Op::IsNotNull : Op::IsNull, std::move(Left));
        }
        if (FToken != Tok::Compare) Error("a comparison expected after '" + Describe(*Left) + "'");
        const AnsiString Operator = FValue;
        Next();
        auto Right = ParseOperand();
        // Comparing with NULL asks whether the value is missing.
        if (Right->IsNull || Left->IsNull) {
            auto& Value = Right->IsNull ? Left : Right;
            if (Operator == "=") return Make(Op::IsNull, std::move(Value));
            if (Operator == "<>" || Operator == "!=") return Make(Op::IsNotNull, std::move(Value));
            Error("NULL can only be compared with = or <>");
        }
        // Two constants, as in "'1' = '1'", are refused, so Eval always finds a field on one side
        // of a comparison.
        if (Left->Type != Op::Field && Right->Type != Op::Field)
            Error("a comparison needs a field");
        Op Type = Operator == "="                        ? Op::Eq
                  : Operator == "<>" || Operator == "!=" ? Op::Ne
                  : Operator == "<"                      ? Op::Lt
                  : Operator == ">"                      ? Op::Gt
                  : Operator == "<="                     ? Op::Le
                                                         : Op::Ge;
        return Make(Type, std::move(Left), std::move(Right));
    }

    static AnsiString Describe(const Node& N) {
        return N.Type == Op::Field ? N.Field->FieldName() : N.Text;
    }

    // A word other than NULL names a field just as a bracketed name does, so "Price > 5" reads the
    // field Price. The field's Calculated flag is gathered here into UsesCalculated.
    std::unique_ptr<Node> ParseOperand() {
        auto N = Make(Op::Constant);
        switch (FToken) {
        case Tok::String:
        case Tok::Number:
            N->Text = FValue;
            break;
        case Tok::Word:
            if (SameText(FValue, "null")) {
                N->IsNull = true;
                N->Text = "NULL";
                break;
            }
            [[fallthrough]];
        case Tok::Name:
            N->Type = Op::Field;
            N->Field = FFields.FieldByName(FValue);
            FUsesCalculated = FUsesCalculated || N->Field->Calculated();
            break;
        default:
            Error(FToken == Tok::End ? AnsiString("unexpected end")
                                     : "unexpected '" + FValue + "'");
        }
        Next();
        return N;
    }

    const AnsiString& FText;
    const TFields& FFields;
    std::size_t FPos = 0;
    Tok FToken = Tok::End;
    AnsiString FValue;
    bool FUsesCalculated = false;
};

// Whether the first Length bytes of Text end a character whole, with the
// accents or points written after it: a prefix "cafe" is no prefix of
// "cafe" + U+0301 + "s", as a typed search would not take it for one.
bool EndsWholeCharacter(const AnsiString& Text, std::size_t Length) {
    // Steps through whole characters as AccentedCharacterLengthAt measures them, at least one byte
    // a step so a zero length cannot stall the loop; the walk lands exactly on Length only if a
    // character ends there. For the prefix "Sm" of "Smith" it stops at 2 and the prefix stands.
    std::size_t At = 0;
    while (At < Length)
        At += std::max<std::size_t>(AccentedCharacterLengthAt(Text, At), 1);
    return At == Length;
}

// -1, 0, 1; Ok false when a side has no value of the kind.
int Compare(const Node& A, const Node& B, Kind K, TFilterOptions Options, bool& Ok,
            bool& PrefixMatch) {
    Ok = true;
    PrefixMatch = false;
    auto TextOf = [](const Node& N) { return N.Type == Op::Field ? N.Field->AsString() : N.Text; };
    auto NullOf = [](const Node& N) { return N.Type == Op::Field && N.Field->IsNull(); };
    // A null field on either side makes Ok false, so Eval finds every comparison with it false,
    // "<>" included.
    if (NullOf(A) || NullOf(B)) {
        Ok = false;
        return 0;
    }
    switch (K) {
    case Kind::Number:
    case Kind::Date:
    case Kind::Truth: {
        // A field gives its number directly: a text field (when the other field decided the kind)
        // through TryStrToFloat, a truth field as 1 or 0, the rest through AsFloat. A constant is
        // tried as a date (SQL form, then the locale's) for date kinds and as True or False for
        // truth kinds; otherwise the whole trimmed text must read as a number, so "12abc" fails
        // and Ok turns false.
        auto NumberOf = [&](const Node& N, double& Value) {
            if (N.Type == Op::Field) {
                if (KindOf(N.Field) == Kind::Text) return TryStrToFloat(N.Field->AsString(), Value);
                Value = KindOf(N.Field) == Kind::Truth ? (N.Field->AsBoolean() ? 1.0 : 0.0)
                                                       : N.Field->AsFloat();
                return true;
            }
            if (K == Kind::Date) {
                TDateTime Date;
                if (TryParseSqlDateTime(N.Text, Date) || TryStrToDateTime(N.Text, Date)) {
                    Value = Date;
                    return true;
                }
            }
            if (K == Kind::Truth) {
                if (SameText(N.Text, "True") || SameText(N.Text, "False")) {
                    Value = SameText(N.Text, "True") ? 1.0 : 0.0;
                    return true;
                }
            }
            const AnsiString T = Trim(N.Text);
            const auto R = std::from_chars(T.data(), T.data() + T.size(), Value);
            return R.ec == std::errc() && R.ptr == T.data() + T.size();
        };
        double X, Y;
        if (!NumberOf(A, X) || !NumberOf(B, Y)) {
            Ok = false;
            return 0;
        }
        return X < Y ? -1 : X > Y ? 1 : 0;
    }
    case Kind::Text:
        break;
    }
    AnsiString X = TextOf(A), Y = TextOf(B);
    const bool NoCase = Options.Contains(foCaseInsensitive);
    if (NoCase) {
        // Upper case of the lower case: a letter whose upper case is a
        // form of its own (ẞ, the Kelvin sign, the Ohm sign) meets its
        // other cases, as in every case-blind comparison of the system.
        // Composed first: a letter with its accents written apart is the
        // letter written whole.
        X = AnsiUpperCase(AnsiLowerCase(AnsiComposed(X)));
        Y = AnsiUpperCase(AnsiLowerCase(AnsiComposed(Y)));
    }
    // A constant ending in '*' matches every text that starts with the rest.
    if (!Options.Contains(foNoPartialCompare)) {
        // With fields on both sides Constant is a field and the '*' rule is skipped. Pattern is
        // the already case-folded copy, so the '*' is cut from it; the prefix must match byte for
        // byte and end on a whole character. "Sm*" against "Smith" gives 0, against "Sa" gives 1.
        const Node& Constant = A.Type == Op::Constant ? A : B;
        AnsiString& Pattern = A.Type == Op::Constant ? X : Y;
        const AnsiString& Other = A.Type == Op::Constant ? Y : X;
        if (Constant.Type == Op::Constant && !Pattern.empty() && Pattern.back() == '*') {
            Pattern.pop_back();
            PrefixMatch = true;
            return Other.compare(0, Pattern.size(), Pattern) == 0 &&
                           EndsWholeCharacter(Other, Pattern.size())
                       ? 0
                       : 1;
        }
    }
    // Without a pattern the texts compare as plain strings, with no locale ordering.
    const int C = X.compare(Y);
    return C < 0 ? -1 : C > 0 ? 1 : 0;
}

// Or and And stop early: the right side is not evaluated when the left one decides.
bool Eval(const Node& N, TFilterOptions Options) {
    switch (N.Type) {
    case Op::Or:
        return Eval(*N.Left, Options) || Eval(*N.Right, Options);
    case Op::And:
        return Eval(*N.Left, Options) && Eval(*N.Right, Options);
    case Op::Not:
        return !Eval(*N.Left, Options);
    case Op::IsNull:
        return N.Left->Type == Op::Field && N.Left->Field->IsNull();
    case Op::IsNotNull:
        return N.Left->Type == Op::Field && !N.Left->Field->IsNull();
    case Op::Field:
    case Op::Constant:
        return false;
    default:
        break;
    }
    // When both sides are fields, the left field's kind decides how they compare.
    const Node& FieldSide = N.Left->Type == Op::Field ? *N.Left : *N.Right;
    bool Ok, Prefix;
    const int C = Compare(*N.Left, *N.Right, KindOf(FieldSide.Field), Options, Ok, Prefix);
    if (!Ok) return false;
    switch (N.Type) {
    case Op::Eq:
        return C == 0;
    case Op::Ne:
        return C != 0;
    case Op::Lt:
        // A pattern result only says match or no match, so < and > are false with one and <= and
        // >= act as =.
        return !Prefix && C < 0;
    case Op::Gt:
        return !Prefix && C > 0;
    case Op::Le:
        return Prefix ? C == 0 : C <= 0;
    case Op::Ge:
        return Prefix ? C == 0 : C >= 0;
    default:
        return false;
    }
}

} // namespace

TFilterExpression::TFilterExpression(const AnsiString& Text, const TFields& Fields,
                                     TFilterOptions Options)
    : FOptions(Options) {
    // The Parser holds references to Text and Fields and lives only for this call; Parse fills
    // FUsesCalculated.
    Parser P(Text, Fields);
    FRoot = P.Parse(FUsesCalculated);
}

TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Evaluate() const {
    return Eval(*FRoot, FOptions);
}
