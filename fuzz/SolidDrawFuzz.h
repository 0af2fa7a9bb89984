// What the solid model fuzzers draw of a model that read: its edges and its faces' isolines,
// through the B-rep renderer into a draw object that keeps nothing.
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiTraitsRecordSink.h"
#include "modeler/model/AcisFile.h"
#include "modeler/render/OdBrepRenderer.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace solidfuzz {

class DiscardGeometry : public OdGiGeometry {
 public:
  OdGeMatrix3d modelToWorldMatrix() const override {
    OdGeMatrix3d all;
    for (const OdGeMatrix3d& m : m_transforms) all = all * m;
    return all;
  }
  OdGeMatrix3d worldToModelMatrix() const override { return modelToWorldMatrix().inverse(); }
  void beginModelTransform(const OdGeMatrix3d& xform) override { m_transforms.push_back(xform); }
  void beginModelTransformByNormal(const OdGeVector3d&) override {}
  void endModelTransform() override {
    if (!m_transforms.empty()) m_transforms.pop_back();
  }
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
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
  void drawWorldLine(const OdGePoint3d[2]) override {}
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&,
                 const OdGeVector3d&, int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}

 private:
  std::vector<OdGeMatrix3d> m_transforms;
};

class DiscardDraw : public OdGiCommonDraw {
 public:
  OdGiRegenType regenerationKind() const override { return kOdGiStandardDisplay; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override { return traits; }
  OdGiGeometry& plainGeometry() const override { return geometry; }
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.01; }
  OdUInt32 isolineCount() const override { return 4; }
  OdGiContext* drawContext() const override { return nullptr; }

  mutable OdStaticRxObject<OdGiTraitsRecordSink> traits;
  mutable OdStaticRxObject<DiscardGeometry> geometry;
};

// Errors of the model and of the geometry are the renderer's answers to broken data; a crash,
// a hang or unbounded memory is a finding.
inline void drawModel(ACIS::File& file) {
  OdBrBrep brep;
  brep.set(&file);
  OdBrepRendererImpl renderer;
  renderer.setBrep(&brep);
  const OdBrepIsolineCounts pair{3, 5};
  for (std::uint32_t flags :
       {kBrepDrawAllEdges, kBrepDrawFaceEdges, kBrepDrawWireframe, kBrepDrawIsolineCounts}) {
    OdStaticRxObject<DiscardDraw> draw;
    try {
      renderer.draw(&draw, flags, &pair);
    } catch (const OdError&) {
    } catch (const std::exception&) {
    }
  }
}

}  // namespace solidfuzz
