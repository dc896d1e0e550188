// Text encodings and line ends: detection from a file's bytes, decoding into the program's
// UTF-16 text and the UTF-16/UTF-8 conversions used at every boundary. Nothing here has
// state; everything but the file reading (documents/whole_file.h) is pure.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/whole_file.h"

// The encoding a document is saved in (stored in DocumentTab::Encoding).
enum EncodingId {
    EncodingUtf8 = 0,     // no byte-order mark
    EncodingUtf8Bom = 1,  // EF BB BF, then UTF-8
    EncodingUtf16Le = 2,  // FF FE, then UTF-16 LE
    EncodingAnsi = 3,     // the system's ANSI code page
    EncodingUtf16Be = 4,  // FE FF, then UTF-16 BE
    EncodingGbk = 5,      // code page 936
    EncodingGb2312 = 6,   // code page 20936
};

inline bool IsUtf8Encoding(int encoding) { return encoding == EncodingUtf8 || encoding == EncodingUtf8Bom; }

// The line-end kind of a document (stored in DocumentTab::Eol).
enum EolKind {
    EolCrlf = 0,   // also a text without any line end
    EolLf = 1,
    EolMixed = 2,
    EolCr = 3,
};

// One pass over UTF-8 bytes: *valid is 1 exactly when the bytes are well-formed UTF-8 as the
// strict platform conversion accepts it (no overlong forms, surrogates or values above
// U+10FFFF). Line ends are counted over the whole buffer: crlf (CR directly followed by LF),
// lf (LF not preceded by CR), cr (CR not followed by LF; a final CR counts here).
// Every out-pointer may be null.
void ScanUtf8AndLineEnds(const uint8_t* bytes, size_t length, int* valid, int64_t* crlf, int64_t* lf,
                         int64_t* cr);

// The EolKind for a set of line-end counts; withoutLineEnds when there are none (a text without
// line ends says nothing: a tab that already has a kind passes it, so it keeps it).
int ClassifyLineEnds(int64_t crlf, int64_t lf, int64_t cr, int withoutLineEnds = EolCrlf);

// Counts the line ends of UTF-16 text (a CR unit followed by an LF unit is one pair) and
// classifies them.
int LineEndKindOfText(const wchar_t* text, size_t length, int withoutLineEnds = EolCrlf);
inline int LineEndKindOfText(const std::wstring& text, int withoutLineEnds = EolCrlf) {
    return LineEndKindOfText(text.data(), text.size(), withoutLineEnds);
}
// The same over UTF-8 bytes, where CR and LF are single bytes as well; *wellFormed (may be
// null) receives whether the bytes are well-formed UTF-8, which the same pass finds.
int LineEndKindOfUtf8(const char* bytes, size_t length, int withoutLineEnds = EolCrlf, int* wellFormed = nullptr);

// How bytes without a UTF-16 mark are read.
enum Utf8Reading {
    Utf8WellFormed = 0,         // UTF-8 throughout (pure ASCII included)
    Utf8WithMalformedBytes = 1, // UTF-8 apart from a few malformed bytes, which are kept as they are
    Utf8NotText = 2,            // not mostly UTF-8: read in the code page
};
// The rule: bytes without a malformed byte are UTF-8. Otherwise the well-formed multi-byte
// sequences are counted against the malformed ones (a byte of 0x80 or above that fits no
// sequence, or a sequence cut short, each counted once as a converter shows it as one U+FFFD):
// the bytes are UTF-8 when the well-formed sequences are more, else code-page text. Text
// without any multi-byte sequence is therefore code page, and so is code-page text where a
// pair of its letters happens to form one. A caller judging the first part of a longer file
// leaves a character cut off at its end out of the bytes (WithoutCutCharacter), so that it
// counts neither way.
int JudgeUtf8Reading(const uint8_t* bytes, size_t length);

// Encoding (from the byte-order mark, else JudgeUtf8Reading) and line ends of a file's bytes.
// Both out-pointers may be null. A UTF-8 mark gives EncodingUtf8Bom even when malformed bytes
// follow. *malformed (may be null) is 1 when UTF-8 was chosen over malformed bytes, else 0.
void DetectEncodingAndEol(const uint8_t* bytes, size_t length, int* encoding, int* eol,
                          int withoutLineEnds = EolCrlf, int* malformed = nullptr);

// Decodes a file's bytes to text; never fails (undecodable bytes give an empty text). Empty
// input leaves *encoding and *eol untouched; otherwise, when either pointer is given, they
// receive the encoding actually used to decode and the line-end kind. UTF-8 with malformed
// bytes is decoded as UTF-8, each malformed sequence becoming U+FFFD (the editor is given such
// bytes as they are instead).
std::wstring DecodeBytesToText(const std::vector<uint8_t>& bytes, int* encoding, int* eol);

// True when a save of text in encoding (its byte-order mark included) writes exactly bytes:
// the text holds the bytes without loss.
bool TextSavesAsBytes(const std::wstring& text, int encoding, const std::vector<uint8_t>& bytes);
// The bytes a save of text in encoding writes, its byte-order mark included. False (saved
// empty) when the encoding is a code page that lacks one of the text's characters.
bool EncodeTextAsSaved(const std::wstring& text, int encoding, std::string& saved);
// The text that a save in encoding writes back as exactly bytes, as the editor holds it (the
// encoding's mark is required and not part of the text). False when there is none.
bool DecodeBytesSavedAs(const std::vector<uint8_t>& bytes, int encoding, std::wstring& text);

// DecodeBytesToText(ReadWholeFile(path), encoding, eol).
std::wstring ReadAndDecodeFile(const std::wstring& path, int* encoding, int* eol);

// Status-bar and menu name of an encoding ("UTF-8", "UTF-16 LE", "ANSI (CP1251)" ...).
std::wstring GetEncodingDisplayName(int encoding);
// The same for a given ANSI code page.
std::wstring EncodingDisplayNameForCodePage(int encoding, unsigned ansiCodePage);
// Whether offset in the size bytes of one line held in codePage falls between two characters,
// not on the second byte of a double-byte one. Both ends of the line are; so is every offset
// in a code page of single bytes. Looks back only over the lead bytes in front of offset.
bool IsCodePageCharacterBoundary(const char* line, size_t size, size_t offset, unsigned codePage);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD; empty on failure.
std::string Utf16ToUtf8(const std::wstring& text);
// The same conversion without the platform and without a size limit, for large texts: the
// exact UTF-8 byte count, and the bytes written to out (which has room for that count); the
// end of what was written is returned.
size_t Utf8LengthOfUtf16(const wchar_t* text, size_t length);
char* EncodeUtf16AsUtf8(const wchar_t* text, size_t length, char* out);
// UTF-8 bytes of an explicit length to UTF-16 (NUL bytes pass through as U+0000); empty for a
// null pointer or a length of 0 or above 2,147,483,647. The one reading of a tab's bytes as
// text: each byte that begins no well-formed sequence (overlong forms, surrogates and values
// above U+10FFFF are not) becomes one U+FFFD, and the characters after it are read as they are.
std::wstring Utf8BytesToUtf16(const char* bytes, size_t length);
// NUL-terminated UTF-8 to UTF-16 (stops at the first NUL), read as Utf8BytesToUtf16 reads.
std::wstring Utf8ToUtf16(const char* text);
inline std::wstring Utf8ToUtf16(const std::string& text) { return Utf8ToUtf16(text.c_str()); }
// Whether every byte belongs to a well-formed sequence, as Utf8BytesToUtf16 reads them.
bool IsWellFormedUtf8(const char* bytes, size_t length);
inline std::wstring Utf8BytesToUtf16(const uint8_t* bytes, size_t length) {
    return Utf8BytesToUtf16(reinterpret_cast<const char*>(bytes), length);
}
// Bytes in the system's ANSI code page to UTF-16; empty as for Utf8BytesToUtf16.
std::wstring AnsiBytesToUtf16(const char* bytes, size_t length);
