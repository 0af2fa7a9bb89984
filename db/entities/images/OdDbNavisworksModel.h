// A coordination model attached to a drawing: a definition that names the model file and keeps
// the model's extents, and a reference that places it with a 4 x 4 matrix and a scale. The model
// itself is never read: a reference draws the rectangle its extents cover, flat at z = 0.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbNavisworksDefinitionImpl : public OdDbObjectImpl {
 public:
  OdInt16 m_group70Value = 0;
  OdString m_sourceFilePath;
  bool m_modelShown = true;
  OdGePoint3d m_extentsMin;
  OdGePoint3d m_extentsMax;
  bool m_auxiliarySwitch = false;
};

class OdDbNavisworksDefinition : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbNavisworksDefinition);
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // The groups must come in their order; at the first other one reading stops with 1
  // ("Make me proxy"), keeping what was read.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdDbNavisworksDefinitionImpl* definitionImpl() const {
    return static_cast<OdDbNavisworksDefinitionImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbNavisworksDefinition(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbNavisworksDefinitionPtr = OdSmartPtr<OdDbNavisworksDefinition>;

class OdDbNavisworksReferenceImpl : public OdDbEntityImpl {
 public:
  OdInt16 m_group70Value = 0;
  OdDbObjectId m_definitionId;
  OdGeMatrix3d m_modelMatrix;
  double m_modelScale = 1.0;
};

class OdDbNavisworksReference : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbNavisworksReference);
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The rectangle around the model's extents, scaled and placed; nothing when the definition
  // hides the model. Always done: nothing is drawn per viewport.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw*) const override {}

  OdDbNavisworksReferenceImpl* referenceImpl() const {
    return static_cast<OdDbNavisworksReferenceImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbNavisworksReference(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbNavisworksReferencePtr = OdSmartPtr<OdDbNavisworksReference>;
