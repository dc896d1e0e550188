/*
 * Unicode entry point; it passes the instance to RunApplication and returns its exit code.
 */
#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return RunApplication(instance);
}
