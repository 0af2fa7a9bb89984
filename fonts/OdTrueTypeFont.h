// TrueType and OpenType text over FreeType. A font is made for a request (typeface, bold,
// italic, character set) or a file; its outlines are read in font units and scaled so that the
// capital reference letter ("A", or "M" when the request's trailing value is 1) is about 1000
// units tall. Characters the face lacks are taken from another system face that has them (font
// linking through fontconfig); right-to-left and complex scripts are shaped by HarfBuzz.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>
#include "fonts/OdFont.h"

// One character's outline and its flattened shell: contours of lines and quadratic or cubic
// pieces in font units (scaled), flattened at a tolerance, with the face list that puts holes
// into their outer contours.
struct TrueTypeGlyph {
  struct Piece {
    enum Kind { kLine, kQuadratic, kCubic } kind;
    OdGePoint2d control1, control2, end;
  };
  struct Contour {
    OdGePoint2d start;
    std::vector<Piece> pieces;
  };
  bool built = false;
  bool hasOutline = false;
  OdGePoint2d advance;
  OdGePoint3d boxMin, boxMax;
  std::vector<Contour> contours;
  double deviation = 0.0;  // tolerance of the flattened form
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> counts;  // points per flattened contour
  std::vector<OdInt32> faceList;
  std::vector<OdGeVector3d> normals;  // one +Z per contour, for the shell's face data
};

class OdTrueTypeFont : public OdFont {
 public:
  OdTrueTypeFont();
  ~OdTrueTypeFont() override;

  // 0, or eFreetypeInternalError when no face fits the request and path.
  OdResult loadFont(const FontDescriptor& request, const OdString& path);

  OdResult load(OdStreamBuf& /*stream*/) override { return eOk; }
  OdResult drawCharacter(OdUInt16 code, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                         GlyphDrawProps& props) override;
  OdResult drawCharacterInContext(OdUInt16 code, OdGePoint2d& advance, OdGiCommonDraw* context,
                                  GlyphDrawProps& props) override;
  double getAbove() const override { return m_above; }
  double getBelow() const override { return m_below; }
  OdUInt32 getAvailableChars(OdArray<OdUInt16>& codes) override;
  bool hasCharacter(OdUInt16 code) override;
  double getHeight() const override { return m_height; }
  double getLeading() const override { return m_leading; }
  double getUnderlinePos(double height) const override;
  double getOverlinePos(double height) const override;
  bool isShxFont() const override { return false; }
  double getExtraMetric() const override { return m_averageWidth; }
  void getDecorationGeometry(OdUInt16 code, OdGePoint2d& advance, OdGePoint3d* overline,
                             OdGePoint3d* underline, GlyphDrawProps& props) override;
  int getFontData(OdUInt32 tableTag, OdUInt32 offset, void* buffer, OdUInt32 size) const override;
  OdString getFileName() const override { return m_requestedName; }
  void fillFontDescriptor(FontDescriptor& descriptor) const override;

  // Glyph indices of a whole string in visual order, with the logical character each comes
  // from; used for right-to-left and complex scripts.
  void shapeText(const OdString& text, OdArray<OdUInt16>& glyphs, OdArray<int>* order);
  // Whether the face covers right-to-left scripts, so that strings must be shaped as a whole.
  bool needsReordering() const { return m_reorders; }
  // Draws a glyph by its index, as shapeText answers them.
  OdResult drawShapedGlyph(OdUInt16 glyphIndex, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                           GlyphDrawProps& props);
  // The typeface that supplies a character this face lacks; empty when the face has it or no
  // system face does.
  OdString linkedFaceFor(OdUInt16 code);
  FontDescriptor requestDescriptor() const;
  void setRequestedName(const OdString& name) { m_requestedName = name; }

  double ascent() const { return m_ascent; }
  // The pitch and family byte of the face as a font description carries it: fixed (1) or
  // variable (2) pitch in the low bits, the family (0x10 serif, 0x20 sans serif, 0x30
  // monospaced, 0x40 script, 0x50 decorative) in the high nibble; 0 without a face.
  int facePitchAndFamily() const;
  double averageWidth() const { return m_averageWidth; }
  // The glyph record of a character (built when needed) under the font lock; 0 or
  // eCharacterNotFound. The record stays valid until the next call: a font keeps at most
  // kCachedGlyphs records (outlines and their flattening), and starts afresh when a new
  // character would pass that.
  static constexpr std::size_t kCachedGlyphs = 4096;
  OdResult glyphFor(OdUInt16 code, bool byIndex, const GlyphDrawProps& props,
                    const TrueTypeGlyph*& glyph);

  static double toleranceFor(const GlyphDrawProps& props);

 private:
  struct Face;
  OdResult drawGlyph(OdUInt32 key, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                     GlyphDrawProps& props);
  bool fetchOutline(OdUInt32 key, TrueTypeGlyph& glyph);
  void measureMetrics();

  std::unique_ptr<Face> m_face;
  std::map<OdUInt32, TrueTypeGlyph> m_glyphs;  // by code, or by 0x10000 | glyph index
  double m_scale = 1.0;                        // font units to our units
  double m_above = 1000.0, m_below = 0.0, m_averageWidth = 0.0, m_ascent = 0.0, m_height = 0.0,
         m_leading = 0.0;
  double m_underlinePosition = 0.0, m_underlineSize = 0.0, m_capHeight = 0.0, m_emSquare = 0.0;
  // The requested face's capital height over its em when a stand-in face draws it (0: the
  // face's own reference letter scales it).
  double m_requestedCapitals = 0.0;
  bool m_boldWanted = false, m_italicWanted = false, m_reorders = false;
  OdString m_requestedName;
  OdString m_typeface;
  FontDescriptor m_request;
  int m_codePage = 0;
};
using OdTrueTypeFontPtr = OdSmartPtr<OdTrueTypeFont>;

// Makes TrueType fonts for the font table.
class OdTrueTypeEngine : public OdRxObject {
 public:
  virtual OdFontPtr createFont(const FontDescriptor& request, const OdString& path);
};

// The face list of flattened contours: each outer contour with its holes (negative counts),
// islands inside holes as outer contours again.
void odBuildTrueTypeFaceList(TrueTypeGlyph& glyph);
