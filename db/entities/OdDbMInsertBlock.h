// OdDbMInsertBlock: a block inserted as a rectangular array of columns and rows. It is a block
// reference with four more fields; the R12 DXF reader of the reference feeds them through the
// record's R12 hooks (groups 70, 71, 44, 45).
#pragma once

#include "db/entities/OdDbBlockReference.h"

class OdDbMInsertBlockImpl : public OdDbBlockReferenceImpl {
 public:
  void setColumnCountR12(OdInt16 count) override { m_columns = OdUInt16(count); }
  void setRowCountR12(OdInt16 count) override { m_rows = OdUInt16(count); }
  void setColumnSpacingR12(double spacing) override { m_columnSpacing = spacing; }
  void setRowSpacingR12(double spacing) override { m_rowSpacing = spacing; }

  OdUInt16 m_columns = 1;
  OdUInt16 m_rows = 1;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
};

class OdDbMInsertBlock : public OdDbBlockReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);

  OdUInt16 columns() const;
  OdUInt16 rows() const;
  double columnSpacing() const;
  double rowSpacing() const;

 protected:
  explicit OdDbMInsertBlock(OdDbObjectImpl* impl) : OdDbBlockReference(impl) {}

 private:
  const OdDbMInsertBlockImpl* mImpl() const { return static_cast<const OdDbMInsertBlockImpl*>(impl()); }
};
using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;
