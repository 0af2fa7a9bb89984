// OdDbPlaceHolder: an object without data that only holds a place in a dictionary (the plot
// style "Normal").
#pragma once

#include "db/core/object/OdDbObject.h"

class OdDbPlaceHolder : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPlaceHolder);

  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  // Files of version 21 and older carry the subclass marker, newer ones none.
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbPlaceHolder(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPlaceHolderPtr = OdSmartPtr<OdDbPlaceHolder>;
