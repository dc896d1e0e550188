// The pure window helpers: zoom clamping, centring arithmetic.
#include "ui/window_helpers.h"

int ClampedZoom(int zoom, int delta) {
    long long z = static_cast<long long>(zoom) + delta;
    if (z < -20) z = -20;
    if (z > 40) z = 40;
    return static_cast<int>(z);
}

POINT CenterBoxInRect(const RECT& r, int width, int height) {
    return POINT{(r.left + r.right - width) / 2, (r.top + r.bottom - height) / 2};
}
