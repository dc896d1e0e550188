// Stand-ins for features the layout, title bar and shortcuts call that are not built yet.

#include <windows.h>
#include <string>

#include "app/startup.h"
#include "documents/open_save.h"
#include "documents/tabs.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/outline_panel.h"
#include "tools/build_output.h"
#include "tools/build_runner.h"
#include "ui/menu_bar.h"
#include "ui/menu_model.h"
#include "ui/side_bar.h"

#define WEAK __attribute__((weak))

WEAK HWND OutlineWindow = nullptr;
