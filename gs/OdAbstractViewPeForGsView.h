// The view extension of the graphics system's views. Every operation takes an OdGsView; any
// other object raises OdError_NotThatKindOfClass (a null one passes on as null). The settings
// that only the system's own views keep (lens, clipping, appearance, frozen layers, extents)
// read as defaults and are not stored on other views.
#pragma once

#include "gs/OdAbstractViewPE.h"

class OdAbstractViewPeForGsView : public OdAbstractViewPE {
 public:
  ODRX_DECLARE_MEMBERS(OdAbstractViewPeForGsView);

  OdGePoint2d viewportLowerLeft(const OdRxObject* view) const override;
  OdGePoint2d viewportUpperRight(const OdRxObject* view) const override;
  void setViewport(OdRxObject* view, const OdGePoint2d& lowerLeft,
                   const OdGePoint2d& upperRight) const override;
  bool hasViewport(const OdRxObject* view) const override;
  OdGePoint3d target(const OdRxObject* view) const override;
  OdGeVector3d direction(const OdRxObject* view) const override;
  OdGeVector3d upVector(const OdRxObject* view) const override;
  double fieldWidth(const OdRxObject* view) const override;
  double fieldHeight(const OdRxObject* view) const override;
  bool isPerspective(const OdRxObject* view) const override;
  OdGePoint2d viewOffset(const OdRxObject* view) const override;
  bool wantsCentreAdjustment(const OdRxObject* view) const override;
  double viewTwist(const OdRxObject* view) const override;
  // The shared copy, then a source clipped at its eye clips this view at its camera.
  void setViewFrom(OdRxObject* view, const OdRxObject* source) const override;
  // The camera sits at target + direction, moved out to 1e-7 of the target's distance from the
  // origin when nearer; the offset is not used.
  void setView(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
               const OdGeVector3d& upVector, double fieldWidth, double fieldHeight,
               bool perspective, const OdGePoint2d& viewOffset) const override;
  void setLensLength(OdRxObject* view, double length) const override;
  double lensLength(const OdRxObject* view) const override;
  bool isFrontClipOn(const OdRxObject* view) const override;
  void setFrontClipOn(OdRxObject* view, bool on) const override;
  bool isBackClipOn(const OdRxObject* view) const override;
  void setBackClipOn(OdRxObject* view, bool on) const override;
  bool isFrontClipAtEye(const OdRxObject* view) const override;
  void setFrontClipAtEye(OdRxObject* view, bool atEye) const override;
  double frontClipDistance(const OdRxObject* view) const override;
  void setFrontClipDistance(OdRxObject* view, double distance) const override;
  double backClipDistance(const OdRxObject* view) const override;
  void setBackClipDistance(OdRxObject* view, double distance) const override;
  // Modes 0 to 6 reach the view; any other leaves it as it is.
  void setRenderMode(OdRxObject* view, int mode) const override;
  // 1 to 6 as the view has it, anything else 0.
  int renderMode(const OdRxObject* view) const override;
  void setVisualStyle(OdRxObject* view, OdDbStub* visualStyleId) const override;
  OdDbStub* visualStyle(const OdRxObject* view) const override;
  void setSecondViewObjectId(OdRxObject* view, OdDbStub* id) const override;
  OdDbStub* secondViewObjectId(const OdRxObject* view) const override;
  bool viewOptionFlag(const OdRxObject* view) const override;
  void setViewOptionFlag(OdRxObject* view, bool on) const override;
  int viewOptionKind(const OdRxObject* view) const override;
  // 0 and 2 are kept, every other kind becomes 1.
  void setViewOptionKind(OdRxObject* view, int kind) const override;
  void setFrozenLayers(OdRxObject* view, const std::vector<OdDbStub*>& layers) const override;
  double elevation(const OdRxObject* view) const override;
  bool viewExtents(const OdRxObject* view, OdGeBoundBlock3d& extents) const override;
  // Through the viewport object the view shows, when it has one.
  bool plotExtents(const OdRxObject* view, OdGeBoundBlock3d& extents, bool useGiven,
                   bool givenAnswer, const OdGeMatrix3d* worldToEye = nullptr) const override;
  OdGeMatrix3d worldToEye(const OdRxObject* view) const override;
  bool contextOption(const OdRxObject* view) const override;
  // Asked of the second object's extension when only the first is a graphics view.
  bool sharesAppearance(const OdRxObject* first, const OdRxObject* second) const override;
  OdDbStub* idInViewDatabase(const OdRxObject* view, OdDbStub* id) const override;
  // A view shows plot shading while its context draws a plot.
  bool plotShadingApplies(const OdRxObject* view) const override;
  // The source's extension knows its plot data: the shading is asked of it.
  bool applyPlotShading(OdRxObject* graphicsView, const OdRxObject* source) const override;
};

// The one instance, attached to OdGsView's class by the database module.
OdAbstractViewPeForGsView* odAbstractViewPeForGsView();
