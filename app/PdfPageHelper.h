// The helper process's side of PdfPageProcess: what the program does when started again to
// render one PDF page.
#pragma once

// The exit status of the helper besides 0 (the page written whole) and kOdHelperOutOfMemory.
inline constexpr int kPdfPageHelperFailed = 1;

// Reads the source (its memory file is standard input), renders the page of index `arguments[0]`
// at `arguments[1]` x `arguments[2]` pixels and writes the pixels to standard output (a memory
// file the program reads when it has ended); the exit status. Sets its own CPU time limit and its
// address-space limit (`arguments[3]` bytes beyond what it has mapped) first.
int runPdfPageHelper(char** arguments);
