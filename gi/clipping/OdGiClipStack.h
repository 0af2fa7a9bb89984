// The clipping of the model-to-view processor: the clip boundaries that drawables push (a
// clipped block reference, a viewport with a clip outline), each one a stage that maps the
// output coordinates into the boundary's clip space, clips there with a clipping node
// (OdGiOrthoClipperEx.h) and maps the result back. Stages nest: what a later push keeps is also
// cut by every earlier one. Clipping in the boundary's own space keeps its prism upright however
// the view distorts it. When the section connector is given an output that wants sections, each
// stage's section geometry goes there, carried back to output coordinates, as the stage ends.
#pragma once

#include <memory>
#include <vector>
#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiConveyorNode.h"
#include "gi/clipping/OdGiSectionGeometryClipConnector.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGiClipStack {
 public:
  // `source` feeds the first stage (the processor's transformed output).
  explicit OdGiClipStack(OdGiConveyorOutput& source);
  ~OdGiClipStack();
  OdGiClipStack(const OdGiClipStack&) = delete;
  OdGiClipStack& operator=(const OdGiClipStack&) = delete;

  void attachConveyorContext(OdGiConveyorContext* context);
  // The deviation of eye coordinates, from which each stage derives its own.
  void setEyeDeviation(const OdGiDeviation* deviation) { m_eyeDeviation = deviation; }
  void setDestination(OdGiConveyorGeometry& destination);

  // `clipToOutput` maps clip space to output coordinates, `eyeToOutput` is the processor's.
  // A boundary that is missing or cannot be read, or whose clip space cannot be reached (a
  // singular or projective map), is kept as a stage that clips nothing, so that pushes and pops
  // stay balanced.
  void push(const OdGiClipBoundary* boundary, const OdGiAbstractClipBoundary* extended,
            const OdGeMatrix3d& clipToOutput, const OdGeMatrix3d& eyeToOutput);
  void pop();
  std::size_t depth() const { return m_stages.size(); }
  // Some stage keeps nothing at all.
  bool everythingClipped() const;
  OdGiSectionGeometryClipConnector& sectionConnector() { return *m_sections; }

 private:
  struct Stage;
  OdGiConveyorOutput& lastOutput() const;

  OdGiConveyorOutput& m_source;
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
  OdGiConveyorContext* m_context = nullptr;
  const OdGiDeviation* m_eyeDeviation = nullptr;
  std::vector<std::unique_ptr<Stage>> m_stages;
  OdGiSectionGeometryClipConnectorPtr m_sections;
};
