// The view of a view, read and written alike through OdAbstractViewPE, for the objects that
// have one: the model-space viewport records ("*Active"), the named views, the viewport
// entities of paper layouts and the graphics system's views.
#pragma once

#include "gs/OdDbBaseDatabasePE.h"

// Common answers of the database objects: the camera from the object, zooming refused (an
// object's view is changed only through the graphics view).
class OdDbAbstractViewPEBase : public OdAbstractViewPE {
 public:
  void zoomExtents(OdRxObject* view, const OdGeExtents3d& extents, double factor) const override;
  // The up vector of a view looking along `direction` without twist.
  static OdGeVector3d upVectorFor(const OdGeVector3d& direction);

 protected:
  // A new camera of the object centred on the extents, their spread across its view widened by
  // the factor, stored through setCamera.
  void zoomThroughCamera(OdRxObject* view, const OdGeExtents3d& extents, double factor) const;
};

class OdDbViewportRecordViewPE : public OdDbAbstractViewPEBase {
 public:
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  OdGePoint3d viewCenter(const OdRxObject* view) const override;
  // Both queries: the model space's extents.
  bool viewportObjectExtents(const OdRxObject* viewportObject, OdGeExtents3d& extents,
                             int which) const override;
  // A new view centred on the extents, their spread across the view widened by the factor.
  void zoomExtents(OdRxObject* view, const OdGeExtents3d& extents, double factor) const override;
  // Stores the camera with its target as the view's centre; a zero field width or height keeps
  // the stored aspect. A record open for read is written through and returned to read.
  void setCamera(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                 const OdGeVector3d& upVector, double fieldWidth,
                 double fieldHeight) const override;
};

class OdDbViewRecordViewPE : public OdDbAbstractViewPEBase {
 public:
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  OdGePoint3d viewCenter(const OdRxObject* view) const override;
};

class OdDbViewportEntityViewPE : public OdDbAbstractViewPEBase {
 public:
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  OdGePoint3d viewCenter(const OdRxObject* view) const override;
  // The overall viewport shows its sheet (the layout block's extents), a floating one the model.
  bool viewportObjectExtents(const OdRxObject* viewportObject, OdGeExtents3d& extents,
                             int which) const override;
  // The sheet's viewport measures its sheet without the viewport frames, then adds the paper
  // rectangles of the other viewports that are visible and switched on; a floating one measures
  // the model. With nothing measured the layout's extents stand in.
  bool viewExtentsWithViewports(const OdRxObject* viewportObject, OdGeBoundBlock3d& extents,
                                bool addOnly, bool& extentsValid,
                                const OdGeMatrix3d* worldToEye) const override;
  void zoomExtents(OdRxObject* view, const OdGeExtents3d& extents, double factor) const override {
    zoomThroughCamera(view, extents, factor);
  }
  // The field is fitted into the viewport's paper rectangle (widened to its aspect); the overall
  // viewport keeps its target at the origin, takes the view's place as its view centre and the
  // field as its paper size. A view height below 1e-50 raises 5 "Invalid input" after the
  // direction and target are stored.
  void setCamera(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                 const OdGeVector3d& upVector, double fieldWidth,
                 double fieldHeight) const override;
};

class OdGsViewAbstractViewPE : public OdAbstractViewPE {
 public:
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  // The field becomes the extents' size in the view plane times the factor, widened on one
  // axis to keep the view's aspect, centred on the extents.
  void zoomExtents(OdRxObject* view, const OdGeExtents3d& extents, double factor) const override;
  void setViewport(OdRxObject* view, const OdGePoint2d& lowerLeft,
                   const OdGePoint2d& upperRight) const override;
  void setCamera(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                 const OdGeVector3d& upVector, double fieldWidth,
                 double fieldHeight) const override;
};

// The instances, attached by odDbAttachGraphicsExtensions.
OdAbstractViewPE* odDbViewportRecordViewPE();
OdAbstractViewPE* odDbViewRecordViewPE();
OdAbstractViewPE* odDbViewportEntityViewPE();
OdAbstractViewPE* odGsViewAbstractViewPE();
// The view extension of an object, or null.
OdAbstractViewPEPtr odAbstractViewPEOf(const OdRxObject* object);
