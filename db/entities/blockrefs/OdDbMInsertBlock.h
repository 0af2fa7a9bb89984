// OdDbMInsertBlock: a block inserted as a rectangular array of columns and rows. It is a block
// reference with four more fields; the R12 DXF reader of the reference feeds them through the
// record's R12 hooks (groups 70, 71, 44, 45).
#pragma once

#include "db/entities/blockrefs/OdDbBlockReference.h"

class OdDbMInsertBlockImpl : public OdDbBlockReferenceImpl {
 public:
  static OdDbMInsertBlockImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbMInsertBlockImpl*>(OdDbObjectImpl::getImpl(object));
  }
  void setColumnCountR12(OdInt16 count) override { m_columns = count; }
  void setRowCountR12(OdInt16 count) override { m_rows = count; }
  void setColumnSpacingR12(double spacing) override { m_columnSpacing = spacing; }
  void setRowSpacingR12(double spacing) override { m_rowSpacing = spacing; }
  static constexpr std::u16string_view kDxfSubclass = u"AcDbMInsertBlock";
  std::u16string_view dxfSubclass() const override { return kDxfSubclass; }
  // Counts always, spacings unless 0; the R12 form keeps them too, so that the array survives.
  void writeDxfArray(OdDbDxfFiler* filer, bool bag, bool r12) const override;

  // The array as it is drawn: counts below 1 (a damaged file) count as 1, and a hostile file's
  // thousand million cells stop at a million, row by row; the steps between cells in the
  // block's own coordinates (the spacings divided by the scale, so that cells lie the spacing
  // apart in the drawing).
  struct Grid {
    int columns = 1, rows = 1;
    double columnStep = 0.0, rowStep = 0.0;
  };
  Grid grid() const;

  OdInt16 m_columns = 1;
  OdInt16 m_rows = 1;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
};

class OdDbMInsertBlock : public OdDbBlockReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);

  OdInt16 columns() const;
  OdInt16 rows() const;
  double columnSpacing() const;
  double rowSpacing() const;
  void setColumns(OdInt16 columns);
  void setRows(OdInt16 rows);
  void setColumnSpacing(double spacing);
  void setRowSpacing(double spacing);

  // The block's four array fields follow the reference's own in every file version.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

  // The block once per cell (row by row, columns along the block's X axis, rows along its Y
  // axis, the spacings in world units), then the attributes shifted to every cell.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // The extents of every cell: those of the reference's own cell, moved to the array's corners.
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  // The reference's transform, then both spacings scaled by the matrix.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // The reference's audit, then row and column counts below 1 (set to 1 when fixing).
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // An array does not explode: 4 "Not applicable", and 153 into its owner.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  OdResult explodeIntoOwner(OdDbObject* ownerBlock,
                            OdDbObjectIdArray* outIds = nullptr) const override;

 protected:
  explicit OdDbMInsertBlock(OdDbObjectImpl* impl) : OdDbBlockReference(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  const OdDbMInsertBlockImpl* mImpl() const {
    return static_cast<const OdDbMInsertBlockImpl*>(impl());
  }
};
using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;
