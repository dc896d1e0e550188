// Neutral stand-ins for the tab list until the document tabs are built; any real
// definition replaces them at link time.
#include "documents/document_tab.h"

#define WEAK __attribute__((weak))

WEAK std::vector<DocumentTab> DocumentTabs;
WEAK int ActiveTabIndex = -1;
