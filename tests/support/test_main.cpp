#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <Scintilla.h>

#include "support/test_support.h"

int main(int argc, char** argv) {
    // Tests must never wait on Windows' own error dialogs.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Scintilla_RegisterClasses(GetModuleHandleW(nullptr));
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    RemoveTempFolders();
    CoUninitialize();
    return result;
}
