// The results list's clipboard lines and scroll-bar arithmetic.
#include "search/results_list.h"

#include <algorithm>
#include <climits>

#include "search/find_all.h"

LocalizedTable<1> ResultFileMissingText = {
    {L"هذا الملف لم يعد موجوداً:"},
    {L"Berkas ini sudah tidak ada:"},
    {L"此文件已不存在："},
    {L"Diese Datei existiert nicht mehr:"},
    {L"This file no longer exists:"},
    {L"Este archivo ya no existe:"},
    {L"Ce fichier n'existe plus :"},
    {L"यह फ़ाइल अब मौजूद नहीं है:"},
    {L"Questo file non esiste più:"},
    {L"このファイルはもう存在しません:"},
    {L"이 파일은 더 이상 존재하지 않습니다:"},
    {L"Dit bestand bestaat niet meer:"},
    {L"این فایل دیگر وجود ندارد:"},
    {L"Ten plik już nie istnieje:"},
    {L"Este arquivo não existe mais:"},
    {L"Этот файл больше не существует:"},
    {L"ไฟล์นี้ไม่มีอยู่แล้ว:"},
    {L"Bu dosya artık mevcut değil:"},
    {L"Цей файл більше не існує:"},
    {L"Tệp này không còn tồn tại:"},
};

void AppendHitText(std::wstring& text, const FindHit& hit) {
    text += hit.Path.empty() ? hit.Title : hit.Path;
    text += L':';
    text += std::to_wstring(hit.Line);
    text += L": ";
    // from marks where the hit's own text begins, so only that text is scanned for NULs and the
    // label is left as it is.
    const size_t from = text.size();
    text += hit.LineText;
    // The clipboard's text ends at its first NUL, so a line of a binary file would cut off
    // every later row of a paste.
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), L'\0', CopiedNulStandIn);
    text += L"\r\n";
}

// Rows of the selection are copied in row order. With no selection, every hit is copied in
// FindHits order. No hits gives an empty string, and CopyTextToClipboard then puts nothing on the
// clipboard.
std::wstring SelectedHitsText(int anchor, int active) {
    std::wstring text;
    if (FindHits.empty()) return text;
    // Reserves about 96 characters a hit. A wrong guess only changes how often the string grows.
    text.reserve(FindHits.size() * 96);
    // A negative anchor or active row means there is no selection.
    if (anchor < 0 || active < 0) {
        for (const FindHit& hit : FindHits) AppendHitText(text, hit);
        return text;
    }
    const int last = static_cast<int>(ResultRows.size()) - 1;
    // The range is clamped to the existing rows. With anchor 7, active 3 and 5 rows, r runs over 3
    // and 4 only.
    for (int r = std::max(0, std::min(anchor, active)); r <= std::min(last, std::max(anchor, active)); ++r) {
        const ResultRow& row = ResultRows[static_cast<size_t>(r)];
        // Summary and group rows, and hit rows whose index falls outside FindHits, add nothing.
        if (row.Kind == ResultRowHit && row.Hit >= 0 && row.Hit < static_cast<int>(FindHits.size()))
            AppendHitText(text, FindHits[static_cast<size_t>(row.Hit)]);
    }
    return text;
}

// The track runs from 8 to h - 8. With h 220 and 100 rows, content is 2200 and the length is
// max(20, 204 * 220 / 2200) = 20. At scrollY 990 the start is 990 / 1980 * (204 - 20) + 8 = 100.
bool VerticalResultThumb(int h, int rows, int scrollY, ResultThumb* thumb) {
    // The content height is computed as long long, so a huge row count times ResultRowHeight
    // cannot overflow int.
    const long long content = static_cast<long long>(rows) * ResultRowHeight;
    // There is no thumb when the client has no height or when every row already fits.
    if (h <= 0 || content <= h) return false;
    // The thumb is never shorter than 20 pixels, however long the list.
    const int length = std::max(20, static_cast<int>(static_cast<double>(h - 16) * h / content));
    thumb->Length = length;
    thumb->Start = static_cast<int>(static_cast<double>(scrollY) / (content - h) * (h - 16 - length)) + 8;
    return true;
}

// The visible width leaves 70 pixels aside, and the content gets 48 extra. With w 400 and
// widestText 1000, visible is 330, content is 1048 and the length is 330 * 384 / 1048 = 120. At
// scrollX 359 the start is 359 / 718 * 264 + 2 = 134.
bool HorizontalResultThumb(int w, int widestText, int scrollX, ResultThumb* thumb) {
    const int visible = std::max(0, w - 70);
    const int content = widestText + 48;
    if (content <= visible) return false;
    const int length = std::max(20, static_cast<int>(static_cast<double>(visible) * (w - 16) / content));
    thumb->Length = length;
    thumb->Start = static_cast<int>(static_cast<double>(scrollX) / (content - visible) * (w - 16 - length)) + 2;
    return true;
}

namespace {
// Position along a track of `travel` pixels as a fraction in [0, 1]; a track with no room to
// travel (the thumb fills it) gives 0 instead of dividing by zero.
double TrackFraction(int offset, int travel) {
    // A negative or zero travel returns 0 here instead of dividing by it.
    if (travel <= 0) return 0;
    // A pointer past either end of the track pins the fraction at 0 or 1, so the offset stays
    // within the content.
    return std::clamp(static_cast<double>(offset) / travel, 0.0, 1.0);
}
}  // namespace

// The thumb is computed at offset 0 only for its length, which does not depend on the offset. The
// pointer is then taken as the thumb's centre. With h 220, 100 rows and length 20, travel is 184;
// y 110 gives (110 - 10 - 8) / 184 = 0.5, so the offset is 990, which is the thumb centred at 110
// again.
int VerticalScrollForDrag(int h, int rows, int y) {
    ResultThumb thumb;
    if (!VerticalResultThumb(h, rows, 0, &thumb)) return 0;
    const double f = TrackFraction(y - thumb.Length / 2 - 8, h - thumb.Length - 16);
    return static_cast<int>(f * (rows * ResultRowHeight - h));
}

// The pointer is taken as the thumb's centre. With w 400, widestText 1000 and length 120, travel
// is 264; x 194 gives (194 - 60 - 2) / 264 = 0.5, so the offset is 0.5 * 718 = 359, matching the
// thumb drawn at 134.
int HorizontalScrollForDrag(int w, int widestText, int x) {
    ResultThumb thumb;
    if (!HorizontalResultThumb(w, widestText, 0, &thumb)) return 0;
    const double f = TrackFraction(x - thumb.Length / 2 - 2, w - thumb.Length - 16);
    return static_cast<int>(f * (widestText + 48 - std::max(0, w - 70)));
}

// With textLength 10, column 7 and length 5, the result is start 7, count 3. Column 15 gives start
// 10, count 0. A negative length takes the rest of the text.
void ResultMatchSpan(int textLength, int column, int length, int* start, int* count) {
    *start = std::clamp(column, 0, textLength);
    *count = (length < 0 || length > textLength - *start) ? textLength - *start : length;
}

ResultRowText ResultRowShownText(std::wstring_view text, int column, int length, int tabWidth) {
    // A tab width of 0 or below is treated as 1, so the modulo below never divides by zero.
    const size_t width = static_cast<size_t>(std::max(1, tabWidth));
    const int n = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    int start = 0, count = 0;
    ResultMatchSpan(n, column, length, &start, &count);
    ResultRowText shown;
    // Without tabs the text is shown unchanged, and the clamped span is already in shown units.
    if (text.find(L'\t') == std::wstring_view::npos) {
        shown.Text.assign(text);
        shown.Column = start;
        shown.Length = count;
        return shown;
    }
    shown.Text.reserve(text.size() + 16);
    // The loop also visits i == n, so a span that ends at the text's end still gets its Length
    // recorded.
    for (int i = 0; i <= n; ++i) {
        // Both ends are recorded before the unit at i is expanded, so a tab at the match start
        // counts as inside the match.
        if (i == start) shown.Column = static_cast<int>(shown.Text.size());
        if (i == start + count) shown.Length = static_cast<int>(shown.Text.size()) - shown.Column;
        if (i == n) break;
        const wchar_t c = text[static_cast<size_t>(i)];
        // A tab pads up to the next multiple of width. With width 4, a shown size of 5 gets 3
        // blanks and a size of 8 gets 4.
        if (c == L'\t') shown.Text.append(width - shown.Text.size() % width, L' ');
        else shown.Text += c;
    }
    return shown;
}

// With n 5000, column 3000 and length 10: from is 2960 and to is 3984. The text becomes an
// ellipsis, 1024 units and an ellipsis, with Column 41 and Length 10.
ResultLineExcerpt ExcerptForResultRow(std::wstring_view line, int column, int length) {
    const int n = static_cast<int>(std::min<size_t>(line.size(), INT_MAX));
    column = std::clamp(column, 0, n);
    if (length < 0 || length > n - column) length = n - column;
    if (n <= ResultLineWholeUnits) return {std::wstring(line), column, length};
    // Tests whether a UTF-16 unit is a low surrogate (DC00 to DFFF).
    auto low = [&](int i) { return (line[static_cast<size_t>(i)] & 0xFC00) == 0xDC00; };
    int from = std::max(0, column - ResultLineContextBefore);
    int to = std::min(n, from + ResultLineWholeUnits);
    // When the window reaches the end of the line, it is pulled back to stay full length. With n
    // 5000 and column 4990, from becomes 3976 instead of 4950.
    if (to == n) from = std::min(column, n - ResultLineWholeUnits);
    // Never keep half of a surrogate pair at a cut.
    if (from > 0 && from < column && low(from)) ++from;
    if (to < n && low(to)) --to;
    ResultLineExcerpt kept;
    kept.Text.reserve(static_cast<size_t>(to - from) + 2);
    if (from > 0) kept.Text += L'\u2026';
    kept.Text.append(line.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    if (to < n) kept.Text += L'\u2026';
    // The added 1 counts the leading ellipsis.
    kept.Column = column - from + (from > 0 ? 1 : 0);
    // The match is cut at the window's end and never comes back negative.
    kept.Length = std::max(0, std::min(length, to - column));
    return kept;
}

// Each channel is 7 parts of the row fill and 3 parts of the accent, with 5 added so the tenth
// rounds to nearest. For a row channel of 32 and an accent channel of 200, (224 + 600 + 5) / 10 =
// 82.
COLORREF ResultMatchFill(COLORREF rowFill, COLORREF accent) {
    // Three tenths of the accent: over the Dark theme's editor area that is the fill the list
    // has always had there.
    const auto mix = [](int row, int over) { return static_cast<BYTE>((row * 7 + over * 3 + 5) / 10); };
    return RGB(mix(GetRValue(rowFill), GetRValue(accent)), mix(GetGValue(rowFill), GetGValue(accent)),
               mix(GetBValue(rowFill), GetBValue(accent)));
}
