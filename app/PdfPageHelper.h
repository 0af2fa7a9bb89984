// The helper process's side of PdfPageProcess: what the program does when started again to
// render one PDF page.
#pragma once

// Exit statuses of the helper besides 0 (the page written whole).
inline constexpr int kPdfPageHelperFailed = 1;
inline constexpr int kPdfPageHelperOutOfMemory = 3;

// Reads the source (its memory file is standard input), renders the page of index `arguments[0]`
// at `arguments[1]` x `arguments[2]` pixels and writes the pixels to standard output; the exit
// status. Sets its own CPU time limit and its address-space limit (`arguments[3]` bytes beyond
// what it has mapped) first.
int runPdfPageHelper(char** arguments);
