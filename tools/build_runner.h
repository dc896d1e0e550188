// Build rules and runner: build.json's rules per extension, the default command per language,
// macro expansion, and the build of the active file under the command interpreter with its
// output captured in build_output.txt and shown in the build output panel.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "documents/document_tab.h"

// The build-output panel is shown at the bottom of the editor column.
extern int BuildOutputVisible;

// One rule of build.json: extensions begin with '.', are at least two characters long and keep
// their case; the command is never empty.
struct BuildRule {
    std::vector<std::wstring> Extensions;
    std::wstring CommandTemplate;
};
// In file order; the first rule naming an extension wins.
extern std::vector<BuildRule> BuildRules;

// The settings folder's build.json.
std::wstring GetBuildConfigPath();
// Replaces the build rules with those read from build.json.
void LoadBuildRules();
void BuildAndRunActiveFile();
// Cancel: set by every cancel command, reset when a build starts.
extern int BuildCancelRequested;
// Handle of the running build process; the runner closes it when it stops waiting.
extern HANDLE BuildProcess;
// Ends the running build's whole process tree (the command interpreter and everything it
// started); nothing when no build runs.
void TerminateBuildProcessTree();
// The text the build-config command writes when build.json does not exist.
extern const wchar_t DefaultBuildConfigText[];

// ---- Pure parts (no windows, no files).

// The rules of a build.json text: the objects of the outermost object's "rules" list, each with
// its own "ext" list of strings and "cmd" string (store_json.h); a rule without an extension or
// a command is skipped, and so is whatever else the file holds.
std::vector<BuildRule> ParseBuildRules(const std::wstring& text);
// The file name's extension from its last '.', dot included, A-Z folded to a-z; empty without a dot.
std::wstring BuildFileExtension(const std::wstring& path);
// The command for language when no rule matches.
std::wstring DefaultBuildCommand(int language);
// The first matching rule's command, else the language's default.
std::wstring ChooseBuildCommand(const std::vector<BuildRule>& rules, const std::wstring& path, int language);
// The value of $(exe): the path with its file extension replaced by ".exe" (appended when none).
std::wstring ReplaceExtensionWithExe(const std::wstring& path);
// The command template with $(file), $(dir), $(name), $(namenoext) and $(exe) replaced for path.
// Every '%' of an inserted value is written "%" (quotes around it), which the command
// interpreter cannot read as the start or end of a variable, inside quotes or out, so a file
// name such as a%PATH%b.c reaches the program as it is. Every '^' is written as two carets
// outside quotes: "^^" where it stands outside them, and where it stands inside them, when
// the interpreter's "call" doubles carets (as Windows' cmd.exe does), with the quotes closed
// before the carets and reopened after them; "call" doubles them and reads them back to one.
std::wstring ExpandBuildMacros(const std::wstring& commandTemplate, const std::wstring& path,
                               bool callDoublesCarets = true);
// The tabs a build saves before it starts, so the build reads every edit: the built (active) tab
// first when it is modified, a name asked for when it has none, then every other modified tab
// with a file in tab order. Untitled tabs other than the built one are left alone.
std::vector<int> TabsToSaveBeforeBuild(const std::vector<DocumentTab>& tabs, int activeIndex);
// "cmd /c call <expanded> 2>&1".
std::wstring BuildCommandLine(const std::wstring& expanded);
// The text left in build_output.txt when the process cannot be started.
std::wstring BuildStartFailureText(unsigned long error, const std::wstring& commandLine);

// The panel shows at most this many bytes of the output (16 MiB): the end of it.
extern uint64_t BuildOutputShownLimit;
// Where a tail of a longer output starts showing: after its first line feed when there is one
// (else after any UTF-8 continuation bytes), so no line or character is cut.
size_t BuildOutputTailStart(const std::vector<uint8_t>& tail);
// The line put before a tail: how much of how much is shown.
std::wstring BuildOutputTruncatedNote(uint64_t shownBytes, uint64_t totalBytes);
// The panel's text: the decoded output (or emptyText when empty), after the cancel text when
// the build was cancelled.
std::wstring BuildPanelText(const std::wstring& output, bool cancelled, const std::wstring& emptyText,
                            const std::wstring& cancelledText);
