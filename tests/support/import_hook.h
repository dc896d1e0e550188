// Stands in for a system function this program imports, for every caller in the program (its
// import table's slot is replaced): a test can make the system slow or silent at one point
// without any seam in the program.
#pragma once

// Puts replacement in the slot of the function name imported from dll (as the import table
// names it, e.g. "USER32.dll", compared without regard to case); returns what the slot held,
// nullptr when the program does not import that function.
void* ReplaceImport(const char* dll, const char* name, void* replacement);
