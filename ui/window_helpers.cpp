// The pure window helpers: zoom clamping, path leaf names, centring arithmetic.
#include "ui/window_helpers.h"

int ClampedZoom(int zoom, int delta) {
    long long z = static_cast<long long>(zoom) + delta;
    if (z < -20) z = -20;
    if (z > 40) z = 40;
    return static_cast<int>(z);
}

std::wstring PathLeafName(const std::wstring& path) {
    const size_t sep = path.find_last_of(L"\\/");
    return sep == std::wstring::npos ? path : path.substr(sep + 1);
}

POINT CenterBoxInRect(const RECT& r, int width, int height) {
    return POINT{(r.left + r.right - width) / 2, (r.top + r.bottom - height) / 2};
}
