// The completion protocol's text work: the request body, reading replies, the streamed text
// to show, and the ghost text's font height.
#include "tools/completion.h"

#include "documents/json_text.h"

#include <cstdio>

namespace {

constexpr size_t npos = std::string::npos;
// A streamed reply begins with these 11 bytes; a reply without them is read as one plain JSON
// object.
const std::string StreamMagic = "VYRSTREAM1\n";
// In a streamed reply, the text between the magic and this marker is the suggestion as it arrives,
// and the JSON after the marker holds the final content.
const std::string MetaMarker = "\n@@META@@";

// Digit value of one hex character; any other character counts as 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Encodes one code point as 1 to 4 UTF-8 bytes, e.g. U+00E9 is below 0x800, so it gives
// 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The four hex digits after "\u" at text[at]; false when fewer than four characters are left.
bool ReadU4(const std::string& text, size_t at, unsigned& value) {
    if (at + 4 > text.size()) return false;
    value = 0;
    for (size_t k = 0; k < 4; ++k) value = value * 16 + static_cast<unsigned>(HexValue(text[at + k]));
    return true;
}

// Looks for the word "true" between the key and the next closing brace, or anywhere after the key
// when no brace follows; the value itself is not parsed.
bool FlagSet(const std::string& reply, const std::string& key) {
    const size_t at = reply.find(key);
    if (at == npos) return false;
    const size_t close = reply.find('}', at);
    const size_t word = reply.find("true", at);
    return word != npos && (close == npos || word < close);
}

}  // namespace

std::string CompletionRequestBody(const std::string& prefix, const std::string& suffix) {
    std::string body = "{\"prefix\":";
    AppendJsonStringUtf8(body, prefix.data(), prefix.size());
    body += ",\"suffix\":";
    AppendJsonStringUtf8(body, suffix.data(), suffix.size());
    body += ",\"max_tokens\":32,\"stream\":true}";
    return body;
}

// Scans for the first "content" key, then the colon and opening quote after it, and copies bytes
// up to the next unescaped quote; a reply cut off before that quote gives what was read so far.
std::string ExtractContentField(const std::string& json) {
    if (json.size() <= 8) return std::string();
    const size_t key = json.find("\"content\"");
    // key + 9 steps over the 9-byte quoted key; when nothing follows it there is no value to read.
    if (key == npos || key + 9 >= json.size()) return std::string();
    const size_t colon = json.find(':', key + 9);
    if (colon == npos) return std::string();
    const size_t quote = json.find('"', colon + 1);
    if (quote == npos) return std::string();
    std::string out;
    for (size_t i = quote + 1; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') break;
        // Ordinary bytes, and a backslash that is the last byte, are copied unchanged.
        if (c != '\\' || i + 1 >= json.size()) {
            out += c;
            continue;
        }
        const char e = json[++i];
        switch (e) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            unsigned code = 0;
            if (!ReadU4(json, i + 1, code)) break;  // backslash and u dropped
            i += 4;
            if (code >= 0xD800 && code <= 0xDBFF) {
                // A high half takes the low half that follows it; either alone is no character.
                unsigned low = 0;
                if (i + 2 < json.size() && json[i + 1] == '\\' && json[i + 2] == 'u' && ReadU4(json, i + 3, low) &&
                    low >= 0xDC00 && low <= 0xDFFF) {
                    // i stands on the last digit of the first escape, so 6 steps over the second
                    // escape's backslash, u and four digits.
                    i += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    code = 0xFFFD;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            AppendUtf8(out, code);
            break;
        }
        default: out += e; break;  // \" \/ \\ and any other byte stand for themselves
        }
    }
    return out;
}

// The suggestion is kept whole when the server reports a stop on end of text or on a stop word;
// otherwise only its first line is kept, e.g. "foo\nbar" becomes "foo".
std::string ApplyCompletionStopFlags(const std::string& reply, const std::string& suggestion) {
    if (suggestion.empty()) return suggestion;
    if (FlagSet(reply, "\"stopped_eos\"") || FlagSet(reply, "\"stopped_word\"")) return suggestion;
    return suggestion.substr(0, suggestion.find('\n'));
}

// A plain reply has its stop flags applied. In a streamed reply, the JSON after the marker gives
// the final text with no stop flags applied; without a marker, the streamed text itself is used.
std::string CompletionSuggestionFromReply(const std::string& reply) {
    if (reply.size() < StreamMagic.size() || reply.compare(0, StreamMagic.size(), StreamMagic) != 0)
        return ApplyCompletionStopFlags(reply, ExtractContentField(reply));
    const size_t marker = reply.find(MetaMarker, StreamMagic.size());
    if (marker != npos) return ExtractContentField(reply.substr(marker + MetaMarker.size()));
    // A reply cut at the size limit may end inside a character.
    const char* text = reply.data() + StreamMagic.size();
    return std::string(text, CompleteUtf8Length(text, reply.size() - StreamMagic.size()));
}

bool CompletionHealthAnswer(int status, const std::string& body) {
    return status == 200 && body.size() > 3 && body.find("\"ok\"") != npos;
}

// Walks back over at most three continuation bytes to a lead byte and drops that sequence if it
// has fewer bytes than it needs, e.g. text ending E2 82 at length 5: start reaches the E2 at 3,
// which needs 3 bytes, only 2 are there, so 3 is returned.
size_t CompleteUtf8Length(const char* text, size_t length) {
    if (length == 0) return 0;
    size_t start = length - 1;
    while (start > 0 && length - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const unsigned char lead = static_cast<unsigned char>(text[start]);
    size_t need = 1;
    if ((lead & 0xE0) == 0xC0) need = 2;
    else if ((lead & 0xF0) == 0xE0) need = 3;
    else if ((lead & 0xF8) == 0xF0) need = 4;
    // ASCII, or a start still on a continuation byte, gives need 1, so the whole length is kept.
    return length - start < need ? start : length;
}

std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t need = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (lead < 0x80) need = 1;
        else if (lead >= 0xC2 && lead <= 0xDF) need = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogate halves
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
        }
        // The longest valid start of a sequence is replaced by one U+FFFD, as decoders do.
        size_t good = need ? 1 : 0;
        // The loop stops when the sequence is complete, a byte is out of range or the text ends;
        // only the second byte uses the narrowed low/high range.
        while (good && good < need && i + good < n) {
            const unsigned char c = static_cast<unsigned char>(text[i + good]);
            if (good == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) break;
            ++good;
        }
        if (need && good == need) {
            out.append(text, i, need);
            i += need;
        } else {
            out += "\xEF\xBF\xBD";
            // e.g. E0 80: 0x80 is below 0xA0, so good stays 1; E0 alone becomes one U+FFFD and 80,
            // a byte with no valid lead, becomes another.
            i += good ? good : 1;
        }
    }
    return out;
}

// A prefix cut at a fixed byte count may begin inside a character; those bytes are counted here.
size_t LeadingContinuationBytes(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

bool NextCompletionPartial(const std::string& reply, size_t& posted, std::string& text) {
    const size_t base = StreamMagic.size();
    // Only a streamed reply with at least one byte past the magic can yield partial text.
    if (reply.size() <= base || reply.compare(0, base, StreamMagic) != 0) return false;
    size_t end = reply.find(MetaMarker, base);
    if (end == npos) {
        end = reply.size();
        // Hold back an ending that may be the start of the marker.
        for (size_t keep = std::min(MetaMarker.size() - 1, end - base); keep > 0; --keep)
            if (reply.compare(end - keep, keep, MetaMarker, 0, keep) == 0) {
                end -= keep;
                break;
            }
    }
    size_t length = std::min(end - base, CompletionPartialShownLimit);
    length = CompleteUtf8Length(reply.data() + base, length);
    // Holding back or trimming can leave the length at or below what was already posted; posted
    // only grows, so no equal or shorter text is posted again.
    if (length <= posted) return false;
    posted = length;
    text.assign(reply, base, length);
    return true;
}

// e.g. 10 points, zoom 2, 96 DPI: MulDiv(12, 96, 72) = 16, returned as -16; points of 0 or less
// count as 11.
int GhostFontHeight(int points, int zoom, int dpiY) {
    if (points <= 0) points = 11;
    int size = points + zoom;
    if (size < 2) size = 2;  // the editor's own floor for zoomed text
    // A DPI of 0 or less is treated as 96.
    int pixels = MulDiv(size, dpiY > 0 ? dpiY : 96, 72);
    if (pixels < 6) pixels = 6;
    return -pixels;
}
