// Find all's line matcher, line walk, grouping, rows and clipboard lines.
#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>
#include <vector>

#include "search/find_all.h"
#include "search/results_list.h"
#include "search/text_fold.h"
#include "search/text_regex.h"
#include "support/test_support.h"

namespace {

// Short names for Scintilla's search flags, combined with | in the case tables.
constexpr int Case = SCFIND_MATCHCASE, Word = SCFIND_WHOLEWORD, Re = SCFIND_REGEXP;

// One MatchLine case; Length is compared only when a match is expected.
struct MatchCase {
    const wchar_t* Line;
    const wchar_t* Query;
    int Flags;
    int Column;  // -1: no match
    int Length;
};

// One reported hit: the line number, counted from 1, the line's text without its line end, and its
// column and length in UTF-16 units.
struct Found {
    int Line;
    std::wstring Text;
    int Column, Length;
};

// Three bytes per UTF-16 unit plus one is always enough: a unit outside a surrogate pair needs at
// most three bytes, and a pair of units needs four. The buffer is cut to the bytes written; a
// failed conversion returns 0 and leaves it empty.
std::string Utf16ToUtf8ForTest(const std::wstring& text) {
    std::string out(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Compiles the query as Find in files does, which gives a regex only in Re mode, and collects
// every hit; the callback returns true so the walk never stops early.
std::vector<Found> MatchAll(const std::wstring& text, const std::wstring& query, int flags) {
    TextRegexPtr regex = CompileFindInFilesRegex(query, flags);
    std::vector<Found> found;
    MatchTextLines(text, query, flags, regex.get(), [&](int line, std::wstring_view lineText, int column, int length) {
        found.push_back({line, std::wstring(lineText), column, length});
        return true;
    });
    return found;
}

}  // namespace

TEST(FindAllMatch, MatchLineInEveryMode) {
    const MatchCase cases[] = {
        // Plain, folding the letters of every script.
        {L"a foo foo foo", L"foo", 0, 2, 3},
        {L"Hello World", L"WORLD", 0, 6, 5},
        {L"Hello World", L"WORLD", Case, -1, 0},
        {L"\u00C4rger", L"\u00E4rger", 0, 0, 5},
        {L"\u00C4rger", L"\u00E4rger", Case, -1, 0},
        {L"\u00E4rger", L"\u00E4rger", 0, 0, 5},
        {L"abc", L"", 0, -1, 0},
        // Whole word, the line's ends counting as non-word neighbours.
        {L"foo", L"foo", Word, 0, 3},
        {L"xfoo foo_ foo", L"foo", Word, 10, 3},
        {L"bar foo", L"foo", Word, 4, 3},
        {L"foo.bar", L"foo", Word, 0, 3},
        {L"foox", L"foo", Word, -1, 0},
        {L"\u00E9foo", L"foo", Word, -1, 0},
        {L"FOO bar", L"foo", Word, 0, 3},
        // Columns are UTF-16 units, also after a character outside the BMP.
        {L"\U0001F600 foo", L"foo", 0, 3, 3},
        // Regular expressions.
        {L"a1b22", L"\\d\\d", Re, 3, 2},
        {L"ABC", L"b", Re, 1, 1},
        {L"ABC", L"b", Re | Case, -1, 0},
        {L"say A", L"\\u0041", Re | Case, 4, 1},
        {L"abxx", L"x*", Re, 2, 2},
        {L"xfoo foo", L"fo+", Re | Word, 5, 3},
        {L"foo", L"fo+", Re | Word, 0, 3},
        {L"foofoo", L"fo+", Re | Word, -1, 0},
        {L"\U0001F600x", L"x", Re, 2, 1},
        {L"abc", L"(", Re, -1, 0},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.Line) + L" / " + c.Query + L" / " + std::to_wstring(c.Flags)));
        TextRegexPtr regex = CompileFindInFilesRegex(c.Query, c.Flags);
        // Both start at -7, so a match that failed to set them can't pass the comparisons.
        int column = -7, length = -7;
        const bool hit = MatchLine(c.Line, c.Query, c.Flags, column, length, regex.get(), nullptr);
        EXPECT_EQ(hit, c.Column >= 0);
        if (hit && c.Column >= 0) {
            EXPECT_EQ(column, c.Column);
            EXPECT_EQ(length, c.Length);
        }
        // A prepared (folded) query gives the same answer as folding on the spot.
        if (!(c.Flags & (Re | Case))) {
            const std::wstring prepared = FoldCaseText(c.Query);
            int column2 = -7, length2 = -7;
            EXPECT_EQ(MatchLine(c.Line, c.Query, c.Flags, column2, length2, nullptr, &prepared), hit);
        }
    }
    int column = 0, length = 0;
    // Re flag with no compiled expression must report no match rather than fall back to plain
    // search.
    EXPECT_FALSE(MatchLine(L"abc", L"b", Re, column, length, nullptr, nullptr)) << "regex mode without an expression";
}

TEST(FindAllMatch, LinesEndAtCrLfLfOrALoneCrWithOneHitPerLine) {
    // A CR alone ends a line, as the editor shows it: line 2 is empty.
    const std::wstring text = L"one foo foo foo\r\r\nnone\nfoo_x foo\r\n\nlast foo";
    const std::vector<Found> plain = MatchAll(text, L"FOO", 0);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].Line, 1);
    EXPECT_EQ(plain[0].Text, L"one foo foo foo");
    EXPECT_EQ(plain[0].Column, 4);
    EXPECT_EQ(plain[1].Line, 4);
    EXPECT_EQ(plain[1].Column, 0);
    EXPECT_EQ(plain[2].Line, 6);
    EXPECT_EQ(plain[2].Text, L"last foo");

    const std::vector<Found> word = MatchAll(text, L"foo", Word);
    ASSERT_EQ(word.size(), 3u);
    EXPECT_EQ(word[1].Line, 4);
    EXPECT_EQ(word[1].Column, 6) << "foo_x is not the word foo";

    const std::vector<Found> regex = MatchAll(text, L"^\\w+$", Re);
    ASSERT_EQ(regex.size(), 1u);
    EXPECT_EQ(regex[0].Line, 3);

    EXPECT_TRUE(MatchAll(text, L"foo\nnone", 0).empty()) << "a query never spans lines";
    EXPECT_TRUE(MatchAll(text, L"foo\r", 0).empty());
    EXPECT_TRUE(MatchAll(L"", L"x", 0).empty());

    // The walk stops when the caller says so.
    int calls = 0;
    MatchTextLines(text, L"foo", 0, nullptr, [&](int, std::wstring_view, int, int) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
}

// Find in files' matcher over whole files: every hit is the line the editor shows when the file
// is opened (lines end at CR LF, LF or a lone CR), and expressions and whole words take every
// script's letters and digits as word characters, whatever the file's encoding.
TEST(FindInFileMatch, HitsAreTheEditorsLinesAndWordsOfEveryScriptInEveryEncoding) {
    struct FileCase {
        const wchar_t* Query;
        int Flags;
        const wchar_t* Text;
        std::vector<std::wstring> Hits;  // "line:column:length:line text"
    } cases[] = {
        // Line ends.
        {L"needle", 0, L"alpha\rbeta needle\rgamma\rneedle", {L"2:5:6:beta needle", L"4:0:6:needle"}},
        {L"needle", 0, L"a needle\r\nb\rc needle\nd\r\re needle",
         {L"1:2:6:a needle", L"3:2:6:c needle", L"6:2:6:e needle"}},
        {L"needle", Word, L"x\r\r\nneedle\r", {L"3:0:6:needle"}},
        {L"^n\\w+", Re, L"one\rneedle two\r  needle", {L"2:0:6:needle two"}},
        {L"e$", Re | Case, L"line\r\nmore\rnone\n", {L"1:3:1:line", L"2:3:1:more", L"3:3:1:none"}},
        {L"\\d+", Re, L"x\r12\r\ny 3", {L"2:0:2:12", L"3:2:1:y 3"}},
        {L"needle_\\d", Re, L"needle_1\rneedle_2\r\nx needle_3",
         {L"1:0:8:needle_1", L"2:0:8:needle_2", L"3:2:8:x needle_3"}},
        {L"b$", Re, L"ab\r\ncb\rb", {L"1:1:1:ab", L"2:1:1:cb", L"3:0:1:b"}},
        {L"a\rb", 0, L"a\rb", {}},
        {L"\\r", Re, L"a\rb\r\nc", {}},
        // Word characters of every script.
        {L"\\bI\\b", Re, L"I\u00F1aki\rKriau\u010Di\u016Bnas\rso I said", {L"3:3:1:so I said"}},
        {L"Jos\\w*", Re | Word, L"Jos\u00E9 Ram\u00EDrez\nJos\u00E9-Luis\nJosef",
         {L"1:0:4:Jos\u00E9 Ram\u00EDrez", L"2:0:4:Jos\u00E9-Luis", L"3:0:5:Josef"}},
        {L"\\d+", Re, L"total \u0663\u0664 items", {L"1:6:2:total \u0663\u0664 items"}},
        {L"a\\sb", Re, L"a\u00A0b", {L"1:0:3:a\u00A0b"}},
        {L"x", Word, L"\U0001D400x \U0001F600x", {L"1:6:1:\U0001D400x \U0001F600x"}},
        {L"\u00E9t\u00E9", Word, L"\u00E9t\u00E9s \u00E9t\u00E9", {L"1:5:3:\u00E9t\u00E9s \u00E9t\u00E9"}},
        // Whole words hold their combining marks, as in the editor: a decomposed accent and a
        // Devanagari vowel sign belong to the word before them.
        {L"cafe", Word, L"cafe\u0301 cafe", {L"1:6:4:cafe\u0301 cafe"}},
        {L"\u0939\u093F\u0928\u094D\u0926", Word, L"\u0939\u093F\u0928\u094D\u0926\u0940", {}},
        {L"\u0939\u093F\u0928\u094D\u0926\u0940", Word, L"\u0939\u093F\u0928\u094D\u0926\u0940.",
         {L"1:0:6:\u0939\u093F\u0928\u094D\u0926\u0940."}},
        // Expressions fold the letters of every script unless Match case is on.
        {L"\u00E9cole", Re, L"\u00C9COLE", {L"1:0:5:\u00C9COLE"}},
        {L"\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2", Re, L"\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3",
         {L"1:0:7:\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3"}},
        {L"\u00E9cole", Re | Case, L"\u00C9COLE", {}},
        // So does the plain search, one character for one, as the editors' plain search does:
        // the line is picked by the query's longest run that folds within ASCII, or the whole
        // text is decoded when it has none (s also matches the long s, k the Kelvin sign).
        {L"\u00E9cole", 0, L"ecole\n\u00C9COLE", {L"2:0:5:\u00C9COLE"}},
        {L"\u00E9cole", Word, L"\u00C9COLES \u00C9cole", {L"1:7:5:\u00C9COLES \u00C9cole"}},
        {L"\u00E9cole", Case, L"\u00C9COLE", {}},
        {L"\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2", 0, L"\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3",
         {L"1:0:7:\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3"}},
        {L"\u0430\u043D\u0434\u0440\u0435\u0439", 0, L"x \u0410\u041D\u0414\u0420\u0415\u0419",
         {L"1:2:6:x \u0410\u041D\u0414\u0420\u0415\u0419"}},
        {L"kelvin", 0, L"\u212Aelvin", {L"1:0:6:\u212Aelvin"}},
        {L"\u0434\u0430", 0, L"\u0434\n\u0414\u0410\n\u043D\u0435\u0442 \u0434\u0430",
         {L"2:0:2:\u0414\u0410", L"3:4:2:\u043D\u0435\u0442 \u0434\u0430"}},
        {L"S", 0, L"x\n\u017F", {L"2:0:1:\u017F"}},
        {L"STRA\u1E9ES", 0, L"stra\u00DFe strasse stra\u00DFs", {L"1:15:6:stra\u00DFe strasse stra\u00DFs"}},
        {L"\U00010428X", 0, L"\U0001F600 \U00010400x", {L"1:3:3:\U0001F600 \U00010400x"}},
        {L"istanbul", 0, L"\u0130stanbul \u0131stanbul", {}},
    };
    // The file's bytes in one encoding: UTF-8, UTF-8 with its mark, UTF-16 LE and BE with theirs.
    auto encode = [](const std::wstring& text, int encoding) {
        // Encoding 0 is bare UTF-8, 1 UTF-8 behind EF BB BF, 2 UTF-16 LE behind FF FE, 3 UTF-16 BE
        // behind FE FF. Each 16-bit wchar_t is split into low and high byte, é giving E9 00 in LE
        // and 00 E9 in BE; surrogate pairs go through as two units.
        std::string bytes;
        if (encoding < 2) return std::string(encoding ? "\xEF\xBB\xBF" : "") + Utf16ToUtf8ForTest(text);
        bytes = encoding == 2 ? "\xFF\xFE" : "\xFE\xFF";
        for (wchar_t c : text) {
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            bytes += encoding == 2 ? lo : hi;
            bytes += encoding == 2 ? hi : lo;
        }
        return bytes;
    };
    for (const FileCase& c : cases) {
        TextRegexPtr regex = CompileFindInFilesRegex(c.Query, c.Flags);
        // CompileFindInFilesRegex must return an expression exactly when the Re flag is set.
        ASSERT_EQ(regex != nullptr, (c.Flags & Re) != 0) << Narrow(c.Query);
        for (int encoding = 0; encoding < 4; ++encoding) {
            SCOPED_TRACE(Narrow(std::wstring(c.Query) + L" in " + c.Text) + " / encoding " + std::to_string(encoding));
            const std::string bytes = encode(c.Text, encoding);
            std::vector<std::wstring> hits;
            MatchFileBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), c.Query, c.Flags, regex.get(),
                           [&](int line, std::wstring_view text, int column, int length) {
                               hits.push_back(std::to_wstring(line) + L":" + std::to_wstring(column) + L":" +
                                              std::to_wstring(length) + L":" + std::wstring(text));
                               return true;
                           });
            // All four encodings must give the same hits, lines and columns being counted in the
            // decoded text.
            EXPECT_EQ(hits, c.Hits);
        }
    }
}

TEST(FindAllMatch, SearchingUtf8BytesFindsWhatTheDecodedTextHolds) {
    // The last text is only line ends, so no query may match in it.
    const std::wstring texts[] = {
        L"one foo foo\r\r\nnone\nfoo_x FOO\r\n\nlast foo",
        L"\u00C4rger \u00E4rger\n\U0001F600 Foo\n\u00E9foo foo\u00E9 foo",
        L"needle at the end without line feed: needle",
        L"\n\n\n",
    };
    const wchar_t* queries[] = {L"foo", L"FOO", L"\u00E4rger", L"o f", L"needle", L"\U0001F600 f"};
    for (const std::wstring& text : texts) {
        const std::string bytes = Utf16ToUtf8ForTest(text);
        for (const wchar_t* query : queries) {
            for (int flags : {0, Case, Word, Case | Word}) {
                SCOPED_TRACE(Narrow(text + L" / " + query) + " / " + std::to_string(flags));
                std::vector<Found> fromBytes;
                // ASSERT_TRUE demands that the byte search takes every plain query; its hits must
                // then equal those of the decoded text field by field.
                ASSERT_TRUE(MatchUtf8Lines(bytes, query, flags, nullptr, [&](int line, std::wstring_view lineText, int column, int length) {
                    fromBytes.push_back({line, std::wstring(lineText), column, length});
                    return true;
                }));
                const std::vector<Found> decoded = MatchAll(text, query, flags);
                ASSERT_EQ(fromBytes.size(), decoded.size());
                for (size_t i = 0; i < decoded.size(); ++i) {
                    EXPECT_EQ(fromBytes[i].Line, decoded[i].Line);
                    EXPECT_EQ(fromBytes[i].Text, decoded[i].Text);
                    EXPECT_EQ(fromBytes[i].Column, decoded[i].Column);
                    EXPECT_EQ(fromBytes[i].Length, decoded[i].Length);
                }
            }
        }
    }
}

TEST(FindAllMatch, ExpressionsSkipLinesWithoutAUnitEveryMatchNeeds) {
    const struct {
        const wchar_t* Pattern;
        bool IgnoreCase;
        wchar_t Unit;  // 0: none usable
    } units[] = {
        {L"needle_[0-9]+", true, L'_'}, {L"abc", false, L'c'}, {L"abc", true, 0},
        {L"a|b", false, 0},             {L"k+", true, 0},      {L"x\\d;", true, L';'},
    };
    // TextRegexRequiredUnit reports a UTF-16 unit every match must contain, which lets the byte
    // search skip lines without it. The table expects 'c' for case-sensitive "abc", none once case
    // is ignored, none for a|b, where no one unit is in every match, and ';' for x\d;.
    for (const auto& u : units) {
        SCOPED_TRACE(Narrow(u.Pattern));
        TextRegexPtr regex = CompileTextRegex(u.Pattern, u.IgnoreCase);
        ASSERT_TRUE(regex);
        wchar_t unit = 0;
        EXPECT_EQ(TextRegexRequiredUnit(*regex, &unit), u.Unit != 0);
        if (u.Unit) {
            EXPECT_EQ(unit, u.Unit);
        }
    }

    // Where the byte search applies, it lists what the decoded text gives.
    const std::wstring text = L"a_1 b_22\r\nno unit here\n\u00E9_3 x_\n(_)\nlast_9";
    // Each pattern holds a literal '_', the unit the byte search can look for; the lookbehind on é
    // checks that columns still count UTF-16 units after a non-ASCII letter.
    const wchar_t* patterns[] = {L"[a-z]_\\d+", L"\\w_", L"(?<=\u00E9)_\\d", L"_$", L"^\\(_"};
    for (const wchar_t* pattern : patterns) {
        for (int flags : {Re, Re | Case, Re | Word}) {
            SCOPED_TRACE(Narrow(pattern) + " / " + std::to_string(flags));
            TextRegexPtr regex = CompileFindInFilesRegex(pattern, flags);
            std::vector<Found> fromBytes;
            ASSERT_TRUE(MatchUtf8Lines(Utf16ToUtf8ForTest(text), pattern, flags, regex.get(),
                                       [&](int line, std::wstring_view lineText, int column, int length) {
                                           fromBytes.push_back({line, std::wstring(lineText), column, length});
                                           return true;
                                       }));
            const std::vector<Found> decoded = MatchAll(text, pattern, flags);
            ASSERT_EQ(fromBytes.size(), decoded.size());
            for (size_t i = 0; i < decoded.size(); ++i) {
                EXPECT_EQ(fromBytes[i].Line, decoded[i].Line);
                EXPECT_EQ(fromBytes[i].Column, decoded[i].Column);
                EXPECT_EQ(fromBytes[i].Length, decoded[i].Length);
            }
        }
    }
    TextRegexPtr letters = CompileTextRegex(L"abc", true);
    // Caseless "abc" has no required unit, so MatchUtf8Lines returns false without reporting
    // anything and the caller must decode the text and match it.
    EXPECT_FALSE(MatchUtf8Lines("abc", L"abc", Re, letters.get(), [](int, std::wstring_view, int, int) { return true; }))
        << "no shortcut: the caller decodes";
}

TEST(FindAllMatch, HundredThousandCharacterLineInPlainAndRegexMode) {
    std::wstring line(100000, L'a');
    // "needle" replaces columns 99990 to 99995 of the 100000 a's, leaving four a's after it; the
    // last line's needle sits at column 5.
    line.replace(99990, 6, L"needle");
    const std::wstring text = L"first\n" + line + L"\r\nlast needle";
    for (int flags : {0, Case, Word, Re, Re | Word}) {
        SCOPED_TRACE(flags);
        const std::vector<Found> found = MatchAll(text, (flags & Re) ? L"ne+dle" : L"needle", flags);
        if (flags & Word) {
            ASSERT_EQ(found.size(), 1u) << "the long line's needle is glued to its a's";
            EXPECT_EQ(found[0].Line, 3);
            continue;
        }
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].Line, 2);
        EXPECT_EQ(found[0].Column, 99990);
        EXPECT_EQ(found[0].Length, 6);
        EXPECT_EQ(found[0].Text.size(), 100000u);
        EXPECT_EQ(found[1].Column, 5);
    }
    std::vector<Found> fromBytes;
    MatchUtf8Lines(Utf16ToUtf8ForTest(text), L"needle", 0, nullptr, [&](int line, std::wstring_view, int column, int) {
        fromBytes.push_back({line, L"", column, 0});
        return true;
    });
    ASSERT_EQ(fromBytes.size(), 2u);
    EXPECT_EQ(fromBytes[0].Column, 99990);
    // A pattern that backtracks without end gives up on the line instead of hanging or crashing.
    const std::vector<Found> runaway = MatchAll(std::wstring(100000, L'a') + L"\nab", L"(a+)+$x|ab", Re);
    ASSERT_EQ(runaway.size(), 1u);
    EXPECT_EQ(runaway[0].Line, 2);
}

TEST(FindAllGroups, ConsecutiveHitsOfOneDocumentFormAGroupAndKeepTheirCollapsedFlag) {
    // Two distinct handle values, so the first open document and the untitled one differ by
    // editor.
    HWND editorA = reinterpret_cast<HWND>(0x10), editorB = reinterpret_cast<HWND>(0x20);
    auto hit = [](HWND editor, int tab, const wchar_t* path, const wchar_t* title, int line) {
        FindHit h;
        h.Editor = editor;
        h.Tab = tab;
        h.Path = path;
        h.Title = title;
        h.Line = line;
        h.LineText = L"text " + std::to_wstring(line);
        return h;
    };
    const std::vector<FindHit> hits = {
        hit(editorA, 0, L"C:\\p\\main.c", L"main.c", 1),  hit(editorA, 0, L"C:\\p\\main.c", L"main.c", 4),
        hit(editorB, 1, L"", L"", 2),                     hit(nullptr, -1, L"C:\\p\\sub\\main.c", L"main.c", 7),
        hit(nullptr, -1, L"C:\\p\\sub\\main.c", L"main.c", 9), hit(nullptr, -1, L"C:\\p\\b.txt", L"b.txt", 3),
    };
    std::vector<FindGroup> groups = GroupFindHits(hits, {});
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Label, L"main.c");
    EXPECT_EQ(groups[0].HitCount, 2);
    EXPECT_EQ(groups[1].Label, L"") << "an untitled tab without a title is labelled by its (empty) path";
    EXPECT_EQ(groups[2].FirstHit, 3);
    EXPECT_EQ(groups[2].HitCount, 2);
    EXPECT_EQ(groups[3].FirstHit, 5);

    std::vector<ResultRow> rows = BuildRows(hits, groups);
    // One summary row, one row for each of the 4 groups and one for each of the 6 hits: 11.
    ASSERT_EQ(rows.size(), 1u + 4u + 6u);
    EXPECT_EQ(rows[0].Kind, ResultRowSummary);
    EXPECT_EQ(rows[1].Kind, ResultRowGroup);
    EXPECT_EQ(rows[2].Hit, 0);
    EXPECT_EQ(rows[3].Hit, 1);

    // Collapsing main.c hides its rows; a re-run keeps it collapsed, and a different file of
    // the same name follows the label.
    groups[0].Collapsed = 1;
    // The old list is matched by label, so sub\main.c, also labelled main.c, becomes collapsed too
    // while b.txt stays open; the rows drop to 1 + 4 + 2 = 7.
    const std::vector<FindGroup> again = GroupFindHits(hits, groups);
    EXPECT_EQ(again[0].Collapsed, 1);
    EXPECT_EQ(again[2].Collapsed, 1);
    EXPECT_EQ(again[3].Collapsed, 0);
    rows = BuildRows(hits, again);
    EXPECT_EQ(rows.size(), 1u + 4u + 2u);
    EXPECT_TRUE(BuildRows({}, {}).empty()) << "no summary row without hits";

    // Clipboard lines: path (title when untitled), line, text; a selection copies its hit rows only.
    FindHits = hits;
    FindGroups = again;
    ResultRows = rows;
    // (-1, -1) copies every hit, also those of collapsed groups; an untitled hit has an empty
    // path, so its line starts with ':'.
    EXPECT_EQ(SelectedHitsText(-1, -1),
              L"C:\\p\\main.c:1: text 1\r\nC:\\p\\main.c:4: text 4\r\n:2: text 2\r\n"
              L"C:\\p\\sub\\main.c:7: text 7\r\nC:\\p\\sub\\main.c:9: text 9\r\nC:\\p\\b.txt:3: text 3\r\n");
    // Rows: 0 summary, 1 main.c (collapsed), 2 untitled, 3 its hit, 4 sub main.c (collapsed), 5 b.txt, 6 hit.
    EXPECT_EQ(SelectedHitsText(6, 0), L":2: text 2\r\nC:\\p\\b.txt:3: text 3\r\n");
    FindHits.clear();
    FindGroups.clear();
    ResultRows.clear();
    EXPECT_EQ(SelectedHitsText(-1, -1), L"");
}

TEST(FindAllGroups, WindowsPathsCompareCaseInsensitively) {
    // Slashes, backslashes and letter case all give one key, for non-ASCII letters such as Ä and ä
    // too.
    EXPECT_EQ(FoldPathKey(L"C:\\Work\\A.txt"), FoldPathKey(L"c:/work/a.TXT"));
    EXPECT_EQ(FoldPathKey(L"C:\\\u00C4.txt"), FoldPathKey(L"c:\\\u00E4.txt"));
    EXPECT_NE(FoldPathKey(L"C:\\a.txt"), FoldPathKey(L"C:\\b.txt"));
}

TEST(ResultListGeometry, ThumbsDragsAndMatchSpans) {
    ResultThumb thumb;
    EXPECT_FALSE(VerticalResultThumb(220, 10, 0, &thumb)) << "ten rows fit in 220 pixels";
    ASSERT_TRUE(VerticalResultThumb(220, 20, 0, &thumb));
    EXPECT_EQ(thumb.Start, 8);
    // 204 * 220 / 440 = 102 pixels: the track length times the visible height over the content
    // height of twenty rows.
    EXPECT_EQ(thumb.Length, (220 - 16) * 220 / 440);
    ASSERT_TRUE(VerticalResultThumb(220, 20, 220, &thumb));
    // 220 is the farthest scroll, 440 minus 220, where the thumb's end lands at 212.
    EXPECT_EQ(thumb.Start + thumb.Length, 220 - 8) << "scrolled to the end, the thumb ends at the track's end";
    EXPECT_EQ(VerticalScrollForDrag(220, 20, 1000), 220);
    EXPECT_EQ(VerticalScrollForDrag(220, 20, -50), 0);
    // Everything fits, or the thumb fills its track: no division by zero, no scrolling.
    EXPECT_EQ(VerticalScrollForDrag(220, 5, 100), 0);
    EXPECT_EQ(VerticalScrollForDrag(36, 3, 30), 0);
    EXPECT_EQ(HorizontalScrollForDrag(300, 10, 100), 0);
    EXPECT_FALSE(HorizontalResultThumb(300, 182, 0, &thumb));
    ASSERT_TRUE(HorizontalResultThumb(300, 500, 0, &thumb));
    // A drag far past the end clamps to the largest horizontal scroll, 500 + 48 - 230 = 318.
    EXPECT_EQ(HorizontalScrollForDrag(300, 500, 5000), 500 + 48 - 230);

    int start = 0, count = 0;
    // The first argument is taken as the text's length: column 5 is past 3 characters, so start
    // clamps to 3 with nothing to highlight.
    ResultMatchSpan(3, 5, 3, &start, &count);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(count, 0) << "a column past the text highlights nothing";
    // A length of -1 runs to the text's end, 10 - 2 = 8; at 705, a length of 5 from column 8 is
    // cut to the 2 units left.
    ResultMatchSpan(10, 2, -1, &start, &count);
    EXPECT_EQ(count, 8);
    ResultMatchSpan(10, 8, 5, &start, &count);
    EXPECT_EQ(count, 2);
}

TEST(FindInFiles, ReadsAFileOnlyWhenItsSizeOnTheOpenHandleIsWithinTheLimit) {
    const std::wstring folder = MakeTempFolder(L"find-read");
    const struct {
        const wchar_t* Name;
        size_t Bytes;
        bool Read;
    } files[] = {{L"empty.txt", 0, true}, {L"at-limit.txt", 1000, true}, {L"over-limit.txt", 1001, false}};
    for (const auto& f : files) {
        SCOPED_TRACE(Narrow(f.Name));
        WriteFileBytes(folder + L"\\" + f.Name, std::string(f.Bytes, 'x'));
        // Starts with three bytes so the test sees that a refused file empties the vector and a
        // read one replaces its content.
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadFileForSearch(folder + L"\\" + f.Name, 1000, &bytes), f.Read);
        EXPECT_EQ(bytes.size(), f.Read ? f.Bytes : 0u);
    }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileForSearch(folder + L"\\missing.txt", 1000, &bytes));

    // A file far over the limit (say a log that grew since the folder was listed) is refused
    // from its handle's size, without its bytes being read.
    const std::wstring big = folder + L"\\growing.log";
    // The file is grown to 64 MiB by moving the end pointer, with nothing written, which is quick;
    // the refusal is expected as long as FindFileSizeLimit stays below 64 MiB.
    HANDLE file = CreateFileW(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    size.QuadPart = 64ll << 20;
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    EXPECT_FALSE(ReadFileForSearch(big, FindFileSizeLimit, &bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(FindAllMatch, InlineCaselessPartsFindEveryCaseWithMatchCaseInUtf8AndUtf16Files) {
    const std::wstring text = L"x NEEDLE y\r\nnothing\nneedle\nNeEdLe_;\n";
    std::string utf16le = "\xFF\xFE";
    // UTF-16 LE behind its mark, each unit's low byte first, as in the encode lambda above.
    for (wchar_t c : text) utf16le += static_cast<char>(c & 0xFF), utf16le += static_cast<char>(c >> 8);
    const struct {
        const wchar_t* Pattern;
        std::vector<int> Lines;
    } cases[] = {
        {L"(?i)needle", {1, 3, 4}},
        {L"(?i:NEEDLE)", {1, 3, 4}},
        {L"N(?i)eedle", {1, 4}},
        {L"(?-i)needle", {3}},
        {L"(?i)needle_;", {4}},
    };
    for (const auto& c : cases) {
        TextRegexPtr regex = CompileTextRegex(c.Pattern, false);
        ASSERT_TRUE(regex);
        for (const std::string& bytes : {Utf16ToUtf8ForTest(text), utf16le}) {
            SCOPED_TRACE(Narrow(c.Pattern) + (bytes == utf16le ? " in UTF-16" : " in UTF-8"));
            std::vector<int> lines;
            MatchFileBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), c.Pattern, Re | Case, regex.get(),
                           [&](int line, std::wstring_view, int, int) {
                               lines.push_back(line);
                               return true;
                           });
            EXPECT_EQ(lines, c.Lines);
        }
    }
    // A unit outside every case pair still lets lines be skipped.
    wchar_t unit = 0;
    // ';' has no case pair, so a caseless pattern that holds it still offers it as the required
    // unit, while caseless "needle" offers none.
    EXPECT_TRUE(TextRegexRequiredUnit(*CompileTextRegex(L"(?i)needle_;", false), &unit));
    EXPECT_EQ(unit, L';');
    EXPECT_FALSE(TextRegexRequiredUnit(*CompileTextRegex(L"(?i)needle", false), &unit));
}

TEST(FindAllGroups, TheFirstOldGroupOfALabelDecidesItsCollapsedFlag) {
    std::vector<FindHit> hits(1);
    hits[0].Path = L"C:\\b\\x.txt";
    hits[0].Title = L"x.txt";
    // Both old lists hold two groups labelled x.txt and differ only in which of them is collapsed;
    // the new group must take the flag of the first.
    const std::vector<FindGroup> firstCollapsed = {{L"x.txt", 0, 1, 1}, {L"x.txt", 1, 1, 0}};
    const std::vector<FindGroup> firstOpen = {{L"x.txt", 0, 1, 0}, {L"x.txt", 1, 1, 1}};
    EXPECT_EQ(GroupFindHits(hits, firstCollapsed)[0].Collapsed, 1);
    EXPECT_EQ(GroupFindHits(hits, firstOpen)[0].Collapsed, 0);
}
