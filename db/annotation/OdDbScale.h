// OdDbScale: an entry of the scale list: its name, paper and drawing units, and whether it is
// the unit scale.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbScaleImpl : public OdDbObjectImpl {
 public:
  OdString m_name;
  double m_paperUnits = 1.0;
  double m_drawingUnits = 1.0;
  bool m_isUnitScale = false;
  bool m_temporary = false;  // only DWG records carry it (flag word 1)
};

class OdDbScale : public OdDbObject, public OdDbScaleEntry {
 public:
  ODRX_DECLARE_MEMBERS(OdDbScale);

  OdString scaleName() const;
  OdString scaleEntryName() const override { return scaleName(); }
  double paperUnits() const;
  double drawingUnits() const;
  bool isUnitScale() const;
  void set(const OdString& name, double paperUnits, double drawingUnits, bool isUnitScale);
  bool isTemporary() const;
  // paper units / drawing units; 0 without drawing units.
  double ratio() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbScale(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbScalePtr = OdSmartPtr<OdDbScale>;
