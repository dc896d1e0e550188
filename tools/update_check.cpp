// Reading the version out of a reply and comparing version texts.
#include "tools/update_check.h"

#include <climits>
#include <vector>

#include "documents/encoding.h"

const wchar_t ProgramVersionText[] = L"v1.4";

// The key is searched as plain text, so a "version" string anywhere in the body matches, including
// one that is a value rather than a key.
bool ExtractVersionField(const std::string& body, std::wstring& version) {
    if (body.size() <= 8) return false;
    size_t key = body.find("\"version\"");
    if (key == std::string::npos) return false;
    // Nine is the length of the quoted key, so the colon search starts just past it.
    size_t colon = body.find(':', key + 9);
    if (colon == std::string::npos) return false;
    size_t open = body.find('"', colon + 1);
    if (open == std::string::npos) return false;
    size_t close = body.find('"', open + 1);
    // A gap of 64 leaves 63 bytes between the quotes, which is the longest value accepted.
    if (close == std::string::npos || close - open > 64) return false;
    if (close == open + 1) return false;
    version = Utf8BytesToUtf16(body.data() + open + 1, close - open - 1);
    return !version.empty();
}

namespace {

// Every run of digits becomes one number and everything else separates runs. For example, "v1.4"
// gives {1, 4} and "2.0-rc3" gives {2, 0, 3}.
std::vector<int> VersionNumbers(const std::wstring& text) {
    std::vector<int> numbers;
    bool inRun = false;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            inRun = false;
            continue;
        }
        if (!inRun) numbers.push_back(0);
        inRun = true;
        int& n = numbers.back();
        const int digit = c - L'0';
        // The check is made before multiplying, so a run saturates at INT_MAX rather than
        // overflowing.
        n = n > (INT_MAX - digit) / 10 ? INT_MAX : n * 10 + digit;
    }
    return numbers;
}

}  // namespace

int CompareVersions(const std::wstring& a, const std::wstring& b) {
    std::vector<int> x = VersionNumbers(a), y = VersionNumbers(b);
    const size_t n = x.size() > y.size() ? x.size() : y.size();
    // The shorter list is padded with zeros, so "v1.4" and "1.4.0" compare equal.
    x.resize(n, 0);
    y.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}
