// Timing and reporting for the benchmarks: every figure is printed beside a baseline
// measured in the same run on the same data, with their ratio.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// Best of `repeats` runs of fn, in seconds.
double BestSeconds(int repeats, const std::function<void()>& fn);
// Prints one result line: name, program figure, baseline figure, ratio, and the target.
void ReportRatio(const std::string& name, const std::string& unit, double program, double baseline,
                 const std::string& target);
std::wstring BenchTempFolder();
// Dispatches every message waiting for this thread.
void Pump();
