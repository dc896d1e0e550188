// The find options the find panel sets and both the text and the hex search follow (ui.ini
// keys findCase, findWord, findRegex, findAllFiles, findPreserve).
#pragma once

extern int FindMatchCase;
extern int FindWholeWord;
extern int FindRegex;
extern int FindAllOpenFiles;
extern int FindPreserveCase;
