// Settings dialog, shell integration (context-menu verb and file associations under the
// current user's classes) and the About box. Both windows sit in the shared dialog frame
// (ui/dialog_frame.h).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "base/localization.h"
#include "ui/dialog_frame.h"

// The open windows, null when closed (cleared on WM_NCDESTROY).
extern HWND SettingsWindow;
extern HWND AboutWindow;
// The face chosen in the dialog (taken over by ApplySettings) and the word-wrap box's state.
extern std::wstring PendingFontFace;
extern int WordWrapCheckState;

enum SettingsControlId {
    SettingsOk = 1,
    SettingsCancel = 2,
    SettingsFontSizeEdit = 1001,
    SettingsTabWidthEdit = 1002,
    SettingsZoomEdit = 1003,
    SettingsWordWrapCheck = 1004,
    SettingsCloseButton = DialogCloseBoxId,
    SettingsFontSizeMinus = 1012,
    SettingsFontSizePlus = 1013,
    SettingsTabWidthMinus = 1014,
    SettingsTabWidthPlus = 1015,
    SettingsZoomMinus = 1016,
    SettingsZoomPlus = 1017,
    SettingsFontFaceButton = 1018,
    SettingsEncodingCombo = 1019,
    SettingsThemeCombo = 1020,
    SettingsSchemeCombo = 1021,
    SettingsRegisterVerbButton = 1022,
    SettingsAssociateButton = 1023,
    SettingsNewVersionButton = 1024,
};

enum SettingsDialogColumn : size_t {
    SettingsCaptionTitle,            // "Settings"
    SettingsCaptionFontSize,         // "Font Size"
    SettingsCaptionTabWidth,         // "Tab Width"
    SettingsCaptionOk,               // "OK"
    SettingsCaptionCancel,           // "Cancel"
    SettingsCaptionFont,             // "Font"
    SettingsCaptionDefaultEncoding,  // "Default Encoding"
    SettingsDialogCaptionCount
};
extern LocalizedTable<SettingsDialogCaptionCount> SettingsDialogCaptions;
extern LocalizedTable<1> ZoomCaption;
// Each action's result pair is its success message followed by its failure message.
enum ShellIntegrationColumn : size_t {
    ShellCaptionContextMenu,         // "Context menu"
    ShellCaptionAssociate,           // "Associate files"
    ShellCaptionContextMenuAdded,    // "Context menu added."
    ShellCaptionContextMenuFailed,   // "Failed to add context menu."
    ShellCaptionAssociationsAdded,   // "File associations added."
    ShellCaptionAssociationsFailed,  // "Failed to associate files."
    ShellIntegrationCaptionCount
};
extern LocalizedTable<ShellIntegrationCaptionCount> ShellIntegrationCaptions;

// ---- Pure parts.

// The three numbers of the dialog and their bounds.
struct SettingsNumberRange {
    int EditId;
    int MinusId, PlusId;
    int Min, Max;
};
constexpr SettingsNumberRange SettingsNumberRanges[3] = {
    {SettingsFontSizeEdit, SettingsFontSizeMinus, SettingsFontSizePlus, 8, 32},
    {SettingsTabWidthEdit, SettingsTabWidthMinus, SettingsTabWidthPlus, 1, 16},
    {SettingsZoomEdit, SettingsZoomMinus, SettingsZoomPlus, 80, 140},
};
// value + direction (+1 / -1) clamped to [min, max].
int SteppedSettingsNumber(int value, int direction, int min, int max);

// Encoding combo rows in order: UTF-8, UTF-8 BOM, UTF-16 LE, UTF-16 BE, GBK, GB2312, ANSI.
constexpr int SettingsEncodingRowCount = 7;
extern const wchar_t* const SettingsEncodingNames[SettingsEncodingRowCount];
// The row showing an EncodingId (0 when none), and the EncodingId of a row (-1 out of range).
int SettingsEncodingRowOf(int encodingId);
int SettingsEncodingIdOfRow(int row);

// The values ApplySettings takes from the dialog, after clamping.
struct DialogSettingsValues {
    int FontSize = 11, TabWidth = 2, Zoom = 0;
};
// Font size 8..32, tab width 1..16, zoom = percent - 100 within -20..40.
DialogSettingsValues ClampDialogSettings(int fontSize, int tabWidth, int zoomPercent);

// One value to write under HKEY_CURRENT_USER (REG_SZ); an empty ValueName is the default value.
struct ShellRegistryValue {
    std::wstring Key;
    std::wstring ValueName;
    std::wstring Data;
    bool operator==(const ShellRegistryValue&) const = default;
};
// The "Edit with Tarvelo" verb for every file, for the executable at exePath.
std::vector<ShellRegistryValue> EditWithVerbValues(const std::wstring& exePath);
// The Tarvelo.Document type and the 15 extensions associated with it.
std::vector<ShellRegistryValue> FileAssociationValues(const std::wstring& exePath);

// ---- Windows (UI thread).

// Open the dialog / the box and return when it has been closed (at once when it is already
// open or cannot be created).
void RunSettingsDialog();
void RunAboutBox();
// Creates the settings dialog and its controls, starts the update check and disables the
// main window, without running the loop (RunSettingsDialog = this, then the modal loop).
HWND OpenSettingsDialog();
HWND OpenAboutBox();
LRESULT CALLBACK SettingsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Moves the dialog's values into the settings, restyles the editors and saves.
void ApplySettings(HWND dialog);
// Steps the number of an EDIT by +1 / -1 within [min, max]; a non-number reads as 0.
void StepSettingsNumber(HWND dialog, int direction, int editId, int min, int max);
// The registry writes; true only when every key was created and every value written. Both
// announce the change to the shell whatever the outcome. The command is the running module.
bool RegisterEditWithVerb();
bool RegisterFileAssociations();
