// Neutral stand-ins for state and calls of features not built yet; any real definition
// replaces them at link time.

__attribute__((weak)) int SideBarVisible = 1;
