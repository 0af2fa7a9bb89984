// The view of the database objects that carry one, read and written alike through
// OdAbstractViewPE: the model-space viewport records ("*Active"), the named views and the
// viewport entities of paper layouts. The graphics system's views have their own extension.
#pragma once

#include "gs/OdAbstractViewPeForGsView.h"
#include "gs/OdDbBaseDatabasePE.h"

// Common answers of the database objects. They measure their view offset from the world
// origin's projection (they want centre adjustment); setView stores a camera looking at the
// centre that target and offset name.
class OdDbAbstractViewPEBase : public OdAbstractViewPE {
 public:
  OdGePoint2d viewOffset(const OdRxObject* view) const override;
  bool wantsCentreAdjustment(const OdRxObject* view) const override;
  void setView(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
               const OdGeVector3d& upVector, double fieldWidth, double fieldHeight,
               bool perspective, const OdGePoint2d& viewOffset) const override;
  // The content's extents (viewportObjectExtents) in the object's eye coordinates.
  bool viewExtents(const OdRxObject* view, OdGeBoundBlock3d& extents) const override;
  // A graphics view showing this very object keeps its appearance from it.
  bool sharesAppearance(const OdRxObject* first, const OdRxObject* second) const override;
  // Through the object's viewport data; objects without it plot as displayed.
  bool applyPlotShading(OdRxObject* graphicsView, const OdRxObject* source) const override;

  // Stores a camera looking at `target` as the object's view centre.
  virtual void setCamera(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                         const OdGeVector3d& upVector, double fieldWidth,
                         double fieldHeight) const = 0;
  // The up vector of a view looking along `direction` without twist.
  static OdGeVector3d upVectorFor(const OdGeVector3d& direction);

 protected:
  virtual void setPerspective(OdRxObject* /*view*/, bool /*perspective*/) const {}
};

class OdDbViewportRecordViewPE : public OdDbAbstractViewPEBase {
 public:
  OdGePoint2d viewportLowerLeft(const OdRxObject* view) const override;
  OdGePoint2d viewportUpperRight(const OdRxObject* view) const override;
  bool hasViewport(const OdRxObject* view) const override;
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  bool isPerspective(const OdRxObject* view) const override;
  double lensLength(const OdRxObject* view) const override;
  bool isFrontClipOn(const OdRxObject* view) const override;
  bool isBackClipOn(const OdRxObject* view) const override;
  bool isFrontClipAtEye(const OdRxObject* view) const override;
  double frontClipDistance(const OdRxObject* view) const override;
  double backClipDistance(const OdRxObject* view) const override;
  int renderMode(const OdRxObject* view) const override;
  OdDbStub* visualStyle(const OdRxObject* view) const override;
  OdDbStub* secondViewObjectId(const OdRxObject* view) const override;
  double elevation(const OdRxObject* view) const override;
  void ucs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
           OdGeVector3d& yAxis) const override;
  void setUcs(OdRxObject* view, const OdGePoint3d& origin, const OdGeVector3d& xAxis,
              const OdGeVector3d& yAxis) const override;
  bool hasUcs(const OdRxObject* view) const override;
  OdInt16 orthoUcsType(const OdRxObject* view, OdRxObject* database) const override;
  OdDbStub* ucsId(const OdRxObject* view) const override;
  void setUcsById(OdRxObject* view, OdDbStub* ucsId) const override;
  void setOrthoUcs(OdRxObject* view, OdInt16 type, OdRxObject* database) const override;
  void setElevation(OdRxObject* view, double elevation) const override;
  OdGePoint3d viewCenter(const OdRxObject* view) const override;
  // Both queries: the model space's extents.
  bool viewportObjectExtents(const OdRxObject* viewportObject, OdGeExtents3d& extents,
                             int which) const override;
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
  double elevation(const OdRxObject* view) const override;
  void ucs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
           OdGeVector3d& yAxis) const override;
  void setUcs(OdRxObject* view, const OdGePoint3d& origin, const OdGeVector3d& xAxis,
              const OdGeVector3d& yAxis) const override;
  bool hasUcs(const OdRxObject* view) const override;
  OdInt16 orthoUcsType(const OdRxObject* view, OdRxObject* database) const override;
  OdDbStub* ucsId(const OdRxObject* view) const override;
  void setUcsById(OdRxObject* view, OdDbStub* ucsId) const override;
  void setOrthoUcs(OdRxObject* view, OdInt16 type, OdRxObject* database) const override;
  void setElevation(OdRxObject* view, double elevation) const override;
  // A saved view is only read here: storing one raises 3 "Not implemented yet".
  void setCamera(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                 const OdGeVector3d& upVector, double fieldWidth,
                 double fieldHeight) const override;
};

class OdDbViewportEntityViewPE : public OdDbAbstractViewPEBase {
 public:
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  bool isPerspective(const OdRxObject* view) const override;
  double lensLength(const OdRxObject* view) const override;
  bool isFrontClipOn(const OdRxObject* view) const override;
  bool isBackClipOn(const OdRxObject* view) const override;
  bool isFrontClipAtEye(const OdRxObject* view) const override;
  double frontClipDistance(const OdRxObject* view) const override;
  double backClipDistance(const OdRxObject* view) const override;
  int renderMode(const OdRxObject* view) const override;
  OdDbStub* visualStyle(const OdRxObject* view) const override;
  OdDbStub* secondViewObjectId(const OdRxObject* view) const override;
  bool viewOptionFlag(const OdRxObject* view) const override;
  int viewOptionKind(const OdRxObject* view) const override;
  double elevation(const OdRxObject* view) const override;
  void ucs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
           OdGeVector3d& yAxis) const override;
  void setUcs(OdRxObject* view, const OdGePoint3d& origin, const OdGeVector3d& xAxis,
              const OdGeVector3d& yAxis) const override;
  bool hasUcs(const OdRxObject* view) const override;
  OdInt16 orthoUcsType(const OdRxObject* view, OdRxObject* database) const override;
  OdDbStub* ucsId(const OdRxObject* view) const override;
  void setUcsById(OdRxObject* view, OdDbStub* ucsId) const override;
  void setOrthoUcs(OdRxObject* view, OdInt16 type, OdRxObject* database) const override;
  void setElevation(OdRxObject* view, double elevation) const override;
  // The viewport's plot data (OdDbAbstractPlotData).
  OdRxObjectPtr plotDataOf(const OdRxObject* view) const override;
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
  // The content with the viewports' rectangles; `useGiven` adds the rectangles alone to what
  // `extents` holds, `givenAnswer` telling whether it holds anything.
  bool plotExtents(const OdRxObject* view, OdGeBoundBlock3d& extents, bool useGiven,
                   bool givenAnswer, const OdGeMatrix3d* worldToEye = nullptr) const override;
  // The field is fitted into the viewport's paper rectangle (widened to its aspect); the overall
  // viewport keeps its target at the origin, takes the view's place as its view centre and the
  // field as its paper size. A view height below 1e-50 raises 5 "Invalid input" after the
  // direction and target are stored.
  void setCamera(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                 const OdGeVector3d& upVector, double fieldWidth,
                 double fieldHeight) const override;

 protected:
  void setPerspective(OdRxObject* view, bool perspective) const override;
};

// The instances, attached by odDbAttachGraphicsExtensions.
OdDbAbstractViewPEBase* odDbViewportRecordViewPE();
OdDbAbstractViewPEBase* odDbViewRecordViewPE();
OdDbAbstractViewPEBase* odDbViewportEntityViewPE();
