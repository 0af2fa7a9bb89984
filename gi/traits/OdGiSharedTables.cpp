/*
 * Derives three ready-to-use forms of the plot-style linetypes from one table, kDefinitions, and
 * builds hatch patterns for the fill styles. A build request passes to a builder for each selected
 * part, which works under the shared lock and raises that part's flag last; the getters check the
 * flag and throw when it is down. A part must therefore be built before it is read, and can be
 * built again after a release. The fill functions stand apart and touch none of this state.
 */
#include "gi/traits/OdGiSharedTables.h"
#include <cmath>
#include <new>
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

// The count marks the end of a pattern, since the unused places are filled with 0 and 0 is also a
// valid dot.
struct PatternDefinition {
  OdInt32 count;
  // Ten elements laid out twice just fill the 20 places of a RunTable, so a longer pattern needs
  // both sizes raised.
  double elements[10];
};

// A positive element is a dash, a negative one a gap, 0 a dot; units of a 16-step bit cell.
constexpr PatternDefinition kDefinitions[kOdGiPlotStyleLinetypes - 1] = {
    {2, {16, -9}},
    {2, {0, -9}},
    {4, {14, -5.5, 0, -5.5}},
    {2, {13, -37}},
    {2, {26, -24}},
    {2, {38, -12}},
    {2, {26, -74}},
    {2, {51, -49}},
    {2, {76, -24}},
    {2, {31, -19}},
    {6, {21, -5, 7, -5, 7, -5}},
    {4, {36, -4, 6, -4}},
    {6, {36, -4.5, 0, -5, 0, -4.5}},
    {4, {41, -4.5, 0, -4.5}},
    {8, {26, -4.5, 0, -4.5, 6, -4.5, 0, -4.5}},
    {2, {0, -50}},
    {2, {24, -6}},
    {2, {24, -35}},
    {4, {48, -5.5, 0, -5.5}},
    {6, {48, -5.5, 0, -6, 0, -5.5}},
    {8, {48, -5.5, 0, -6, 0, -6, 0, -5.5}},
    {2, {0, -39.5}},
    {4, {48, -5, 13, -5}},
    {6, {48, -5, 13, -5, 13, -5}},
    {4, {24, -5.5, 0, -6}},
    {6, {24, -6, 24, -5.5, 0, -5.5}},
    {6, {24, -5.5, 0, -6, 0, -6}},
    {8, {24, -6, 24, -5.5, 0, -6, 0, -5.5}},
    {8, {24, -5.5, 0, -6, 0, -6, 0, -6}},
    {10, {24, -6, 24, -5.5, 0, -6, 0, -6, 0, -5.5}},
};

// Entry i belongs to fill style 64 + i, so the order must not change.
constexpr std::array<OdGiFillBitmap, 9> kFillBitmaps = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xC3, 0xDB, 0xDB, 0xC3, 0xFF, 0xFF},
    {0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7, 0xF7},
    {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E},
    {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},
    {0x3F, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xF7},
}};

// Halves go up, towards positive infinity: 12.5 gives 13.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

// Gaps are stored as negative numbers, so a plain sum would cancel them: {16, -9} is 25 long, not
// 7.
double absoluteLength(const double* elements, int count) {
  double length = 0.0;
  for (int i = 0; i < count; ++i) length += std::fabs(elements[i]);
  return length;
}

// Angles are in radians. Leaving out the dashes adds none, as for the unbroken lines of style 66.
OdHatchPatternLine patternLine(double angle, double baseX, double baseY, double offsetX,
                               double offsetY, std::initializer_list<double> dashes = {}) {
  OdHatchPatternLine line;
  line.angle = angle;
  line.baseX = baseX;
  line.baseY = baseY;
  line.offsetX = offsetX;
  line.offsetY = offsetY;
  for (double dash : dashes) line.dashes.push_back(dash);
  return line;
}

// Offsets follow the pattern's axes and do not turn with the line: vertical lines step by (10 * s,
// 0). Diagonal lines stepped by 20 * s along one axis therefore lie about 14.1 * s apart.
void buildFillHatchPattern(OdHatchPattern& pattern, double s, int style) {
  // The entry may hold an earlier pattern, and the cases below only append.
  pattern.clear();
  switch (style) {
    case 64:  // solid: no lines
      break;
    case 65:
      // Dash and gap add up to the line spacing, 4 + 6 = 10, so the crossing family meets each
      // dash at the same place.
      pattern.push_back(patternLine(0.0, 0, 4 * s, 0, 10 * s, {4 * s, -6 * s}));
      pattern.push_back(patternLine(OdaPI / 2, 4 * s, 0, 10 * s, 0, {4 * s, -6 * s}));
      break;
    case 66:
      pattern.push_back(patternLine(0.0, 0, 0, 0, 10 * s));
      pattern.push_back(patternLine(OdaPI / 2, 0, 0, 10 * s, 0));
      break;
    case 67:
      pattern.push_back(patternLine(3 * OdaPI / 4, 0, 0, 0, 20 * s));
      pattern.push_back(patternLine(OdaPI / 4, 0, 0, 20 * s, 0));
      break;
    case 68:
      pattern.push_back(patternLine(0.0, 0, 0, 0, 10 * s));
      break;
    case 69:
      pattern.push_back(patternLine(3 * OdaPI / 4, 0, 0, 20 * s, 0));
      break;
    case 70:
      pattern.push_back(patternLine(OdaPI / 4, 0, 0, 0, 20 * s));
      break;
    case 71:
      pattern.push_back(patternLine(0.0, 0, s, 0, 10 * s, {s, -9 * s}));
      pattern.push_back(patternLine(OdaPI / 2, s, 0, 10 * s, 0, {s, -9 * s}));
      break;
    case 72:
      pattern.push_back(patternLine(OdaPI / 2, 0, 0, 10 * s, 0));
      break;
    // The public function checks the range first, so this is reached only if the style limits grow
    // without a new case here.
    default:
      throw OdError(eInvalidIndex);
  }
}

}  // namespace

const std::array<OdGiFillBitmap, 9>& odGiFillPatternBitmaps() { return kFillBitmaps; }

void odGiBuildFillHatchPatterns(OdArray<OdHatchPattern>* patterns, double scale, int firstStyle,
                                int count) {
  // The null test comes before the count test, so a null output is refused even when no styles are
  // asked for.
  if (!patterns) throw OdError(eNullPtr);
  // An empty request returns before the style check, so firstStyle may then be anything.
  if (count <= 0) return;
  // Every style is checked before anything is written, so a refused request changes nothing.
  if (firstStyle < kOdGiFirstFillStyle || firstStyle > kOdGiLastFillStyle ||
      count > kOdGiLastFillStyle - firstStyle + 1)
    throw OdError(eInvalidIndex);
  // The array only grows; entries beyond the requested count keep their contents.
  if (patterns->size() < unsigned(count)) patterns->resize(unsigned(count));
  for (int i = 0; i < count; ++i)
    buildFillHatchPattern((*patterns)[unsigned(i)], scale, firstStyle + i);
}

// Each run is the difference of two truncated positions, so the fractions do not pile up. {14,
// -5.5, 0, -5.5} gives 13, 6, 0, 6, which again add up to the full 25 pixels.
OdGiSharedTables::RunTable odGiPatternRunTable(const double* elements, int count) {
  OdGiSharedTables::RunTable table;
  const double length = absoluteLength(elements, count);
  // A pattern whose length is not whole in pixels is laid out twice so that the fractions of
  // the first lay-out are carried into the second.
  const int repetitions = std::fabs(length - std::floor(length)) <= OdGeDefaultTol ? 1 : 2;
  double pos = 0.0;
  bool afterDot = false;
  for (int r = 0; r < repetitions; ++r) {
    for (int i = 0; i < count && table.count < OdInt32(table.runs.size()); ++i) {
      const double d = std::fabs(elements[i]);
      // A dash is drawn one pixel short and a gap is made one longer, so the pair keeps its total:
      // {16, -9} gives 15 and 10.
      const int s = elements[i] < -OdGeDefaultTol ? 1 : -1;
      OdInt32 run = 0;
      if (d > OdGeDefaultTol) {
        run = OdInt32(std::trunc(pos + d) - std::trunc(pos));
        // The element after a dot is left unadjusted, as the dot's run of 0 gave up no pixel: {0,
        // -9} gives 0 and 9.
        if (!afterDot) run += s;
        pos += d;
        afterDot = false;
      } else {
        afterDot = true;
      }
      table.runs[size_t(table.count++)] = run;
    }
  }
  return table;
}

// Scales whole repetitions of the pattern to exactly 16 bits, with bit 0 at the pattern's start.
// {16, -9} is laid out once at 0.64 bits per unit: the dash fills bits 0 to 9, the mask is 0x03FF
// and the step rounds from 1.5625 to 2.
OdGiSharedTables::BitMask odGiPatternBitMask(const double* elements, int count) {
  OdGiSharedTables::BitMask result;
  const double a = absoluteLength(elements, count);
  if (a <= OdGeDefaultTol) return result;  // nothing to lay out: solid
  double repetitions = 1.0;
  // True for lengths below about 10.67, just where 16 / a rounds to 2 or more. {0, -9} is repeated
  // twice and sets bits 0 and 8.
  if (a * 0.5 < 16.0 - a) repetitions = roundHalfUp(16.0 / a);
  const double bitsPerUnit = 16.0 / (a * repetitions);
  const double step = roundHalfUp(1.0 / bitsPerUnit);
  result.step = OdUInt16(step == 0.0 ? 1.0 : std::fmin(step, 65535.0));
  OdUInt32 mask = 0;
  double e = 0.0;
  for (int r = 0; r < int(repetitions); ++r) {
    for (int i = 0; i < count; ++i) {
      const double d = std::fabs(elements[i]);
      if (elements[i] >= -OdGeDefaultTol) {
        const int start = int(roundHalfUp(e * bitsPerUnit));
        const int end = int(roundHalfUp((e + d) * bitsPerUnit));
        // A dot, or a dash too short to cover a bit, still sets one so that it does not vanish; at
        // position 16 it falls outside the mask and is dropped.
        if (start == end) {
          if (start < 16) mask |= 1u << start;
        } else {
          for (int bit = start; bit < end && bit < 16; ++bit) mask |= 1u << bit;
        }
      }
      e += d;
    }
  }
  result.mask = OdUInt16(mask);
  return result;
}

void OdGiSharedTables::build(int parts) {
  // The usual case, everything already built, returns here without taking the lock.
  if (m_initialized.load() && allBuilt(parts)) return;
  // Raised before any part exists, so isInitialized does not mean that a part can be read.
  m_initialized.store(true);
  if (parts & kDashArrays) buildDashArrays();
  if (parts & kRunTables) buildRunTables();
  if (parts & kBitMasks) buildBitMasks();
}

// Parts not asked for count as built, so allBuilt(0) is true.
bool OdGiSharedTables::allBuilt(int parts) const {
  return (!(parts & kDashArrays) || m_dashArraysBuilt.load()) &&
         (!(parts & kRunTables) || m_runTablesBuilt.load()) &&
         (!(parts & kBitMasks) || m_bitMasksBuilt.load());
}

template <class Build>
void OdGiSharedTables::buildOnce(std::atomic<bool>& built, Build build) {
  // The mutex is not recursive, so a build function must not start the build of another part.
  std::lock_guard<std::mutex> guard(m_lock);
  if (built.load()) return;  // another thread built it while this one waited
  build();
  // Stored last, so a reader that sees the flag also sees the finished table. If the build throws,
  // the flag stays down and the next request tries again.
  built.store(true);
}

void OdGiSharedTables::buildDashArrays() {
  buildOnce(m_dashArraysBuilt, [this] {
    try {
      // Filled in a local vector and moved in at the end, so running out of memory leaves the
      // member as it was.
      std::vector<OdGiLinetype> arrays(1);
      arrays[0].setFlags(OdGiLinetype::kPatternLengthKnown);  // solid: no dashes, length 0
      for (const PatternDefinition& definition : kDefinitions) {
        std::vector<OdGiLinetypeElement> dashes(size_t(definition.count));
        for (int i = 0; i < definition.count; ++i)
          dashes[size_t(i)].length = definition.elements[i];
        OdGiLinetype linetype;
        linetype.setDashes(std::move(dashes));
        arrays.push_back(std::move(linetype));
      }
      m_dashArrays = std::move(arrays);
    } catch (const std::bad_alloc&) {
      throw OdError(eOutOfMemory);
    }
  });
}

namespace {
// Entry 0 (solid) keeps the form's default; entries 1 to 30 are derived from the definitions.
template <class Table, class Derive>
void deriveFromDefinitions(Table& table, Derive derive) {
  table[0] = typename Table::value_type();
  // The definitions leave out solid, so linetype i is found at i - 1.
  for (int i = 1; i < kOdGiPlotStyleLinetypes; ++i)
    table[size_t(i)] = derive(kDefinitions[i - 1].elements, kDefinitions[i - 1].count);
}
}  // namespace

void OdGiSharedTables::buildRunTables() {
  buildOnce(m_runTablesBuilt, [this] { deriveFromDefinitions(m_runTables, odGiPatternRunTable); });
}

void OdGiSharedTables::buildBitMasks() {
  buildOnce(m_bitMasksBuilt, [this] { deriveFromDefinitions(m_bitMasks, odGiPatternBitMask); });
}

// Never builds on demand. The reference is to the shared vector, whose elements last only until
// the dash arrays are released.
const std::vector<OdGiLinetype>& OdGiSharedTables::dashArrays() const {
  if (!m_dashArraysBuilt.load()) throw OdError(eNotInitializedYet);
  return m_dashArrays;
}

const std::array<OdGiSharedTables::RunTable, kOdGiPlotStyleLinetypes>& OdGiSharedTables::runTables()
    const {
  if (!m_runTablesBuilt.load()) throw OdError(eNotInitializedYet);
  return m_runTables;
}

const std::array<OdGiSharedTables::BitMask, kOdGiPlotStyleLinetypes>& OdGiSharedTables::bitMasks()
    const {
  if (!m_bitMasksBuilt.load()) throw OdError(eNotInitializedYet);
  return m_bitMasks;
}

void OdGiSharedTables::release(int parts) {
  if (!m_initialized.load()) return;
  std::lock_guard<std::mutex> guard(m_lock);
  if (parts & kDashArrays) {
    // The flag drops before the vector is emptied, so later callers get the error instead of an
    // empty list. Callers must have finished with references obtained earlier.
    m_dashArraysBuilt.store(false);
    m_dashArrays.clear();
  }
  if (parts & kRunTables) m_runTablesBuilt.store(false);
  if (parts & kBitMasks) m_bitMasksBuilt.store(false);
  // Needs all three bits in one call; releasing the parts one by one leaves the object
  // initialised.
  if ((parts & kAllParts) == kAllParts) m_initialized.store(false);
}

OdGiSharedTables& odGiSharedTables(int parts) {
  // The language makes this first construction happen once, even when several threads arrive
  // together.
  static OdGiSharedTables tables;
  if (parts != 0) tables.build(parts);
  return tables;
}
