// Linetypes of W2D line patterns.
#include "dwfimport/W2dLinetypeManager.h"
#include <string>
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"

namespace TD_DWF_IMPORT {

namespace {

// Only the first `count` lengths belong to the pattern, and the rest of the array is zero-filled.
// Even positions are dashes, odd ones gaps, and a dash of 0 is a dot. The numbers matter only
// relative to their sum.
struct W2dPredefinedPattern {
  const char* name;
  std::uint16_t lengths[10];
  int count;
};

// Patterns 2 to 31: names and relative dash and gap lengths.
const W2dPredefinedPattern kW2dPredefinedPatterns[] = {
    {"Dashed", {47, 12}, 2},
    {"Dotted", {0, 24}, 2},
    {"Dash_Dot", {36, 12, 0, 12}, 4},
    {"Short_Dash", {36, 72}, 2},
    {"Medium_Dash", {48, 48}, 2},
    {"Long_Dash", {72, 12}, 2},
    {"Short_Dash_X2", {36, 144}, 2},
    {"Medium_Dash_X2", {48, 72}, 2},
    {"Long_Dash_X2", {72, 24}, 2},
    {"Medium_Long_Dash", {64, 24}, 2},
    {"Medium_Dash_Short_Dash_Short_Dash", {36, 12, 24, 12, 24, 12}, 6},
    {"Long_Dash_Short_Dash", {72, 12, 24, 12}, 4},
    {"Long_Dash_Dot_Dot", {72, 12, 0, 12, 0, 12}, 6},
    {"Long_Dash_Dot", {72, 12, 0, 12}, 4},
    {"Medium_Dash_Dot_Short_Dash_Dot", {48, 12, 0, 12, 24, 12, 0, 12}, 8},
    {"Sparse_Dot", {0, 72}, 2},
    {"ISO_Dash", {47, 12}, 2},
    {"ISO_Dash_Space", {47, 71}, 2},
    {"ISO_Long_Dash_Dot", {94, 12, 0, 12}, 4},
    {"ISO_Long_Dash_Double_Dot", {94, 12, 0, 12, 0, 12}, 6},
    {"ISO_Long_Dash_Triple_Dot", {94, 12, 0, 12, 0, 12, 0, 12}, 8},
    {"ISO_Dot", {0, 79}, 2},
    {"ISO_Long_Dash_Short_Dash", {94, 12, 24, 12}, 4},
    {"ISO_Long_Dash_Double_Short_Dash", {94, 12, 24, 12, 24, 12}, 6},
    {"ISO_Dash_Dot", {47, 12, 0, 12}, 4},
    {"ISO_Double_Dash_Dot", {47, 12, 47, 12, 0, 12}, 6},
    {"ISO_Dash_Double_Dot", {47, 12, 0, 12, 0, 12}, 6},
    {"ISO_Double_Dash_Double_Dot", {47, 12, 47, 12, 0, 12, 0, 12}, 8},
    {"ISO_Dash_Triple_Dot", {47, 12, 0, 12, 0, 12, 0, 12}, 8},
    {"ISO_Double_Dash_Triple_Dot", {47, 12, 47, 12, 0, 12, 0, 12, 0, 12}, 10},
};

const W2dPredefinedPattern* w2dPredefinedPattern(int pattern) {
  if (pattern < 2 || pattern > 31) return nullptr;
  // The table starts at pattern 2, so pattern 2 reads row 0 and pattern 31 reads row 29, the last.
  // Adding or reordering rows shifts the numbers.
  return &kW2dPredefinedPatterns[pattern - 2];
}

}  // namespace

const char* W2dLinetypeManager::predefinedName(int pattern) {
  const W2dPredefinedPattern* p = w2dPredefinedPattern(pattern);
  return p ? p->name : "";
}

void W2dLinetypeManager::setScaledDashes(OdDbLinetypeTableRecord& record,
                                         const std::uint16_t* lengths, int count, double length) {
  // Written as a negated comparison so that a NaN length is turned away too. The record is then
  // left untouched.
  if (!(length > 0.0) || count <= 0) return;
  std::int64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += lengths[i];
  // Lengths that are all zero would make the division below 0 / 0.
  if (sum <= 0) return;
  record.setNumDashes(count);
  record.setPatternLength(length);
  for (int i = 0; i < count; ++i) {
    // Dash_Dot {36, 12, 0, 12} sums to 60, so with a length of 30 it becomes 18, -6, 0, -6.
    const double dash = lengths[i] * length / static_cast<double>(sum);
    record.setDashLengthAt(i, i % 2 ? -dash : dash);
  }
}

void W2dLinetypeManager::setPredefinedDashes(OdDbLinetypeTableRecord& record, int pattern,
                                             double length) {
  if (const W2dPredefinedPattern* p = w2dPredefinedPattern(pattern))
    setScaledDashes(record, p->lengths, p->count, length);
}

OdDbObjectId W2dLinetypeManager::linetypeFor(const W2dRendition& r, double sheetScale) {
  // A user dash pattern takes precedence over the line pattern; a negative number means none is
  // set.
  std::int32_t n = r.dashPattern >= 0 ? r.dashPattern : r.linePattern;
  const double length = r.patternScale * sheetScale;
  if (!(length > 0.0)) n = 1;
  // Continuous patterns leave here, before any memory is taken or the table is opened for writing.
  if (n == 1 || n == 0 || (n > 31 && n < 36)) return {};
  // The number alone is the key, so the dash lengths scaled at a pattern's first use also serve
  // its later uses, whatever their scale.
  const auto known = m_linetypes.find(n);
  if (known != m_linetypes.end()) return known->second;
  m_memory.take(kDwfRecordBytes + 8 * r.dashLengths.size());
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfLinetypeTable().openObject(OdDb::kForWrite).get());
  OdSmartPtr<OdDbLinetypeTableRecord> record = OdDbLinetypeTableRecord::createObject();
  OdString name;
  if (n >= 36) {
    setScaledDashes(*record, r.dashLengths.data(), static_cast<int>(r.dashLengths.size()), length);
    do {
      // The counter lives on between calls: if the table already holds LineType1, this pattern
      // becomes LineType2 and the next search starts at 3.
      name = OdString::fromUtf8(("LineType" + std::to_string(m_generated++)).c_str());
    } while (table->has(name));
  } else {
    name = OdString::fromUtf8(predefinedName(n));
    const OdDbObjectId existing = table->getAt(name);
    // A linetype already in the table keeps its own dashes, and the new record is dropped without
    // being added.
    if (!existing.isNull()) return m_linetypes[n] = existing;
    setPredefinedDashes(*record, n, length);
  }
  record->setName(name);
  const OdDbObjectId id = table->add(record.get());
  return m_linetypes[n] = id;
}

}  // namespace TD_DWF_IMPORT
