// The fixed plot-style linetypes and fill styles, and the process-wide object that derives their
// dash forms once for every consumer: dash arrays in drawing units (plot generator), integer
// pixel runs and 16-bit masks (raster devices). Parts are built lazily under one lock; reading a
// built part takes no lock.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <vector>
#include "gi/OdGiFill.h"
#include "gi/OdGiLinetype.h"
#include "platform/kernel/OdArray.h"

// Plot-style linetype 0 is solid; 1 to 30 have fixed patterns.
constexpr int kOdGiPlotStyleLinetypes = 31;
// Fill styles with a pattern of their own: 64 (solid) to 72.
constexpr int kOdGiFirstFillStyle = 64;
constexpr int kOdGiLastFillStyle = 72;

// One 8x8 monochrome brush: eight rows from the top, the low byte of each the row's pixels with
// the leftmost pixel in the most significant bit.
using OdGiFillBitmap = std::array<OdUInt16, 8>;
// The brushes of fill styles 64 to 72.
const std::array<OdGiFillBitmap, 9>& odGiFillPatternBitmaps();

// Builds the hatch patterns of `count` fill styles from `firstStyle` on into `patterns` (grown
// as needed), scaled by `scale`. 417 "Null Ptr" for a null output; 28 "Invalid index" for a style
// outside 64 to 72.
void odGiBuildFillHatchPatterns(OdArray<OdHatchPattern>* patterns, double scale, int firstStyle,
                                int count);

class OdGiSharedTables {
 public:
  // Parts, as flags.
  enum Parts { kDashArrays = 1, kRunTables = 2, kBitMasks = 4, kAllParts = 7 };

  // A pattern as integer pixel runs: the run count and up to 20 runs, one per element in
  // pattern order (drawn for a dash, skipped for a gap, 0 for a dot).
  struct RunTable {
    OdInt32 count = 0;
    std::array<OdInt32, 20> runs{};
  };
  // A pattern as one 16-bit mask and the drawing units each bit stands for.
  struct BitMask {
    OdUInt16 step = 0;
    OdUInt16 mask = 0xFFFF;
  };

  // Builds the selected parts that are not built yet; each is built once however many threads
  // ask at the same time.
  void build(int parts);
  bool allBuilt(int parts) const;
  bool isInitialized() const { return m_initialized.load(); }

  // Index = plot-style linetype. 255 "Not initialized yet" when the part is not built.
  const std::vector<OdGiLinetype>& dashArrays() const;
  const std::array<RunTable, kOdGiPlotStyleLinetypes>& runTables() const;
  const std::array<BitMask, kOdGiPlotStyleLinetypes>& bitMasks() const;

  // Marks the selected parts unbuilt (the dash arrays are also emptied); all parts together
  // also take the tables back to uninitialised. Nothing happens before the first build.
  void release(int parts);

 private:
  // Runs `build` under the lock unless the part is built, then marks it built.
  template <class Build>
  void buildOnce(std::atomic<bool>& built, Build build);
  void buildDashArrays();
  void buildRunTables();
  void buildBitMasks();

  std::mutex m_lock;
  std::atomic<bool> m_initialized{false};
  std::atomic<bool> m_dashArraysBuilt{false};
  std::atomic<bool> m_runTablesBuilt{false};
  std::atomic<bool> m_bitMasksBuilt{false};
  std::vector<OdGiLinetype> m_dashArrays;
  std::array<RunTable, kOdGiPlotStyleLinetypes> m_runTables{};
  std::array<BitMask, kOdGiPlotStyleLinetypes> m_bitMasks{};
};

// The one object of the process; builds the selected parts first when `parts` is not 0.
OdGiSharedTables& odGiSharedTables(int parts = 0);

// The derivations, exposed for the tables and for checking single patterns.
OdGiSharedTables::RunTable odGiPatternRunTable(const double* elements, int count);
OdGiSharedTables::BitMask odGiPatternBitMask(const double* elements, int count);
