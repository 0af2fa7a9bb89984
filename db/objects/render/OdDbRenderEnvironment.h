// OdDbRenderEnvironment: the fog (depth cue) of rendering and an optional environment image,
// kept under "ACAD_RENDER_ENVIRONMENT" in the named objects dictionary. Views take it from there;
// like the other render objects it draws nothing and only fills its traits.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "gi/traits/OdCmEntityColor.h"

class OdDbRenderEnvironmentImpl : public OdDbObjectImpl {
 public:
  OdInt32 m_classVersion = 1;
  bool m_fogEnabled = false;
  bool m_fogBackgroundEnabled = false;
  // Files keep only the three colour bytes: the method stays the one the object has.
  OdCmEntityColor m_fogColor{128, 128, 128};
  double m_fogDensityNear = 0.0;  // percent
  double m_fogDensityFar = 100.0;
  double m_fogNearDistance = 0.0;
  double m_fogFarDistance = 100.0;
  bool m_environmentImageEnabled = false;
  OdString m_environmentImageFileName;
};

class OdDbRenderEnvironment : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRenderEnvironment);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  explicit OdDbRenderEnvironment(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRenderEnvironmentPtr = OdSmartPtr<OdDbRenderEnvironment>;
