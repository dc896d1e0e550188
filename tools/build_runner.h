// Build rules and runner.
#pragma once
#include <windows.h>

// The build-output panel is shown at the bottom of the editor column.
extern int BuildOutputVisible;
#include <string>
// The settings folder's build.json.
std::wstring GetBuildConfigPath();
// Replaces the build rules with those read from build.json.
void LoadBuildRules();
void BuildAndRunActiveFile();
extern int BuildCancelRequested;
// Handle of the running build process; the runner closes it when it stops waiting.
extern HANDLE BuildProcess;
// The text command 263 writes when build.json does not exist.
extern const wchar_t DefaultBuildConfigText[];
