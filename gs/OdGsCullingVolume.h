// The region of model space a view's camera can show, and the simple shapes tested against it.
// A parallel view keeps an ortho volume (a plan rectangle, or a view box once it is turned away
// from the plan), a perspective view a frustum of up to six planes. Depth never counts for an ortho
// volume; a frustum's near and far planes count only when its plane count reaches them.
#pragma once

#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGsCullShape {
 public:
  enum Kind { kCullBox = 0, kCullSphere = 1, kCullOrientedBox = 2 };
  virtual ~OdGsCullShape() = default;
  virtual Kind kind() const = 0;
};

struct OdGsCullBox : OdGsCullShape {
  OdGeExtents3d box;
  explicit OdGsCullBox(const OdGeExtents3d& extents) : box(extents) {}
  Kind kind() const override { return kCullBox; }
};

struct OdGsCullSphere : OdGsCullShape {
  OdGePoint3d center;
  double radius;
  OdGsCullSphere(const OdGePoint3d& c, double r) : center(c), radius(r) {}
  Kind kind() const override { return kCullSphere; }
};

struct OdGsCullOrientedBox : OdGsCullShape {
  OdGeBoundBlock3d block;  // base point and three edges whose lengths are the edge lengths
  explicit OdGsCullOrientedBox(const OdGeBoundBlock3d& b) : block(b) {}
  Kind kind() const override { return kCullOrientedBox; }
};

class OdGsCullingVolume : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsCullingVolume);
  enum VolumeType { kOrthoVolume = 0, kFrustumVolume = 1 };
  enum Classification { kCullOutside = 0, kCullIntersects = 1, kCullInside = 2 };

  virtual VolumeType volumeType() const = 0;
  // True when the shape is not wholly outside.
  virtual bool intersects(const OdGsCullShape& shape) const = 0;
  virtual Classification classify(const OdGsCullShape& shape) const = 0;
  virtual void transformBy(const OdGeMatrix3d& xfm) = 0;
};
using OdGsCullingVolumePtr = OdSmartPtr<OdGsCullingVolume>;

class OdGsOrthoCullingVolume : public OdGsCullingVolume {
 public:
  ODRX_DECLARE_MEMBERS(OdGsOrthoCullingVolume);
  virtual void setOrtho(const OdGePoint3d& center, const OdGeVector3d& viewDir,
                        const OdGeVector3d& upVector, double fieldWidth, double fieldHeight) = 0;
};
using OdGsOrthoCullingVolumePtr = OdSmartPtr<OdGsOrthoCullingVolume>;

class OdGsFrustumCullingVolume : public OdGsCullingVolume {
 public:
  ODRX_DECLARE_MEMBERS(OdGsFrustumCullingVolume);
  // The first angle spans the width; the second is the height's angle, or with
  // `secondIsAspect` the width-to-height ratio.
  virtual void setFrustumByAngles(const OdGePoint3d& origin, const OdGeVector3d& direction,
                                  const OdGeVector3d& upVector, double widthAngle,
                                  bool secondIsAspect, double second, unsigned planeCount,
                                  double nearDist, double farDist) = 0;
  // The angle spans the height; the width is the height times the aspect.
  virtual void setFrustum(const OdGePoint3d& origin, const OdGeVector3d& direction,
                          const OdGeVector3d& upVector, double fovAngle, double aspect,
                          unsigned planeCount, double nearDist, double farDist) = 0;
};
using OdGsFrustumCullingVolumePtr = OdSmartPtr<OdGsFrustumCullingVolume>;

class OdGsOrthoCullingVolumeImpl : public OdGsOrthoCullingVolume {
 public:
  enum Form { kPlanRect = 0, kViewBox = 1 };

  VolumeType volumeType() const override { return kOrthoVolume; }
  bool intersects(const OdGsCullShape& shape) const override {
    return classify(shape) != kCullOutside;
  }
  Classification classify(const OdGsCullShape& shape) const override;
  void transformBy(const OdGeMatrix3d& xfm) override;
  void setOrtho(const OdGePoint3d& center, const OdGeVector3d& viewDir,
                const OdGeVector3d& upVector, double fieldWidth, double fieldHeight) override;
  // 4 "Not applicable" unless `source` is an ortho volume too.
  void copyFrom(const OdRxObject* source) override;

  Form form() const { return m_form; }
  // xmin, ymin, xmax, ymax
  const double* planRect() const { return m_planRect; }
  double planZ() const { return m_planZ; }
  const OdGeBoundBlock3d& viewBox() const { return m_viewBox; }

 private:
  Classification classifyPlanRect(const OdGsCullShape& shape) const;
  Classification classifyViewBox(const OdGsCullShape& shape) const;

  Form m_form = kPlanRect;
  double m_planRect[4] = {1e20, 1e20, -1e20, -1e20};
  double m_planZ = 0.0;
  OdGeBoundBlock3d m_viewBox;
};

class OdGsFrustumCullingVolumeImpl : public OdGsFrustumCullingVolume {
 public:
  VolumeType volumeType() const override { return kFrustumVolume; }
  bool intersects(const OdGsCullShape& shape) const override {
    return classify(shape) != kCullOutside;
  }
  Classification classify(const OdGsCullShape& shape) const override;
  void transformBy(const OdGeMatrix3d& xfm) override;
  void setFrustumByAngles(const OdGePoint3d& origin, const OdGeVector3d& direction,
                          const OdGeVector3d& upVector, double widthAngle, bool secondIsAspect,
                          double second, unsigned planeCount, double nearDist,
                          double farDist) override;
  void setFrustum(const OdGePoint3d& origin, const OdGeVector3d& direction,
                  const OdGeVector3d& upVector, double fovAngle, double aspect, unsigned planeCount,
                  double nearDist, double farDist) override;
  // 4 "Not applicable" unless `source` is a frustum volume too.
  void copyFrom(const OdRxObject* source) override;

  unsigned planeCount() const { return m_planeCount; }
  // Four sides, near, far; every normal points into the frustum.
  const OdGePlane& plane(unsigned i) const { return m_planes[i]; }
  bool planeEnabled(unsigned i) const { return m_planeEnabled[i] != 0; }

 private:
  void setUp(const OdGePoint3d& origin, const OdGeVector3d& direction, const OdGeVector3d& upVector,
             double nearWidth, double nearHeight, unsigned planeCount, double nearDist,
             double farDist);

  unsigned m_planeCount = 0;
  OdGePlane m_planes[6];
  unsigned char m_planeEnabled[6] = {0, 0, 0, 0, 0, 0};
};
