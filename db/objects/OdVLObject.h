// OdVLObject ("VLO-VL"): data a LISP-based application keeps in a drawing, a block of 8-bit text
// and a list of reals and object ids. Not interpreted: read and written back unchanged.
#pragma once

#include <string>
#include <vector>
#include "db/annotation/fields/OdValue.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdVLObjectImpl : public OdDbObjectImpl {
 public:
  static OdVLObjectImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdVLObjectImpl*>(OdDbObjectImpl::getImpl(object));
  }
  std::string m_text;
  // Reals and object ids; a value of another kind is written as the real 0.0.
  std::vector<OdValue> m_values;
};

class OdVLObject : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdVLObject);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdVLObject(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdVLObjectPtr = OdSmartPtr<OdVLObject>;
