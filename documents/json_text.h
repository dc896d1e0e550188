// How every store the program writes (settings.json, session.json, crash.json, project files)
// spells a string: in double quotes, with tab, line feed and carriage return as \t \n \r, the
// quote and the backslash as \" and \\, every other code unit below 32 as \u00XX (lower-case
// hex), and everything else as it stands. That is what the stores' strict JSON reader
// (store_json.h) takes back whole.
#pragma once
#include <cstddef>
#include <string>

// The quoted form of a UTF-16 text.
std::wstring QuoteJsonString(const std::wstring& text);

// The same for UTF-8 bytes (the fast path for the crash snapshot's megabytes of text): the bytes
// are escaped one by one as their characters are, so any cut between bytes escapes alike.
// Appends the quoted form of bytes to out.
void AppendJsonStringUtf8(std::string& out, const char* bytes, size_t length);
// Bytes the escapes add to the quoted form of bytes (without its two quotes).
size_t EscapedUtf8Extra(const char* bytes, size_t length);
// Writes the quoted form of bytes without its quotes at w: exactly length + EscapedUtf8Extra
// bytes, nothing past them. Returns the end.
char* WriteEscapedUtf8(char* w, const char* bytes, size_t length);
