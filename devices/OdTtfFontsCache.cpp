#include "devices/OdTtfFontsCache.h"
#include <cmath>
#include <cstdint>
#include "fonts/OdFont.h"
#include "fonts/OdTextIterator.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiContext.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdFont* loadedFontOf(const OdGiTextStyle& style) {
  return odCachedCrossCast<OdFont>(style.font().get());
}

// The decorations of the glyphs that follow, as style bits.
OdUInt32 decorationBits(bool underline, bool overline, bool strikeThrough) {
  return (underline ? OdTtfFontsCache::kUnderline : 0u) |
         (overline ? OdTtfFontsCache::kOverline : 0u) |
         (strikeThrough ? OdTtfFontsCache::kStrikeThrough : 0u);
}

void setGlyphDecorations(GlyphDrawProps& props, OdUInt32 bits) {
  props.flags = OdUInt16(props.flags & ~(GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline |
                                         GlyphDrawProps::kStrikeThrough));
  if (bits & OdTtfFontsCache::kUnderline) props.flags |= GlyphDrawProps::kUnderline;
  if (bits & OdTtfFontsCache::kOverline) props.flags |= GlyphDrawProps::kOverline;
  if (bits & OdTtfFontsCache::kStrikeThrough) props.flags |= GlyphDrawProps::kStrikeThrough;
}

// Thai marks sit on the glyph before them, so their outline depends on their neighbour.
bool placedByPreviousCharacter(OdUInt16 code) { return code >= 0x0E00 && code <= 0x0E7F; }

}  // namespace

OdSmartPtr<OdTtfFontsCache> OdTtfFontsCache::createObject(OdTtfFontsCacheCallback& callback) {
  OdSmartPtr<OdTtfFontsCache> cache = OdRxObjectImpl<OdTtfFontsCache>::createObject();
  cache->m_callback = &callback;
  return cache;
}

OdUInt64 OdTtfFontsCache::fontIdentity(const OdGiTextStyle& style) {
  return static_cast<OdUInt64>(reinterpret_cast<std::uintptr_t>(style.font().get()));
}

OdTtfFontsCache::GlyphTable& OdTtfFontsCache::tableFor(const OdGiTextStyle& style,
                                                        OdUInt64 identity, OdTtfFontKey& key) {
  std::lock_guard<std::mutex> guard(m_lock);
  const auto known = m_ids.find(identity);
  if (known != m_ids.end()) {
    key.fontId = known->second;
  } else {
    // Another font object may have been given this id before (for these style bits): the
    // first id above it that no table uses for them is this font's.
    key.fontId = identity;
    while (m_fonts.count(key)) ++key.fontId;
    m_ids.emplace(identity, key.fontId);
  }
  std::shared_ptr<GlyphTable>& table = m_fonts[key];
  if (!table) {
    table = std::make_shared<GlyphTable>();
    table->font = style.font();
  }
  return *table;
}

void OdTtfFontsCache::cacheGlyph(GlyphTable& table, OdUInt32 code, GlyphDrawProps& props,
                                 void* data) {
  // Recorded under the table's lock: no other thread plays a glyph before it is finished.
  std::lock_guard<std::mutex> guard(table.lock);
  if (table.glyphs.count(code)) return;
  Glyph glyph;
  glyph.metafile = m_callback->createGlyphMetafile(data);
  if (glyph.metafile.isNull()) return;
  OdGiConveyorGeometry& sink = m_callback->beginGlyphRecording(*glyph.metafile, data);
  OdGePoint2d advance(0.0, 0.0);
  OdFont* font = odCachedCrossCast<OdFont>(table.font.get());
  if (code & kGlyphIndex) {
    if (auto* trueType = dynamic_cast<OdTrueTypeFont*>(font))
      trueType->drawShapedGlyph(OdUInt16(code), advance, &sink, props);
  } else if (font) {
    font->drawCharacter(OdUInt16(code), advance, &sink, props);
  }
  m_callback->endGlyphRecording(*glyph.metafile, data);
  glyph.advance = advance.x;
  table.glyphs.emplace(code, std::move(glyph));
}

bool OdTtfFontsCache::prepareText(const OdGePoint3d& position, const OdGeVector3d& direction,
                                  const OdGeVector3d& upVector, const OdChar* text,
                                  OdInt32 length, bool raw, const OdGiTextStyle& style,
                                  const OdGiContext& context, OdTtfPreparedText& prepared,
                                  void* data) {
  prepared = OdTtfPreparedText();
  if (!text || text[0] == 0 || length == 0) return true;
  OdFont* font = loadedFontOf(style);
  if (style.isShxFont() || !font || !(font->flags() & kOdFontTrueType) || style.isVertical())
    return false;
  // Text laid out otherwise than glyph after glyph at the font's own advance.
  if (style.bigFont() || style.isFixedPitch() || style.trackingPercent() != 1.0) return false;

  if (length < 0) {
    length = 0;
    while (text[length]) ++length;
  }
  GlyphDrawProps props;
  props.quality = context.textQualityPercent();
  if (context.flag0x10()) props.flags |= GlyphDrawProps::kPathForm;
  const OdUInt32 typefaceBits = ((style.typefaceDescriptor() & 0x2000000) ? kBold : 0u) |
                                ((style.typefaceDescriptor() & 0x1000000) ? kItalic : 0u);
  OdTextIterator it(text, length, raw, style.codePage(), font, nullptr);
  OdUInt32 decorations =
      raw ? decorationBits(style.isUnderlined(), style.isOverlined(), style.isStriked()) : 0u;
  GlyphTable* table = nullptr;
  // The table is found at the first glyph, with the decorations in force there.
  auto openTable = [&]() -> GlyphTable& {
    if (!table) {
      prepared.key.styleBits = typefaceBits | decorations;
      setGlyphDecorations(props, decorations);
      table = &tableFor(style, fontIdentity(style), prepared.key);
    }
    return *table;
  };
  auto* trueType = dynamic_cast<OdTrueTypeFont*>(font);
  if (trueType && trueType->needsReordering()) {
    // A face with right-to-left scripts works with glyph indices: the whole text is shaped
    // into glyphs in one call (decorations from the style only, as the glyph drawing does),
    // and the glyphs are cached by index.
    std::u16string codes;
    for (;;) {
      const OdUInt16 code = it.stepChar();
      if (code == 0) break;
      if (placedByPreviousCharacter(code)) return false;
      codes.push_back(char16_t(code));
      if (it.atEnd()) break;
    }
    OdArray<OdUInt16> glyphs;
    trueType->shapeText(OdString(codes), glyphs, nullptr);
    for (OdUInt16 glyph : glyphs) {
      cacheGlyph(openTable(), kGlyphIndex | glyph, props, data);
      prepared.codes.push_back(kGlyphIndex | glyph);
    }
  } else {
    for (;;) {
      const OdUInt16 code = it.stepChar();
      if (!raw) {
        const OdUInt32 now = decorationBits(it.underline(), it.overline(), it.strikeThrough());
        // One prepared text plays from one table: a text whose decorations change part of
        // the way through is drawn the ordinary way.
        if (table && now != decorations) return false;
        decorations = now;
      }
      if (code == 0) break;
      if (placedByPreviousCharacter(code)) return false;
      cacheGlyph(openTable(), code, props, data);
      prepared.codes.push_back(code);
      if (it.atEnd()) break;
    }
  }
  if (!table) {
    prepared = OdTtfPreparedText();
    return true;
  }
  const double above = std::fabs(font->getAbove()) <= OdGeDefaultTol ? 1.0 : font->getAbove();
  OdGeMatrix3d frame;
  frame.setCoordSystem(position, direction, upVector, direction.crossProduct(upVector));
  prepared.transform = frame * OdGeMatrix3d::scaling(1.0 / above);
  prepared.advanceDirection = OdGeVector3d(1.0, 0.0, 0.0);
  prepared.codes.shrink_to_fit();
  return true;
}

void OdTtfFontsCache::playText(const OdTtfPreparedText& prepared, void* data) const {
  if (prepared.key.fontId == 0 || prepared.codes.empty()) return;
  std::shared_ptr<GlyphTable> table;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_fonts.find(prepared.key);
    if (found == m_fonts.end()) return;
    table = found->second;
  }
  OdGeMatrix3d transform = prepared.transform;
  for (std::size_t i = 0; i < prepared.codes.size(); ++i) {
    const Glyph* glyph = nullptr;
    {
      std::lock_guard<std::mutex> guard(table->lock);
      const auto found = table->glyphs.find(prepared.codes[i]);
      if (found != table->glyphs.end()) glyph = &found->second;
    }
    if (!glyph) continue;
    m_callback->playGlyph(transform, *glyph->metafile, data);
    if (i + 1 < prepared.codes.size())
      transform = transform * OdGeMatrix3d::translation(prepared.advanceDirection * glyph->advance);
  }
}

std::size_t OdTtfFontsCache::fontTableCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_fonts.size();
}

std::size_t OdTtfFontsCache::glyphCount(const OdTtfFontKey& key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  const auto found = m_fonts.find(key);
  if (found == m_fonts.end()) return 0;
  std::lock_guard<std::mutex> tableGuard(found->second->lock);
  return found->second->glyphs.size();
}
