// What a drawable receives when it draws: OdGiCommonDraw (traits, geometry, context, deviation),
// extended to OdGiWorldDraw for the view-independent pass and OdGiViewportDraw for the
// view-dependent pass, plus the viewport description OdGiViewport of the latter.
#pragma once

#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdGiContext;
class OdGiContextualColors;
class OdGiEntityListing;
struct OdGiDrawableDesc;

// Why the drawing is made.
enum OdGiRegenType {
  eOdGiRegenTypeInvalid = 0,
  kOdGiStandardDisplay = 2,
  kOdGiHideOrShadeCommand = 3,
  kOdGiRenderCommand = 4,
  kOdGiForExplode = 5,
  kOdGiSaveWorldDrawForProxy = 6,
  kOdGiForExtents = 7,
};

// The kinds of tessellation deviation.
enum OdGiDeviationType {
  kOdGiMaxDevForCircle = 0,
  kOdGiMaxDevForCurve = 1,
  kOdGiMaxDevForBoundary = 2,
  kOdGiMaxDevForIsoline = 3,
  kOdGiMaxDevForFacet = 4,
};

class OdGiCommonDraw : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiCommonDraw);

  virtual OdGiRegenType regenerationKind() const = 0;
  // True when drawables are to stop drawing.
  virtual bool regenAborted() const = 0;
  // Where traits changes go while drawing.
  virtual OdGiSubEntityTraits& entityTraits() const = 0;
  virtual OdGiGeometry& plainGeometry() const = 0;
  virtual bool draggingNow() const = 0;
  // The allowed chord deviation for tessellating near `point`.
  virtual double deviationFor(OdGiDeviationType deviationType, const OdGePoint3d& point) const = 0;
  virtual OdUInt32 isolineCount() const = 0;
  virtual OdGiContext* drawContext() const = 0;
  // The innermost descriptor of the drawables being drawn, or null.
  virtual const OdGiDrawableDesc* currentDrawablePath() const { return nullptr; }
  // Bit 0x2 of the drawing context's hidden-line options; false without a context.
  virtual bool silhouettesWanted() const;
};

class OdGiWorldDraw : public OdGiCommonDraw {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWorldDraw);
  virtual OdGiWorldGeometry& worldGeometry() const = 0;
  // Set when the drawing only lists the entities a block nests (OdGiEntityListing.h).
  virtual OdGiEntityListing* entityListing() const { return nullptr; }
};
using OdGiWorldDrawPtr = OdSmartPtr<OdGiWorldDraw>;

// The viewport a view-dependent drawing is made for.
class OdGiViewport : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiViewport);

  virtual OdGeMatrix3d modelToEyeMatrix() const = 0;
  virtual OdGeMatrix3d eyeToModelMatrix() const = 0;
  virtual OdGeMatrix3d worldToEyeMatrix() const = 0;
  virtual OdGeMatrix3d eyeToWorldMatrix() const = 0;
  virtual bool isPerspective() const = 0;
  virtual bool doPerspective(OdGePoint3d& point) const = 0;
  virtual bool doInversePerspective(OdGePoint3d& point) const = 0;
  // Number of pixels per drawing unit at `point`, in x and y.
  virtual void numPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixelArea,
                                     bool includePerspective = true) const = 0;
  virtual OdGePoint3d cameraLocation() const = 0;
  virtual OdGePoint3d cameraTarget() const = 0;
  virtual OdGeVector3d cameraUpVector() const = 0;
  virtual OdGeVector3d viewDirection() const = 0;
  virtual OdUInt32 viewportId() const = 0;
  virtual OdInt16 acadWindowId() const = 0;
  virtual void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const = 0;
  // False when the viewport clips neither front nor back.
  virtual bool frontAndBackClipValues(bool& clipFront, bool& clipBack, double& front, double& back) const = 0;
  virtual double linetypeScaleMultiplier() const = 0;
  virtual double linePatternCriterion() const = 0;
  virtual bool layerVisible(OdDbStub* layerId) const = 0;
  // The colours the view keeps for glyphs and the like of its kind of view; null when it keeps
  // none (glyphs then take their fixed colours).
  virtual const OdGiContextualColors* contextualColors() const { return nullptr; }
};

class OdGiViewportDraw : public OdGiCommonDraw {
 public:
  ODRX_DECLARE_MEMBERS(OdGiViewportDraw);
  virtual OdGiViewport& viewportInfo() const = 0;
  virtual OdGiViewportGeometry& viewportGeometry() const = 0;
  virtual OdUInt32 drawSequence() const = 0;
  virtual bool idStillValid(OdUInt32 viewportId) const = 0;
  virtual OdDbStub* viewportEntityId() const = 0;
};
using OdGiViewportDrawPtr = OdSmartPtr<OdGiViewportDraw>;
