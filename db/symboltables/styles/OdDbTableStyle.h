// OdDbTableStyle: the named style of table entities. It keeps cell styles ("_DATA", "_TITLE",
// "_HEADER" always, user-named ones after them) and a base cell style "Table", and serves the
// older row-based view (flow direction, two margins, title and header suppression, per row type
// the text and grid properties) from the same records. Styles live in "ACAD_TABLESTYLE".
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/symboltables/styles/OdDbTableCellStyle.h"

class OdDbTableStyleImpl : public OdDbObjectImpl {
 public:
  static OdDbTableStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbTableStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }
  // Bit of the base cell style's flags that mirrors the flow direction.
  static constexpr OdInt32 kFlowBit = 0x10000;

  OdDbTableStyleImpl();

  // Index in the array by exact name, by cell style id, or by row type (1 "_DATA", 2 "_TITLE",
  // 4 "_HEADER"); -1 when there is none.
  int indexOfCellStyle(const OdString& name) const;
  int indexOfCellStyleId(OdInt32 id) const;
  int indexOfRowType(int rowType) const;
  // The base for "Table" or an empty name, else the first array entry of that name, else null.
  OdTableCellStyleRecord* cellStyleRecord(const OdString& name);
  // The array entry at `index`; OdError_InvalidIndex outside.
  OdTableCellStyleRecord& cellStyleAt(int index);
  // Margin carry-over when only row-based data was read.
  void upgradeRowBasedMargins(int format, int version);

  void audit(OdDbObject* style, OdDbAuditInfo* auditInfo);
  void convertForSaveVersion(OdDbObject* style, int format, int version);
  void restoreFromRoundTrip(OdDbObject* style, int format, int version);
  // The read's once-per-object conversion: the round-trip data back into the style.
  void convertAfterLoad(OdDbObject* style, int format, int version) override;
  // Takes a parked cell style array back: ids 1, 2, 3 replace "_TITLE", "_HEADER", "_DATA",
  // others are appended. The full form renames the three and, with `keepRowBasedText`, keeps
  // their text style, height, alignment and colour as the file's row-based fields gave them.
  void mergeCellStyleMap(const std::vector<OdTableCellStyleRecord>& parked, bool full,
                         bool keepRowBasedText);

  OdString m_description;
  OdInt32 m_flowDirection = 0;
  OdInt16 m_flags = 0;
  double m_horizontalMargin = 0.06;
  double m_verticalMargin = 0.06;
  bool m_titleSuppressed = false;
  bool m_headerSuppressed = false;
  std::vector<OdTableCellStyleRecord> m_cellStyles;
  OdTableCellStyleRecord m_baseCellStyle;
  OdUInt8 m_versionByte = 0;
  OdInt32 m_styleValue1 = 8;
  OdInt32 m_styleValue2 = 101;
  OdDbObjectId m_templateId;
};

class OdDbTableStyle : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTableStyle);

  // Row types (masks combine them).
  enum RowType { kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };

  // ---- name, description, flags ----
  virtual OdString fetchName() const;
  virtual void storeName(const OdString& name);
  virtual OdString fetchDescription() const;
  // 256 characters or more: 5.
  virtual void storeDescription(const OdString& text);
  virtual OdInt16 fetchFlags() const;
  // Above 15: 5.
  virtual void storeFlags(OdInt16 flags);
  // Bit 0x10000 of the base cell style's flags.
  virtual OdInt32 fetchFlowDirection() const;
  // 0 or 1 (else 5): the field and the base flags' bit.
  virtual void storeFlowDirection(OdInt32 direction);
  virtual double fetchHorizontalCellMargin() const;
  virtual void storeHorizontalCellMargin(double margin);
  virtual double fetchVerticalCellMargin() const;
  virtual void storeVerticalCellMargin(double margin);
  virtual bool isTitleSuppressed() const;
  virtual void suppressTitle(bool suppress);
  virtual bool isHeaderSuppressed() const;
  virtual void suppressHeader(bool suppress);

  // ---- row-based view (masks above 7 fail with 5) ----
  virtual OdDbObjectId textStyleOfRow(int rowType) const;
  virtual void setTextStyleOfRows(const OdDbObjectId& textStyleId, int rowMask);
  virtual double textHeightOfRow(int rowType) const;
  virtual void setTextHeightOfRows(double height, int rowMask);
  virtual OdInt32 alignmentOfRow(int rowType) const;
  virtual void setAlignmentOfRows(OdInt32 alignment, int rowMask);
  virtual OdCmColor textColorOfRow(int rowType) const;
  virtual void setTextColorOfRows(const OdCmColor& color, int rowMask);
  virtual OdCmColor backgroundColorOfRow(int rowType) const;
  virtual void setBackgroundColorOfRows(const OdCmColor& color, int rowMask);
  virtual bool isBackgroundNoneOfRow(int rowType) const;
  virtual void setBackgroundNoneOfRows(bool none, int rowMask);
  virtual OdInt32 gridLineWeightOfRow(int gridType, int rowType) const;
  virtual void setGridLineWeightOfRows(OdInt32 lineweight, int gridMask, int rowMask);
  virtual OdCmColor gridColorOfRow(int gridType, int rowType) const;
  virtual void setGridColorOfRows(const OdCmColor& color, int gridMask, int rowMask);
  virtual OdInt32 gridVisibilityOfRow(int gridType, int rowType) const;
  virtual void setGridVisibilityOfRows(OdInt32 visibility, int gridMask, int rowMask);
  virtual void dataTypeOfRow(int rowType, OdInt32& dataType, OdInt32& unitType) const;
  virtual void setDataTypeOfRows(OdInt32 dataType, OdInt32 unitType, int rowMask);
  virtual OdString formatOfRow(int rowType) const;
  virtual void setFormatOfRows(const OdString& format, int rowMask);
  virtual OdDbObjectId addToDatabase(OdDbDatabase* db, const OdString& name);

  // ---- by cell style name (exact comparison) ----
  OdInt32 cellStyleIdByName(const OdString& name) const;
  OdString cellStyleNameById(OdInt32 id) const;
  OdDbObjectId textStyleOfCellStyle(const OdString& name) const;
  double textHeightOfCellStyle(const OdString& name) const;
  OdInt32 alignmentOfCellStyle(const OdString& name) const;
  OdCmColor textColorOfCellStyle(const OdString& name) const;
  OdCmColor backgroundColorOfCellStyle(const OdString& name) const;
  double contentRealOfCellStyle(const OdString& name) const;
  double marginOfCellStyle(int marginBit, const OdString& name) const;
  OdInt32 gridLineWeightOfCellStyle(int gridType, const OdString& name) const;
  OdCmColor gridColorOfCellStyle(int gridType, const OdString& name) const;
  OdInt32 gridVisibilityOfCellStyle(int gridType, const OdString& name) const;
  double gridDoubleLineSpacingOfCellStyle(int gridType, const OdString& name) const;
  OdInt32 gridLineStyleOfCellStyle(int gridType, const OdString& name) const;
  OdDbObjectId gridLinetypeOfCellStyle(int gridType, const OdString& name) const;
  int numCellStyles() const;

  // The measurement's margins and heights, the standard text style, the ByBlock grid linetype.
  void setDefaultsFromDatabase(OdDbDatabase* db = nullptr);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbTableStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbTableStylePtr = OdSmartPtr<OdDbTableStyle>;
