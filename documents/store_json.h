// The program's JSON stores (settings.json, session.json, crash.json, project files,
// keybindings.json, build.json) read by nlohmann's JSON library. Each reader takes the members
// it knows from the object they belong to, never from a level above or below, and ignores the
// rest. Pure functions over text; the writers stay with their stores.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// What a store's text holds. The text is converted to UTF-8 once (an unpaired surrogate in it
// becomes U+FFFD) and read as JSON, strictly: a string with an unknown escape, a raw control
// character or an escaped surrogate without its partner is damage, as is anything after the value.
// Where an object names a member twice the first one counts.
// A text that does not read whole keeps what was complete before the damage: each member and
// list item whose value ended, and the lists and the outermost object with what was complete in
// them; an object cut short inside a list or an object is left out.
struct StoreJson {
    nlohmann::json Value;  // null when nothing was read
    bool Whole = false;    // one JSON value with nothing but blanks around it
};
StoreJson ReadStoreJson(const std::wstring& text);

// The member name of object (a value that is no object has none); null when absent.
const nlohmann::json* JsonMember(const nlohmann::json& object, const char* name);
// A string member: false, out untouched, when it is absent or no string.
bool JsonMemberString(const nlohmann::json& object, const char* name, std::wstring& out);
// A number member as an int: a fraction cut toward zero, values beyond the int range held at its
// ends; false, out untouched, when it is absent or no number (a number written as a string too).
bool JsonMemberInt(const nlohmann::json& object, const char* name, int& out);
// A member holding a whole number from 0 to 2^64 - 1, written without fraction or exponent;
// false, out untouched, otherwise.
bool JsonMemberUnsigned(const nlohmann::json& object, const char* name, uint64_t& out);
// Whether the member holds the literal true.
bool JsonMemberTrue(const nlohmann::json& object, const char* name);
// The UTF-16 text of a string value (NUL characters kept); empty for any other value.
std::wstring JsonText(const nlohmann::json& value);
