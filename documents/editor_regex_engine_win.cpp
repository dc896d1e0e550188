// The editing component's regular-expression search, done by the editors' own expressions
// (documents/editor_regex.h): the component is built to ask CreateRegexSearch for its engine.
// A search decodes only a window of the document around the range it looks at, growing it
// while the answer depends on the text beyond, so a Find Next or one step of Replace All costs
// about the distance to its match, however large the document.
#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScintillaTypes.h"
#include "ILoader.h"
#include "ILexer.h"
#include "Debugging.h"
#include "CharacterCategoryMap.h"
#include "Position.h"
#include "SplitVector.h"
#include "Partitioning.h"
#include "RunStyles.h"
#include "CellBuffer.h"
#include "CharClassify.h"
#include "Decoration.h"
#include "CaseFolder.h"
#include "Document.h"
#include "UniConversion.h"

#include "documents/editor_regex.h"
#include "documents/encoding.h"

using namespace Scintilla::Internal;

namespace {

thread_local unsigned SearchCodePage = 0;

// Characters of a code page: which bytes lead a two-byte character, and what each one and each
// pair is in UTF-16.
class CodePageCharacters {
public:
    explicit CodePageCharacters(unsigned codePage) : Page(codePage), Pairs(65536, 0) {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            Lead[b] = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b)) != 0;
            wchar_t unit = 0;
            Single[b] = MultiByteToWideChar(codePage, 0, &byte, 1, &unit, 1) == 1 && !IsSurrogate(unit) ? unit : 0xFFFD;
        }
    }
    unsigned Page;
    std::array<bool, 256> Lead{};
    std::array<wchar_t, 256> Single{};
    wchar_t Pair(unsigned char lead, unsigned char trail) {
        wchar_t& unit = Pairs[(lead << 8) | trail];
        if (!unit) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            wchar_t out[2] = {};
            unit = MultiByteToWideChar(Page, 0, bytes, 2, out, 2) == 1 && !IsSurrogate(out[0]) ? out[0] : 0xFFFD;
        }
        return unit;
    }

private:
    static bool IsSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
    std::vector<wchar_t> Pairs;  // filled as pairs are met; 0: not yet converted
};

CodePageCharacters& CharactersOf(unsigned codePage) {
    static std::unique_ptr<CodePageCharacters> last;
    if (!last || last->Page != codePage) last = std::make_unique<CodePageCharacters>(codePage);
    return *last;
}

// Bytes [Start, End) of the document in UTF-16, with the byte offset of every unit.
struct TextWindow {
    Sci::Position Start = 0, End = 0;
    std::wstring Text;
    std::vector<uint32_t> Offsets;  // one per unit and one for the end; empty while a unit is a byte
    std::string Bytes;

    // The first unit at or after position.
    size_t UnitAt(Sci::Position position) const {
        const Sci::Position offset = std::clamp<Sci::Position>(position - Start, 0, End - Start);
        if (Offsets.empty()) return static_cast<size_t>(offset);
        return static_cast<size_t>(std::lower_bound(Offsets.begin(), Offsets.end(), static_cast<uint32_t>(offset)) -
                                   Offsets.begin());
    }
    // The unit of the character that position is at or inside.
    size_t UnitAtOrBefore(Sci::Position position) const {
        const Sci::Position offset = std::clamp<Sci::Position>(position - Start, 0, End - Start);
        if (Offsets.empty()) return static_cast<size_t>(offset);
        const auto holder = std::upper_bound(Offsets.begin(), Offsets.end(), static_cast<uint32_t>(offset)) - 1;
        return static_cast<size_t>(std::lower_bound(Offsets.begin(), holder, *holder) - Offsets.begin());
    }
    Sci::Position PositionOf(size_t unit) const {
        return Start + static_cast<Sci::Position>(Offsets.empty() ? unit : Offsets[unit]);
    }
    void Push(wchar_t unit, size_t offset) {
        if (!Offsets.empty()) Offsets.push_back(static_cast<uint32_t>(offset));
        Text.push_back(unit);
    }
    // A unit that is not its byte: from here on every unit keeps its offset.
    void PushMapped(wchar_t unit, size_t offset) {
        if (Offsets.empty())
            for (size_t i = 0; i < Text.size(); ++i) Offsets.push_back(static_cast<uint32_t>(i));
        Offsets.push_back(static_cast<uint32_t>(offset));
        Text.push_back(unit);
    }
};

// Decodes the document from start to end (which must be on characters) as UTF-8, the way the
// component divides it into characters: each byte of an invalid sequence is one.
void DecodeUtf8(const Document& doc, Sci::Position start, Sci::Position end, TextWindow& window) {
    window.Start = start;
    window.End = end;
    window.Text.clear();
    window.Offsets.clear();
    const size_t length = static_cast<size_t>(end - start);
    window.Bytes.resize(length);
    doc.GetCharRange(window.Bytes.data(), start, static_cast<Sci_Position>(length));
    window.Text.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.Bytes.data());
    for (size_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            window.Push(bytes[i], i);
            ++i;
            continue;
        }
        const int kind = UTF8Classify(bytes + i, length - i);
        const size_t width = static_cast<size_t>(kind & UTF8MaskWidth);
        if (kind & UTF8MaskInvalid) {
            window.PushMapped(0xFFFD, i);
        } else {
            char32_t c = bytes[i] & (width == 2 ? 0x1F : width == 3 ? 0x0F : 0x07);
            for (size_t k = 1; k < width; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
            if (c >= 0x10000) {
                window.PushMapped(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)), i);
                window.PushMapped(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), i);
            } else {
                window.PushMapped(static_cast<wchar_t>(c), i);
            }
        }
        i += width;
    }
    if (!window.Offsets.empty()) window.Offsets.push_back(static_cast<uint32_t>(length));
}

// The same for bytes in a code page. A lead byte takes the byte after it unless that ends the
// line; start must be on a character, and a character that end would cut is taken whole.
void DecodeCodePage(const Document& doc, unsigned codePage, Sci::Position start, Sci::Position end,
                    TextWindow& window) {
    CodePageCharacters& characters = CharactersOf(codePage);
    const size_t length = static_cast<size_t>(end - start);
    const size_t available = std::min<size_t>(length + 1, static_cast<size_t>(doc.Length() - start));
    window.Start = start;
    window.Text.clear();
    window.Offsets.clear();
    window.Bytes.resize(available);
    doc.GetCharRange(window.Bytes.data(), start, static_cast<Sci_Position>(available));
    window.Text.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.Bytes.data());
    size_t i = 0;
    while (i < length) {
        const unsigned char b = bytes[i];
        if (characters.Lead[b] && i + 1 < available && bytes[i + 1] != '\r' && bytes[i + 1] != '\n') {
            window.PushMapped(characters.Pair(b, bytes[i + 1]), i);
            i += 2;
        } else {
            window.Push(characters.Single[b], i);
            ++i;
        }
    }
    window.End = start + static_cast<Sci::Position>(i);
    if (!window.Offsets.empty()) window.Offsets.push_back(static_cast<uint32_t>(i));
}

class EditorRegexSearch final : public RegexSearchBase {
public:
    Sci::Position FindText(Document* doc, Sci::Position minPos, Sci::Position maxPos, const char* s,
                           bool caseSensitive, bool word, bool, Scintilla::FindOption, Sci::Position* length) override {
        try {
            if (!Prepare(s, *length, caseSensitive)) return -1;
            Doc = doc;
            CodePage = CodePageOf(*doc);
            DocLength = doc->Length();
            WholeWord = word;
            Groups.fill({-1, -1});
            minPos = std::clamp<Sci::Position>(minPos, 0, DocLength);
            maxPos = std::clamp<Sci::Position>(maxPos, 0, DocLength);
            const bool found = minPos <= maxPos ? Forward(OnCharacter(minPos, 1), OnCharacter(maxPos, -1))
                                                : Backward(OnCharacter(minPos, -1), OnCharacter(maxPos, 1));
            if (!found) {
                Groups.fill({-1, -1});
                return -1;
            }
            *length = Groups[0].second - Groups[0].first;
            return Groups[0].first;
        } catch (...) {
            Groups.fill({-1, -1});
            return -1;
        }
    }

    // The replacement text: "\0" to "\9" give the groups of the last match, "\a \b \f \n \r \t
    // \v" and "\\" their characters, and any other backslash stays.
    const char* SubstituteByPosition(Document* doc, const char* text, Sci::Position* length) override {
        Substituted.clear();
        const Sci::Position n = *length;
        for (Sci::Position j = 0; j < n; ++j) {
            const char c = text[j];
            const char next = j + 1 < n ? text[j + 1] : '\0';
            if (c != '\\' || !next) {
                Substituted.push_back(c);
            } else if (next >= '0' && next <= '9') {
                const auto [start, end] = Groups[static_cast<size_t>(next - '0')];
                if (start >= 0 && end > start && end <= doc->Length()) {
                    const size_t at = Substituted.size();
                    Substituted.resize(at + static_cast<size_t>(end - start));
                    doc->GetCharRange(Substituted.data() + at, start, end - start);
                }
                ++j;
            } else {
                static constexpr std::string_view from = "abfnrtv\\", to = "\a\b\f\n\r\t\v\\";
                const size_t k = from.find(next);
                Substituted.push_back(k == std::string_view::npos ? '\\' : to[k]);
                if (k != std::string_view::npos) ++j;
            }
        }
        *length = static_cast<Sci::Position>(Substituted.size());
        return Substituted.c_str();
    }

private:
    static constexpr Sci::Position FirstChunk = 256;
    static constexpr Sci::Position MinimumChunk = 64;
    static constexpr Sci::Position MaximumFirstChunk = 65536;
    static constexpr Sci::Position FirstTail = 64;

    bool Prepare(const char* s, Sci::Position length, bool caseSensitive) {
        const std::string_view needle(s, static_cast<size_t>(length));
        if (Compiled && needle == Needle && caseSensitive == MatchCase) return Regex != nullptr;
        Needle = needle;
        MatchCase = caseSensitive;
        Compiled = true;
        Regex = EditorRegex::Compile(Utf8BytesToUtf16(needle.data(), needle.size()), caseSensitive);
        return Regex != nullptr;
    }

    // 0 for UTF-8, else the code page the document's bytes are in.
    static unsigned CodePageOf(const Document& doc) {
        if (SearchCodePage) return SearchCodePage == CP_UTF8 ? 0 : SearchCodePage;
        if (doc.dbcsCodePage == Scintilla::CpUtf8) return 0;
        return doc.dbcsCodePage ? static_cast<unsigned>(doc.dbcsCodePage) : GetACP();
    }

    // A range's first position inside a character (or between a CR and its LF) moves to the end
    // of it, its last position to the start (direction 1 and -1). In a code page the decoding
    // itself takes positions to characters (TextWindow::UnitAt and UnitAtOrBefore).
    Sci::Position OnCharacter(Sci::Position position, int direction) const {
        return CodePage ? position : Doc->MovePositionOutsideChar(position, direction, true);
    }

    // The start of the character before position, which the word and line tests look at.
    Sci::Position CharacterBefore(Sci::Position position) const {
        if (position <= 0) return 0;
        if (!CodePage) return Doc->NextPosition(position, -1);
        // The byte before a run of lead-byte values ends a character.
        const CodePageCharacters& characters = CharactersOf(CodePage);
        Sci::Position p = position - 1;
        while (p > 0 && characters.Lead[static_cast<unsigned char>(Doc->CharAt(p - 1))]) --p;
        return p;
    }

    void Decode(Sci::Position start, Sci::Position end) {
        if (CodePage) {
            DecodeCodePage(*Doc, CodePage, start, end, Window);
        } else {
            DecodeUtf8(*Doc, start, Doc->MovePositionOutsideChar(end, 1, false), Window);
        }
    }

    void Keep(const EditorRegexMatch& match) {
        for (size_t g = 0; g < Groups.size(); ++g) {
            Groups[g] = match.Start[g] == EditorRegexNoGroup
                            ? std::pair<Sci::Position, Sci::Position>{-1, -1}
                            : std::pair{Window.PositionOf(match.Start[g]), Window.PositionOf(match.End[g])};
        }
    }

    // Whole word as the component's plain search has it: the match begins and ends where the
    // class of character (word, punctuation, space) changes, the characters read in the
    // document's code page. An empty match has no word to check.
    bool TakesWholeWord(Sci::Position start, Sci::Position end) const {
        if (!WholeWord || end <= start) return true;
        if (!CodePage) return Doc->IsWordAt(start, end);
        const auto edge = [](CharacterClass inside, CharacterClass outside) {
            return inside != outside && (inside == CharacterClass::word || inside == CharacterClass::punctuation);
        };
        return edge(ClassAt(start), ClassBefore(start)) && edge(ClassBefore(end), ClassAt(end));
    }

    // Bytes of the code-page character at position: a lead byte takes the byte after it unless
    // that ends the line, as the decoding does.
    Sci::Position CodePageWidthAt(Sci::Position position) const {
        const CodePageCharacters& characters = CharactersOf(CodePage);
        if (position + 1 >= DocLength || !characters.Lead[static_cast<unsigned char>(Doc->CharAt(position))]) return 1;
        const char next = Doc->CharAt(position + 1);
        return next == '\r' || next == '\n' ? 1 : 2;
    }

    // The class of the character at position; the document's ends count as spaces.
    CharacterClass ClassAt(Sci::Position position) const {
        if (position >= DocLength) return CharacterClass::space;
        CodePageCharacters& characters = CharactersOf(CodePage);
        const auto lead = static_cast<unsigned char>(Doc->CharAt(position));
        const wchar_t unit = CodePageWidthAt(position) == 2
                                 ? characters.Pair(lead, static_cast<unsigned char>(Doc->CharAt(position + 1)))
                                 : characters.Single[lead];
        return Doc->WordCharacterClass(unit);
    }
    CharacterClass ClassBefore(Sci::Position position) const {
        if (position <= 0) return CharacterClass::space;
        Sci::Position p = CharacterBefore(position);
        for (Sci::Position next = p + CodePageWidthAt(p); next < position; next = p + CodePageWidthAt(p)) p = next;
        return ClassAt(p);
    }

    // The position of the character after the one at position (a CR LF is one).
    Sci::Position NextCharacter(Sci::Position position) const {
        if (!CodePage) return Doc->MovePositionOutsideChar(Doc->NextPosition(position, 1), 1, true);
        return position + CodePageWidthAt(position);
    }

    // The first match that starts in [from, to] and ends by to, a whole word when asked.
    bool Forward(Sci::Position from, Sci::Position to) {
        for (;;) {
            if (!FirstMatch(from, to)) return false;
            if (TakesWholeWord(Groups[0].first, Groups[0].second)) return true;
            // On from the next character: a shorter match there may be a word.
            from = NextCharacter(Groups[0].first);
            if (from > to || from <= Groups[0].first) return false;
        }
    }

    // The first match that starts in [from, to] and ends by to. The first part read is about
    // twice what the last search needed, so a run of searches over dense matches reads little.
    bool FirstMatch(Sci::Position from, Sci::Position to) {
        const Sci::Position start = from;
        Sci::Position chunk = Reach;
        for (;;) {
            Decode(CharacterBefore(from), std::min(DocLength, from + chunk));
            const bool more = Window.End < DocLength;
            const size_t last = to < Window.End ? Window.UnitAtOrBefore(to) : Window.Text.size();
            EditorRegexMatch match;
            switch (Regex->Search(Window.Text, Window.UnitAt(from), last, last, more, match)) {
            case EditorRegexResult::Match:
                Keep(match);
                Reach = std::clamp<Sci::Position>(2 * (Groups[0].second - start), MinimumChunk, MaximumFirstChunk);
                return true;
            case EditorRegexResult::More:
                break;
            case EditorRegexResult::NoMatch:
                if (to <= Window.End) return false;
                from = Window.End;  // every earlier start failed without looking further
                break;
            case EditorRegexResult::Failed:
                return false;
            }
            chunk *= 2;
        }
    }

    // Looking back finds the matches Find Next finds, in reverse: Find Next steps from match to
    // match, so the match before `from` is the last of those steps that starts at `to` or later
    // and ends by `from` (to <= from), not the one that starts last (a shorter match inside a
    // word). A match never runs over a line end, so the steps of every line begin at its start
    // whatever came before: the walk starts at a line start, further back until it finds one.
    bool Backward(Sci::Position from, Sci::Position to) {
        Sci::Position head = FirstChunk, tail = FirstTail;
        for (;;) {
            const Sci::Position first = Doc->LineStart(Doc->SciLineFromPosition(std::max(to, from - head)));
            Decode(CharacterBefore(first), std::min(DocLength, from + tail));
            switch (LastStep(first, from, to, Window.End < DocLength)) {
            case EditorRegexResult::Match:
                return true;
            case EditorRegexResult::More:
                tail *= 4;
                break;
            case EditorRegexResult::NoMatch:
                if (first <= to) return false;
                head *= 4;
                break;
            case EditorRegexResult::Failed:
                return false;
            }
        }
    }

    // Find Next's steps through the window from the line start `first`: the last that starts at
    // `to` or later and ends by `from` is kept. Find Next goes on from the end of a match it
    // selects and from the next character after a match it refuses or an empty one.
    EditorRegexResult LastStep(Sci::Position first, Sci::Position from, Sci::Position to, bool more) {
        const std::wstring& text = Window.Text;
        const size_t lastStart = Window.UnitAtOrBefore(from);
        EditorRegexMatch match, last;
        bool found = false;
        for (size_t at = Window.UnitAt(first); at <= lastStart;) {
            const EditorRegexResult result = Regex->Search(text, at, lastStart, text.size(), more, match);
            if (result == EditorRegexResult::NoMatch) break;
            if (result != EditorRegexResult::Match) return result;
            const Sci::Position start = Window.PositionOf(match.Start[0]), end = Window.PositionOf(match.End[0]);
            if (end > from) break;
            const bool taken = TakesWholeWord(start, end);
            if (taken && start >= to) {
                last = match;
                found = true;
            }
            if (taken && end > start) {
                at = match.End[0];
            } else {
                at = match.Start[0] + 1;
                if (at < text.size() && ((text[at] >= 0xDC00 && text[at] <= 0xDFFF) ||
                                         (text[at] == L'\n' && text[at - 1] == L'\r')))
                    ++at;
            }
        }
        if (!found) return EditorRegexResult::NoMatch;
        Keep(last);
        return EditorRegexResult::Match;
    }

    // The compiled expression of the last search.
    std::string Needle;
    bool MatchCase = false;
    bool Compiled = false;
    std::unique_ptr<EditorRegex> Regex;

    Document* Doc = nullptr;
    unsigned CodePage = 0;
    Sci::Position DocLength = 0;
    bool WholeWord = false;
    Sci::Position Reach = FirstChunk;
    TextWindow Window;
    std::array<std::pair<Sci::Position, Sci::Position>, EditorRegexMaxGroups> Groups{};
    std::string Substituted;
};

}  // namespace

EditorRegexCodePage::EditorRegexCodePage(unsigned codePage) : Previous(SearchCodePage) { SearchCodePage = codePage; }
EditorRegexCodePage::~EditorRegexCodePage() { SearchCodePage = Previous; }

RegexSearchBase* Scintilla::Internal::CreateRegexSearch(CharClassify*) { return new EditorRegexSearch; }
