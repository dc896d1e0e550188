// Neutral stand-ins for what find and replace calls of features not built yet; any real
// definition replaces them at link time.
#include <string>

#include "editor/hex_view.h"

#define WEAK __attribute__((weak))

WEAK void HexFindNext(const std::wstring&, int) {}
WEAK void HexReplace(const std::wstring&, const std::wstring&, int) {}
