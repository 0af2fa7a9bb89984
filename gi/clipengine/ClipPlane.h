// The half-space clip shape: everything on the side the normal points to, the plane included
// within the tolerance, is visible. A plane with sectioning on also collects the outline it
// cuts through closed geometry.
#pragma once

#include "gi/clipengine/ClipPlaneCut.h"
#include "gi/clipengine/ClipShape.h"

namespace ExClip {

class ClipPlane : public ClipShape {
 public:
  explicit ClipPlane(ClipSpace* owner);

  void setPlane(const ClipPlaneDef& plane);
  void setSections(bool on, const ClipTolerance* sectionTolerance);
  const ClipPlaneDef& plane() const { return m_plane; }
  double distance(const OdGePoint3d& p) const { return m_plane.distance(p); }

  bool clipPrism(ClipPrism& prism) const override;
  void prepareForClipping() override;
  bool containsPoint(const OdGePoint3d& point) const override;
  bool markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags,
                        bool& anyOutside) const override;
  int classifyExtents(const ClipExtents& extents, bool precise) const override;
  int classifyBox(const ClipOrientedBox& box, bool precise) const override;
  int classifySphere(const ClipSphere& sphere, bool precise) const override;
  bool clipLine(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                const ClipInterval* range) override;
  bool clipRay(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
               const ClipInterval* range) override;
  bool clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points, ClipParamChain& out,
                    const ClipInterval* range) override;
  bool clipCurve(const ClipCurveRef& curve, ClipParamChain& out,
                 const ClipInterval* range) override;
  void clipLoops(ClipLoopList& in, ClipLoopList& out, ClipLoopStats& stats) override;

 private:
  void updateTolerance();
  ClipPlaneDef m_plane;
};

}  // namespace ExClip
