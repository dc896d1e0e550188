// Decoding and the platform's UTF-8 and code-page converters.
#include "documents/encoding.h"

#include <windows.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <new>

namespace {

// MultiByteToWideChar over an explicit length; empty on failure or above INT_MAX.
std::wstring ConvertToWide(UINT codePage, DWORD flags, const char* bytes, size_t length) {
    // Empty input and failure both give an empty string, so callers cannot tell them apart; the
    // length must fit the int that the API takes.
    if (!bytes || length == 0 || length > (size_t)INT_MAX) return std::wstring();
    // With no output buffer and a size of 0, the call only reports how many UTF-16 units the
    // conversion needs.
    int units = MultiByteToWideChar(codePage, flags, bytes, (int)length, nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring text((size_t)units, L'\0');
    // The second pass must write exactly the counted units; any other result is treated as a
    // failure.
    if (MultiByteToWideChar(codePage, flags, bytes, (int)length, text.data(), units) != units) return std::wstring();
    return text;
}

}  // namespace

std::string Utf16ToUtf8(const std::wstring& text) {
    // Empty text gives an empty string, so an empty document saved as UTF-8 with a BOM is the BOM
    // alone.
    if (text.empty() || text.size() > (size_t)INT_MAX) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string bytes((size_t)n, '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), bytes.data(), n, nullptr, nullptr) != n)
        return std::string();
    return bytes;
}

std::wstring AnsiBytesToUtf16(const char* bytes, size_t length) { return ConvertToWide(CP_ACP, 0, bytes, length); }

// Tries, in order: a UTF-16 byte order mark, a UTF-8 byte order mark, strict UTF-8, malformed
// UTF-8 judged as UTF-8, and last the ANSI code page. The scan fills encoding and eol only when a
// pointer for one of them is given.
std::wstring DecodeBytesToText(const std::vector<uint8_t>& bytes, int* encoding, int* eol) {
    size_t n = bytes.size();
    if (n == 0) return std::wstring();
    if (encoding || eol) DetectEncodingAndEol(bytes.data(), n, encoding, eol);
    const uint8_t* b = bytes.data();
    // FF FE means little-endian and FE FF big-endian. For example, FE FF 00 41 gives one unit: lo
    // 0x00 and hi 0x41 swap, giving L'A'.
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        bool bigEndian = b[0] == 0xFE;
        size_t units = (n - 2) / 2;  // an odd last byte is dropped
        std::wstring text(units, L'\0');
        for (size_t i = 0; i < units; ++i) {
            uint8_t lo = b[2 + 2 * i], hi = b[3 + 2 * i];
            if (bigEndian) std::swap(lo, hi);
            text[i] = (wchar_t)(lo | hi << 8);
        }
        return text;
    }
    const char* chars = reinterpret_cast<const char*>(b);
    if (n > 2 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return Utf8BytesToUtf16(chars + 3, n - 3);
    // MB_ERR_INVALID_CHARS makes any invalid sequence fail the whole conversion. The empty result
    // then falls through to the next readings.
    std::wstring text = ConvertToWide(CP_UTF8, MB_ERR_INVALID_CHARS, chars, n);
    if (!text.empty()) {
        if (encoding) *encoding = EncodingUtf8;
        return text;
    }
    // Whatever the scan said, record the converter that produced the text.
    if (n <= (size_t)INT_MAX && JudgeUtf8Reading(b, n) == Utf8WithMalformedBytes) {
        if (encoding) *encoding = EncodingUtf8;
        return Utf8BytesToUtf16(chars, n);
    }
    // The encoding is recorded only within the converter's int limit; above it the converter
    // returns empty text and the scan's value stands.
    if (encoding && n <= (size_t)INT_MAX) *encoding = EncodingAnsi;
    return ConvertToWide(CP_ACP, 0, chars, n);
}

// On a false return, saved is always empty. It is false only when the code page cannot represent
// the text or the text is too long.
bool EncodeTextAsSaved(const std::wstring& text, int encoding, std::string& saved) {
    saved.clear();
    if (encoding == EncodingUtf16Le || encoding == EncodingUtf16Be) {
        const bool little = encoding == EncodingUtf16Le;
        // The two order-mark bytes come first, then two bytes per unit. L"A" gives FF FE 41 00 in
        // little-endian and FE FF 00 41 in big-endian.
        saved.resize(2 + 2 * text.size());
        saved[0] = little ? '\xFF' : '\xFE';
        saved[1] = little ? '\xFE' : '\xFF';
        char* out = saved.data() + 2;
        for (wchar_t unit : text) {
            const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
            *out++ = little ? lo : hi;
            *out++ = little ? hi : lo;
        }
    } else if (encoding == EncodingUtf8 || encoding == EncodingUtf8Bom) {
        if (encoding == EncodingUtf8Bom) saved = "\xEF\xBB\xBF";
        saved += Utf16ToUtf8(text);
    } else if (!text.empty()) {
        // GBK maps to 936 and GB2312 to 20936. Every other value, ANSI included, uses the system's
        // ANSI code page.
        const UINT codePage = encoding == EncodingGbk ? 936 : encoding == EncodingGb2312 ? 20936 : GetACP();
        if (text.size() > (size_t)INT_MAX) return false;
        // As the save converts: no best-fit look-alikes, a missing character is a loss.
        BOOL usedDefault = FALSE;
        // WC_NO_BEST_FIT_CHARS makes an unmappable character fall back to the default character,
        // and usedDefault reports it, so the sizing pass already refuses the text.
        const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), (int)text.size(), nullptr, 0,
                                          nullptr, &usedDefault);
        if (n <= 0 || usedDefault) return false;
        saved.resize((size_t)n);
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data(), (int)text.size(), saved.data(), n, nullptr,
                            &usedDefault);
        if (usedDefault) {
            saved.clear();
            return false;
        }
    }
    return true;
}

bool TextSavesAsBytes(const std::wstring& text, int encoding, const std::vector<uint8_t>& bytes) {
    std::string saved;
    if (!EncodeTextAsSaved(text, encoding, saved)) return false;
    // The bytes are compared as unsigned values, since char may be signed: '\xFF' would otherwise
    // never equal 0xFF.
    return saved.size() == bytes.size() && std::equal(saved.begin(), saved.end(), bytes.begin(),
                                                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// Decodes strictly as the given encoding and accepts the result only if saving it reproduces the
// bytes exactly; text stays empty on every false return.
bool DecodeBytesSavedAs(const std::vector<uint8_t>& bytes, int encoding, std::wstring& text) {
    text.clear();
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    const char* chars = reinterpret_cast<const char*>(b);
    std::wstring decoded;
    if (encoding == EncodingUtf16Le || encoding == EncodingUtf16Be) {
        const bool little = encoding == EncodingUtf16Le;
        // Unlike DecodeBytesToText, an odd length or a missing order mark is refused here, so 5
        // bytes fail.
        if (n < 2 || n % 2 || b[0] != (little ? 0xFF : 0xFE) || b[1] != (little ? 0xFE : 0xFF)) return false;
        decoded.resize((n - 2) / 2);
        for (size_t i = 0; i < decoded.size(); ++i) {
            const uint8_t first = b[2 + 2 * i], second = b[3 + 2 * i];
            decoded[i] = little ? (wchar_t)(first | second << 8) : (wchar_t)(second | first << 8);
        }
    } else if (encoding == EncodingUtf8 || encoding == EncodingUtf8Bom) {
        size_t skip = 0;
        if (encoding == EncodingUtf8Bom) {
            if (n < 3 || b[0] != 0xEF || b[1] != 0xBB || b[2] != 0xBF) return false;
            skip = 3;
        }
        decoded = ConvertToWide(CP_UTF8, MB_ERR_INVALID_CHARS, chars + skip, n - skip);
        // A BOM alone decodes to empty text, which is accepted; empty text from remaining bytes
        // means the bytes were invalid.
        if (decoded.empty() && n > skip) return false;
    } else if (n) {
        const UINT codePage = encoding == EncodingGbk ? 936 : encoding == EncodingGb2312 ? 20936 : GetACP();
        // This conversion does not reject bad bytes itself; the save comparison below catches a
        // lossy reading.
        decoded = ConvertToWide(codePage, 0, chars, n);
        if (decoded.empty()) return false;
    }
    // As the editor will hold it: its UTF-8 has no lone surrogates.
    if (!decoded.empty()) {
        const std::string utf8 = Utf16ToUtf8(decoded);
        decoded = Utf8BytesToUtf16(utf8.data(), utf8.size());
    }
    // A lone surrogate replaced in the UTF-8 step changes the saved bytes, so such a file is
    // refused here.
    if (!TextSavesAsBytes(decoded, encoding, bytes)) return false;
    text = std::move(decoded);
    return true;
}

std::wstring ReadAndDecodeFile(const std::wstring& path, int* encoding, int* eol) {
    return DecodeBytesToText(ReadWholeFile(path), encoding, eol);
}

std::wstring EncodingDisplayNameForCodePage(int encoding, unsigned ansiCodePage) {
    switch (encoding) {
    case EncodingUtf8Bom: return L"UTF-8 BOM";
    case EncodingUtf16Le: return L"UTF-16 LE";
    case EncodingUtf16Be: return L"UTF-16 BE";
    case EncodingGbk: return L"GBK";
    case EncodingGb2312: return L"GB2312";
    case EncodingAnsi: {
        if (ansiCodePage == 936) return L"GBK (ANSI)";
        if (ansiCodePage == 1252) return L"ANSI";
        wchar_t text[32];
        // Any other code page is shown with its number, for example 1251 as "ANSI (CP1251)"; the
        // 32-unit buffer holds the longest unsigned number.
        swprintf(text, 32, L"ANSI (CP%u)", ansiCodePage);
        return text;
    }
    // Reached for EncodingUtf8 and for any value not listed.
    default: return L"UTF-8";
    }
}

std::wstring GetEncodingDisplayName(int encoding) { return EncodingDisplayNameForCodePage(encoding, GetACP()); }

bool IsCodePageCharacterBoundary(const char* line, size_t size, size_t offset, unsigned codePage) {
    // The ends of the line always count as boundaries.
    if (offset == 0 || offset >= size) return true;
    // The byte before a run of lead-byte values ends a character (a trail byte or one of its
    // own), so the run pairs up from its start: an odd run leaves its last lead byte open.
    size_t run = 0;
    while (run < offset && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(line[offset - 1 - run]))) ++run;
    // With lead-byte values L L X, offset 2 counts a run of 2, which is even, so it is a boundary;
    // offset 1 counts 1, which is odd, so it falls inside a pair. The run also stops at the line's
    // start.
    return run % 2 == 0;
}
