// Find next / previous and replace against the active editor through the editor's target search.
#include <windows.h>
#include <string>
#include <vector>

#include <Scintilla.h>

#include "documents/document_events.h"
#include "documents/document_tab.h"
#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/scintilla_call.h"
#include "documents/tabs.h"
#include "editor/editor_events.h"
#include "editor/hex_view.h"
#include "search/find_all.h"
#include "search/find_panel.h"
#include "search/find_replace.h"

namespace {

struct ReplaceRequest {
    HWND Editor = nullptr;
    std::wstring Search;
    std::wstring Replacement;  // after the "$n" conversion under regular expressions
    std::string Needle;
    std::string ReplacementUtf8;
    int Flags = 0;
};

// The steps Replace and Replace All share; false when there is nothing to do in the editor.
bool PrepareReplace(int all, ReplaceRequest& request) {
    DocumentTab* tab = ActiveTab();
    if (!tab) return false;
    request.Search = FindFieldText(FindEdit);
    request.Replacement = FindFieldText(ReplaceEdit);
    if (tab->Hex.Shown) {
        HexReplace(request.Search, request.Replacement, all);
        return false;
    }
    if (request.Search.empty() || !tab->Editor) return false;
    AddToFindHistory(request.Search);
    request.Editor = CommandEditor(*tab);  // the selection of the view in use
    request.Flags = CurrentSearchFlags();
    if (UiIni.FindRegex) request.Replacement = DollarGroupsToBackslash(request.Replacement);
    request.Needle = Utf16ToUtf8(request.Search);
    request.ReplacementUtf8 = Utf16ToUtf8(request.Replacement);
    return true;
}

// One match of the text as it stood before Replace All and the text that takes its place.
struct PlannedReplacement {
    intptr_t From = 0;
    intptr_t To = 0;
    std::string Text;
};

// The first match in [from, length), and its end; -1 when there is none. Matches take whole
// characters, and whole words when asked, expressions included.
intptr_t SearchForward(HWND editor, const std::string& text, int flags, intptr_t from, intptr_t length, intptr_t& end) {
    const intptr_t hit = SearchEditorText(editor, text, from, length, flags);
    end = hit >= 0 ? Sci(editor, SCI_GETTARGETEND) : hit;
    return hit;
}

// The match before `from`, as Find Next finds them, and its end; -1 when there is none.
intptr_t SearchBackward(HWND editor, const std::string& text, int flags, intptr_t from, intptr_t& end) {
    const intptr_t hit = SearchEditorText(editor, text, from, 0, flags);
    end = hit >= 0 ? Sci(editor, SCI_GETTARGETEND) : hit;
    return hit;
}

// The replacement for the match [from, to) that the last search found, as the options ask.
std::string ReplacementFor(const ReplaceRequest& request, intptr_t from, intptr_t to) {
    HWND editor = request.Editor;
    if (UiIni.FindRegex) {
        return ExpandRegexReplacement(request.ReplacementUtf8, [&](int group) {
            if (group == 0) return GetEditorRangeUtf8(editor, from, to);
            const intptr_t size = Sci(editor, SCI_GETTAG, static_cast<WPARAM>(group), 0);
            std::string part(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
            Sci(editor, SCI_GETTAG, static_cast<WPARAM>(group), reinterpret_cast<LPARAM>(part.data()));
            part.resize(static_cast<size_t>(size > 0 ? size : 0));
            return part;
        });
    }
    if (UiIni.FindPreserveCase) {
        const std::string bytes = GetEditorRangeUtf8(editor, from, to);
        const std::wstring matched = HeldBytesToText(HeldCodePage(editor), bytes.data(), bytes.size());
        return Utf16ToUtf8(PreserveCaseReplacement(matched, request.Replacement));
    }
    return request.ReplacementUtf8;
}

// What Replace All puts in for every non-empty match of the unchanged text. Up to
// ReplaceAllLimit matches each is replaced on its own; beyond that, the text from the first
// match to the last goes in as one change built here, so memory and undo stay about the size
// of the text however many matches there are.
struct ReplacementRun {
    std::vector<PlannedReplacement> Plan;  // left to right, while there are few
    intptr_t From = -1, To = -1;           // the span Spliced takes the place of, once many
    std::string Spliced;
    bool Empty() const { return Plan.empty() && From < 0; }
};

void AddReplacement(HWND editor, ReplacementRun& run, intptr_t hit, intptr_t end, std::string&& text) {
    if (run.From < 0 && run.Plan.size() < static_cast<size_t>(ReplaceAllLimit)) {
        run.Plan.push_back({hit, end, std::move(text)});
        return;
    }
    if (run.From < 0) {
        run.From = run.To = run.Plan.front().From;
        for (PlannedReplacement& p : run.Plan) {
            run.Spliced += GetEditorRangeUtf8(editor, run.To, p.From);
            run.Spliced += p.Text;
            run.To = p.To;
        }
        run.Plan = std::vector<PlannedReplacement>();
    }
    run.Spliced += GetEditorRangeUtf8(editor, run.To, hit);
    run.Spliced += text;
    run.To = end;
}

// A long Replace All holds the window: once it has run ReplaceAllFeedbackDelayMs it shows the
// wait cursor and the count of matches so far, again every tenth of a second; the clock is read
// only every 256 matches, so that telling costs nothing next to the work.
class ReplaceAllFeedback {
public:
    // One more match found.
    void Counted() {
        if (++Matches % 256 == 0) Tell();
    }
    void Tell() {
        const ULONGLONG now = GetTickCount64();
        if (now < Next) return;
        Next = now + 100;
        Shown = true;
        LongEditProgress(static_cast<int>(Matches));
    }
    ~ReplaceAllFeedback() {
        if (Shown) LongEditProgress(-1);
    }

private:
    ULONGLONG Next = GetTickCount64() + ReplaceAllFeedbackDelayMs;
    size_t Matches = 0;
    bool Shown = false;
};

// Every non-empty match of the unchanged text, left to right.
ReplacementRun PlanReplacements(const ReplaceRequest& request, intptr_t length, ReplaceAllFeedback& feedback) {
    ReplacementRun run;
    intptr_t next = 0;
    while (next < length) {
        intptr_t end = 0;
        const intptr_t hit = SearchForward(request.Editor, request.Needle, request.Flags, next, length, end);
        if (hit < 0) break;
        if (end <= hit) {  // an empty match: nothing to replace, look on from the next character
            const intptr_t after = Sci(request.Editor, SCI_POSITIONAFTER, static_cast<WPARAM>(hit));
            if (after <= hit) break;
            next = after;
            continue;
        }
        std::string text = ReplacementFor(request, hit, end);
        // A match that would stay as it is is left alone: the text and its modified state keep.
        if (text != GetEditorRangeUtf8(request.Editor, hit, end))
            AddReplacement(request.Editor, run, hit, end, std::move(text));
        feedback.Counted();
        next = end;
    }
    return run;
}

}  // namespace

unsigned ReplaceAllFeedbackDelayMs = 500;

intptr_t SearchEditorForward(HWND editor, const std::string& needle, int flags, intptr_t from, intptr_t to,
                             intptr_t& end) {
    return SearchForward(editor, needle, flags, from, to, end);
}

std::wstring FindFieldText(HWND field) {
    wchar_t text[FindFieldMaxLength + 1] = {};
    if (field) GetWindowTextW(field, text, FindFieldMaxLength + 1);
    std::wstring result = text;
    // A text cut at the limit may end in the first half of a character, which would go into
    // the document as U+FFFD: the half is left out.
    if (!result.empty() && result.back() >= 0xD800 && result.back() <= 0xDBFF) result.pop_back();
    return result;
}

void FindNext(HWND editor, const std::wstring& query, int flags, int forward) {
    const DocumentTab* tab = ActiveTab();
    if (tab && tab->Hex.Shown) {
        HexFindNext(query, forward);
        return;
    }
    if (!editor || query.empty()) return;
    const std::string needle = Utf16ToUtf8(query);
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    const intptr_t caret = Sci(editor, SCI_GETCURRENTPOS);
    intptr_t hit = -1, end = -1;
    if (forward) {
        hit = SearchForward(editor, needle, flags, caret, length, end);
        // An empty match at the end cannot be stepped over; wrap instead of sticking to it.
        if (hit >= 0 && caret == length && hit == caret && end <= hit) hit = -1;
        // The wrap covers the whole text so that a match around the caret is still found.
        if (hit < 0) hit = SearchForward(editor, needle, flags, 0, length, end);
    } else {
        intptr_t start = Sci(editor, SCI_GETSELECTIONSTART);
        hit = SearchBackward(editor, needle, flags, start, end);
        // An empty match at the start would be found again each time: look before it.
        if (hit >= 0 && hit == start && end <= hit) {
            const intptr_t before = Sci(editor, SCI_POSITIONBEFORE, static_cast<WPARAM>(start));
            hit = start > 0 ? SearchBackward(editor, needle, flags, before, end) : -1;
        }
        if (hit < 0) hit = SearchBackward(editor, needle, flags, length, end);
    }
    if (hit < 0) return;
    const unsigned codePage = HeldCodePage(editor);
    if (end <= hit) {
        end = hit + (needle.size() > 1 ? static_cast<intptr_t>(needle.size()) : 1);
        // Keep the selection inside the text and off the middle of a character.
        if (end > length) end = length;
        if (codePage) {
            if (!IsHeldCharacterBoundary(editor, codePage, end)) ++end;
        } else {
            while (end < length && (Sci(editor, SCI_GETCHARAT, static_cast<WPARAM>(end)) & 0xC0) == 0x80) ++end;
        }
        // A CR LF is one line end: typing over its CR alone would leave a lone LF.
        if (end < length && Sci(editor, SCI_GETCHARAT, static_cast<WPARAM>(end - 1)) == '\r' &&
            Sci(editor, SCI_GETCHARAT, static_cast<WPARAM>(end)) == '\n')
            ++end;
    }
    // A hit inside folded lines is unfolded: a hidden selection would be replaced or typed over unseen.
    const intptr_t lastLine = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(end));
    for (intptr_t line = Sci(editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(hit)); line <= lastLine; ++line)
        Sci(editor, SCI_ENSUREVISIBLE, static_cast<WPARAM>(line));
    Sci(editor, SCI_SETSEL, static_cast<WPARAM>(hit), static_cast<LPARAM>(end));
    Sci(editor, SCI_SCROLLCARET);
    StatusChanged();
}

void ReplaceCurrent() {
    ReplaceRequest request;
    if (!PrepareReplace(0, request)) return;
    HWND editor = request.Editor;
    const intptr_t selStart = Sci(editor, SCI_GETSELECTIONSTART);
    const intptr_t selEnd = Sci(editor, SCI_GETSELECTIONEND);
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    intptr_t end = -1;
    const intptr_t hit = SearchForward(editor, request.Needle, request.Flags, selStart, length, end);
    // A read-only document keeps its text; the replace then only finds.
    if (hit >= 0 && hit == selStart && end == selEnd && end > hit && !Sci(editor, SCI_GETREADONLY)) {
        const std::string text = ReplacementFor(request, selStart, selEnd);
        Sci(editor, SCI_SETTARGETRANGE, static_cast<WPARAM>(selStart), static_cast<LPARAM>(selEnd));
        Sci(editor, SCI_REPLACETARGET, text.size(), reinterpret_cast<LPARAM>(text.data()));
        // The next search starts after the inserted text, which may itself hold the search text.
        const intptr_t after = Sci(editor, SCI_GETTARGETEND);
        Sci(editor, SCI_SETSEL, static_cast<WPARAM>(after), static_cast<LPARAM>(after));
    }
    FindNext(editor, request.Search, request.Flags, 1);
    if (FindPanelVisible) RunFindAll();
}

void ReplaceAll() {
    ReplaceRequest request;
    if (!PrepareReplace(1, request)) return;
    HWND editor = request.Editor;
    // A large file's rest, not yet loaded, holds matches too; a save would copy them unchanged.
    DocumentTab* tab = ActiveTab();
    if (tab && tab->LargeFile && !Sci(editor, SCI_GETREADONLY)) AppendMappedText(*tab, tab->LargeFileView.Size);
    Sci(editor, SCI_BEGINUNDOACTION);
    SendMessageW(editor, WM_SETREDRAW, FALSE, 0);
    // Every match of the text as it stands, then the replacements from the last one back: a
    // search after a replacement would see the replaced text, and an anchored pattern with an
    // empty replacement would match again where the removed match began.
    ReplacementRun run;
    ReplaceAllFeedback feedback;
    const intptr_t length = Sci(editor, SCI_GETLENGTH);
    // A read-only document would take no change, yet every match would count as replaced.
    if (length > 0 && !Sci(editor, SCI_GETREADONLY)) run = PlanReplacements(request, length, feedback);
    if (run.From >= 0) {
        Sci(editor, SCI_SETTARGETRANGE, static_cast<WPARAM>(run.From), static_cast<LPARAM>(run.To));
        Sci(editor, SCI_REPLACETARGET, run.Spliced.size(), reinterpret_cast<LPARAM>(run.Spliced.data()));
    }
    feedback.Tell();
    for (auto it = run.Plan.rbegin(); it != run.Plan.rend(); ++it) {
        Sci(editor, SCI_SETTARGETRANGE, static_cast<WPARAM>(it->From), static_cast<LPARAM>(it->To));
        Sci(editor, SCI_REPLACETARGET, it->Text.size(), reinterpret_cast<LPARAM>(it->Text.data()));
        if ((run.Plan.rend() - it) % 4096 == 0) feedback.Tell();
    }
    SendMessageW(editor, WM_SETREDRAW, TRUE, 0);
    Sci(editor, SCI_ENDUNDOACTION);
    InvalidateRect(editor, nullptr, TRUE);
    if (!run.Empty()) {
        if (tab) tab->Modified = 1;
        ActiveDocumentChanged();
    }
    if (FindPanelVisible) RunFindAll();
}
