#pragma once
#include <windows.h>

// Runs the whole program: start-up, the message loop and shut-down. Returns the exit code.
int RunApplication(HINSTANCE instance, int showCommand);
