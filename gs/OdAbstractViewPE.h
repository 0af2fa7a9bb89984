// The view of any object that carries one (a graphics view, a paper viewport, a viewport record,
// a saved view), read and written alike. The extension is stateless: every operation takes the
// object first. Each kind of object attaches its own implementation; the answers below are the
// shared ones for the kinds that keep them.
#pragma once

#include <vector>
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;

class OdAbstractViewPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdAbstractViewPE);

  // ---- the rectangle on the device (0..1 on both axes is the whole device) ----
  virtual OdGePoint2d viewportLowerLeft(const OdRxObject* /*view*/) const {
    return OdGePoint2d(0.0, 0.0);
  }
  virtual OdGePoint2d viewportUpperRight(const OdRxObject* /*view*/) const {
    return OdGePoint2d(1.0, 1.0);
  }
  virtual void setViewport(OdRxObject* /*view*/, const OdGePoint2d& /*lowerLeft*/,
                           const OdGePoint2d& /*upperRight*/) const {}
  // Whether the object keeps a rectangle worth copying to another view.
  virtual bool hasViewport(const OdRxObject* /*view*/) const { return false; }

  // ---- the camera ----
  virtual OdGePoint3d target(const OdRxObject* view) const = 0;
  // From the target towards the camera.
  virtual OdGeVector3d direction(const OdRxObject* view) const = 0;
  virtual OdGeVector3d upVector(const OdRxObject* view) const = 0;
  virtual double fieldWidth(const OdRxObject* view) const = 0;
  virtual double fieldHeight(const OdRxObject* view) const = 0;
  virtual bool isPerspective(const OdRxObject* /*view*/) const { return false; }
  // Where the view's centre lies in its eye plane. Objects that want centre adjustment measure
  // it from the world origin's projection; the others from their target.
  virtual OdGePoint2d viewOffset(const OdRxObject* /*view*/) const { return OdGePoint2d(0.0, 0.0); }
  virtual bool wantsCentreAdjustment(const OdRxObject* /*view*/) const { return false; }
  // The angle from the up vector's right-hand side to the direction's default perpendicular,
  // measured about the direction, in [0, 2 pi).
  virtual double viewTwist(const OdRxObject* view) const;
  // Copies the whole view of `source` (any object with this extension) onto `view`; a source
  // without the extension raises OdError_NotThatKindOfClass.
  virtual void setViewFrom(OdRxObject* view, const OdRxObject* source) const;
  virtual void setView(OdRxObject* view, const OdGePoint3d& target, const OdGeVector3d& direction,
                       const OdGeVector3d& upVector, double fieldWidth, double fieldHeight,
                       bool perspective, const OdGePoint2d& viewOffset) const = 0;
  virtual void setLensLength(OdRxObject* /*view*/, double /*length*/) const {}
  virtual double lensLength(const OdRxObject* /*view*/) const { return 50.0; }

  // ---- clipping ----
  virtual bool isFrontClipOn(const OdRxObject* /*view*/) const { return false; }
  virtual void setFrontClipOn(OdRxObject* /*view*/, bool /*on*/) const {}
  virtual bool isBackClipOn(const OdRxObject* /*view*/) const { return false; }
  virtual void setBackClipOn(OdRxObject* /*view*/, bool /*on*/) const {}
  virtual bool isFrontClipAtEye(const OdRxObject* /*view*/) const { return false; }
  virtual void setFrontClipAtEye(OdRxObject* /*view*/, bool /*atEye*/) const {}
  virtual double frontClipDistance(const OdRxObject* /*view*/) const { return 0.0; }
  virtual void setFrontClipDistance(OdRxObject* /*view*/, double /*distance*/) const {}
  virtual double backClipDistance(const OdRxObject* /*view*/) const { return 0.0; }
  virtual void setBackClipDistance(OdRxObject* /*view*/, double /*distance*/) const {}

  // ---- appearance ----
  // Render modes as the graphics view numbers them (0 two-dimensional ... 6 shaded with edges).
  virtual void setRenderMode(OdRxObject* /*view*/, int /*mode*/) const {}
  virtual int renderMode(const OdRxObject* /*view*/) const { return 0; }
  virtual void setVisualStyle(OdRxObject* /*view*/, OdDbStub* /*visualStyleId*/) const {}
  virtual OdDbStub* visualStyle(const OdRxObject* /*view*/) const { return nullptr; }
  // The background object of the view.
  virtual void setSecondViewObjectId(OdRxObject* /*view*/, OdDbStub* /*id*/) const {}
  virtual OdDbStub* secondViewObjectId(const OdRxObject* /*view*/) const { return nullptr; }
  // The default-lighting switch and its kind (0, 1 or 2).
  virtual bool viewOptionFlag(const OdRxObject* /*view*/) const { return true; }
  virtual void setViewOptionFlag(OdRxObject* /*view*/, bool /*on*/) const {}
  virtual int viewOptionKind(const OdRxObject* /*view*/) const { return 1; }
  virtual void setViewOptionKind(OdRxObject* /*view*/, int /*kind*/) const {}
  virtual void setFrozenLayers(OdRxObject* /*view*/,
                               const std::vector<OdDbStub*>& /*layers*/) const {}

  // ---- coordinate system ----
  virtual void ucs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
                   OdGeVector3d& yAxis) const;
  virtual double elevation(const OdRxObject* /*view*/) const { return 0.0; }
  virtual void setUcs(OdRxObject* /*view*/, const OdGePoint3d& /*origin*/,
                      const OdGeVector3d& /*xAxis*/, const OdGeVector3d& /*yAxis*/) const {}
  // Whether the object keeps a UCS of its own worth copying to another view.
  virtual bool hasUcs(const OdRxObject* /*view*/) const { return false; }
  // The orthographic type (1 top ... 6 right) of the view's UCS relative to the base UCS of
  // `database`; 0 when it is not one of them.
  virtual OdInt16 orthoUcsType(const OdRxObject* /*view*/, OdRxObject* /*database*/) const {
    return 0;
  }
  // The named UCS record the view's UCS comes from; null when none.
  virtual OdDbStub* ucsId(const OdRxObject* /*view*/) const { return nullptr; }
  virtual void setUcsById(OdRxObject* /*view*/, OdDbStub* /*ucsId*/) const {}
  virtual void setOrthoUcs(OdRxObject* /*view*/, OdInt16 /*type*/, OdRxObject* /*database*/) const {
  }
  virtual void setElevation(OdRxObject* /*view*/, double /*elevation*/) const {}

  // ---- plotting ----
  // Whether a view shows its source's plot shading; objects other than graphics views never do.
  virtual bool plotShadingApplies(const OdRxObject* /*view*/) const { return false; }
  // The plot data of the object; null for objects that keep none.
  virtual OdRxObjectPtr plotDataOf(const OdRxObject* /*view*/) const { return OdRxObjectPtr(); }
  // Gives `graphicsView` the render mode and visual style that `source` plots with; false when
  // nothing was applied, so that the source's own appearance is to be copied instead.
  virtual bool applyPlotShading(OdRxObject* /*graphicsView*/, const OdRxObject* /*source*/) const {
    return false;
  }

  // ---- extents and zoom ----
  // What the view shows, in its eye coordinates; false when it shows nothing.
  virtual bool viewExtents(const OdRxObject* /*view*/, OdGeBoundBlock3d& /*extents*/) const {
    return false;
  }
  // What a plot of the view covers: `givenAnswer` when `useGiven` is set, else viewExtents.
  // `worldToEye`, when given, is the frame of the view that asks.
  virtual bool plotExtents(const OdRxObject* view, OdGeBoundBlock3d& extents, bool useGiven,
                           bool givenAnswer, const OdGeMatrix3d* worldToEye = nullptr) const;
  // Fits the view onto `extents` (eye coordinates; null asks viewExtents): a parallel view takes
  // the box's size times `factor`, a perspective view keeps its field angles and moves back until
  // the box is inside. False, the view unchanged, when there is nothing to fit.
  virtual bool zoomExtents(OdRxObject* view, const OdGeBoundBlock3d* extents, double factor) const;
  virtual OdGeMatrix3d worldToEye(const OdRxObject* view) const;
  // Origin at the target, y along the up vector, z along the direction, x = y x z.
  virtual OdGeMatrix3d eyeToWorld(const OdRxObject* view) const;
  virtual bool contextOption(const OdRxObject* /*view*/) const { return false; }
  virtual OdDbStub* associatedObjectId(const OdRxObject* /*view*/) const { return nullptr; }
  // True when the two objects keep one appearance, so that copying a view leaves it alone.
  virtual bool sharesAppearance(const OdRxObject* /*first*/, const OdRxObject* /*second*/) const {
    return false;
  }
  // The object of `id` as the view's database knows it.
  virtual OdDbStub* idInViewDatabase(const OdRxObject* /*view*/, OdDbStub* id) const { return id; }

  // ---- what the database's viewport objects answer besides ----
  // The centre of the view in world coordinates.
  virtual OdGePoint3d viewCenter(const OdRxObject* view) const;
  // The extents of a viewport object's content in world coordinates: `which` 0 is the first
  // query, 1 the second; false when the object shows nothing.
  virtual bool viewportObjectExtents(const OdRxObject* /*viewportObject*/,
                                     OdGeExtents3d& /*extents*/, int /*which*/) const {
    return false;
  }
  // What a viewport object shows together with the paper rectangles of the viewports it
  // frames, each point mapped by `worldToEye` (none: left in world coordinates) into `extents`.
  // `addOnly` adds the rectangles alone and answers whether the extents are valid afterwards;
  // otherwise `extentsValid` tells whether anything was measured and the answer is whether
  // `extents` holds anything. Objects that frame no viewports add nothing to their content.
  virtual bool viewExtentsWithViewports(const OdRxObject* viewportObject, OdGeBoundBlock3d& extents,
                                        bool addOnly, bool& extentsValid,
                                        const OdGeMatrix3d* worldToEye) const;
  // The annotation scale object of a viewport object; null when it names none.
  virtual OdDbStub* annotationScaleId(const OdRxObject* /*viewportObject*/) const {
    return nullptr;
  }
};
using OdAbstractViewPEPtr = OdSmartPtr<OdAbstractViewPE>;

// The view extension of an object, or null.
OdAbstractViewPEPtr odAbstractViewPEOf(const OdRxObject* object);
// The same; an object without one raises OdError_NotThatKindOfClass.
OdAbstractViewPEPtr odAbstractViewPEOrThrow(const OdRxObject* object);
// A unit vector, or the zero vector for one too short to have a direction.
OdGeVector3d odSafeNormal(const OdGeVector3d& v);
