// Underlay references: entities that place the content of an underlay definition (a DWF sheet,
// a DGN model, a PDF page) in a block: position, rotation, scale and normal give its transform;
// an optional clip polygon limits what is shown; display flags, contrast and fade are handed to
// the content. Drawn with their content and a frame when the definition loads, and as a frame
// of the clip with three lines naming the file when the file is missing or cannot be read.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/images/OdDbUnderlayDefinition.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbUnderlayReferenceImpl : public OdDbEntityImpl {
 public:
  enum DisplayFlags : OdUInt8 {
    kClippingOn = 1,
    kShown = 2,
    kMonochrome = 4,
    kAdjustForBackground = 8,
    kClipInverted = 16
  };

  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGePoint3d m_position;
  double m_rotation = 0.0;
  double m_scaleX = 1.0, m_scaleY = 1.0, m_scaleZ = 1.0;
  OdDbObjectId m_definitionId;
  OdUInt8 m_displayFlags = 11;
  std::vector<OdGePoint2d> m_clipPoints;
  std::vector<OdGePoint2d> m_invertedClipOutline;
  OdUInt8 m_contrast = 75;
  OdUInt8 m_fade = 25;

  // An inverted clip that an older version kept as the outline around it comes back: the
  // outline becomes the inverted-clip outline, the clip its own points again.
  void restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) override;
};

class OdDbUnderlayReference : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUnderlayReference);

  // Plane of the normal × translation to the position × rotation about Z × scale.
  OdGeMatrix3d referenceTransform() const;
  OdDbObjectId definitionId() const;
  void setDefinitionId(const OdDbObjectId& id);
  bool isClippingOn() const;
  const std::vector<OdGePoint2d>& clipPoints() const;
  void setClipPoints(const std::vector<OdGePoint2d>& points);
  // The polygon an inverted clip is drawn with: the region between the clip and the content's
  // extents (widened to hold the clip) as one polygon cut open by a narrow slit, kept until the
  // clip changes; the clip points when there is no content to frame or it cannot be built.
  std::vector<OdGePoint2d> effectiveClipOutline() const;
  OdUInt8 displayFlags() const;
  void setDisplayFlags(OdUInt8 flags);
  void setPlacement(const OdGePoint3d& position, double rotation, double scaleX, double scaleY);
  // The frame is drawn (DWFFRAME, DGNFRAME or PDFFRAME not 0), and drawn when plotting (1).
  bool frameShown() const;
  bool framePlotted() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  OdDbUnderlayReferenceImpl* referenceImpl() const {
    return static_cast<OdDbUnderlayReferenceImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbUnderlayReference(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  // The frame variable of the reference's kind.
  virtual int frameVariable() const = 0;
};
using OdDbUnderlayReferencePtr = OdSmartPtr<OdDbUnderlayReference>;

class OdDbPdfReferenceImpl : public OdDbUnderlayReferenceImpl {
 public:
  OdDbPdfReferenceImpl() {
    m_contrast = 100;
    m_fade = 0;
  }
};

class OdDbDwfReference : public OdDbUnderlayReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDwfReference);

 protected:
  explicit OdDbDwfReference(OdDbObjectImpl* impl) : OdDbUnderlayReference(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  int frameVariable() const override;
};

class OdDbDgnReference : public OdDbUnderlayReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDgnReference);

 protected:
  explicit OdDbDgnReference(OdDbObjectImpl* impl) : OdDbUnderlayReference(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  int frameVariable() const override;
};

class OdDbPdfReference : public OdDbUnderlayReference {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPdfReference);

 protected:
  explicit OdDbPdfReference(OdDbObjectImpl* impl) : OdDbUnderlayReference(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  int frameVariable() const override;
};
