// Two small objects that dynamic blocks leave in drawings. OdDbBlockRepresentationData names a
// block table record with a data version; OdDbDynamicBlockPurgePreventer, derived from it, sits
// in the extension dictionary of a block table record, which it names as its block. Both are
// read, kept and written with their fields; evaluating dynamic blocks is not done here.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbBlockRepresentationDataImpl : public OdDbObjectImpl {
 public:
  OdUInt16 m_version = 1;
  OdDbObjectId m_blockId;  // hard pointer
};

class OdDbBlockRepresentationData : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockRepresentationData);

  OdUInt16 dataVersion() const;
  OdDbObjectId blockId() const;
  void setBlockId(const OdDbObjectId& id);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbBlockRepresentationData(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbBlockRepresentationDataPtr = OdSmartPtr<OdDbBlockRepresentationData>;

class OdDbDynamicBlockPurgePreventerImpl : public OdDbBlockRepresentationDataImpl {};

class OdDbDynamicBlockPurgePreventer : public OdDbBlockRepresentationData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDynamicBlockPurgePreventer);

  // A purge pass does not see the block: only the common fields go to a purge filer.
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // The DXF form carries no block: it is the owner of the extension dictionary that owns this.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDynamicBlockPurgePreventer(OdDbObjectImpl* impl) : OdDbBlockRepresentationData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbDynamicBlockPurgePreventerPtr = OdSmartPtr<OdDbDynamicBlockPurgePreventer>;
