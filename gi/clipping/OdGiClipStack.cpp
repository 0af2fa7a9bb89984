/*
 * Chains clipping stages between a source output and a destination. Geometry passes through each
 * stage in push order: into clip space, through the clipper, and back to output coordinates, where
 * the next stage picks it up. Pushing inserts a stage before the destination, and popping removes
 * the newest one and joins its predecessor to the destination again. Section geometry leaves the
 * clipper by a separate branch that is emptied when the stage is popped.
 */
#include "gi/clipping/OdGiClipStack.h"
#include <algorithm>
#include <cmath>
#include "gi/OdGiAxisScale.h"
#include "gi/OdGiXformImpl.h"
#include "gi/clipping/OdGiOrthoClipperEx.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

bool isAffine(const OdGeMatrix3d& m) {
  return m(3, 0) == 0.0 && m(3, 1) == 0.0 && m(3, 2) == 0.0 && m(3, 3) == 1.0;
}

// Tessellation in clip space as fine as the view's in eye coordinates; without a view deviation
// a quarter of an output unit (a quarter pixel on a raster device).
class StageDeviation : public OdGiDeviation {
 public:
  StageDeviation(const OdGiDeviation* eye, double eyeToClip, double outputToClip)
      : m_eye(eye), m_eyeToClip(eyeToClip), m_outputToClip(outputToClip) {}
  double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const override {
    const double fromEye = m_eye ? m_eye->deviationFor(kind, point) * m_eyeToClip : 0.0;
    // The fallback also covers a view deviation that is zero, negative, infinite or NaN. With an
    // eyeToClip of 5, a view deviation of 0.1 becomes 0.5; without one, an outputToClip of 2 also
    // gives 0.5.
    return fromEye > 0.0 && std::isfinite(fromEye) ? fromEye : 0.25 * m_outputToClip;
  }

 private:
  const OdGiDeviation* m_eye;
  double m_eyeToClip;
  double m_outputToClip;
};

}  // namespace

// Held through a unique_ptr so that its address stays fixed while the vector grows: the clipper is
// given a pointer to the deviation, and the nodes are linked to each other.
struct OdGiClipStack::Stage {
  Stage(const OdGiDeviation* eye, double eyeToClip, double outputToClip)
      : deviation(eye, eyeToClip, outputToClip) {}
  OdStaticRxObject<OdGiXformImpl> toClip;
  OdGiOrthoClipperExPtr clipper = OdGiOrthoClipperEx::createInstance();
  OdStaticRxObject<OdGiXformImpl> back;
  // Carries the stage's section geometry back to output coordinates, while sections are wanted.
  OdStaticRxObject<OdGiXformImpl> sectionBack;
  bool sections = false;
  StageDeviation deviation;
};

OdGiClipStack::OdGiClipStack(OdGiConveyorOutput& source)
    : m_source(source), m_sections(OdGiSectionGeometryClipConnector::createInstance()) {}

bool OdGiClipStack::everythingClipped() const {
  // Stages work in series, so a single one that keeps nothing is enough.
  for (const auto& stage : m_stages)
    if (stage->clipper->clipsEverything()) return true;
  return false;
}

// Popping still emits sections and relinks the source, so the source and the destinations must
// outlive the stack.
OdGiClipStack::~OdGiClipStack() {
  while (!m_stages.empty()) pop();
}

void OdGiClipStack::attachConveyorContext(OdGiConveyorContext* context) {
  // Remembered because stages pushed later take their context from here.
  m_context = context;
  m_sections->attachConveyorContext(context);
  for (auto& stage : m_stages) {
    stage->toClip.attachConveyorContext(context);
    stage->clipper->attachConveyorContext(context);
    stage->back.attachConveyorContext(context);
    stage->sectionBack.attachConveyorContext(context);
  }
}

OdGiConveyorOutput& OdGiClipStack::lastOutput() const {
  return m_stages.empty() ? m_source : m_stages.back()->back.outputSide();
}

void OdGiClipStack::setDestination(OdGiConveyorGeometry& destination) {
  m_destination = &destination;
  lastOutput().attachDestination(destination);
  m_sections->outputSide().attachDestination(destination);
}

void OdGiClipStack::push(const OdGiClipBoundary* boundary, const OdGiAbstractClipBoundary* extended,
                         const OdGeMatrix3d& clipToOutput, const OdGeMatrix3d& eyeToOutput) {
  const bool reachable = isAffine(clipToOutput) && std::fabs(clipToOutput.det()) > 1e-300;
  const OdGeMatrix3d outputToClip = reachable ? clipToOutput.inverse() : OdGeMatrix3d();
  auto stage = std::make_unique<Stage>(m_eyeDeviation, odGiLargestAxisScale(outputToClip * eyeToOutput),
                                       odGiLargestAxisScale(outputToClip));
  stage->toClip.attachConveyorContext(m_context);
  stage->clipper->attachConveyorContext(m_context);
  stage->back.attachConveyorContext(m_context);
  stage->sectionBack.attachConveyorContext(m_context);
  stage->clipper->assignDeviation(&stage->deviation);
  if (reachable && boundary) {
    stage->toClip.assignTransform(outputToClip);
    stage->back.assignTransform(clipToOutput);
    stage->sectionBack.assignTransform(clipToOutput);
    try {
      stage->clipper->pushClipBoundaryRecord(*boundary, extended);
    } catch (const OdError&) {
      // Leaves the clipper without a boundary. The two transforms already assigned are inverses,
      // so geometry still returns to output coordinates.
      stage->clipper->clearClipStages();
    }
  }
  // Links are made from the destination backwards, so the previous output is joined once the rest
  // of the chain is in place. lastOutput still means the previous stage here, because the new one
  // is added to the vector at the end.
  stage->back.outputSide().attachDestination(*m_destination);
  stage->back.inputSide().attachSource(stage->clipper->outputSide());
  stage->clipper->inputSide().attachSource(stage->toClip.outputSide());
  stage->toClip.inputSide().attachSource(lastOutput());
  if (m_sections->closedSectionsWanted() || m_sections->openSectionsWanted()) {
    // Records the choice made at push time, so that pop detaches exactly what was attached, even
    // if the wishes have changed since.
    stage->sections = true;
    stage->sectionBack.inputSide().attachSource(stage->clipper->sectionOutput());
    m_sections->inputSide().attachSource(stage->sectionBack.outputSide());
  }
  m_stages.push_back(std::move(stage));
}

void OdGiClipStack::pop() {
  if (m_stages.empty()) throw OdError(eNotApplicable);
  std::unique_ptr<Stage> stage = std::move(m_stages.back());
  // Removed from the vector first, so that lastOutput below names the predecessor.
  m_stages.pop_back();
  if (stage->sections) {
    // Must run before the detach, while the section branch still leads to the connector.
    stage->clipper->emitSections(m_sections->closedSectionsWanted(),
                                 m_sections->openSectionsWanted(), true);
    m_sections->inputSide().detachSource(stage->sectionBack.outputSide());
  }
  OdGiConveyorOutput& previous = lastOutput();
  stage->toClip.inputSide().detachSource(previous);
  // Done after the detach, so the predecessor ends up feeding the destination directly.
  previous.attachDestination(*m_destination);
}
