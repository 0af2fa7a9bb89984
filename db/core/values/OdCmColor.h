// The colour that database objects store and exchange (an entity's, a layer's, a style's): the
// packed entity colour word plus an optional colour name and colour-book name, so that a named
// colour from a colour book survives saving and reading back. Also the colour's DWG and DXF
// forms, the validation of a colour index read from a file, the audit checks of colours and the
// DWG form of the transparency word that travels beside the colour.
#pragma once

#include "gi/traits/OdCmColorBase.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbFiler;
class OdDbHostAppServices;
class OdDbObject;

class OdCmColor : public OdCmColorBase {
 public:
  // By layer, no names.
  OdCmColor() = default;
  OdCmColor(const OdCmColor&) = default;
  OdCmColor& operator=(const OdCmColor&) = default;
  // Any colour: its word goes through the validating setter, then its names are copied.
  explicit OdCmColor(const OdCmColorBase& other) { assignFromBase(other); }
  // A colour of the given method (the by-block and by-layer constants are made this way).
  static OdCmColor OdCmColorFromMethod(OdUInt8 method);
  static OdCmColor OdCmColorFromBase(const OdCmColorBase& other) { return OdCmColor(other); }

  // Verbatim copy, no validation.
  OdCmColor& assignFrom(const OdCmColor& other) { return *this = other; }
  OdCmColor& assignFromBase(const OdCmColorBase& other);

  OdUInt8 colorMethodByte() const override { return OdUInt8(m_word >> 24); }
  void setColorMethod(OdUInt8 method) override { OdCmEntityColor::changeColorMethod(m_word, method); }
  bool isByColor() const override { return colorMethodByte() == OdCmEntityColor::kByColor; }
  bool isByLayer() const override;
  bool isByBlockMethod() const override;
  bool isByACI() const override { return colorMethodByte() == OdCmEntityColor::kByACI; }
  bool isForeground() const override;
  bool isByMethodC7() const override { return false; }
  OdUInt32 color() const override { return m_word; }
  void setColor(OdUInt32 word) override { OdCmEntityColor::assignRawColor(m_word, word); }
  void assignRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) override;
  // Throw OdError(eNotApplicable) unless the colour is a true colour.
  void setRed(OdUInt8 red) override { setByte(16, red); }
  void setGreen(OdUInt8 green) override { setByte(8, green); }
  void setBlue(OdUInt8 blue) override { setByte(0, blue); }
  OdUInt8 red() const override { return component(16); }
  OdUInt8 green() const override { return component(8); }
  OdUInt8 blue() const override { return component(0); }
  OdInt16 colorIndex() const override { return OdCmEntityColor::toColorIndex(m_word); }
  // 0 by block, 256 by layer, 257 none; above 257 (as unsigned) throws OdError(eInvalidInput).
  void setColorIndex(OdInt16 index) override { OdCmEntityColor::assignColorIndex(m_word, index); }
  // A book name is kept only together with a colour name: a book without one is refused (false)
  // and both names end up empty.
  bool setNames(const OdString& colorName, const OdString& bookName = OdString()) override;
  OdString colorName() const override { return m_colorName; }
  OdString bookName() const override { return m_bookName; }
  OdString descriptionText() const override;

  bool equalsColor(const OdCmColor& other) const {
    return m_word == other.m_word && m_colorName == other.m_colorName && m_bookName == other.m_bookName;
  }
  bool differsFromColor(const OdCmColor& other) const { return !equalsColor(other); }
  friend bool operator==(const OdCmColor& a, const OdCmColor& b) { return a.equalsColor(b); }

  // The word as an entity colour, validated.
  OdCmEntityColor entityColor() const;

  // The dictionary key of a named colour: "<book>$<colour>", "UNNAMED$<colour>" without a book,
  // empty when the colour has no name.
  OdString namesKey() const;
  // The reverse of namesKey; a key without "$" answers false and changes nothing.
  bool setNamesFromKey(const OdString& key);

  // DXF form: 62 index, and for a true colour in files after AC1015 420 RGB and 430 names key.
  // `offset` is added to every group code (the further colours some classes store).
  void readDxfColor(OdDbDxfFiler* filer, int offset = 0);
  void writeDxfColor(OdDbDxfFiler* filer, int offset = 0) const;
  // DWG form: a 16-bit index up to AC1015, the true-colour part after it.
  void readDwgColor(OdDbDwgFiler* filer);
  void writeDwgColor(OdDbDwgFiler* filer) const;
  void readDwgTrueColorPart(OdDbDwgFiler* filer);
  void writeDwgTrueColorPart(OdDbDwgFiler* filer) const;

 private:
  void setByte(int shift, OdUInt8 value);
  OdUInt8 component(int shift) const;

  OdUInt32 m_word = OdUInt32(OdCmEntityColor::kByLayer) << 24;
  OdString m_colorName;
  OdString m_bookName;
};

// Audit of a colour index: 0..256 passes (true). Otherwise one error is counted, reported through
// the audit information when host services are given, and when fixing the index becomes 256
// (one fix counted); answers false. The report is named by the object, then ": " and message
// `messageId` formatted with `text` when a message id is given (0 = none).
bool odAuditColorIndex(OdInt16& index, OdDbAuditInfo* auditInfo, OdDbHostAppServices* services,
                       const OdDbObject* object = nullptr, int messageId = 0,
                       const OdString& text = OdString());
// Audit of a colour: only index colours are checked; a failing one becomes by layer when
// fixing. Answers false for a failing colour, fixed or not.
bool odAuditColor(OdCmColorBase& color, OdDbAuditInfo* auditInfo, OdDbHostAppServices* services,
                  const OdDbObject* object = nullptr, int messageId = 0, const OdString& text = OdString());
bool odAuditColorNoObject(OdCmColorBase& color, OdDbAuditInfo* auditInfo, OdDbHostAppServices* services);

// Repair of an index read from a file: 0..257 is kept; anything else becomes 256 (by layer)
// after an audit error (recover) or a warning to the host services (normal read). The check is
// in line: every entity of a drawing passes it, nearly none fails it.
void odRepairColorIndex(OdInt16& index, OdDbFiler* filer, const OdDbObject* object);
inline void odValidateColorIndex(OdInt16& index, OdDbFiler* filer,
                                 const OdDbObject* object = nullptr) {
  if (index < 0 || index > OdCmEntityColor::kACInone) [[unlikely]]
    odRepairColorIndex(index, filer, object);
}

// The transparency word in DWG: one 32-bit integer.
OdUInt32 odTransparencyReadDwg(OdDbDwgFiler* filer);
void odTransparencyWriteDwg(OdDbDwgFiler* filer, OdUInt32 transparency);
