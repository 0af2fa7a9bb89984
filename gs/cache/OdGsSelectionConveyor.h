// The conveyor a selection draws into, built for one view: the selection node, behind a depth
// clipper where the view clips (a perspective view always: what lies at or behind the eye
// cannot be picked) and, in a perspective view, the projection that puts what is drawn on the
// eye plane where the selection area lies. Lives for one selection.
#pragma once

#include <memory>
#include "gi/OdGiXform.h"
#include "gi/clipping/OdGiOrthoClipper.h"
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "gi/selection/OdGiSelectProc.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiConveyorContext;
class OdGiDeviation;
class OdGsViewImpl;

class OdGsSelectionConveyor {
 public:
  // 255 "Not initialized yet" while the pipeline's classes are not registered.
  explicit OdGsSelectionConveyor(const OdGsViewImpl& view);
  ~OdGsSelectionConveyor();
  OdGsSelectionConveyor(const OdGsSelectionConveyor&) = delete;
  OdGsSelectionConveyor& operator=(const OdGsSelectionConveyor&) = delete;

  // Where the drawing enters: the clipper when there is one, else the selection node.
  OdGiConveyorInput& inputSide();
  OdGiSelectProc& selectProc() const { return *m_selectProc; }
  bool hasDepthClipper() const { return m_zClipper != nullptr; }
  bool hasPerspective() const { return !m_perspectiveNode.isNull(); }
  // The upper and lower depth limits the clipper keeps, each with whether it is on.
  void depthLimits(bool& lowerOn, double& lower, bool& upperOn, double& upper) const;

  void setDrawContext(OdGiConveyorContext* context);
  void setDeviationSource(const OdGiDeviation* deviation);

 private:
  OdGiSelectProcPtr m_selectProc;
  OdGiPerspectivePreprocessorPtr m_perspectiveNode;
  OdGiXformPtr m_perspectiveXform;
  std::unique_ptr<OdStaticRxObject<OdGiOrthoClipper>> m_zClipper;
  bool m_lowerOn = false, m_upperOn = false;
  double m_lower = 0.0, m_upper = 0.0;
};
