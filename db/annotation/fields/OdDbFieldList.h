// OdDbFieldList: the drawing's list of its fields, kept in the named objects dictionary under
// "ACAD_FIELDLIST". A field joins it when it is closed for the first time in a database.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbFieldListImpl : public OdDbObjectImpl {
 public:
  std::vector<OdDbObjectId> m_fieldIds;  // in the order added
  bool m_flag = false;                   // DWG records carry it; nothing reads it
};

class OdDbFieldList : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFieldList);

  // Appends the id unless the list holds it already.
  void addFieldId(const OdDbObjectId& id);
  // Removes the id when the list holds it; 0 either way.
  OdResult removeField(const OdDbObjectId& id);
  OdUInt32 numFields() const;
  // OdError_InvalidIndex at or past the end.
  OdDbObjectId fieldIdAt(OdUInt32 index) const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbFieldList(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbFieldListImpl* listImpl() const {
    return static_cast<OdDbFieldListImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbFieldListPtr = OdSmartPtr<OdDbFieldList>;
