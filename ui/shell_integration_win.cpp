// Writing the shell verb and the file associations under the current user's classes.
#include "ui/settings_dialog.h"

#include <shlobj.h>

#include "documents/settings.h"

namespace {

bool WriteValue(const ShellRegistryValue& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, value.Key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD bytes = static_cast<DWORD>((value.Data.size() + 1) * sizeof(wchar_t));
    const LONG result = RegSetValueExW(key, value.ValueName.empty() ? nullptr : value.ValueName.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(value.Data.c_str()), bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Later values are still attempted after a failure; the keys written before it stay.
bool WriteValues(const std::vector<ShellRegistryValue>& values) {
    bool ok = true;
    for (const ShellRegistryValue& value : values) ok = WriteValue(value) && ok;
    return ok;
}

// The command must start the file that is running, whatever it is called; without it
// nothing is written, rather than a command that starts nothing.
bool RegisterWith(std::vector<ShellRegistryValue> (*valuesFor)(const std::wstring&)) {
    const std::wstring exePath = GetModulePath(nullptr, MAX_PATH);
    const bool ok = !exePath.empty() && WriteValues(valuesFor(exePath));
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return ok;
}

}  // namespace

bool RegisterEditWithVerb() { return RegisterWith(EditWithVerbValues); }

bool RegisterFileAssociations() { return RegisterWith(FileAssociationValues); }
