// A geometry that only writes down the transforms and clip boundaries begun and ended on it.
#pragma once

#include <string>
#include <vector>
#include "gi/OdGiGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Records the begin and end calls made on a geometry as text, in order, and keeps the matrices and
// clip boundaries that came with them. The variants by normal and without an absolute boundary
// forward to one fuller method each, so both forms leave the same kind of entry. Drawing calls do
// nothing and leave no trace. A test passes the recorder to a log's replay or unwind and then
// compares the public lists.
class TransformClipRecorder : public OdGiGeometry {
 public:
  // Transforms and clips share this one list, so their nesting can be compared. The other lists
  // grow only on a begin, so an index into them counts begins, not calls.
  std::vector<std::string> calls;
  std::vector<OdGeMatrix3d> transforms;
  std::vector<OdGiClipBoundary> clips;
  // Parallel to clips, with null where no absolute boundary was given. The pointers are neither
  // copied nor owned, so they are valid only as long as the caller's objects.
  std::vector<const OdGiAbstractClipBoundary*> absolutes;

  void beginModelTransform(const OdGeMatrix3d& xform) override {
    calls.push_back("begin transform");
    transforms.push_back(xform);
  }
  void beginModelTransformByNormal(const OdGeVector3d& normal) override {
    beginModelTransform(OdGeMatrix3d::planeToWorld(normal));
  }
  void endModelTransform() override { calls.push_back("end transform"); }
  void beginClipBoundaryWithAbsolute(OdGiClipBoundary* boundary,
                                     OdGiAbstractClipBoundary* absolute) override {
    calls.push_back("begin clip");
    // Copied by value, so the recorded clip stays readable after the caller's boundary is gone.
    clips.push_back(*boundary);
    absolutes.push_back(absolute);
  }
  void beginClipBoundary(OdGiClipBoundary* boundary) override {
    // Passing null still adds an entry, which keeps clips and absolutes the same length.
    beginClipBoundaryWithAbsolute(boundary, nullptr);
  }
  void endClipBoundary() override { calls.push_back("end clip"); }

  // Returns a default matrix whatever has been begun: transforms are recorded but not accumulated.
  OdGeMatrix3d modelToWorldMatrix() const override { return {}; }
  OdGeMatrix3d worldToModelMatrix() const override { return {}; }
  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
  void drawCircularArc3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                          OdGiArcType) override {}
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType) override {}
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, OdInt32) override {}
  void drawPolygon(OdInt32, const OdGePoint3d*) override {}
  void drawPline(const OdGiPolyline&, OdUInt32, OdUInt32) override {}
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {}
  void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData*, const OdGiVertexData*) override {}
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*) override {}
  void drawSimpleText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double,
                      double, const OdString&) override {}
  void drawXline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawNurbs(const OdGeNurbCurve3d&) override {}
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType) override {}
  void drawNested(const OdGiDrawable*) override {}
  void drawWorldLine(const OdGePoint3d[2]) override {}
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&,
                 const OdGeVector3d&, int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}
};
