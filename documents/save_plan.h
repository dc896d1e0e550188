// The save decision: which way a tab is saved, from the tab's state and the request alone, so
// every path is checked without a window. SaveDocument carries the steps out and asks for the
// next one after each, since a step may run a message loop (a save with progress, a dialog)
// that changes the tab meanwhile.
#pragma once
#include "documents/document_tab.h"

// The caller's request and what the save has done so far. Each step the plan asks for sets
// one of the later fields, so no step is asked for twice.
struct SaveRequest {
    bool SaveAs = false;                 // always ask for a name
    bool LargeFileSaveDeclined = false;  // the in-place and tail saves did not apply
    bool WholeLargeFileLoaded = false;   // a large file's rest was appended for a whole-file save
    bool NameChosen = false;             // the save dialog gave a name
    bool TargetIsPath = false;           // that name equals the tab's path exactly
    // The file at the tab's path is still the one the tab last read or saved (the time and size
    // it recorded then) and the editor is at its save point.
    bool FileAsLastSeen = false;
};

enum class SaveStep {
    NothingToWrite,      // an unmodified tab over the very file it last read or saved: the file stays
    LargeFileInPlace,    // in place, else with the tail; JudgeLargeFileSave says what follows
    RefuseUseSaveAs,     // "The file is read-only; use Save As." and stop
    LoadWholeLargeFile,  // append the rest of the mapping to the editor
    AskForName,          // the save dialog; a cancel stops silently
    Stop,                // the tab changed while the dialog was open: stop silently
    Write,               // write the document as SavePlan::Write says
};

// How the document's bytes reach the target (SaveStep::Write).
enum class SaveWrite {
    HexUnchanged,  // a mapped hex document, unmodified, to its own path: nothing to write
    HexMapping,    // the mapping with its patches (SaveHexDocument)
    HexBytes,      // the in-memory bytes, through a temporary file
    EditorBytes,   // the editor's bytes as they are (UTF-8, or a large file's code-page bytes)
    EncodedText,   // the editor's text converted to the tab's encoding
    NoText,        // a text tab without an editor: refused ("Unable to save"), writing would empty the file
};

struct SavePlan {
    SaveStep Step = SaveStep::Stop;
    SaveWrite Write = SaveWrite::EncodedText;
    // A large file loaded whole leaves large-file mode before the write, and maps its file
    // again when the write fails.
    bool LeaveLargeFileMode = false;
    // Such a file shown in the code page holds the file's own bytes, not UTF-8: they are
    // decoded in the code page for any other encoding.
    bool CodePageBytes = false;
    // Saved in the code page again, they are written as they are and read back afterwards.
    bool RawCodePageBytes = false;
    bool WithBom = false;  // EditorBytes: the UTF-8 mark goes first
};

SavePlan PlanSave(const DocumentTab& tab, const SaveRequest& request);

// Whether a save over the tab's file would replace bytes of it that the tab's text cannot give
// back in the encoding it saves in: characters read in with malformed or cut bytes, or malformed
// UTF-8 that the editor holds as it is but another encoding cannot. Such a save asks first, and
// auto-save leaves it alone.
bool SaveReplacesFileBytes(const DocumentTab& tab);

// A save that turns a large file's text into another encoding, where the file has bytes past
// those its encoding was judged on at open: the save checks them first (LargeFileRestIsUtf8),
// which takes a while and may ask before replacing bytes the text cannot hold.
bool LargeFileSaveChecksRest(const DocumentTab& tab);

// What follows the in-place and tail saves of a large file.
enum class LargeFileSaveOutcome {
    Saved,      // the tab stays in large-file mode over the new file
    Cancelled,  // silently
    Failed,     // "Unable to save"
    WholeFile,  // neither applied: the whole-file save follows
};
// result: the tail save's when the in-place save gave 0, else the in-place save's.
LargeFileSaveOutcome JudgeLargeFileSave(int result, bool cancelRequested);
