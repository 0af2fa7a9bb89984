// Text styles of the fonts of W2D and W3D content.
#include "dwfimport/W2dFontManager.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "fonts/OdFont.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"

namespace TD_DWF_IMPORT {

namespace {
bool w2dSameFont(const W2dFont& a, const W2dFont& b) {
  return a.name == b.name && a.bold == b.bold && a.italic == b.italic && a.flags == b.flags;
}
}  // namespace

OdDbObjectId W2dFontManager::fontToTextStyle(const W2dFont& font, double drawingHeight) {
  if (font.name.empty()) return m_db->getTEXTSTYLE();
  for (std::size_t i = 0; i < m_cache.size(); ++i) {
    if (!w2dSameFont(m_cache[i].font, font)) continue;
    m_current = static_cast<int>(i);
    m_db->setTEXTSTYLE(m_cache[i].style);
    return m_cache[i].style;
  }
  m_memory.take(kDwfRecordBytes + font.name.size());
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
  std::size_t counter = m_cache.size();
  OdString name;
  do {
    name = OdString::fromUtf8(("style" + std::to_string(counter++)).c_str());
  } while (table->has(name));
  OdSmartPtr<OdDbTextStyleTableRecord> style = OdDbTextStyleTableRecord::createObject();
  style->setName(name);
  const OdDbObjectId id = table->add(style.get());
  m_cache.push_back({font, id, 1.0});
  m_current = static_cast<int>(m_cache.size() - 1);
  // A font the package embeds is named by the path of its bytes in memory: a style that names
  // a typeface draws it from the system's faces, a style that names a file from that file (the
  // face takes its own family, weight and slant from it).
  const W2dEmbeddedFont* embedded = nullptr;
  if (m_embeddedFonts) {
    const auto found = m_embeddedFonts->find(font.name);
    if (found != m_embeddedFonts->end()) embedded = &found->second;
  }
  if (embedded)
    style->setFileName(OdString::fromUtf8(embedded->path.c_str()));
  else
    style->setFont(OdString::fromUtf8(font.name.c_str()), font.bold, font.italic, font.charset,
                   font.pitch | font.family);
  if ((font.flags & 0x2000u) == 0) {
    if (font.widthScale > 0) style->setXScale(font.widthScale / 1024.0);
    style->setObliquingAngle(std::remainder(font.oblique * (Oda2PI / 65536.0), Oda2PI));
    style->setIsVertical((font.flags & 1u) != 0);
    style->setIsBackwards((font.flags & 2u) != 0);
    style->setIsUpsideDown((font.flags & 4u) != 0);
  }
  measureFontHeightRatio(m_cache.back(), style.get(), drawingHeight);
  m_db->setTEXTSTYLE(id);
  return id;
}

void W2dFontManager::measureFontHeightRatio(W2dFontCacheEntry& entry,
                                            OdDbTextStyleTableRecord* style, double drawingHeight) {
  style->setTextSize(100.0);
  // Without font services (a program that draws no text) the ratio stays 1.
  if (OdGiTextServicesPtr services = odGiTextServices(); !services.isNull()) {
    OdGiTextStyle giStyle;
    odGiTextStyleFromStyleRecord(style, giStyle);
    services->loadStyleFonts(giStyle, m_db);
    if (const auto* font = dynamic_cast<const OdFont*>(giStyle.font().get())) {
      // The W2D height is the font's em (its full height less the internal leading); a text's
      // height is the height of its capitals, the font's above, which is below the ascent of a
      // TrueType face: measured against the ascent, every text came out a fifth too tall.
      const double ratio = (font->getHeight() - font->getLeading()) / font->getAbove();
      if (std::isfinite(ratio) && ratio > 1e-6) entry.heightRatio = ratio;
    }
  }
  style->setTextSize(std::fabs(drawingHeight) / entry.heightRatio);
}

double W2dFontManager::textHeightFromFont(double drawingHeight) const {
  if (m_current < 0) return drawingHeight;
  return drawingHeight / m_cache[static_cast<std::size_t>(m_current)].heightRatio;
}

std::uint16_t W2dFontManager::currentStyleWidthScale() const {
  if (m_current < 0) return 1024;
  const W2dFont& font = m_cache[static_cast<std::size_t>(m_current)].font;
  return (font.flags & 0x2000u) == 0 && font.widthScale > 0 ? font.widthScale : 1024;
}

std::uint16_t W2dFontManager::currentStyleOblique() const {
  if (m_current < 0) return 0;
  const W2dFont& font = m_cache[static_cast<std::size_t>(m_current)].font;
  return (font.flags & 0x2000u) == 0 ? font.oblique : 0;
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
  // A W3D text gives its own height: the style keeps none.
  return fontToTextStyle(w2dFontOf(font), 0.0);
}

}  // namespace TD_DWF_IMPORT
