// Messages shared by several features, below every layer that shows them.
#pragma once
#include <cstddef>

#include "base/localization.h"

// Columns of GeneralMessages, messages used by several features.
enum GeneralMessageColumn : size_t {
    MessageSaveBeforeBuild,     // "Please save the file before building"
    MessageBuildWithoutOutput,  // "(Build completed, no output)"
    MessageBuildCancelled,      // "(Build cancelled)\n": the output follows on the next line
    MessageBuildRunning,        // "A build is already running."
    MessageReadOnly,            // "Read-only" (status bar)
    MessageVersion,             // "Version ", the version follows
    MessageAbout,               // the About box's text
    MessageProjectNotOpened,    // "Unable to open the project."
    MessageProjectSaved,        // "Project saved"
    MessageNoFolderHint,        // "(No folder open) enter :line or @symbol"
    MessageNoSymbolsHint,       // "(No symbols found)"
    MessageEnterKeywordsHint,   // "Enter search keywords"
    MessageNoMatchesHint,       // "No matches found"
    MessageReadOnlyUseSaveAs,   // "The file is read-only; use Save As."
    MessageUnableToSave,        // "Unable to save the file. ..."
    MessageNothingToPrint,      // "There is no content to print."
    MessagePrintFailed,         // "Unable to start the print job."
    MessageUnableToOpenFile,
    MessageUnableToOpenFolder,
    MessageUnableToReadFile,
    MessageUnableToCreateFile,
    GeneralMessageCount
};
extern LocalizedTable<GeneralMessageCount> GeneralMessages;
