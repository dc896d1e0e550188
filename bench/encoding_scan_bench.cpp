// Encoding and line-end scan throughput against a plain pass over the same bytes.
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "bench_support.h"
#include "documents/encoding.h"

namespace {

// Appends randomly chosen pieces until the buffer holds at least `size` bytes, then trims it to
// exactly `size`. The fixed seed gives every run the same bytes for a given kind and size.
std::vector<uint8_t> Fill(size_t size, const std::vector<std::string>& pieces, unsigned seed) {
    std::vector<uint8_t> data;
    data.reserve(size + 256);
    std::mt19937 random(seed);
    while (data.size() < size) {
        // `pieces` must not be empty, since the index is taken modulo its size.
        const std::string& p = pieces[random() % pieces.size()];
        data.insert(data.end(), p.begin(), p.end());
    }
    // Drops the overshoot of the last piece, so the buffer may end partway through a multi-byte
    // sequence or between a CR and its LF.
    data.resize(size);
    return data;
}

std::vector<uint8_t> Ascii(size_t size) {
    return Fill(size, {"    int value = compute(first, second);\n", "// a comment line about the code\n",
                       "    return result + offset * 2;\n", "}\n", "\n", "static const char* name = \"text\";\n"},
                1);
}

std::vector<uint8_t> Cjk(size_t size) {
    // Non-ASCII UTF-8 pieces mixed with one short ASCII piece, with CRLF line ends in one piece.
    return Fill(size, {"\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE6\x9C\xAC", "\xE7\xBC\x96\xE8\xBE\x91\xE5\x99\xA8",
                       "\xEF\xBC\x8C", "\xE3\x80\x82\r\n", "abc ", "\xF0\x9F\x98\x80"},
                2);
}

// Every piece ends in a line end, mixing CRLF, lone LF and lone CR so that each counter is
// exercised.
std::vector<uint8_t> CrlfDense(size_t size) { return Fill(size, {"a\r\n", "\r\n", "xy\r\n", "\n", "\r"}, 3); }

std::vector<uint8_t> Invalid(size_t size) {
    // Windows-1252 text: accented letters are lone high bytes.
    return Fill(size, {"Caf\xE9 cr\xE8me br\xFBl\xE9" "e\r\n", "na\xEFve r\xE9sum\xE9 ", "plain words here ", "\xFF\xFE\x80"},
                4);
}

// Each pass stores its result here so that its work stays observable.
volatile uint64_t Sink;

// The floor: every 8-byte word read once and folded into a sum.
void PlainPass(const std::vector<uint8_t>& data) {
    uint64_t sum = 0;
    // Trailing bytes beyond a multiple of 8 are skipped; every size used here (mib << 20) is a
    // multiple of 8, so none are skipped.
    size_t n = data.size() / 8;
    const uint8_t* p = data.data();
    for (size_t i = 0; i < n; ++i) {
        uint64_t v;
        std::memcpy(&v, p + 8 * i, 8);
        sum += v;
    }
    Sink = sum;
}

void Scan(const std::vector<uint8_t>& data) {
    int valid = 0;
    int64_t crlf = 0, lf = 0, cr = 0;
    ScanUtf8AndLineEnds(data.data(), data.size(), &valid, &crlf, &lf, &cr);
    // All four results are folded into the sink so the scan's output is used.
    Sink = (uint64_t)(valid + crlf + lf + cr);
}

}  // namespace

int wmain() {
    struct Kind { const char* name; std::vector<uint8_t> (*make)(size_t); } kinds[] = {
        {"ASCII", Ascii}, {"CJK UTF-8", Cjk}, {"CRLF-dense", CrlfDense}, {"invalid bytes", Invalid},
    };
    for (size_t mib : {8u, 32u}) {
        for (const Kind& kind : kinds) {
            // Converts MiB to bytes: 8 << 20 is 8,388,608.
            std::vector<uint8_t> data = kind.make(mib << 20);
            // Fewer repeats for the larger size keep the total bytes scanned similar: 8 × 40 = 320
            // MiB against 32 × 12 = 384 MiB.
            const int repeats = mib == 8 ? 40 : 12;
            double plain = BestSeconds(repeats, [&] { PlainPass(data); });
            double scan = BestSeconds(repeats, [&] { Scan(data); });
            // Decimal megabytes, so 8 MiB gives 8.388608 MB.
            double mb = (double)data.size() / 1e6;
            // MB/s: the ratio is program / baseline, higher is better.
            ReportRatio("scan " + std::to_string(mib) + " MiB " + kind.name, "MB/s", mb / scan, mb / plain, ">= 0.5");
        }
    }
    return 0;
}
