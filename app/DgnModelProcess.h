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

// The most a model hands back: points of all its lines, lines and texts together, and the bytes
// of all its texts. A model past any is too costly (its helper ends as out of memory). A text is
// at most kDgnTextMaxBytes of UTF-8 (an element holds 255 characters).
inline constexpr std::uint64_t kDgnModelMaxPoints = 4u << 20;
inline constexpr std::uint64_t kDgnModelMaxLines = 1u << 20;
inline constexpr std::uint64_t kDgnModelMaxTextBytes = 16u << 20;
inline constexpr std::uint32_t kDgnTextMaxBytes = 4096;

// A line of the model: its points (one for a point element) in the file's master units, and
// its colour (0xRRGGBB; kDgnLineColourUnset when the element names none).
struct DgnModelLine {
  std::uint32_t colour = 0;
  std::vector<OdGePoint2d> points;
};
inline constexpr std::uint32_t kDgnLineColourUnset = 0xFFFFFFFFu;

// A text element: its string (UTF-8) from its origin (the left end of its baseline), its height
// in master units and its angle from the X axis in radians.
struct DgnModelText {
  std::uint32_t colour = kDgnLineColourUnset;
  OdGePoint2d origin;
  double height = 0.0;
  double angle = 0.0;
  std::string text;
};

enum class DgnModelOutcome {
  kRead,
  kTooCostly,  // the helper ran out of its time or memory, or the model is too large
  kFailed,     // it could not start, the library is missing, or the file is no DGN it reads
};

struct DgnModel {
  DgnModelOutcome outcome = DgnModelOutcome::kFailed;
  std::vector<DgnModelLine> lines;
  std::vector<DgnModelText> texts;
  // What the lines and texts hold from the conversion's memory budget, asked before the answer is
  // read.
  OdMemoryClaim memory;
};

// The design model of the file `dgn` (its bytes), read by a helper within the budgets, its
// address space `memoryBytes` beyond what it starts with (at least kPdfPageLeastMemoryBytes,
// else too costly). Never waits longer than kPdfPageSeconds and a moment to collect the helper.
DgnModel readDgnModelInHelper(const std::string& dgn, long long memoryBytes);

// The helper's answer, as it writes it: "KXDG", then per line its colour (32 bits), its point
// count (32 bits) and its points (x and y, doubles); per text its colour, kDgnTextRecord in place
// of a count, its origin, height and angle (doubles), its byte count (32 bits) and its bytes; all
// in this machine's byte order. Parses `bytes` into `model`'s lines and texts; false when they
// are not whole, hold a coordinate that is not finite, or pass the bounds above.
inline constexpr std::uint32_t kDgnTextRecord = 0xFFFFFFFFu;
bool parseDgnModelAnswer(const std::string& bytes, DgnModel& model);

// The helper's side: reads the file on standard input and writes the answer to standard output;
// the exit status (0, kOdHelperOutOfMemory past the bounds, kPdfPageHelperFailed otherwise).
// `arguments[0]` is the address space it may map beyond what it maps at its start.
int runDgnModelHelper(char** arguments);
