// Neutral stand-ins for what start-up calls of features not built yet; any real definition
// replaces them at link time.
#include <windows.h>

#include "documents/session.h"
#include "tools/build_runner.h"
#include "ui/shortcuts.h"
#include "ui/toolbar.h"

#define WEAK __attribute__((weak))

// A strong symbol first, so this file's weak aliases get names of their own.
void PendingForAppStartupAnchor() {}

WEAK void LoadToolbarIcons() {}
WEAK void LoadBuildRules() {}
WEAK void LoadKeyBindings() {}
WEAK void RestoreSession() {}
WEAK void RecoverCrashSnapshot() {}
