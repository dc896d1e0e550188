// Outline extraction.
#pragma once
// Tab index the outline rows were built for; -1 makes the next synchronisation rebuild them.
extern int OutlineParsedTab;
