// The packed 32-bit entity colour word that every colour in the geometry interface, the traits,
// the visual styles and the graphics system travels as. The top byte says how the colour is
// found (by layer, by block, true colour, palette index, ...); the rest carries the value for
// that method:
//   bits 24-31  colour method (ColorMethod)
//   bits 16-23  red    } for kByColor
//   bits  8-15  green  }
//   bits  0-7   blue   }
//   bits  0-15  colour index, for kByACI, kByPen and kLayerFrozen
// The word operations exist twice: as static functions over a bare word, for callers that keep
// the word in a field of their own, and as members of the value.
#pragma once

#include "platform/kernel/OdTypes.h"

class OdCmEntityColor {
 public:
  enum ColorMethod : OdUInt8 {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,  // never stored: becomes palette index 7
    kLayerOff = 0xC6,    // refused by every setter
    kLayerFrozen = 0xC7,
    kNone = 0xC8,
  };

  // Colour indices with a fixed meaning; 1-255 are palette colours.
  enum ACIcolorMethod : OdInt16 {
    kACIbyBlock = 0,
    kACIforeground = 7,
    kACIbyLayer = 256,
    kACInone = 257,
  };

  // ---- operations over a bare colour word ---------------------------------------------------

  // Changes the method byte. kByLayer, kByBlock, kByColor and kNone clear the value (a true
  // colour becomes black); kByACI, kByPen and kLayerFrozen keep the low 16 bits; kForeground
  // stores palette index 7. kLayerOff and bytes outside 0xC0-0xC8 throw OdError(eInvalidInput)
  // and leave the word unchanged.
  static void changeColorMethod(OdUInt32& word, OdUInt8 method);
  // Stores a colour index: 0 by block, 256 by layer, 257 none, anything else a palette index.
  // An index above 257 taken as unsigned 16-bit (every negative index too) throws
  // OdError(eInvalidInput) and leaves the word unchanged.
  static void assignColorIndex(OdUInt32& word, OdInt16 index);
  // The validating setter of a whole word. A true colour keeps its RGB; kByACI and
  // kLayerFrozen store their index through assignColorIndex (so they end up by block, by
  // layer, none or kByACI); kByPen keeps its index; kForeground becomes index 7; the other
  // methods clear the value. A bad method byte or index throws OdError(eInvalidInput) and
  // leaves the word unchanged.
  static void assignRawColor(OdUInt32& word, OdUInt32 newWord);
  // The colour index a word stands for: 256 by layer, 0 by block, the nearest palette index
  // (1-255) of a true colour, the stored index of kByACI and kLayerFrozen, 7 for kByPen and
  // kForeground, 257 for none, 0 for an unknown method byte.
  static OdInt16 toColorIndex(OdUInt32 word);

  // ---- the value ----------------------------------------------------------------------------

  // By layer.
  OdCmEntityColor() = default;
  explicit OdCmEntityColor(ColorMethod method) { changeColorMethod(m_word, method); }
  OdCmEntityColor(OdUInt8 red, OdUInt8 green, OdUInt8 blue) { setRgbBytes(red, green, blue); }

  OdUInt32 color() const noexcept { return m_word; }
  ColorMethod colorMethod() const noexcept { return ColorMethod(m_word >> 24); }

  void changeColorMethod(OdUInt8 method) { changeColorMethod(m_word, method); }
  void setColorMethod(OdUInt8 method) { changeColorMethod(m_word, method); }
  void assignColorIndex(OdInt16 index) { assignColorIndex(m_word, index); }
  void setColorIndex(OdInt16 index) { assignColorIndex(m_word, index); }
  void assignRawColor(OdUInt32 newWord) { assignRawColor(m_word, newWord); }
  void setColor(OdUInt32 newWord) { assignRawColor(m_word, newWord); }
  void setColorValue(OdUInt32 newWord) { assignRawColor(m_word, newWord); }
  OdInt16 toColorIndex() const { return toColorIndex(m_word); }
  OdInt16 colorIndex() const { return toColorIndex(m_word); }

  // A true colour (kByColor) from three bytes.
  void setRgbBytes(OdUInt8 red, OdUInt8 green, OdUInt8 blue) noexcept {
    m_word = (OdUInt32(kByColor) << 24) | (OdUInt32(red) << 16) | (OdUInt32(green) << 8) | blue;
  }
  // The bytes of the word; they carry a colour only for kByColor.
  OdUInt8 red() const noexcept { return OdUInt8(m_word >> 16); }
  OdUInt8 green() const noexcept { return OdUInt8(m_word >> 8); }
  OdUInt8 blue() const noexcept { return OdUInt8(m_word); }

  bool isByLayer() const noexcept { return colorMethod() == kByLayer; }
  bool isByBlock() const noexcept { return colorMethod() == kByBlock; }
  bool isByColor() const noexcept { return colorMethod() == kByColor; }
  bool isByACI() const noexcept { return colorMethod() == kByACI; }
  bool isByPen() const noexcept { return colorMethod() == kByPen; }
  bool isLayerFrozen() const noexcept { return colorMethod() == kLayerFrozen; }
  bool isNone() const noexcept { return colorMethod() == kNone; }

  friend bool operator==(const OdCmEntityColor&, const OdCmEntityColor&) = default;

 private:
  OdUInt32 m_word = OdUInt32(kByLayer) << 24;
};
