// The node in front of a perspective projection. A projective transform maps straight lines to
// straight lines but not circles, arcs, widths, thicknesses, text or the rectangle of an image,
// so while enabled the node reduces every primitive to what such a transform maps exactly:
// curved, wide and thick primitives are tessellated into polylines and polygons, line-like
// primitives pass with their normals dropped, and raster images are tagged with the node's
// context so the transform further down can re-sample them (OdGiPerspectiveRasterImage.h).
// Disabled, its sources feed its destination directly.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "gi/raster/OdGiRasterImages.h"
#include "platform/kernel/OdArray.h"

class OdGiDeviation;
class OdGiPolyline;

class OdGiPerspectivePreprocessor : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPerspectivePreprocessor);
  // The tessellation deviation source (not owned; may be null).
  virtual void assignDeviation(const OdGiDeviation* deviation) = 0;
  virtual void assignFixedDeviations(const OdArray<double>& deviations) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  // Re-points the sources every time, changed or not.
  virtual void setEnabled(bool on) = 0;
  virtual bool isEnabled() const = 0;
  // While enabled and on, what lies nearer the eye than the plane z = eyeZ of eye coordinates
  // (the camera looks down -z) is cut off: past the eye a projection turns points around.
  // Lines and polygons are cut at the plane; curves, and shells and meshes that cross it, are
  // cut in the pieces they are tessellated into.
  virtual void setFrontClip(bool on, double eyeZ) = 0;
  // While enabled and on, what lies farther from the eye than the plane z = eyeZ is cut off
  // too, in the same way: a view that clips at the back.
  virtual void setBackClip(bool on, double eyeZ) = 0;
};
using OdGiPerspectivePreprocessorPtr = OdSmartPtr<OdGiPerspectivePreprocessor>;

// What a node shares with every image it tags: how many threads a re-sampling may use. The
// count is looked up once, at the first question; no thread pool is offered to the drawing
// code, so the answer is one thread.
class OdGiPerspectivePreprocessorContext : public OdRxObject {
 public:
  void addRef() override { ++m_refs; }
  void release() override {
    if (--m_refs == 0) delete this;
  }
  long numRefs() const override { return m_refs; }
  void ensureThreadPool();
  OdUInt32 threadCount() const { return m_threadCount; }

 private:
  long m_refs = 0;
  OdUInt32 m_threadCount = 0;  // 0 until looked up
};
using OdGiPerspectivePreprocessorContextPtr = OdSmartPtr<OdGiPerspectivePreprocessorContext>;

// An image as it was drawn, carrying the node's context down the conveyor. Asked for the class
// of the preprocessor it answers the context (no reference added; the image keeps it alive).
class OdGiPerspectivePreprocessorImage : public OdGiRasterImageWrapper {
 public:
  void setContext(OdGiPerspectivePreprocessorContext* context) { m_context = context; }
  OdGiPerspectivePreprocessorContext* context() const { return m_context.get(); }
  OdRxObject* queryX(const OdRxClass* cls) const override;
  OdRxObjectPtr clone() const override;

 private:
  OdGiPerspectivePreprocessorContextPtr m_context;
};

// True when a segment of [first, first + count) is an arc; a count of 0 runs to the end.
bool odGiPolylineHasArcSegment(const OdGiPolyline& polyline, OdUInt32 first, OdUInt32 count);

// The context an image was tagged with, or null: what a re-sampling asks for its thread count.
OdGiPerspectivePreprocessorContext* odGiPerspectiveContextOf(const OdGiRasterImage* image);
