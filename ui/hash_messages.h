// The file hash tool's messages, in every interface language.
#pragma once
#include <cstddef>

#include "base/localization.h"

// Columns of HashMessageTexts.
enum HashMessageColumn : size_t {
    HashCopied,            // "Copied to clipboard"
    HashFileNotSaved,      // "File not saved; save it first."
    HashReadFailed,        // "Cannot read the file."
    HashAlgorithmMissing,  // "This hash algorithm is not available on this system."
    HashCopyFailed,        // "Could not copy to the clipboard."
    HashChangedWhileRead,  // "The file changed while it was being read. Try again."
    HashMessageCount
};
extern LocalizedTable<HashMessageCount> HashMessageTexts;
