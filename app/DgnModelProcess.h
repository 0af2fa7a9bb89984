// The design model of a DGN v7 file read in a helper process of its own, which the program can
// stop: the file is a stranger's and its reader is a large library (GDAL, GdalLibrary.h) that
// takes no abort callback. The helper (OdHelperProcess.h) reads the file from the memory file it
// is handed, walks its elements through the library's DGN driver and writes their lines back to
// a memory file of its own, which the program checks as it reads it. It runs under the CPU time
// and address-space limits a PDF page has (PdfPageProcess.h); the program waits for it on the
// wall clock and kills it when that runs out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "app/PdfPageProcess.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdMemoryBudget.h"

// The most a model hands back: points of all its lines, and lines. A model past either is too
// costly (its helper ends as out of memory).
inline constexpr std::uint64_t kDgnModelMaxPoints = 4u << 20;
inline constexpr std::uint64_t kDgnModelMaxLines = 1u << 20;

// A line of the model: its points (one for a point element) in the file's master units, and
// its colour (0xRRGGBB; kDgnLineColourUnset when the element names none).
struct DgnModelLine {
  std::uint32_t colour = 0;
  std::vector<OdGePoint2d> points;
};
inline constexpr std::uint32_t kDgnLineColourUnset = 0xFFFFFFFFu;

enum class DgnModelOutcome {
  kRead,
  kTooCostly,  // the helper ran out of its time or memory, or the model is too large
  kFailed,     // it could not start, the library is missing, or the file is no DGN it reads
};

struct DgnModel {
  DgnModelOutcome outcome = DgnModelOutcome::kFailed;
  std::vector<DgnModelLine> lines;
  // What the lines hold from the conversion's memory budget, asked before the answer is read.
  OdMemoryClaim memory;
};

// The design model of the file `dgn` (its bytes), read by a helper within the budgets, its
// address space `memoryBytes` beyond what it starts with (at least kPdfPageLeastMemoryBytes,
// else too costly). Never waits longer than kPdfPageSeconds and a moment to collect the helper.
DgnModel readDgnModelInHelper(const std::string& dgn, long long memoryBytes);

// The helper's answer, as it writes it: "KXDG", then per line its colour, its point count and
// its points (x and y, doubles), all in this machine's byte order. Parses `bytes`; false when
// they are not whole or pass the bounds above.
bool parseDgnModelAnswer(const std::string& bytes, std::vector<DgnModelLine>& lines);

// The helper's side: reads the file on standard input and writes the answer to standard output;
// the exit status (0, kOdHelperOutOfMemory past the bounds, kPdfPageHelperFailed otherwise).
// `arguments[0]` is the address space it may map beyond what it maps at its start.
int runDgnModelHelper(char** arguments);
