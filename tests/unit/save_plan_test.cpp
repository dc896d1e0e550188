// The save decision: every way a tab is saved, refused or asked about, from its state and the
// request, and what follows the in-place and tail saves of a large file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/encoding.h"
#include "documents/large_file.h"
#include "documents/save_plan.h"

namespace {

// The tab fields the decision reads.
struct TabState {
    bool path = true;
    bool readOnly = false;
    // Only null against non-null matters here; Fill turns this into the Editor handle.
    bool editor = true;
    int encoding = EncodingUtf8;
    bool modified = true;
    bool hex = false;        // Hex.Shown
    bool hexMapped = false;  // Hex.Mapped
    bool large = false;      // LargeFile
    uint64_t size = 0;       // LargeFileView.Size
    // Loaded below size means only part of the large file is in the editor; equal means all of it
    // arrived.
    uint64_t loaded = 0;     // LargeFileLoaded
    bool truncated = false;  // LargeFileTruncated
    bool codePage = false;   // LargeFileCodePage
};

// Copies every TabState field onto the tab. Members it leaves alone keep a fresh DocumentTab's
// values, which a later test sets by hand (FileTime, SavePointStale, FileUnread).
void Fill(DocumentTab& tab, const TabState& s) {
    // Any non-empty path makes the tab titled. Whether a chosen name is this same path comes from
    // the request's TargetIsPath instead.
    tab.Path = s.path ? L"C:\\d\\a.txt" : L"";
    tab.ReadOnlyByAttribute = s.readOnly;
    // 1 is only a non-null handle value, so an editor counts as present.
    tab.Editor = s.editor ? reinterpret_cast<HWND>(1) : nullptr;
    tab.Encoding = s.encoding;
    tab.Modified = s.modified;
    tab.Hex.Shown = s.hex;
    tab.Hex.Mapped = s.hexMapped;
    tab.LargeFile = s.large;
    tab.LargeFileView.Size = s.size;
    tab.LargeFileLoaded = s.loaded;
    tab.LargeFileTruncated = s.truncated;
    tab.LargeFileCodePage = s.codePage;
}

constexpr uint64_t MiB = 1048576;
// A titled, writable, modified UTF-8 text tab with an editor: the baseline most cases change
// through With.
const TabState Text{};
// A 300 MiB file of which 32 MiB are loaded, so a whole-file save needs the rest first.
const TabState Large{.large = true, .size = 300 * MiB, .loaded = 32 * MiB};
// The same file with all 300 MiB loaded, the state a finished whole-file load leaves.
const TabState LargeWhole{.large = true, .size = 300 * MiB, .loaded = 300 * MiB};

// Takes the state by value and returns the changed copy, so the shared baselines stay untouched.
// The captureless lambdas in the cases convert to this function pointer.
TabState With(TabState s, void (*change)(TabState&)) {
    change(s);
    return s;
}

// Requests by how far the save has come.
const SaveRequest CtrlS{};
const SaveRequest SaveAs{.SaveAs = true};
// The in-place save has already declined the file.
const SaveRequest Declined{.LargeFileSaveDeclined = true};
// The whole-file load has run after a declined in-place save.
const SaveRequest Loaded{.LargeFileSaveDeclined = true, .WholeLargeFileLoaded = true};
const SaveRequest SaveAsLoaded{.SaveAs = true, .WholeLargeFileLoaded = true};
// With TargetIsPath the chosen name is the tab's own path; an unmodified mapped hex tab then stays
// HexUnchanged instead of HexMapping.
const SaveRequest NamedOther{.SaveAs = true, .NameChosen = true};
const SaveRequest NamedSame{.SaveAs = true, .NameChosen = true, .TargetIsPath = true};
// A Save As whose load finished before the name was asked for.
const SaveRequest LoadedNamed{.SaveAs = true, .WholeLargeFileLoaded = true, .NameChosen = true};

// Cases fill this by position, as in {Write, EditorBytes, true, true, false, true}. The field
// order must therefore stay step, write, leave, raw, bom, codePage, and fields a case omits keep
// these defaults.
struct Expected {
    SaveStep step;
    SaveWrite write = SaveWrite::EncodedText;
    bool leave = false;
    bool raw = false;
    bool bom = false;
    bool codePage = false;
};

struct Case {
    const char* label;
    TabState tab;
    SaveRequest request;
    Expected plan;
};

using enum SaveStep;
using enum SaveWrite;

}  // namespace

// A large file tries LargeFileInPlace first and loads whole only after a decline. After a decline
// the size is held against EditorTextLimit without the UTF-8 mark. With a mark, EditorTextLimit +
// 3 still loads whole and + 4 is refused; without a mark, + 1 is already refused.
TEST(SavePlan, EveryPathFromTheTabAndTheRequest) {
    // The last group pairs a request with a tab that no longer fits it, as if the tab changed
    // while the dialog was open. Each of these plans comes out as Stop.
    const Case cases[] = {
        // Text documents.
        {"UTF-8 text", Text, CtrlS, {Write, EditorBytes}},
        {"UTF-8 with mark", With(Text, [](TabState& s) { s.encoding = EncodingUtf8Bom; }), CtrlS,
         {Write, EditorBytes, false, false, true}},
        {"UTF-16 text is converted", With(Text, [](TabState& s) { s.encoding = EncodingUtf16Le; }), CtrlS,
         {Write, EncodedText}},
        {"code-page text is converted", With(Text, [](TabState& s) { s.encoding = EncodingAnsi; }), CtrlS,
         {Write, EncodedText}},
        {"GBK text is converted", With(Text, [](TabState& s) { s.encoding = EncodingGbk; }), CtrlS, {Write, EncodedText}},
        {"untitled asks for a name", With(Text, [](TabState& s) { s.path = false; }), CtrlS, {AskForName}},
        {"Save As asks for a name", Text, SaveAs, {AskForName}},
        {"the chosen name is written", Text, NamedOther, {Write, EditorBytes}},
        {"read-only file is refused", With(Text, [](TabState& s) { s.readOnly = true; }), CtrlS, {RefuseUseSaveAs}},
        {"read-only file may be saved as", With(Text, [](TabState& s) { s.readOnly = true; }), SaveAs, {AskForName}},
        {"read-only untitled asks for a name", With(Text, [](TabState& s) { s.readOnly = true, s.path = false; }),
         CtrlS, {AskForName}},
        {"no editor: nothing to write", With(Text, [](TabState& s) { s.editor = false; }), CtrlS, {Write, NoText}},
        {"no editor: refused after the name", With(Text, [](TabState& s) { s.editor = false; }), NamedOther,
         {Write, NoText}},
        {"unmodified text is written again", With(Text, [](TabState& s) { s.modified = false; }), CtrlS,
         {Write, EditorBytes}},

        // Hex view.
        {"hex bytes", With(Text, [](TabState& s) { s.hex = true; }), CtrlS, {Write, HexBytes}},
        {"unmodified hex bytes are written", With(Text, [](TabState& s) { s.hex = true, s.modified = false; }), CtrlS,
         {Write, HexBytes}},
        {"mapped hex", With(Text, [](TabState& s) { s.hex = s.hexMapped = true; }), CtrlS, {Write, HexMapping}},
        {"mapped hex unmodified to its own path",
         With(Text, [](TabState& s) { s.hex = s.hexMapped = true, s.modified = false; }), CtrlS, {Write, HexUnchanged}},
        {"mapped hex unmodified saved as the same path",
         With(Text, [](TabState& s) { s.hex = s.hexMapped = true, s.modified = false; }), NamedSame,
         {Write, HexUnchanged}},
        {"mapped hex unmodified saved as another path",
         With(Text, [](TabState& s) { s.hex = s.hexMapped = true, s.modified = false; }), NamedOther,
         {Write, HexMapping}},
        {"hex read-only is refused", With(Text, [](TabState& s) { s.hex = s.hexMapped = true, s.readOnly = true; }),
         CtrlS, {RefuseUseSaveAs}},
        {"hex over a large file is a hex save", With(Large, [](TabState& s) { s.hex = s.hexMapped = true; }), CtrlS,
         {Write, HexMapping}},

        // Large files: in place or with the tail first, whole-file only when they decline.
        {"large UTF-8 in place", Large, CtrlS, {LargeFileInPlace}},
        {"large with mark in place", With(Large, [](TabState& s) { s.encoding = EncodingUtf8Bom; }), CtrlS,
         {LargeFileInPlace}},
        {"large code page in place", With(Large, [](TabState& s) { s.encoding = EncodingAnsi, s.codePage = true; }),
         CtrlS, {LargeFileInPlace}},
        {"large code page to be UTF-8 loads whole",
         With(Large, [](TabState& s) { s.encoding = EncodingUtf8, s.codePage = true; }), CtrlS, {LoadWholeLargeFile}},
        {"large UTF-8 to be code page loads whole", With(Large, [](TabState& s) { s.encoding = EncodingAnsi; }), CtrlS,
         {LoadWholeLargeFile}},
        {"large other encoding loads whole", With(Large, [](TabState& s) { s.encoding = EncodingUtf16Le; }), CtrlS,
         {LoadWholeLargeFile}},
        {"large Save As loads whole first", Large, SaveAs, {LoadWholeLargeFile}},
        {"large read-only is refused", With(Large, [](TabState& s) { s.readOnly = true; }), CtrlS, {RefuseUseSaveAs}},
        {"large read-only Save As loads whole", With(Large, [](TabState& s) { s.readOnly = true; }), SaveAs,
         {LoadWholeLargeFile}},
        {"large truncated: the in-place saves decline it themselves", With(Large, [](TabState& s) { s.truncated = true; }), CtrlS,
         {LargeFileInPlace}},
        {"declined: load whole", Large, Declined, {LoadWholeLargeFile}},
        {"declined, read-only by now", With(Large, [](TabState& s) { s.readOnly = true; }), Declined,
         {RefuseUseSaveAs}},
        {"declined, at the editor's limit", With(Large, [](TabState& s) { s.size = EditorTextLimit; }), Declined,
         {LoadWholeLargeFile}},
        {"declined, past the editor's limit", With(Large, [](TabState& s) { s.size = EditorTextLimit + 1; }), Declined,
         {RefuseUseSaveAs}},
        {"declined, with mark: the mark is not text",
         With(Large, [](TabState& s) { s.encoding = EncodingUtf8Bom, s.size = EditorTextLimit + 3; }), Declined,
         {LoadWholeLargeFile}},
        {"declined, with mark past the limit",
         With(Large, [](TabState& s) { s.encoding = EncodingUtf8Bom, s.size = EditorTextLimit + 4; }), Declined,
         {RefuseUseSaveAs}},
        {"Save As past the editor's limit", With(Large, [](TabState& s) { s.size = EditorTextLimit + 1; }), SaveAs,
         {RefuseUseSaveAs}},

        // After the whole file was appended.
        {"loaded whole: leave large-file mode", LargeWhole, Loaded, {Write, EditorBytes, true}},
        {"loaded whole with mark", With(LargeWhole, [](TabState& s) { s.encoding = EncodingUtf8Bom; }), Loaded,
         {Write, EditorBytes, true, false, true}},
        {"loaded whole code page: its own bytes",
         With(LargeWhole, [](TabState& s) { s.encoding = EncodingAnsi, s.codePage = true; }), Loaded,
         {Write, EditorBytes, true, true, false, true}},
        {"loaded whole code page to UTF-8: decoded in the code page",
         With(LargeWhole, [](TabState& s) { s.encoding = EncodingUtf8Bom, s.codePage = true; }), Loaded,
         {Write, EncodedText, true, false, false, true}},
        {"loaded whole code page to UTF-16",
         With(LargeWhole, [](TabState& s) { s.encoding = EncodingUtf16Le, s.codePage = true; }), Loaded,
         {Write, EncodedText, true, false, false, true}},
        {"loaded whole UTF-8 to the code page: converted",
         With(LargeWhole, [](TabState& s) { s.encoding = EncodingAnsi; }), Loaded, {Write, EncodedText, true}},
        {"loaded whole other encoding", With(LargeWhole, [](TabState& s) { s.encoding = EncodingUtf16Le; }), Loaded,
         {Write, EncodedText, true}},
        {"a NUL byte cut the text", With(LargeWhole, [](TabState& s) { s.truncated = true; }), Loaded,
         {RefuseUseSaveAs}},
        {"not everything arrived", Large, Loaded, {RefuseUseSaveAs}},
        {"loaded whole, Save As asks now", LargeWhole, SaveAsLoaded, {AskForName}},
        {"loaded whole, named", LargeWhole, LoadedNamed, {Write, EditorBytes, true}},
        {"named, code page", With(LargeWhole, [](TabState& s) { s.encoding = EncodingAnsi, s.codePage = true; }),
         LoadedNamed, {Write, EditorBytes, true, true, false, true}},

        // The tab changed while the dialog was open.
        {"reloaded: no longer large", Text, LoadedNamed, {Stop}},
        {"switched to the hex view", With(LargeWhole, [](TabState& s) { s.hex = true; }), LoadedNamed, {Stop}},
        {"reloaded: partly loaded again", Large, LoadedNamed, {Stop}},
        {"truncated meanwhile", With(LargeWhole, [](TabState& s) { s.truncated = true; }), LoadedNamed, {Stop}},
        {"became a large file", LargeWhole, NamedOther, {Stop}},
    };
    for (const Case& c : cases) {
        DocumentTab tab;
        Fill(tab, c.tab);
        // A fresh tab for each case, so no case sees another's state.
        const SavePlan plan = PlanSave(tab, c.request);
        EXPECT_EQ(plan.Step, c.plan.step) << c.label;
        // Plans other than Write are checked by step alone; the cases give no values for their
        // other fields.
        if (plan.Step != SaveStep::Write) continue;
        EXPECT_EQ(plan.Write, c.plan.write) << c.label;
        EXPECT_EQ(plan.LeaveLargeFileMode, c.plan.leave) << c.label;
        EXPECT_EQ(plan.RawCodePageBytes, c.plan.raw) << c.label;
        EXPECT_EQ(plan.WithBom, c.plan.bom) << c.label;
        EXPECT_EQ(plan.CodePageBytes, c.plan.codePage) << c.label;
    }
}

// A plain save of a tab with nothing unsaved, over the very file it last read or saved, writes
// nothing; anything else that could make the file differ from the tab writes as before.
TEST(SavePlan, NothingUnsavedOverTheFileAsLastSeenWritesNothing) {
    // FileAsLastSeen says the file on disk is still the one the tab last read or saved.
    const SaveRequest seen{.FileAsLastSeen = true};
    const SaveRequest seenSaveAs{.SaveAs = true, .FileAsLastSeen = true};
    const TabState unmodified = With(Text, [](TabState& s) { s.modified = false; });
    const struct {
        const char* label;
        TabState tab;
        SaveRequest request;
        // Copied into tab.FileTime. 0 means no stamp was taken, and such a plan writes again.
        int fileTime;
        // An optional extra change, for members TabState does not cover.
        void (*change)(DocumentTab&);
        SaveStep step;
    } cases[] = {
        {"unmodified text", unmodified, seen, 7, nullptr, NothingToWrite},
        {"unmodified hex bytes", With(unmodified, [](TabState& s) { s.hex = true; }), seen, 7, nullptr, NothingToWrite},
        {"unmodified large file", With(Large, [](TabState& s) { s.modified = false; }), seen, 7, nullptr,
         NothingToWrite},
        {"unmodified large code page", With(Large, [](TabState& s) { s.modified = false, s.codePage = true; }), seen,
         7, nullptr, NothingToWrite},
        {"modified", Text, seen, 7, nullptr, Write},
        {"modified hex bytes", With(Text, [](TabState& s) { s.hex = true; }), seen, 7, nullptr, Write},
        {"the file changed, was replaced or went away", unmodified, CtrlS, 7, nullptr, Write},
        {"no stamp was taken", unmodified, seen, 0, nullptr, Write},
        {"Save As", unmodified, seenSaveAs, 7, nullptr, AskForName},
        {"untitled", With(unmodified, [](TabState& s) { s.path = false; }), seen, 7, nullptr, AskForName},
        {"read-only says so", With(unmodified, [](TabState& s) { s.readOnly = true; }), seen, 7, nullptr,
         RefuseUseSaveAs},
        {"a change no undo step holds (an encoding chosen)", unmodified, seen, 7,
         [](DocumentTab& tab) { tab.SavePointStale = 1; }, Write},
        {"the file could not be read", unmodified, seen, 7, [](DocumentTab& tab) { tab.FileUnread = 1; }, Write},
    };
    for (const auto& c : cases) {
        DocumentTab tab;
        Fill(tab, c.tab);
        tab.FileTime = static_cast<uint64_t>(c.fileTime);
        // Runs after Fill, so Fill cannot undo it.
        if (c.change) c.change(tab);
        EXPECT_EQ(PlanSave(tab, c.request).Step, c.step) << c.label;
    }
}

// SaveDocument loops until a step ends the save: whatever the tab, every step it carries out
// moves the plan on, and the steps come in their order.
TEST(SavePlan, EveryRequestEndsWithinTheSteps) {
    // UTF-8 with and without a mark, a code page, and UTF-16.
    const int encodings[] = {EncodingUtf8, EncodingUtf8Bom, EncodingAnsi, EncodingUtf16Le};
    // Each of the nine low bits switches one flag below, so 512 values times four encodings try
    // 2048 tab and request combinations.
    for (int bits = 0; bits < 512; ++bits) {
        for (int encoding : encodings) {
            TabState s;
            s.path = bits & 1;
            s.readOnly = bits & 2;
            s.hex = bits & 4;
            s.hexMapped = bits & 8;
            s.large = bits & 16;
            s.truncated = bits & 32;
            // Bit 64 picks a fully loaded file or a 300 MiB file with only 32 MiB loaded.
            s.loaded = (bits & 64) ? 300 * MiB : 32 * MiB;
            s.size = 300 * MiB;
            s.encoding = encoding;
            const bool saveAs = bits & 128;
            s.codePage = bits & 256;
            DocumentTab tab;
            Fill(tab, s);
            // Each chain starts as a plain save or as Save As and gains request flags as steps are
            // carried out.
            SaveRequest request{.SaveAs = saveAs};
            int order = -1;
            bool ended = false;
            SaveStep last = Stop;
            // Ranks must rise strictly from 0 to 3, so a passing chain ends within four plans. The
            // cap of five only stops a plan that keeps repeating a step from looping forever.
            for (int step = 0; step < 5 && !ended; ++step) {
                const SavePlan plan = PlanSave(tab, request);
                last = plan.Step;
                const int at = static_cast<int>(plan.Step);
                // LargeFileInPlace, LoadWholeLargeFile, AskForName, then one that ends the save.
                const int rank = plan.Step == LargeFileInPlace     ? 0
                                 : plan.Step == LoadWholeLargeFile ? 1
                                 : plan.Step == AskForName         ? 2
                                                                   : 3;
                // A rank at or below an earlier one means the plan went back, and the chain could
                // repeat.
                ASSERT_GT(rank, order) << "bits " << bits << " encoding " << encoding << " step " << at;
                order = rank;
                switch (plan.Step) {
                // Acts as if the in-place save declined the file, the only way a chain gets past
                // this step.
                case LargeFileInPlace: request.LargeFileSaveDeclined = true; break;
                case LoadWholeLargeFile:
                    request.WholeLargeFileLoaded = true;
                    // A truncated file keeps its partial count, so the next plan sees that not all
                    // of it arrived and refuses.
                    if (!tab.LargeFileTruncated) tab.LargeFileLoaded = tab.LargeFileView.Size;
                    break;
                case AskForName: request.NameChosen = true; break;
                // Write, NothingToWrite, RefuseUseSaveAs and Stop all end the chain.
                default: ended = true; break;
                }
            }
            EXPECT_TRUE(ended) << "bits " << bits << " encoding " << encoding;
            // Nothing changed behind the save's back, so it never stops silently.
            EXPECT_NE(last, Stop) << "bits " << bits << " encoding " << encoding;
        }
    }
}

TEST(SavePlan, AfterTheInPlaceAndTailSaves) {
    struct Outcome {
        int result;
        bool cancel;
        LargeFileSaveOutcome outcome;
    };
    // Result 1 gives Saved even with cancel set, -1 gives Failed either way, and -2 gives
    // Cancelled. Only 0 depends on cancel: Cancelled with it, WholeFile without it.
    const Outcome cases[] = {
        {1, false, LargeFileSaveOutcome::Saved},      {1, true, LargeFileSaveOutcome::Saved},
        {-2, false, LargeFileSaveOutcome::Cancelled}, {-1, false, LargeFileSaveOutcome::Failed},
        {-1, true, LargeFileSaveOutcome::Failed},     {0, true, LargeFileSaveOutcome::Cancelled},
        {0, false, LargeFileSaveOutcome::WholeFile},
    };
    for (const Outcome& c : cases)
        EXPECT_EQ(JudgeLargeFileSave(c.result, c.cancel), c.outcome) << c.result << " " << c.cancel;
}

// Only a save that converts a large file's text over bytes its open did not look at checks them
// (and is therefore left out of the saves made while the user is elsewhere).
TEST(SavePlan, ConvertingALargeFilesTextChecksTheBytesItsOpenDidNotLookAt) {
    // 40 MiB of bytes that every row's view points at; each row sets its own size.
    std::vector<uint8_t> bytes(40 * MiB, 'x');
    struct Row {
        const char* label;
        int encoding;
        uint64_t size;
        bool codePage;
        bool hex;
        bool checks;
    } rows[] = {
        {"utf-16 over 40 MiB", EncodingUtf16Le, 40 * MiB, false, false, true},
        {"code page over 40 MiB", EncodingAnsi, 40 * MiB, false, false, true},
        {"utf-16 over the 32 MiB looked at", EncodingUtf16Le, 32 * MiB, false, false, false},
        {"utf-8 keeps the bytes", EncodingUtf8, 40 * MiB, false, false, false},
        {"utf-8 mark keeps the bytes", EncodingUtf8Bom, 40 * MiB, false, false, false},
        {"code-page bytes are decoded whole", EncodingUtf16Le, 40 * MiB, true, false, false},
        {"hex view", EncodingUtf16Le, 40 * MiB, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        DocumentTab tab;
        // Each row sets the size below, so LargeWhole's 300 MiB is cleared first.
        Fill(tab, With(LargeWhole, [](TabState& s) { s.size = 0; }));
        tab.Encoding = r.encoding;
        tab.LargeFileView.Data = bytes.data();
        // Of the rows that convert text, only those with more than the 32 MiB the open looked at
        // check the rest. A 32 MiB view leaves nothing unlooked-at.
        tab.LargeFileView.Size = r.size;
        // Code-page bytes are decoded whole, so such rows do not check.
        tab.LargeFileCodePage = r.codePage;
        tab.Hex.Shown = r.hex;
        EXPECT_EQ(LargeFileSaveChecksRest(tab), r.checks);
    }
    // A tab that is not a large file never checks, even when its text is converted to UTF-16.
    DocumentTab text;
    Fill(text, With(Text, [](TabState& s) { s.encoding = EncodingUtf16Le; }));
    EXPECT_FALSE(LargeFileSaveChecksRest(text));
}
