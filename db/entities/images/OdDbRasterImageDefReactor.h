// OdDbRasterImageDefReactor: the small object an image entity owns and attaches to its image
// definition as a persistent reactor. When the definition changes, the image is marked for
// drawing anew.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbRasterImageDefReactorImpl : public OdDbObjectImpl {
 public:
  OdInt32 m_classVersion = 2;
};

class OdDbRasterImageDefReactor : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDefReactor);

  OdInt32 classVersion() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // The watched definition was closed after a change: the owning image is drawn anew.
  void modified(const OdDbObject* object) override;

 protected:
  explicit OdDbRasterImageDefReactor(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRasterImageDefReactorPtr = OdSmartPtr<OdDbRasterImageDefReactor>;
