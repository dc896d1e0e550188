// Quick-open decisions that need no window: fuzzy filtering, query routing, what Enter does,
// and the numbers typed into the go-to box.
#include "search/quick_open.h"

#include <cwctype>
#include <limits>

#include "base/ascii_case.h"

// One row of label and button text per interface language, with the columns in GoToBoxColumn
// order.
LocalizedTable<GoToBoxTextCount> GoToBoxTexts = {
    {L"السطر:", L"انتقال"},
    {L"Baris:", L"Menuju"},
    {L"行:", L"转到"},
    {L"Zeile:", L"Gehe"},
    {L"Line:", L"Go"},
    {L"Línea:", L"Ir"},
    {L"Ligne :", L"Aller"},
    {L"पंक्ति:", L"जाएँ"},
    {L"Riga:", L"Vai"},
    {L"行:", L"移動"},
    {L"줄:", L"이동"},
    {L"Regel:", L"Ga"},
    {L"خط:", L"برو"},
    {L"Wiersz:", L"Przejdź"},
    {L"Linha:", L"Ir"},
    {L"Строка:", L"Перейти"},
    {L"บรรทัด:", L"ไป"},
    {L"Satır:", L"Git"},
    {L"Рядок:", L"Перейти"},
    {L"Dòng:", L"Đi"},
};

namespace {

// towlower, without the library call for ASCII.
wchar_t LowerChar(wchar_t c) { return c < 128 ? LowerAsciiLetter(c) : static_cast<wchar_t>(towlower(c)); }

// Whether text, folded, contains the (already folded) query; no copy of text.
bool ContainsFolded(std::wstring_view text, std::wstring_view foldedQuery) {
    // An empty query matches any text.
    if (foldedQuery.empty()) return true;
    if (foldedQuery.size() > text.size()) return false;
    const size_t last = text.size() - foldedQuery.size();
    const wchar_t first = foldedQuery[0];
    for (size_t i = 0; i <= last; ++i) {
        // Only text is folded here, and only its ASCII letters, so the query must already be
        // folded by FoldAscii.
        if (LowerAsciiLetter(text[i]) != first) continue;
        size_t k = 1;
        while (k < foldedQuery.size() && LowerAsciiLetter(text[i + k]) == foldedQuery[k]) ++k;
        if (k == foldedQuery.size()) return true;
    }
    return false;
}

}  // namespace

std::wstring FoldAscii(std::wstring_view text) {
    std::wstring folded(text);
    for (wchar_t& c : folded) c = LowerAsciiLetter(c);
    return folded;
}

// Greedy: each label character that matches moves the query position forward, so "opf" matches
// "Open File".
bool MatchesInOrder(std::wstring_view label, std::wstring_view foldedQuery) {
    size_t i = 0;
    for (wchar_t ch : label) {
        if (i >= foldedQuery.size()) break;
        if (LowerChar(ch) == foldedQuery[i]) ++i;
    }
    return i == foldedQuery.size();
}

std::vector<PaletteItem> FilterCommandItems(const std::vector<PaletteItem>& all, const std::wstring& query) {
    const std::wstring q = FoldAscii(query);
    std::vector<PaletteItem> rows;
    // Marks the items taken as substring matches so the in-order pass does not add them a second
    // time.
    std::vector<char> taken(all.size(), 0);
    for (size_t k = 0; k < all.size(); ++k) {
        // An empty query keeps every item, in its original order.
        if (q.empty() || ContainsFolded(all[k].label, q)) {
            rows.push_back(all[k]);
            taken[k] = 1;
        }
    }
    // A single character would match almost any label in order, so in-order matching needs a query
    // of two or more characters.
    if (q.size() > 1) {
        for (size_t k = 0; k < all.size(); ++k) {
            if (!taken[k] && MatchesInOrder(FoldAscii(all[k].label), q)) rows.push_back(all[k]);
        }
    }
    return rows;
}

QueryRoute RouteGoToAnythingQuery(const std::wstring& query) {
    // Queries starting with ':' list files for an empty query, and EnterActionFor turns Enter on
    // them into the go-to-line action.
    if (query.empty() || query[0] == L':') return {QuerySourceFiles, L""};
    if (query[0] == L'@') return {QuerySourceSymbols, query.substr(1)};
    if (query[0] == L'#') return {QuerySourceText, query.substr(1)};
    return {QuerySourceFiles, query};
}

// In commands mode, on go-to-line and text-hit rows, or with an empty query, Enter runs the row;
// otherwise the query's first character decides.
EnterAction EnterActionFor(int mode, int rowKind, const std::wstring& query) {
    if (mode == PaletteModeCommands || rowKind == PaletteItemGoToLine || rowKind == PaletteItemTextHit ||
        query.empty())
        return EnterExecuteRow;
    if (query[0] == L':') return EnterGoToLine;
    if (query[0] == L'@') return EnterFindText;
    return EnterExecuteRow;
}

int ParseLeadingInt(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && iswspace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Capping at 2^31 stops long digit runs from overflowing and still leaves room for the int
        // minimum: "-2147483648" gives INT_MIN, and "9999999999" gives INT_MAX.
        if (value > 2147483648LL) value = 2147483648LL;  // saturate; clamped below
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool ParseGoToOffset(std::wstring_view text, uint64_t documentSize, int64_t* offset) {
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;

    auto digitValue = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        return -1;
    };
    unsigned radix = 10;
    std::wstring_view digits = text;
    // A 0x prefix needs at least one digit after it. "0x" alone falls through to the decimal test
    // and fails on 'x'.
    if (text.size() >= 3 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
        radix = 16;
        digits = text.substr(2);
    } else {
        bool allHex = true, someLetter = false;
        for (wchar_t c : text) {
            int v = digitValue(c);
            if (v < 0) allHex = false;
            if (v >= 10) someLetter = true;
        }
        // Without a prefix, hex is chosen only when every character is a hex digit and at least
        // one is a letter: "1f" reads as 31 and "10" as ten.
        if (allHex && someLetter) radix = 16;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (wchar_t c : digits) {
        int v = digitValue(c);
        if (v < 0 || static_cast<unsigned>(v) >= radix) return false;
        // The overflow test runs before the multiply. Once overflow is set, the value saturates
        // and is later clamped to the document.
        if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(v)) / radix) overflow = true;
        value = value * radix + static_cast<uint64_t>(v);
    }
    if (overflow) value = std::numeric_limits<uint64_t>::max();
    // The last byte; an empty document has none, so its cursor stays at 0.
    const uint64_t last = documentSize == 0 ? 0 : documentSize - 1;
    // For a 100-byte document, "0x1F" gives 31 and "500" gives 99.
    if (value > last) value = last;
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) value = std::numeric_limits<int64_t>::max();
    *offset = static_cast<int64_t>(value);
    return true;
}

std::wstring FormatTextHitData(int tabIndex, int line) {
    return L"tab:" + std::to_wstring(tabIndex) + L'\x0001' + std::to_wstring(line);
}

bool ParseTextHitData(const std::wstring& data, int* tabIndex, int* line) {
    if (data.compare(0, 4, L"tab:") != 0) return false;
    *tabIndex = ParseLeadingInt(std::wstring_view(data).substr(4));
    const size_t mark = data.find(L'\x0001');
    *line = mark == std::wstring::npos ? 0 : ParseLeadingInt(std::wstring_view(data).substr(mark + 1));
    return true;
}

int ClassifyFileName(std::wstring_view leafName, std::wstring_view foldedQuery) {
    // A substring match ranks before an in-order match, and an empty query counts as a substring
    // match.
    if (ContainsFolded(leafName, foldedQuery)) return 1;
    // The in-order walk runs over the ASCII-folded name, each character through towlower.
    size_t i = 0;
    for (wchar_t ch : leafName) {
        if (i >= foldedQuery.size()) break;
        if (LowerChar(ch) == foldedQuery[i]) ++i;
    }
    return i == foldedQuery.size() ? 2 : 0;
}
