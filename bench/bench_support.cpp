/*
 * Times work as its fastest repeat, prints it against a baseline, and supplies the benchmarks'
 * temp folder and message pump.
 */
#include "bench_support.h"
#include <cstdio>

double BestSeconds(int repeats, const std::function<void()>& fn) {
    LARGE_INTEGER frequency, a, b;
    QueryPerformanceFrequency(&frequency);
    // Any measured run replaces 1e30, but with repeats of 0 or less it comes back unchanged.
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        QueryPerformanceCounter(&a);
        fn();
        QueryPerformanceCounter(&b);
        double s = double(b.QuadPart - a.QuadPart) / double(frequency.QuadPart);
        if (s < best) best = s;
    }
    return best;
}

void ReportRatio(const std::string& name, const std::string& unit, double program, double baseline,
                 const std::string& target) {
    // A zero baseline prints a ratio of 0 rather than dividing by it.
    double ratio = baseline > 0 ? program / baseline : 0;
    std::printf("%-44s program %10.3f %-5s baseline %10.3f %-5s ratio %6.2f  (target %s)\n", name.c_str(), program,
                unit.c_str(), baseline, unit.c_str(), ratio, target.c_str());
    // Flushed at once, so each line appears while later benchmarks still run.
    std::fflush(stdout);
}

std::wstring BenchTempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"tarvelo-bench";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
