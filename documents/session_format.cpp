// The texts of session.json, crash.json and project files, and the steps of the snapshot
// writer that need no window: the cut at 8 MiB and UTF-8 clean-up.
#include "documents/encoding.h"
#include "documents/json_text.h"
#include "documents/session.h"
#include "documents/store_json.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// An EncodingId an entry states; -1 when it states none (an older store) or none the program knows.
int EntryEncoding(const nlohmann::json& entry) {
    uint64_t encoding = 0;
    // Only ids from 0 up to EncodingGb2312 count. A member that is missing, not read as unsigned,
    // or above that last id gives -1, the same value FormatSessionJson leaves unwritten.
    return JsonMemberUnsigned(entry, "encoding", encoding) && encoding <= EncodingGb2312 ? static_cast<int>(encoding) : -1;
}

// Unknown for a file entry that does not say (an older snapshot, or a member that is no number).
CrashSnapshotBase ParseSnapshotBase(const nlohmann::json& entry) {
    CrashSnapshotBase base;
    uint64_t time = 0, size = 0;
    // Stamp and size are taken only as a pair: when either one is missing, both keep the defaults
    // of CrashSnapshotBase.
    if (JsonMemberUnsigned(entry, "stamp", time) && JsonMemberUnsigned(entry, "size", size)) {
        base.FileTime = time;
        // A zero stamp forces the size to 0, so stamp 0 with size 120 reads back as size 0.
        base.FileSize = time ? size : 0;
    }
    // The unread flag is read on its own, whether or not stamp and size were there;
    // FormatSnapshotBase writes it only when set.
    base.FileUnread = JsonMemberTrue(entry, "unread") ? 1 : 0;
    return base;
}

// The objects of the outermost object's "tabs" list; other items are no entries.
std::vector<const nlohmann::json*> TabEntries(const nlohmann::json& root) {
    // The pointers point into root, so they are valid only while the value passed in lives; the
    // callers here loop over them while their StoreJson is still in scope.
    std::vector<const nlohmann::json*> entries;
    const nlohmann::json* tabs = JsonMember(root, "tabs");
    if (!tabs || !tabs->is_array()) return entries;
    for (const nlohmann::json& item : *tabs)
        if (item.is_object()) entries.push_back(&item);
    return entries;
}

std::string FormatSnapshotBase(const CrashSnapshotBase& base) {
    // The text begins with a comma because it is appended after other members inside an entry.
    // Stamp and size are always written together, which ParseSnapshotBase needs in order to take
    // either.
    return ", \"stamp\": " + std::to_string(base.FileTime) + ", \"size\": " + std::to_string(base.FileSize) +
           (base.FileUnread ? ", \"unread\": true" : "");
}

}  // namespace

// Reports only whether ReadStoreJson read the text whole; the parsed value is dropped.
bool StoreTextReadWhole(const std::wstring& text) { return ReadStoreJson(text).Whole; }

// ---- session.json

std::wstring FormatSessionJson(const std::vector<SessionTab>& tabs, int active, uint64_t generation) {
    // A zero generation is left out, and ParseSessionJson then leaves contents.Generation at its
    // default.
    std::wstring out = L"{\n  \"active\": " + std::to_wstring(active) + L",";
    if (generation) out += L"\n  \"generation\": " + std::to_wstring(generation) + L",";
    out += L"\n  \"tabs\": [";
    for (size_t i = 0; i < tabs.size(); ++i) {
        // A comma goes before each entry but the first. Two tabs, a.txt and an untitled "hi" with
        // encoding -1, give { "path": "a.txt" } and then { "path": "", "text": "hi" }.
        if (i) out += L',';
        // A titled tab stores only its path; its text and encoding are not written.
        if (!tabs[i].Path.empty()) {
            out += L"\n    { \"path\": " + QuoteJsonString(tabs[i].Path) + L" }";
        } else {
            out += L"\n    { \"path\": \"\", \"text\": " + QuoteJsonString(tabs[i].Text);
            // A negative encoding is left out, and EntryEncoding turns the missing member back
            // into -1.
            if (tabs[i].Encoding >= 0) out += L", \"encoding\": " + std::to_wstring(tabs[i].Encoding);
            out += L" }";
        }
    }
    out += L"\n  ]\n}\n";
    return out;
}

SessionContents ParseSessionJson(const std::wstring& text, bool* whole) {
    const StoreJson store = ReadStoreJson(text);
    // whole may be null; the entries are taken from store.Value either way.
    if (whole) *whole = store.Whole;
    SessionContents contents;
    // A missing or non-integer member leaves Active and Generation at the defaults of
    // SessionContents.
    JsonMemberInt(store.Value, "active", contents.Active);
    JsonMemberUnsigned(store.Value, "generation", contents.Generation);
    for (const nlohmann::json* entry : TabEntries(store.Value)) {
        SessionTab tab;
        JsonMemberString(*entry, "path", tab.Path);
        JsonMemberString(*entry, "text", tab.Text);
        // Only an untitled entry's encoding is read. A titled entry keeps SessionTab's default
        // encoding, though its text, if present, is still taken.
        if (tab.Path.empty()) tab.Encoding = EntryEncoding(*entry);
        contents.Tabs.push_back(std::move(tab));
    }
    return contents;
}

namespace {

// The outermost object's own members "generation", "active" and "void" (the first of two of one
// name). The program writes them before the "tabs" list, which may hold megabytes of text: once
// the generation is read, reading stops at the list.
class SnapshotHeaderReader : public nlohmann::json::json_sax_t {
public:
    // Filled as members are met; a member never met keeps the default of CrashSnapshotHeader.
    CrashSnapshotHeader Header;
    // Set when reading stopped at the outermost "tabs" key after a nonzero generation, so
    // everything before the list has been read.
    bool ReachedTabs = false;

    bool null() override { return true; }
    bool boolean(bool value) override {
        if (Takes("void")) Header.Void = value ? 1 : 0;
        return true;
    }
    bool number_integer(number_integer_t value) override {
        // nlohmann reports negative integers here and non-negative ones as unsigned. A value
        // beyond int range is clamped, so -5000000000 gives INT_MIN.
        if (Takes("active")) Header.Active = static_cast<int>(std::clamp<number_integer_t>(value, INT_MIN, INT_MAX));
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        // Takes is called for both names, but key_ matches at most one, so only that name enters
        // taken_. A generation is taken only as an unsigned number, so a negative one is ignored.
        if (Takes("active")) Header.Active = static_cast<int>(std::min<number_unsigned_t>(value, INT_MAX));
        if (Takes("generation")) Header.Generation = value;
        return true;
    }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Enter(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_object() override { return Leave(); }
    bool end_array() override { return Leave(); }
    bool key(string_t& name) override {
        // Keys inside nested objects, tab entries included, are ignored.
        if (depth_ != 1) return true;
        // With no generation read yet, a "tabs" key does not stop reading. The list is read
        // through, with all its values at depth 2 or more, in case a header member follows it.
        if (name == "tabs" && Header.Generation) {
            ReachedTabs = true;
            return false;  // the header ends here
        }
        key_ = std::move(name);
        return true;
    }
    // Returning false makes sax_parse return false; a text cut at HeaderReach characters usually
    // ends here, in the middle of a value.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // 0 outside any container, 1 inside the outermost one, where the header members live.
    int depth_ = 0;
    std::string key_;
    // The names already taken, so a repeated member keeps its first value: {"active": 2, "active":
    // 5} gives Active 2.
    std::vector<std::string> taken_;

    bool Enter() {
        ++depth_;
        key_.clear();  // a nested value belongs to no header member
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    // The value just read is the header member name's, read for the first time.
    bool Takes(const char* name) {
        if (depth_ != 1 || key_ != name) return false;
        if (std::find(taken_.begin(), taken_.end(), key_) != taken_.end()) return false;
        taken_.push_back(key_);
        return true;
    }
};

}  // namespace

CrashSnapshotHeader ParseCrashSnapshotHeader(const std::wstring& text) {
    // A short start of the text holds the header the program writes; where it does not (an older
    // writer's, or members laid out otherwise), the whole text is read.
    constexpr size_t HeaderReach = 4096;
    // A text of at most HeaderReach characters gives the same length twice, and the first pass
    // already returns because it has read the whole text.
    for (const size_t length : {std::min(text.size(), HeaderReach), text.size()}) {
        // A fresh reader for each pass, so values and taken_ names from a cut-off first pass do
        // not carry into the full read.
        SnapshotHeaderReader reader;
        const std::string bytes = Utf16ToUtf8(text.substr(0, length));
        // True only when the bytes form one complete JSON value; a stop at "tabs" or a parse error
        // gives false.
        const bool whole = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &reader);
        // A large snapshot with its generation before "tabs" returns after the first pass. One
        // with no generation fails at the cut and is read again whole.
        if (reader.ReachedTabs || whole || length == text.size()) return reader.Header;
    }
    return CrashSnapshotHeader();
}

SnapshotRole StartupSnapshotRole(bool found, const CrashSnapshotHeader& snapshot, uint64_t sessionGeneration) {
    // A missing snapshot, or one marked void as VoidCrashSnapshotUtf8 writes it, plays no part.
    if (!found || snapshot.Void) return SnapshotRole::None;
    if (!snapshot.Generation) return SnapshotRole::Alongside;
    // An equal generation counts as stale: snapshot 7 over session 7 gives Stale, while 8 over 7
    // gives Supersedes.
    return snapshot.Generation > sessionGeneration ? SnapshotRole::Supersedes : SnapshotRole::Stale;
}

int RestoredActiveEntry(int active, int count) {
    // No entries gives -1. An out-of-range active picks the last entry, so active 5 or -1 with
    // count 3 both give 2.
    if (count <= 0) return -1;
    return (active >= 0 && active < count) ? active : count - 1;
}

// ---- crash.json

namespace {

// The snapshot up to its first entry.
std::string SnapshotHead(int active, uint64_t generation) {
    // The same head FormatSessionJson writes, but in UTF-8. The list is left open for the entries,
    // and a zero generation is left out.
    std::string head = "{\n  \"active\": " + std::to_string(active) + ",";
    if (generation) head += "\n  \"generation\": " + std::to_string(generation) + ",";
    return head + "\n  \"tabs\": [";
}

// The bytes as a quoted string of the characters of their values (U+0000 to U+00FF): a form
// any JSON reader takes whole, whatever the bytes.
void AppendBytesAsCharacters(std::string& out, const char* bytes, size_t length) {
    std::string characters;
    // Each byte becomes one or two UTF-8 bytes; the reserve is only an estimate, and the string
    // grows past it as needed.
    characters.reserve(length + length / 4);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            characters += static_cast<char>(c);
        } else {
            characters += static_cast<char>(0xC0 | (c >> 6));
            characters += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    AppendJsonStringUtf8(out, characters.data(), characters.size());
}

}  // namespace

std::vector<CrashSnapshotPiece> SplitCrashSnapshotTexts(const std::vector<CrashSnapshotEntry>& entries,
                                                        size_t pieceBytes) {
    std::vector<CrashSnapshotPiece> pieces;
    // Pieces come out grouped by entry and in order, which LayOutCrashSnapshot relies on when
    // placing them. An entry with no text gives no piece.
    for (size_t k = 0; k < entries.size(); ++k) {
        for (size_t at = 0; at < entries[k].TextBytes;) {
            CrashSnapshotPiece piece;
            piece.Entry = k;
            piece.Bytes = entries[k].Text + at;
            // Each piece holds at most pieceBytes: a text of 10 bytes with pieceBytes 4 gives
            // pieces of 4, 4 and 2 at offsets 0, 4 and 8.
            piece.Length = std::min(pieceBytes, entries[k].TextBytes - at);
            at += piece.Length;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

void LayOutCrashSnapshot(std::string& out, size_t base, const std::vector<CrashSnapshotEntry>& entries, int active,
                         std::vector<CrashSnapshotPiece>& pieces, CrashSnapshotLayout* layout, uint64_t generation) {
    // The frame first, with each text's escaped size left as a hole, then one resize: where out
    // is already that long (a buffer kept from an earlier tick) nothing is filled in.
    std::string frame = SnapshotHead(active, generation);
    // holeAt starts as the frame offset where an entry's text belongs. holeSize is the room that
    // text takes: the Length plus Extra of its pieces.
    std::vector<size_t> holeAt(entries.size()), holeSize(entries.size(), 0);
    std::vector<size_t> begin(entries.size()), end(entries.size());
    for (const CrashSnapshotPiece& piece : pieces) holeSize[piece.Entry] += piece.Length + piece.Extra;
    // total is the hole room of the entries laid out so far, which turns a frame offset into an
    // offset in the finished text.
    size_t total = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (k) frame += ',';
        // begin and end are relative to base and exclude the separating comma, so
        // LeaveOutCrashSnapshotEntries can copy an entry's span and add its own commas.
        begin[k] = frame.size() + total;
        if (entries[k].Reopen) {
            frame += ReopenEntryUtf8(entries[k].Path, entries[k].Title);
            holeAt[k] = frame.size();  // an empty hole: no text
            end[k] = frame.size() + total;
            continue;
        }
        frame += "\n    { \"path\": ";
        frame += Utf16ToUtf8(QuoteJsonString(entries[k].Path));
        frame += ", \"title\": ";
        frame += Utf16ToUtf8(QuoteJsonString(entries[k].Title));
        frame += ", \"text\": \"";
        // The hole lies between the opening and closing quotes of the text member.
        holeAt[k] = frame.size();
        total += holeSize[k];
        frame += '"';
        if (entries[k].Bytes) {
            frame += ", \"bytes\": ";
            AppendBytesAsCharacters(frame, entries[k].Bytes, entries[k].ByteCount);
        }
        if (entries[k].Encoding >= 0) frame += ", \"encoding\": " + std::to_string(entries[k].Encoding);
        // Only titled entries carry stamp, size and unread, matching what ParseCrashSnapshotJson
        // reads back.
        if (!entries[k].Path.empty()) frame += FormatSnapshotBase(entries[k].Base);
        if (entries[k].Cut) frame += ", \"cut\": true";
        frame += " }";
        end[k] = frame.size() + total;
    }
    frame += "\n  ]\n}\n";
    // The layout offsets are absolute positions in out, base included.
    if (layout) {
        layout->Base = base;
        layout->Active = active;
        layout->Generation = generation;
        layout->Tabs.resize(entries.size());
        layout->Begin.resize(entries.size());
        layout->End.resize(entries.size());
        for (size_t k = 0; k < entries.size(); ++k) {
            layout->Tabs[k] = entries[k].Tab;
            layout->Begin[k] = base + begin[k];
            layout->End[k] = base + end[k];
        }
    }
    out.resize(base + frame.size() + total);
    char* w = out.data() + base;
    // from is the frame offset copied so far and shift is the hole room passed. Each step copies
    // the frame up to the next hole and skips that hole. With holes at frame 100 (50 bytes) and
    // 180 (20 bytes), frame bytes 100 to 180 land at 150 to 230.
    size_t from = 0, shift = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        std::memcpy(w + from + shift, frame.data() + from, holeAt[k] - from);
        from = holeAt[k];
        // From here on, holeAt holds the hole's offset in out rather than in frame.
        holeAt[k] = base + from + shift;
        shift += holeSize[k];
    }
    std::memcpy(w + from + shift, frame.data() + from, frame.size() - from);
    for (size_t k = 0, at = 0; k < pieces.size(); ++k) {
        // An entry's first piece starts at its hole, and each later piece follows the one before
        // it. A hole at 150 with pieces of 4+0 and 4+1 gives At 150 and 154.
        if (k == 0 || pieces[k].Entry != pieces[k - 1].Entry) at = holeAt[pieces[k].Entry];
        pieces[k].At = at;
        at += pieces[k].Length + pieces[k].Extra;
    }
}

std::vector<CrashSnapshotTab> ParseCrashSnapshotJson(const std::wstring& text, bool* whole) {
    const StoreJson store = ReadStoreJson(text);
    if (whole) *whole = store.Whole;
    std::vector<CrashSnapshotTab> tabs;
    for (const nlohmann::json* entry : TabEntries(store.Value)) {
        CrashSnapshotTab tab;
        JsonMemberString(*entry, "path", tab.Path);
        JsonMemberString(*entry, "title", tab.Title);
        JsonMemberString(*entry, "text", tab.Text);
        std::wstring characters;
        // The bytes member is taken only when every character is at most 0xFF; a single larger
        // character drops it, and HasBytes stays 0.
        if (JsonMemberString(*entry, "bytes", characters) &&
            std::all_of(characters.begin(), characters.end(), [](wchar_t c) { return c <= 0xFF; })) {
            tab.Bytes.assign(characters.begin(), characters.end());
            tab.HasBytes = 1;
        }
        // Unlike session.json, the encoding is read for titled entries too.
        tab.Encoding = EntryEncoding(*entry);
        tab.Cut = JsonMemberTrue(*entry, "cut") ? 1 : 0;
        // reopen counts only for an entry with a path.
        tab.Reopen = !tab.Path.empty() && JsonMemberTrue(*entry, "reopen") ? 1 : 0;
        if (!tab.Path.empty()) tab.Base = ParseSnapshotBase(*entry);
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

bool LeaveOutCrashSnapshotEntries(const std::string& bytes, const CrashSnapshotLayout& layout,
                                  const std::vector<CrashSnapshotChange>& changes, uint64_t generation,
                                  std::string& out, CrashSnapshotLayout& outLayout) {
    const size_t count = layout.Tabs.size();
    // Per entry: -1 unchanged, else the change that applies (the last one for its tab).
    std::vector<int> change(count, -1);
    bool any = false;
    for (size_t k = 0; k < count; ++k) {
        // A later change for the same tab overwrites an earlier one; a change whose tab has no
        // entry is ignored.
        for (size_t c = 0; c < changes.size(); ++c) {
            if (changes[c].Tab != layout.Tabs[k]) continue;
            change[k] = static_cast<int>(c);
            any = true;
        }
    }
    // When no entry is touched, out and outLayout are left as they were.
    if (!any) return false;
    // An empty Replacement drops the entry; any other replacement takes its place.
    auto kept = [&](size_t k) { return change[k] < 0 || !changes[change[k]].Replacement.empty(); };
    int active = -1;
    for (size_t k = 0, n = 0; k < count; ++k) {
        if (!kept(k)) continue;
        // The active entry is renumbered among the kept ones. With entries 0, 1 and 2, active 2
        // and entry 1 dropped, active becomes 1. A dropped active entry leaves -1.
        if (static_cast<int>(k) == layout.Active) active = static_cast<int>(n);
        ++n;
    }
    // A zero generation keeps the one the old layout had.
    if (!generation) generation = layout.Generation;
    // Bytes before Base are copied as they are. layout.Begin and End are absolute offsets into
    // bytes, as LayOutCrashSnapshot records them.
    out.assign(bytes, 0, layout.Base);
    out += SnapshotHead(active, generation);
    outLayout = CrashSnapshotLayout();
    outLayout.Base = layout.Base;
    outLayout.Active = active;
    outLayout.Generation = generation;
    for (size_t k = 0; k < count; ++k) {
        if (!kept(k)) continue;
        if (!outLayout.Tabs.empty()) out += ',';
        outLayout.Tabs.push_back(layout.Tabs[k]);
        outLayout.Begin.push_back(out.size());
        if (change[k] < 0) out.append(bytes, layout.Begin[k], layout.End[k] - layout.Begin[k]);
        else out += changes[change[k]].Replacement;
        outLayout.End.push_back(out.size());
    }
    out += "\n  ]\n}\n";
    return true;
}

std::string ReopenEntryUtf8(const std::wstring& path, const std::wstring& title) {
    // The leading newline and indent match the entries LayOutCrashSnapshot writes; the entry has
    // no text member.
    return "\n    { \"path\": " + Utf16ToUtf8(QuoteJsonString(path)) +
           ", \"title\": " + Utf16ToUtf8(QuoteJsonString(title)) + ", \"reopen\": true }";
}

std::string VoidCrashSnapshotUtf8(uint64_t generation) {
    // The generation is written even when zero, and void comes before tabs, so the header reader
    // sees it before it can stop at the list.
    return "{\n  \"active\": -1,\n  \"generation\": " + std::to_string(generation) + ",\n  \"void\": true,\n  \"tabs\": [\n  ]\n}\n";
}

std::wstring SetAsideStoreName(const std::wstring& name, int attempt) {
    // The name is split at its last dot. session.json with attempt 1 gives session.damaged.json,
    // and with attempt 3 gives session.damaged-3.json. A name with no dot, such as crash, gives
    // crash.damaged.
    const size_t dot = name.rfind(L'.');
    const std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
    return stem + L".damaged" + (attempt > 1 ? L"-" + std::to_wstring(attempt) : L"") + extension;
}

size_t SnapshotCutLength(const char* bytes, size_t length, size_t limit) {
    if (length <= limit) return length;
    // The cut keeps bytes [0, m) and steps back while the byte at m continues a character, so the
    // kept part ends before a lead byte. With limit 10 and a three-byte character starting at 9,
    // the byte at 10 is a continuation byte, so 9 is returned.
    size_t m = limit;
    // At most three steps: a longer run of continuation bytes is not one character.
    for (int step = 0; step < 3 && m > 0 && (static_cast<unsigned char>(bytes[m]) & 0xC0) == 0x80; ++step) --m;
    return m;
}

std::string SanitizeUtf8(const char* bytes, size_t length) {
    if (length == 0) return {};
    int valid = 0;
    // Only the validity flag is asked for; the line-end outputs are passed null.
    ScanUtf8AndLineEnds(reinterpret_cast<const uint8_t*>(bytes), length, &valid, nullptr, nullptr, nullptr);
    // Valid UTF-8 is returned unchanged. Anything else goes through Utf8BytesToUtf16 and back, and
    // that conversion decides what the bad bytes become.
    if (valid) return std::string(bytes, length);
    return Utf16ToUtf8(Utf8BytesToUtf16(bytes, length));
}

// ---- Project files

std::wstring FormatProjectFile(const std::wstring& folder, const std::vector<std::wstring>& paths) {
    // The list is written even when empty, as an opening and a closing bracket.
    std::wstring out = L"{\n  \"folder\": " + QuoteJsonString(folder) + L",\n  \"open_files\": [";
    for (size_t i = 0; i < paths.size(); ++i) {
        if (i) out += L',';
        out += L"\n    " + QuoteJsonString(paths[i]);
    }
    out += L"\n  ]\n}\n";
    return out;
}

ProjectContents ParseProjectFile(const std::wstring& text) {
    const StoreJson store = ReadStoreJson(text);
    ProjectContents contents;
    // Without a folder string nothing else is read, even when "open_files" is present. Whether the
    // text was read whole is not checked.
    if (!JsonMemberString(store.Value, "folder", contents.Folder)) return contents;
    contents.HasFolder = 1;
    const nlohmann::json* files = JsonMember(store.Value, "open_files");
    if (!files || !files->is_array()) return contents;
    for (const nlohmann::json& item : *files) {
        // An item whose JsonText is empty is dropped.
        std::wstring file = JsonText(item);
        if (!file.empty()) contents.Files.push_back(std::move(file));
    }
    return contents;
}
