// W2dLinetypeManager: the linetypes of W2D line patterns, one per pattern number, made the first
// time a pattern is used (or taken from the table when it has the pattern's name). Predefined
// patterns (2 to 31) are named as the format names them ("Dashed", "ISO_Dash_Dot", ...); a user
// dash pattern (36 and up) becomes "LineType1", "LineType2", .... The dashes are scaled to the
// pattern's length: the line style's pattern scale times the sheet's scale. Without a positive
// length the pattern stays continuous.
#pragma once

#include <map>
#include "db/core/database/OdDbDatabase.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/W2dTypes.h"

class OdDbLinetypeTableRecord;

namespace TD_DWF_IMPORT {

class W2dLinetypeManager {
 public:
  // The linetypes made are asked of `memory`.
  W2dLinetypeManager(OdDbDatabase* database, DwfMemoryAccount& memory)
      : m_db(database), m_memory(memory) {}

  // The linetype of the rendition's pattern; null for a continuous one.
  OdDbObjectId linetypeFor(const W2dRendition& r, double sheetScale);

  // Dash i gets lengths[i] * length / (the sum of the lengths), negated for odd i (gaps).
  static void setScaledDashes(OdDbLinetypeTableRecord& record, const std::uint16_t* lengths,
                              int count, double length);
  // The dashes of a predefined pattern (2 to 31); other numbers give none.
  static void setPredefinedDashes(OdDbLinetypeTableRecord& record, int pattern, double length);
  // The linetype name of a predefined pattern ("" for another number).
  static const char* predefinedName(int pattern);

 private:
  OdDbDatabase* m_db;
  DwfMemoryAccount& m_memory;
  std::map<std::int32_t, OdDbObjectId> m_linetypes;
  int m_generated = 1;
};

}  // namespace TD_DWF_IMPORT
