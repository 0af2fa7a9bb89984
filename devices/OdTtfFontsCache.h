// A cache of TrueType glyphs for the bitmap device: each character of a font, style and set of
// decorations is vectorized once into a recorded metafile, and a text is afterwards drawn by
// playing those metafiles one after another, the text's transform moved on by each glyph's
// advance. The cache draws nothing itself: a callback records and plays the glyph metafiles.
//
// Only text the cache can draw exactly as the ordinary glyph drawing would is accepted: a
// TrueType font without big font, laid out horizontally, one character after another (no
// fixed pitch, no tracking) and one set of decorations for the whole text. A face with
// right-to-left scripts is shaped as a whole, and its glyphs are cached by index. Everything else answers false and is drawn the ordinary way.
#pragma once

#include <compare>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "gi/OdGiConveyorGeometry.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiContext;
struct GlyphDrawProps;

// Records and plays glyph metafiles for the cache. `data` is the caller's, passed through.
class OdTtfFontsCacheCallback {
 public:
  virtual ~OdTtfFontsCacheCallback() = default;
  virtual OdGiGeometryMetafilePtr createGlyphMetafile(void* data) = 0;
  // The geometry the font draws the glyph into, recording into `metafile`.
  virtual OdGiConveyorGeometry& beginGlyphRecording(OdGiGeometryMetafile& metafile,
                                                    void* data) = 0;
  virtual void endGlyphRecording(OdGiGeometryMetafile& metafile, void* data) = 0;
  virtual void playGlyph(const OdGeMatrix3d& transform, const OdGiGeometryMetafile& metafile,
                         void* data) = 0;
};

// Font id, then style bits (1 bold, 2 italic, 4 underline, 8 overline, 16 strike-through).
struct OdTtfFontKey {
  OdUInt64 fontId = 0;
  OdUInt32 styleBits = 0;
  OdUInt32 reserved = 0;
  auto operator<=>(const OdTtfFontKey&) const = default;
};

// A text as the cache plays it: its font key, its character codes, and the transform from the
// font's units into the text's place. A code with kGlyphIndex is a glyph index.
struct OdTtfPreparedText {
  OdTtfFontKey key;
  std::vector<OdUInt32> codes;
  OdGeMatrix3d transform;
  OdGeVector3d advanceDirection;
};

class OdTtfFontsCache : public OdRxObject {
 public:
  enum StyleBits : OdUInt32 {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kOverline = 8,
    kStrikeThrough = 16
  };
  // Marks a code of a prepared text as a glyph index of a shaped text.
  static constexpr OdUInt32 kGlyphIndex = 0x10000;

  // The callback must outlive the cache.
  static OdSmartPtr<OdTtfFontsCache> createObject(OdTtfFontsCacheCallback& callback);

  // Caches the glyphs of a text whose style's fonts are loaded and fills `prepared`; false
  // when the cache cannot draw it. `direction` and `upVector` carry size, width factor and
  // slant. An empty text answers true with nothing to play.
  bool prepareText(const OdGePoint3d& position, const OdGeVector3d& direction,
                   const OdGeVector3d& upVector, const OdChar* text, OdInt32 length, bool raw,
                   const OdGiTextStyle& style, const OdGiContext& context,
                   OdTtfPreparedText& prepared, void* data);
  // Plays the glyphs of a prepared text; codes the cache does not hold are skipped.
  void playText(const OdTtfPreparedText& prepared, void* data) const;

  // What the cache holds: its per-font tables and the glyphs of one of them.
  std::size_t fontTableCount() const;
  std::size_t glyphCount(const OdTtfFontKey& key) const;

  // The identity of a style's loaded font: its address.
  static OdUInt64 fontIdentity(const OdGiTextStyle& style);

 private:
  struct Glyph {
    OdGiGeometryMetafilePtr metafile;
    double advance = 0.0;
  };
  struct GlyphTable {
    OdRxObjectPtr font;
    std::map<OdUInt32, Glyph> glyphs;
    std::mutex lock;
  };

  // The table of a font key, made when new; assigns the key's font id for the identity.
  GlyphTable& tableFor(const OdGiTextStyle& style, OdUInt64 identity, OdTtfFontKey& key);
  void cacheGlyph(GlyphTable& table, OdUInt32 code, GlyphDrawProps& props, void* data);

  OdTtfFontsCacheCallback* m_callback = nullptr;
  std::map<OdTtfFontKey, std::shared_ptr<GlyphTable>> m_fonts;
  std::map<OdUInt64, OdUInt64> m_ids;
  mutable std::mutex m_lock;
};
using OdTtfFontsCachePtr = OdSmartPtr<OdTtfFontsCache>;
