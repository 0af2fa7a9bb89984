/*
 * Wires a chain of geometry nodes for one view in the constructor and takes it apart in the
 * destructor. Drawing enters the depth clipper, goes through the perspective node and its
 * transform, and ends in the selection node; nodes the view has no use for are left out. The node
 * pointers double as the record of what was built, so the later methods test them to know which
 * links and nodes exist.
 */
#include "gs/cache/OdGsSelectionConveyor.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
// Nearer than this share of the camera distance a perspective projection distorts past use.
constexpr double kSelNearShare = 0.95;
}  // namespace

OdGsSelectionConveyor::OdGsSelectionConveyor(const OdGsViewImpl& view)
    : m_selectProc(OdGiSelectProc::createInstance()) {
  if (view.isPerspective()) {
    m_perspectiveNode = OdGiPerspectivePreprocessor::cast(
        OdRxMembers::create(OdGiPerspectivePreprocessor::desc()).get());
    m_perspectiveXform = OdGiXform::cast(OdRxMembers::create(OdGiXform::desc()).get());
    if (m_perspectiveNode.isNull() || m_perspectiveXform.isNull())
      throw OdError(eNotThatKindOfClass);
    m_perspectiveNode->setEnabled(true);
    m_perspectiveXform->assignTransform(view.perspectiveMatrix());
    m_upperOn = true;
    m_upper = kSelNearShare * view.focalLength();
    // The front clip can only tighten the limit: with a focal length of 100 the limit is 95, a
    // front clip of 60 lowers it to 60, and one of 120 leaves 95.
    if (view.isFrontClipEnabled() && view.frontClip() < m_upper) m_upper = view.frontClip();
  } else if (view.isFrontClipEnabled()) {
    m_upperOn = true;
    m_upper = view.frontClip();
  }
  if (view.isBackClipEnabled()) {
    m_lowerOn = true;
    m_lower = view.backClip();
  }
  if (m_upperOn || m_lowerOn) {
    m_zClipper = std::make_unique<OdStaticRxObject<OdGiOrthoClipper>>();
    // No boundary points are given, so the clipper cuts by depth alone.
    m_zClipper->assignClipBoundary(nullptr, 0, m_lowerOn, m_lower, m_upperOn, m_upper);
  }
  // Each node takes its input from the one before.
  OdGiConveyorInput* next = &m_selectProc->inputSide();
  if (!m_perspectiveXform.isNull()) {
    next->attachSource(m_perspectiveXform->outputSide());
    m_perspectiveXform->inputSide().attachSource(m_perspectiveNode->outputSide());
    next = &m_perspectiveNode->inputSide();
  }
  // The clipper goes ahead of the projection, so the limits apply to depths the projection has not
  // yet changed.
  if (m_zClipper) next->attachSource(m_zClipper->outputSide());
}

OdGsSelectionConveyor::~OdGsSelectionConveyor() {
  // The links are undone under the same conditions that made them, and here in the body, because
  // the members, the clipper among them, are destroyed right after it.
  if (m_zClipper) {
    OdGiConveyorInput& after =
        m_perspectiveNode.isNull() ? m_selectProc->inputSide() : m_perspectiveNode->inputSide();
    after.detachSource(m_zClipper->outputSide());
  }
  if (!m_perspectiveXform.isNull()) {
    m_perspectiveXform->inputSide().detachSource(m_perspectiveNode->outputSide());
    m_selectProc->inputSide().detachSource(m_perspectiveXform->outputSide());
  }
}

OdGiConveyorInput& OdGsSelectionConveyor::inputSide() {
  if (m_zClipper) return m_zClipper->inputSide();
  return m_perspectiveNode.isNull() ? m_selectProc->inputSide() : m_perspectiveNode->inputSide();
}

void OdGsSelectionConveyor::depthLimits(bool& lowerOn, double& lower, bool& upperOn,
                                        double& upper) const {
  // A limit that is off comes back as 0.0, so the flag has to be read before the value.
  lowerOn = m_lowerOn;
  lower = m_lower;
  upperOn = m_upperOn;
  upper = m_upper;
}

void OdGsSelectionConveyor::setDrawContext(OdGiConveyorContext* context) {
  m_selectProc->attachConveyorContext(context);
  if (!m_perspectiveNode.isNull()) {
    m_perspectiveNode->attachConveyorContext(context);
    m_perspectiveXform->setDrawContext(context);
  }
  if (m_zClipper) m_zClipper->attachConveyorContext(context);
}

void OdGsSelectionConveyor::setDeviationSource(const OdGiDeviation* deviation) {
  m_selectProc->assignDeviation(deviation);
  if (!m_perspectiveNode.isNull()) m_perspectiveNode->assignDeviation(deviation);
  if (m_zClipper) m_zClipper->assignDeviation(deviation);
}
