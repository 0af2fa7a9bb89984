// OdDbTextStyleTableRecord: a text style: its font files, fixed height, width, slant, generation
// flags and the last height used, with their DWG and DXF fields.
#pragma once

#include "db/tables/OdDbSymbolTableRecord.h"

class OdDbTextStyleTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // The style's own bits of the record flags, as DXF group 70 has them.
  static constexpr OdUInt8 kShapeFile = 0x01;
  static constexpr OdUInt8 kVertical = 0x04;

  double m_textSize = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  double m_priorSize = 0.2;
  OdUInt8 m_generationFlags = 0;  // 2 backward, 4 upside down
  OdString m_fileName;
  OdString m_bigFontFileName;

  // A shape-file style (flag 0x01) has no name of its own, in files as in the table.
  bool requiresNameInDxf() const override { return (flags() & 0x01) == 0; }
};

class OdDbTextStyleTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTableRecord);

  // Whether the style carries the annotative mark (read check).
  bool isAnnotative() const;

  double textSize() const;
  void setTextSize(double size);
  double xScale() const;
  void setXScale(double factor);
  double obliquingAngle() const;
  void setObliquingAngle(double angle);
  double priorSize() const;
  void setPriorSize(double size);
  bool isBackwards() const;
  void setIsBackwards(bool on);
  bool isUpsideDown() const;
  void setIsUpsideDown(bool on);
  OdString fileName() const;
  void setFileName(const OdString& name);

  // Given a linetyper's text style traits, hands them the style as text and shapes draw with it.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbTextStyleTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbTextStyleTableRecordPtr = OdSmartPtr<OdDbTextStyleTableRecord>;
