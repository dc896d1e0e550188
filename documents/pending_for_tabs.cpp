// Neutral stand-ins for features the tabs, opening and saving call that are not built yet;
// any real definition replaces them at link time.
#include <windows.h>
#include <string>

#include "documents/large_file.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "tools/build_runner.h"
#include "ui/tab_bar.h"

#define WEAK __attribute__((weak))

// Find panel, build rules.
WEAK void RunFindAll() {}
