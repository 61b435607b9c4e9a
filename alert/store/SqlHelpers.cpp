#include "alert/store/SqlHelpers.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

AnsiString ReplaceAll(const AnsiString& Source, const AnsiString& Pattern,
                      const AnsiString& Replacement) {
    if (Pattern.empty()) return Source;
    AnsiString result;
    result.reserve(Source.size());
    std::size_t from = 0;
    for (std::size_t at = Source.find(Pattern); at != AnsiString::npos;
         at = Source.find(Pattern, from)) {
        result.append(Source, from, at - from);
        result += Replacement;
        from = at + Pattern.size();
    }
    result.append(Source, from, AnsiString::npos);
    return result;
}

namespace {

// Terms joined by "||" in one chain at most. SQLite nests a chain one level
// deeper per link and refuses an expression deeper than 1000 levels, so a
// longer chain is cut into parenthesised chains of this many terms, which
// are joined the same way: the depth grows with the logarithm of the
// number of terms, not with the number.
constexpr std::size_t TermsPerChain = 64;

AnsiString Chain(const std::vector<AnsiString>& Terms, std::size_t First, std::size_t Count) {
    AnsiString chain;
    for (std::size_t i = First; i < First + Count; ++i) {
        if (i > First) chain += "||";
        chain += Terms[i];
    }
    return chain;
}

} // namespace

AnsiString QuoteSqlString(const AnsiString& Value) {
    // The literal is split at every colon and NUL: each closes the literal,
    // goes in as CHAR of its code and a new literal opens after it. The
    // apostrophes of the pieces are their own and are not doubled.
    std::vector<AnsiString> terms;
    AnsiString piece = "'";
    for (const char c : Value) {
        if (c == ':' || c == '\0') {
            terms.push_back(piece + "'");
            terms.push_back(c == ':' ? "CHAR(58)" : "CHAR(0)");
            piece = "'";
        } else {
            piece += c;
            if (c == '\'') piece += c;
        }
    }
    terms.push_back(piece + "'");
    while (terms.size() > TermsPerChain) {
        std::vector<AnsiString> chains;
        chains.reserve(terms.size() / TermsPerChain + 1);
        for (std::size_t first = 0; first < terms.size(); first += TermsPerChain) {
            const std::size_t count = std::min(TermsPerChain, terms.size() - first);
            chains.push_back("(" + Chain(terms, first, count) + ")");
        }
        terms = std::move(chains);
    }
    return Chain(terms, 0, terms.size());
}
