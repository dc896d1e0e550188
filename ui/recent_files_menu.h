// The recent-files submenu of the File menu (the list itself: documents/settings.h).
#pragma once
#include <string>
#include <vector>

#include "base/localization.h"
#include "ui/menu_model.h"

// Texts of the recent-files submenu: "(No recent files)" and "Clear List".
extern LocalizedTable<1> NoRecentFilesCaption;
extern LocalizedTable<1> ClearRecentFilesCaption;
// Entries of the recent-files submenu: ids 800 + i labelled "<i + 1> <path>", a separator
// and 820 (clearText); only 800 (noRecentText) when the list is empty.
std::vector<SubmenuEntry> RecentFilesSubmenuEntries(const std::vector<std::wstring>& recent,
                                                    const std::wstring& noRecentText, const std::wstring& clearText);
// Rebuilds the submenu from the list (nothing happens before the menu model is built).
void RebuildRecentFilesMenu();
