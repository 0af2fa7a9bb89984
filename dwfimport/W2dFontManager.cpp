// Text styles of the fonts of W2D and W3D content.
#include "dwfimport/W2dFontManager.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/OdDbTextStyleTableRecord.h"
#include "db/tables/OdDbSymbolTable.h"
#include "platform/ge/OdGe.h"

namespace TD_DWF_IMPORT {

OdDbObjectId W2dFontManager::textStyleFor(const W2dFont& font) {
  if (font.name.empty()) return m_db->getTEXTSTYLE();
  const std::string key = font.name + (font.bold ? "|b" : "") + (font.italic ? "|i" : "") + "|" +
                          std::to_string(font.flags);
  const auto known = m_textStyles.find(key);
  if (known != m_textStyles.end()) return known->second;
  m_memory.take(kDwfRecordBytes + key.size());
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
  OdString name;
  do {
    name = OdString::fromUtf8(("style" + std::to_string(m_styleCounter++)).c_str());
  } while (table->has(name));
  OdSmartPtr<OdDbTextStyleTableRecord> style = OdDbTextStyleTableRecord::createObject();
  style->setName(name);
  style->setFileName(OdString::fromUtf8(font.name.c_str()));
  if ((font.flags & 0x2000u) == 0) {
    if (font.widthScale > 0) style->setXScale(font.widthScale / 1024.0);
    style->setObliquingAngle(std::remainder(font.oblique * (Oda2PI / 65536.0), Oda2PI));
  }
  const OdDbObjectId id = table->add(style.get());
  m_textStyles[key] = id;
  return id;
}

W2dFont W2dFontManager::w2dFontOf(const W3dFont& font) {
  W2dFont w;
  const auto clampedUnits = [](double value) {
    return static_cast<std::uint16_t>(std::clamp(std::trunc(value), 0.0, 65535.0));
  };
  if (font.mask & kW3dFontNames) w.name = font.names;
  if (font.mask & kW3dFontRotation)
    w.rotation = static_cast<std::uint16_t>(
        static_cast<std::int64_t>(std::trunc(std::fmod(font.rotation, 360.0) / 360.0 * 65536.0)));
  if (font.mask & kW3dFontWidthScale) w.widthScale = clampedUnits(font.widthScale * 1024.0);
  if (font.mask & kW3dFontExtraSpace) w.spacing = clampedUnits(font.extraSpace * 1024.0 + 1.0);
  if (font.mask & kW3dFontFlagB) w.flags |= 0x8u;
  if (font.mask & kW3dFontFlagA) w.flags |= 0x4000u;
  if (font.mask & kW3dFontFlagC) w.flags |= 0x10u;
  return w;
}

OdDbObjectId W2dFontManager::applyW3dFont(const W3dFont& font) {
  const OdDbObjectId id = textStyleFor(w2dFontOf(font));
  m_db->setTEXTSTYLE(id);
  return id;
}

}  // namespace TD_DWF_IMPORT
