// The save decision; no windows involved.
#include "documents/save_plan.h"

#include "documents/encoding.h"
#include "documents/large_file.h"

namespace {

SavePlan StepOnly(SaveStep step) {
    SavePlan plan;
    plan.Step = step;
    return plan;
}

}  // namespace

SavePlan PlanSave(const DocumentTab& tab, const SaveRequest& request) {
    const bool large = tab.LargeFile && !tab.Hex.Shown;
    const bool hasPath = !tab.Path.empty();
    const bool wholeInEditor = !tab.LargeFileTruncated && tab.LargeFileLoaded >= tab.LargeFileView.Size;

    // A large file's editor holds the file's bytes unchanged (UTF-8, or the code page's bytes
    // when the file was not UTF-8); the in-place and tail saves keep every byte the user did not
    // edit, so they only serve a save in that same kind of bytes.
    const bool codePageBytes = large && tab.LargeFileCodePage;
    const bool bytesAsTheyAre = codePageBytes ? tab.Encoding == EncodingAnsi : IsUtf8Encoding(tab.Encoding);

    if (!request.NameChosen) {
        // Rewriting the file would only give it a new time (build tools take it for a change) and
        // a new file (which loses what a save cannot keep, such as a mode under Wine). A read-only
        // file still says so.
        if (!request.SaveAs && hasPath && !tab.ReadOnlyByAttribute && !tab.Modified && !tab.SavePointStale &&
            !tab.FileUnread && tab.FileTime != 0 && request.FileAsLastSeen && !request.LargeFileSaveDeclined &&
            !request.WholeLargeFileLoaded)
            return StepOnly(SaveStep::NothingToWrite);
        if (large && !request.LargeFileSaveDeclined && !request.WholeLargeFileLoaded && !request.SaveAs &&
            hasPath && !tab.ReadOnlyByAttribute && bytesAsTheyAre)
            return StepOnly(SaveStep::LargeFileInPlace);
        if (!request.SaveAs && hasPath && tab.ReadOnlyByAttribute) return StepOnly(SaveStep::RefuseUseSaveAs);
        if (large) {
            // The whole document must fit the editor. Everything is loaded, but the tab keeps
            // large-file mode (and the meaning of its bytes) until a save really goes ahead.
            if (tab.LargeFileView.Size > LargeFileLoadEnd(tab.Encoding)) return StepOnly(SaveStep::RefuseUseSaveAs);
            if (!request.WholeLargeFileLoaded) return StepOnly(SaveStep::LoadWholeLargeFile);
            if (!wholeInEditor) return StepOnly(SaveStep::RefuseUseSaveAs);
        }
        if (request.SaveAs || !hasPath) return StepOnly(SaveStep::AskForName);
    }

    // Reloaded, switched or changed while the dialog was open: the loaded text no longer is the
    // whole document, or the document was not loaded whole for this save.
    if (request.WholeLargeFileLoaded != (large && wholeInEditor)) return StepOnly(SaveStep::Stop);

    SavePlan plan = StepOnly(SaveStep::Write);
    plan.LeaveLargeFileMode = request.WholeLargeFileLoaded;
    plan.CodePageBytes = plan.LeaveLargeFileMode && codePageBytes;
    plan.RawCodePageBytes = plan.CodePageBytes && tab.Encoding == EncodingAnsi;
    const bool targetIsPath = !request.NameChosen || request.TargetIsPath;
    if (tab.Hex.Shown) {
        if (!tab.Hex.Mapped) plan.Write = SaveWrite::HexBytes;
        else plan.Write = targetIsPath && !tab.Modified ? SaveWrite::HexUnchanged : SaveWrite::HexMapping;
    } else if (!tab.Editor) {
        plan.Write = SaveWrite::NoText;
    } else if ((IsUtf8Encoding(tab.Encoding) && !plan.CodePageBytes) || plan.RawCodePageBytes) {
        plan.Write = SaveWrite::EditorBytes;
        plan.WithBom = tab.Encoding == EncodingUtf8Bom;
    } else {
        plan.Write = SaveWrite::EncodedText;
    }
    return plan;
}

bool SaveReplacesFileBytes(const DocumentTab& tab) {
    return tab.TextLosesFileBytes || (tab.MalformedUtf8 && !IsUtf8Encoding(tab.Encoding));
}

bool LargeFileSaveChecksRest(const DocumentTab& tab) {
    // UTF-8 saves write the editor's bytes as they are; code-page bytes are decoded whole.
    if (!tab.LargeFile || tab.Hex.Shown || tab.LargeFileCodePage || IsUtf8Encoding(tab.Encoding)) return false;
    return LargeFileDetectedEnd(tab.LargeFileView.Data, tab.LargeFileView.Size) < tab.LargeFileView.Size;
}

LargeFileSaveOutcome JudgeLargeFileSave(int result, bool cancelRequested) {
    if (result > 0) return LargeFileSaveOutcome::Saved;
    if (result == -2) return LargeFileSaveOutcome::Cancelled;
    if (result < 0) return LargeFileSaveOutcome::Failed;
    return cancelRequested ? LargeFileSaveOutcome::Cancelled : LargeFileSaveOutcome::WholeFile;
}
