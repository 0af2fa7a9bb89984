// The one interface through which every piece of drawing text reaches geometry. A text style
// holds a font (and maybe a big font) and the text drawing asks it, character by character, for
// the character's geometry, its advance and its box. Shape fonts and TrueType fonts implement it;
// callers tell the two families apart by the kind flags, not by a class query, because the shape
// fonts have fast paths that bypass the virtual operations.
#pragma once

#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdStreamBuf;
class OdGiConveyorGeometry;
class OdGiCommonDraw;

// Font kind flags kept in OdFont::flags().
enum OdFontKind : OdUInt32 {
  kOdFontBig = 0x001,
  kOdFontUnifont = 0x002,
  kOdFontShapes10 = 0x004,
  kOdFontShapes11 = 0x008,
  kOdFontHasSymbolShapes = 0x010,  // shapes 127 and 248 both present, not a "shapes 1.1" file
  kOdFontTrueType = 0x020,
  kOdFontSymbol = 0x040,
  kOdFontShapes11Signature = 0x100,
  kOdFontShxMask = 0x1df,
};

// Per-character drawing record; the caller owns it.
struct GlyphDrawProps {
  enum : OdUInt16 {
    kVertical = 0x0002,
    kUnderline = 0x0004,
    kOverline = 0x0008,
    kMeasureOnly = 0x0040,
    kOutlineFill = 0x0080,
    kPathForm = 0x0100,
    kStrikeThrough = 0x0200,
  };
  OdUInt16 flags = 0;
  double trackingFactor = 1.0;
  OdUInt16 quality = 50;
  OdUInt16 previousChar = 0;
};

// A font request: bit 25 bold, bit 24 italic, bits 8-15 character set, bits 0-7 pitch and family.
struct FontDescriptor {
  static constexpr OdUInt32 kBold = 0x2000000;
  static constexpr OdUInt32 kItalic = 0x1000000;
  OdUInt32 flags = 0;
  OdString fileName;
  OdString typeface;
  OdInt32 trailing = 0;

  bool bold() const { return flags & kBold; }
  bool italic() const { return flags & kItalic; }
  int charset() const { return int((flags >> 8) & 0xff); }
  int pitchAndFamily() const { return int(flags & 0xff); }
};

class OdFont : public OdRxObject {
 public:
  OdFont() = default;

  OdUInt32 flags() const { return m_flags; }
  void setFlags(OdUInt32 flags) { m_flags = flags; }
  bool isShxKind() const { return (m_flags & kOdFontShxMask) != 0; }
  // Re-entrant: glyph builds call lookups that take it again.
  OdMutex& lock() const { return m_lock; }

  virtual OdResult load(OdStreamBuf& stream) = 0;
  // 0, or eCharacterNotFound with a zero advance.
  virtual OdResult drawCharacter(OdUInt16 code, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                                 GlyphDrawProps& props) = 0;
  virtual OdResult drawCharacterInContext(OdUInt16 code, OdGePoint2d& advance,
                                          OdGiCommonDraw* context, GlyphDrawProps& props) = 0;
  virtual double getAbove() const = 0;
  virtual double getBelow() const = 0;
  virtual OdUInt32 getAvailableChars(OdArray<OdUInt16>& codes) = 0;
  virtual bool hasCharacter(OdUInt16 code) = 0;
  virtual double getHeight() const { return getBelow() + getAbove(); }
  virtual double getLeading() const { return 0.0; }
  virtual double getUnderlinePos(double height) const { return -0.2 * height; }
  virtual double getOverlinePos(double height) const { return 1.2 * height; }
  virtual bool isShxFont() const { return true; }
  virtual double getExtraMetric() const { return 0.0; }
  virtual void getDecorationGeometry(OdUInt16 /*code*/, OdGePoint2d& /*advance*/,
                                     OdGePoint3d* /*overline*/, OdGePoint3d* /*underline*/,
                                     GlyphDrawProps& /*props*/) {}
  virtual int getFontData(OdUInt32 /*tableTag*/, OdUInt32 /*offset*/, void* /*buffer*/,
                          OdUInt32 /*size*/) const {
    return -1;
  }
  virtual bool supportsVerticalText() const { return false; }
  virtual OdString getFileName() const { return OdString(); }
  virtual void fillFontDescriptor(FontDescriptor& /*descriptor*/) const {}
  virtual int getNativeFontRecord(void* /*destination*/) const { return -1; }

 private:
  OdUInt32 m_flags = 0;
  mutable OdMutex m_lock;
};
using OdFontPtr = OdSmartPtr<OdFont>;

// The codes that draw the degree, plus/minus and diameter signs in a given font (null allowed).
OdUInt16 odFontDegreeChar(OdFont* font);
OdUInt16 odFontPlusMinusChar(OdFont* font);
OdUInt16 odFontDiameterChar(OdFont* font);
// Maps 176, 177, 216 and 8709 taken from text onto the font's own codes; `mapped` says whether
// the code was one of these requests.
OdUInt16 odFontMapSpecialChar(OdFont* font, OdUInt16 code, bool& mapped);
