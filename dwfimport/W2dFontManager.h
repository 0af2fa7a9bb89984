// W2dFontManager: the fonts met in W2D and W3D content and the text styles made for them, one
// per font name, weight, slant and flags (named "style0", "style1", ... as the table allows).
#pragma once

#include <map>
#include <string>
#include "db/core/OdDbDatabase.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/W2dTypes.h"
#include "dwfimport/W3dTypes.h"

namespace TD_DWF_IMPORT {

class W2dFontManager {
 public:
  // The styles made are asked of `memory`.
  W2dFontManager(OdDbDatabase* database, DwfMemoryAccount& memory)
      : m_db(database), m_memory(memory) {}

  // The style of a font (the current style for a font without a name), made on first use.
  OdDbObjectId textStyleFor(const W2dFont& font);
  // A W3D text font as the W2D font it stands for (rotation in 1/65536 of a turn, width scale
  // and spacing with 1024 = 1, the flags of its option bits); its style becomes current.
  static W2dFont w2dFontOf(const W3dFont& font);
  OdDbObjectId applyW3dFont(const W3dFont& font);

 private:
  OdDbDatabase* m_db;
  DwfMemoryAccount& m_memory;
  std::map<std::string, OdDbObjectId> m_textStyles;
  int m_styleCounter = 0;
};

}  // namespace TD_DWF_IMPORT
