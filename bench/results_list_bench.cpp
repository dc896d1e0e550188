// The results list over hits from minified files (one 2 MiB line each): a hover move across
// the rows and a whole repaint, with the rows keeping a window around each match, against the
// same list whose rows keep the whole lines, measured in the same run.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/results_list.h"

namespace {

constexpr int HitCount = 20;
constexpr size_t LineUnits = 2u << 20;
constexpr size_t MatchAt = LineUnits / 2;

void FillHits(const std::wstring& line, bool windowed) {
    FindHits.clear();
    FindGroups.clear();
    for (int i = 0; i < HitCount; ++i) {
        FindHit hit;
        hit.Path = L"C:\\site\\min" + std::to_wstring(i) + L".js";
        hit.Title = L"min" + std::to_wstring(i) + L".js";
        hit.Line = 1;
        if (windowed) {
            ResultLineExcerpt kept = ExcerptForResultRow(line, static_cast<int>(MatchAt), 6);
            hit.Column = kept.Column;
            hit.Length = kept.Length;
            hit.LineText = std::move(kept.Text);
        } else {
            hit.Column = static_cast<int>(MatchAt);
            hit.Length = 6;
            hit.LineText = line;
        }
        FindHits.push_back(std::move(hit));
    }
    FindGroups = GroupFindHits(FindHits, {});
    BuildResultRows();
    MeasureResultTextWidth();
}

// One pass of the mouse down the rows, each move painted before the next.
void HoverDown(HWND list) {
    for (int row = 0; row < static_cast<int>(ResultRows.size()); ++row) {
        SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(100, row * ResultRowHeight + 5));
        UpdateWindow(list);
    }
}

void RepaintAll(HWND list) {
    InvalidateRect(list, nullptr, FALSE);
    UpdateWindow(list);
}

}  // namespace

int wmain() {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ResultListWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VyrResultList";
    RegisterClassW(&wc);
    HWND list = CreateWindowExW(0, L"VyrResultList", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 900, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ResultListWindow = list;
    Pump();

    std::wstring line(LineUnits, L'x');
    line.replace(MatchAt, 6, L"needle");
    const int moves = 2 * HitCount + 1;

    FillHits(line, true);
    const double hover = BestSeconds(3, [&] { HoverDown(list); }) / moves;
    const double repaint = BestSeconds(3, [&] { RepaintAll(list); });
    FillHits(line, false);
    const double hoverWhole = BestSeconds(3, [&] { HoverDown(list); }) / moves;
    const double repaintWhole = BestSeconds(3, [&] { RepaintAll(list); });

    ReportRatio("results list hover move, 20 hits on 2 MiB lines (vs whole lines kept)", "ms", hover * 1000,
                hoverWhole * 1000, "program < 1 ms");
    ReportRatio("results list repaint, 20 hits on 2 MiB lines (vs whole lines kept)", "ms", repaint * 1000,
                repaintWhole * 1000, "program < 16 ms");
    DestroyWindow(list);
    return 0;
}
