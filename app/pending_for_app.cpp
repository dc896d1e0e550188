// Neutral stand-ins for what start-up calls of features not built yet; any real definition
// replaces them at link time.
#include <windows.h>

#include "documents/session.h"
#include "tools/build_runner.h"
#include "ui/shortcuts.h"
#include "ui/toolbar.h"

#define WEAK __attribute__((weak))

WEAK void LoadBuildRules() {}
