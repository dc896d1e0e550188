// Neutral stand-ins for state and calls of features not built yet; any real definition
// replaces them at link time.

__attribute__((weak)) int SideBarVisible = 1;
__attribute__((weak)) int FindMatchCase = 0;
__attribute__((weak)) int FindWholeWord = 0;
__attribute__((weak)) int FindRegex = 0;
__attribute__((weak)) int FindAllOpenFiles = 0;
__attribute__((weak)) int FindPreserveCase = 0;
