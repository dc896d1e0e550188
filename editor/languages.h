// Document languages as shown: a short name, and a small coloured badge the side bar draws
// before a file name. All pure functions over text; the ids and the file-name mapping are the
// document layer's (documents/languages.h).
#pragma once
#include <windows.h>
#include <string>

#include "documents/language_ids.h"

// "Plain", "C/C++", ...; every value outside 1..21 gives "Plain".
const wchar_t* GetLanguageDisplayName(int language);

struct FileTypeBadge {
    COLORREF BackColor;     // 0x00BBGGRR
    COLORREF TextColor;     // 0x00BBGGRR
    const wchar_t* Label;   // one to three characters
};
FileTypeBadge GetFileTypeBadge(const std::wstring& name);
