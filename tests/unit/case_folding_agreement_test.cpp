// A plain search without Match case folds letters with FoldCase (search/text_fold.h), an
// expression with PCRE2's caseless matching; both promise to take the same letters for one
// another. Checked over every code point, the differences named.
#include <gtest/gtest.h>

#include <pcre2.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "documents/editor_regex.h"
#include "search/text_fold.h"

namespace {

// Writes a code point as UTF-16: above U+FFFF, c - 0x10000 is split into a high surrogate from its
// top ten bits and a low one from its bottom ten, so U+1F600 gives 0xF600 and then 0xD83D, 0xDE00.
void Append(std::wstring& text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(static_cast<wchar_t>(c));
    } else {
        text.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
        text.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
}

// Reverses Append: a high surrogate with a unit after it is joined with that unit into one code
// point; any other unit, including a high surrogate at the end, is kept as it stands.
std::vector<char32_t> CodePoints(const std::wstring& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u));
        } else {
            out.push_back(unit);
        }
    }
    return out;
}

// Every code point but the surrogates, each case changed as PCRE2 changes it (\U or \L in an
// extended substitution).
std::vector<char32_t> OtherCases(const std::wstring& all, const wchar_t* replacement) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    // "(?s)." matches every single code point, line breaks too, so the global extended
    // substitution applies the replacement's \U or \L to each code point on its own.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(L"(?s)."), PCRE2_ZERO_TERMINATED, PCRE2_UTF,
                                     &error, &errorOffset, nullptr);
    if (!code) {
        ADD_FAILURE() << "compile error " << error;
        return {};
    }
    // The buffer leaves the changed text 16 units more than the input; size goes in as that
    // capacity and comes back as the length written, and a longer result makes the call fail,
    // which the check below reports.
    std::wstring out(all.size() + 16, L'\0');
    PCRE2_SIZE size = out.size();
    const int rc = pcre2_substitute(code, reinterpret_cast<PCRE2_SPTR>(all.data()), all.size(), 0,
                                    PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_EXTENDED, nullptr, nullptr,
                                    reinterpret_cast<PCRE2_SPTR>(replacement), PCRE2_ZERO_TERMINATED,
                                    reinterpret_cast<PCRE2_UCHAR*>(out.data()), &size);
    pcre2_code_free(code);
    EXPECT_GT(rc, 0);
    out.resize(size);
    return CodePoints(out);
}

std::string Name(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string Names(const std::set<char32_t>& set) {
    std::string out;
    for (char32_t c : set) out += (out.empty() ? "" : " ") + Name(c);
    return out;
}

}  // namespace

TEST(CaseFoldingAgreement, PlainSearchesAndExpressionsFoldTheSameLetters) {
    std::wstring all;
    std::vector<char32_t> points;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        Append(all, c);
        points.push_back(c);
    }
    const std::vector<char32_t> upper = OtherCases(all, L"\\U$0");
    const std::vector<char32_t> lower = OtherCases(all, L"\\L$0");
    // Equal sizes mean each code point changed to exactly one code point in both directions, so
    // upper[i] and lower[i] line up with points[i].
    ASSERT_EQ(upper.size(), points.size());
    ASSERT_EQ(lower.size(), points.size());

    // The letters with a case on either side; a caseless match of any other is itself alone.
    std::vector<char32_t> cased;
    for (size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (upper[i] != c || lower[i] != c || CaseMates(c).size() > 1) cased.push_back(c);
    }
    ASSERT_GT(cased.size(), 2000u);
    // Each cased letter is followed by a space so matches of neighbours stay apart; startOf grows
    // in order, which lets lower_bound below map a match start back to its letter.
    std::wstring subject;
    std::vector<size_t> startOf;  // unit offset of each cased letter in subject
    for (char32_t c : cased) {
        startOf.push_back(subject.size());
        Append(subject, c);
        subject.push_back(L' ');
    }

    std::vector<std::string> differences;
    for (size_t k = 0; k < cased.size(); ++k) {
        const char32_t c = cased[k];
        std::wstring letter;
        Append(letter, c);
        auto regex = EditorRegex::Compile(EditorRegexForText(letter), false);
        ASSERT_NE(regex, nullptr) << Name(c);
        std::set<char32_t> matched;
        EditorRegexMatch match;
        for (size_t from = 0;
             regex->Search(subject, from, subject.size(), subject.size(), false, match) == EditorRegexResult::Match;
             from = match.End[0]) {
            // A match starts at its letter's own offset, so lower_bound lands on that exact entry
            // of startOf.
            const size_t at = std::lower_bound(startOf.begin(), startOf.end(), match.Start[0]) - startOf.begin();
            matched.insert(cased[at]);
        }
        const std::u32string mates = CaseMates(c);
        const std::set<char32_t> folded(mates.begin(), mates.end());
        if (matched != folded)
            differences.push_back(Name(c) + ": expression " + Names(matched) + ", plain " + Names(folded));
    }
    // Comparing with an empty list makes a failure print every differing code point with both of
    // its sets.
    const std::vector<std::string> named = {};
    EXPECT_EQ(differences, named);
}
