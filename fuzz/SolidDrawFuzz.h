// What the solid model fuzzers draw of a model that read: its edges, its faces' isolines and
// its shaded faces (twice, the second time from the render cache), through the B-rep renderer
// into a draw object that keeps nothing.
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/metafile/OdGiTraitsRecordSink.h"
#include "gs/OdGsDroppedGeometry.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/render/OdBrepRenderer.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace solidfuzz {

// The geometry the renderer draws is dropped; the model transforms are kept, as the renderer
// asks for them back.
class DiscardGeometry : public OdGsDroppedGeometry {
 public:
  OdGeMatrix3d modelToWorldMatrix() const override {
    OdGeMatrix3d all;
    for (const OdGeMatrix3d& m : m_transforms) all = all * m;
    return all;
  }
  OdGeMatrix3d worldToModelMatrix() const override { return modelToWorldMatrix().inverse(); }
  void beginModelTransform(const OdGeMatrix3d& xform) override { m_transforms.push_back(xform); }
  void endModelTransform() override {
    if (!m_transforms.empty()) m_transforms.pop_back();
  }

 private:
  std::vector<OdGeMatrix3d> m_transforms;
};

class DiscardDraw : public OdGiCommonDraw {
 public:
  OdGiRegenType regenerationKind() const override { return kOdGiStandardDisplay; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override { return traits; }
  OdGiGeometry& plainGeometry() const override { return static_cast<OdGiWorldGeometry&>(geometry); }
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
  renderer.enableCache();
  for (std::uint32_t flags : {kBrepDrawAllEdges, kBrepDrawFaceEdges, kBrepDrawWireframe,
                              kBrepDrawIsolineCounts, kBrepDrawShaded, kBrepDrawShaded}) {
    OdStaticRxObject<DiscardDraw> draw;
    try {
      renderer.draw(&draw, flags, &pair);
    } catch (const OdError&) {
    } catch (const std::exception&) {
    }
  }
}

}  // namespace solidfuzz
