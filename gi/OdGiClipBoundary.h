// The clip boundary record that a drawable pushes before nested geometry (a clipped block
// reference): a boundary polygon in the clip plane, the transforms into and out of clip space,
// optional front and back clipping and whether the boundary itself is drawn. Made empty, filled
// by the clip's owner and released after the push.
#pragma once

#include <memory>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

struct OdGiClipBoundary {
  OdGeVector3d m_vNormal{0.0, 0.0, 1.0};
  OdGePoint3d m_ptPoint;
  OdGePoint2dArray m_Points;
  OdGeMatrix3d m_xToClipSpace;
  OdGeMatrix3d m_xInverseBlockRefXForm;
  bool m_bClippingFront = false;
  bool m_bClippingBack = false;
  double m_dFrontClipZ = 0.0;
  double m_dBackClipZ = 0.0;
  bool m_bDrawBoundary = false;
};

// A clip boundary in a form other than the plain polygon (inverted, sectioned ...); the interface
// only carries it. Copies are needed where a pushed boundary must outlive the push (a log that
// replays it later).
class OdGiAbstractClipBoundary {
 public:
  virtual ~OdGiAbstractClipBoundary() = default;
  virtual int type() const = 0;
  virtual std::unique_ptr<OdGiAbstractClipBoundary> clone() const = 0;
};
