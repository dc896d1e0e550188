// The window layer's side of documents/document_events.h.
#include "documents/document_events.h"

#include "ui/main_window.h"
#include "ui/window_helpers.h"

HWND DocumentOwnerWindow() { return MainWindow; }

void CenterOverDocumentOwner(int width, int height, int& x, int& y) { CenterOverMainWindow(width, height, x, y); }
