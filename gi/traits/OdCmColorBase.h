// The colour interface without state, and a base that implements it over one entity colour
// word kept wherever the implementation likes (a plain value, a visual-style property).
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdString.h"

class OdCmColorBase {
 public:
  virtual ~OdCmColorBase() = default;

  virtual OdUInt8 colorMethodByte() const = 0;
  virtual void setColorMethod(OdUInt8 method) = 0;
  virtual bool isByColor() const = 0;
  virtual bool isByLayer() const = 0;
  virtual bool isByBlockMethod() const = 0;
  virtual bool isByACI() const = 0;
  virtual bool isForeground() const = 0;
  virtual bool isByMethodC7() const = 0;
  virtual OdUInt32 color() const = 0;
  virtual void setColor(OdUInt32 word) = 0;
  virtual void assignRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) = 0;
  virtual void setRed(OdUInt8 red) = 0;
  virtual void setGreen(OdUInt8 green) = 0;
  virtual void setBlue(OdUInt8 blue) = 0;
  virtual OdUInt8 red() const = 0;
  virtual OdUInt8 green() const = 0;
  virtual OdUInt8 blue() const = 0;
  virtual OdInt16 colorIndex() const = 0;
  virtual void setColorIndex(OdInt16 index) = 0;
  virtual bool setNames(const OdString& colorName, const OdString& bookName = OdString()) = 0;
  virtual OdString colorName() const = 0;
  virtual OdString bookName() const = 0;
  virtual OdString descriptionText() const = 0;
};

// Every operation of the interface over a colour word read and written through two hooks; the
// names of colour books are not kept (setNames answers false, the names are empty).
class OdCmColorWordBase : public OdCmColorBase {
 public:
  OdUInt8 colorMethodByte() const override { return OdUInt8(readWord() >> 24); }
  void setColorMethod(OdUInt8 method) override;
  bool isByColor() const override { return colorMethodByte() == OdCmEntityColor::kByColor; }
  bool isByLayer() const override;
  bool isByBlockMethod() const override;
  bool isByACI() const override { return colorMethodByte() == OdCmEntityColor::kByACI; }
  bool isForeground() const override;
  bool isByMethodC7() const override { return colorMethodByte() == OdCmEntityColor::kLayerFrozen; }
  OdUInt32 color() const override { return readWord(); }
  void setColor(OdUInt32 word) override;
  void assignRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) override;
  void setRed(OdUInt8 red) override { replaceByte(16, red); }
  void setGreen(OdUInt8 green) override { replaceByte(8, green); }
  void setBlue(OdUInt8 blue) override { replaceByte(0, blue); }
  OdUInt8 red() const override { return OdUInt8(readWord() >> 16); }
  OdUInt8 green() const override { return OdUInt8(readWord() >> 8); }
  OdUInt8 blue() const override { return OdUInt8(readWord()); }
  OdInt16 colorIndex() const override { return OdCmEntityColor::toColorIndex(readWord()); }
  void setColorIndex(OdInt16 index) override;
  bool setNames(const OdString&, const OdString& = OdString()) override { return false; }
  OdString colorName() const override { return OdString(); }
  OdString bookName() const override { return OdString(); }
  OdString descriptionText() const override { return OdString(); }

 protected:
  virtual OdUInt32 readWord() const = 0;
  virtual void writeWord(OdUInt32 word) = 0;

 private:
  bool isAciIndex(OdUInt16 index) const;
  void replaceByte(int shift, OdUInt8 value);
};

// A colour object holding its own word (ByLayer when made without one).
class OdCmColorValue : public OdCmColorWordBase {
 public:
  OdCmColorValue() = default;
  explicit OdCmColorValue(OdUInt32 word) : m_word(word) {}
  explicit OdCmColorValue(const OdCmEntityColor& color) : m_word(color.color()) {}

 protected:
  OdUInt32 readWord() const override { return m_word; }
  void writeWord(OdUInt32 word) override { m_word = word; }

 private:
  OdUInt32 m_word = OdUInt32(OdCmEntityColor::kByLayer) << 24;
};
