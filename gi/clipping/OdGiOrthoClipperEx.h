// The clipping node of the model-to-view processor: a stack of clip stages, each some clip
// planes and at most one clip polygon extruded into a prism (contours with holes, possibly
// inverted). What passes lies inside every stage. The geometry is clipped by the clipping
// engine (gi/clipengine/ClipSpace.h); primitives that lie wholly inside or outside are passed or
// dropped whole after a box test, so an uncut curve or text leaves the node exactly as it came.
//
// Where sectioning planes cut closed geometry, the node collects the cut outline and hands it
// out through its section output (emitSections).
#pragma once

#include <vector>
#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdArray.h"

class OdGeBoundBlock3d;
class OdStreamBuf;

// One clip plane as a stage takes it: the visible side is the side the normal points to.
struct OdGiClipPlaneDesc {
  enum Kind : OdInt32 { kOther = 0, kLower = 1, kUpper = 2 };
  OdGePoint3d point;
  OdGeVector3d normal{0.0, 0.0, 1.0};
  OdInt32 kind = kOther;
  // Two tolerance settings (value, mode): the plane's own and the one its section outline uses.
  double tolerance = 1e-10;
  OdInt32 toleranceMode = 0;
  double sectionTolerance = 1e-10;
  OdInt32 sectionToleranceMode = 0;
};
using OdGiClipPlaneDescArray = std::vector<OdGiClipPlaneDesc>;

// A box of a primitive as something that can describe itself: a base point and three edges.
class OdGiBoundBlockSource {
 public:
  virtual ~OdGiBoundBlockSource() = default;
  virtual void boundBlock(OdGePoint3d& base, OdGeVector3d& a, OdGeVector3d& b,
                          OdGeVector3d& c) const = 0;
};

class OdGiOrthoClipperEx : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiOrthoClipperEx);
  // 255 "Not initialized yet" when the class is not registered.
  static OdSmartPtr<OdGiOrthoClipperEx> createInstance();

  // How a stage's contours say which bound material and which bound holes.
  enum ContourKind : OdInt32 {
    kNested = 1,       // by nesting: inside an odd number of the others is a hole
    kSigned = 2,       // negative sizes are holes
    kByArea = 3,       // by the signed area about the prism direction
    kByNormal = 4,     // by the contour's own normal against the prism direction
    kMergeNested = 5,  // merged by a union first, then as kSigned
    kMergeSigned = 6,  // the same, negative input sizes being holes
  };
  // Results of clipStatus.
  enum Status : int { kStatusClear = 0, kStatusCut = 8, kStatusDropped = 16 };

  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  virtual void assignDeviation(const OdGiDeviation* deviation) = 0;
  virtual void assignFixedDeviations(const OdArray<double>& deviations) = 0;

  virtual void assignClipBoundary(const OdGePoint2dArray& points, bool clipLower, double lowerZ,
                                  bool clipUpper, double upperZ) = 0;
  virtual void currentClipBoundary(OdGePoint2dArray& points, bool& clipLower, double& lowerZ,
                                   bool& clipUpper, double& upperZ) const = 0;
  // Replaces every stage by the one the record (and the extended boundary when given) makes.
  virtual void assignClipBoundaryRecord(const OdGiClipBoundary& boundary,
                                        const OdGiAbstractClipBoundary* extended = nullptr,
                                        const OdGeMatrix3d* xform = nullptr) = 0;
  virtual void assignClipContours(bool merge, const OdIntArray& sizes,
                                  const OdGePoint2dArray& points, bool clipLower, double lowerZ,
                                  bool clipUpper, double upperZ) = 0;
  virtual void assignClipPolygon(bool inverted, const OdGePoint2dArray& points, bool clipLower,
                                 double lowerZ, bool clipUpper, double upperZ) = 0;
  // The first stage: its contours (sizes signed, holes negative) and its z planes.
  virtual void currentClipPolygon(OdIntArray& sizes, OdGePoint2dArray& points, bool& clipLower,
                                  double& lowerZ, bool& clipUpper, double& upperZ) const = 0;
  virtual void currentClipPolygonInverted(bool& inverted, OdIntArray& sizes,
                                          OdGePoint2dArray& points, bool& clipLower, double& lowerZ,
                                          bool& clipUpper, double& upperZ) const = 0;

  virtual bool isEmpty() const = 0;
  virtual bool isInverted() const = 0;
  virtual bool hasSeveralContours() const = 0;
  virtual bool isSingleStage() const = 0;
  virtual bool clipsEverything() const = 0;
  // 2 several contours, 1 inverted, 4 planes without a polygon, else 0.
  virtual int firstStageKind() const = 0;
  virtual void setAnalyticCurves(bool on) = 0;
  virtual bool analyticCurves() const = 0;
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool isEnabled() const = 0;
  // Kind 0 only (else OdError 28): the memory that one batch of shell faces may take.
  virtual void setMemoryLimit(int kind, OdUInt64 bytes) = 0;
  virtual OdUInt64 memoryLimit(int kind) const = 0;

  // Contour sizes are signed as `contourKind` needs; points lie in the plane whose normal is
  // the prism direction. `tags` (two values) mark the faces that the polygon cuts.
  virtual void pushClipStage(OdUInt32 contourCount, const OdInt32* sizes, OdUInt32 pointCount,
                             const OdGePoint3d* points, const OdGeVector3d* direction,
                             bool inverted, int contourKind, const OdGeMatrix3d* xform,
                             OdUInt32 planeCount, const OdGiClipPlaneDesc* planes,
                             int sectionMode = 0, const int* tags = nullptr) = 0;
  virtual void pushClipContours(OdUInt32 contourCount, const OdInt32* sizes, OdUInt32 pointCount,
                                const OdGePoint2d* points, bool inverted, int contourKind,
                                const OdGeMatrix3d* xform, OdUInt32 planeCount,
                                const OdGiClipPlaneDesc* planes, int sectionMode = 0) = 0;
  virtual void pushClipPlanes(OdUInt32 planeCount, const OdGiClipPlaneDesc* planes,
                              const OdGeMatrix3d* xform = nullptr, int sectionMode = 0) = 0;
  virtual void pushClipBoundaryRecord(const OdGiClipBoundary& boundary,
                                      const OdGiAbstractClipBoundary* extended = nullptr,
                                      const OdGeMatrix3d* xform = nullptr) = 0;
  virtual bool popClipStage() = 0;
  virtual void clearClipStages(bool fullReset = false) = 0;
  virtual void releaseBuffers() = 0;

  virtual OdUInt32 stageCount() const = 0;
  virtual void stageInfo(OdUInt32 index, OdUInt32& planeCount, OdUInt32& contourCount,
                         bool& inverted) const = 0;
  virtual bool stageHasSections(OdUInt32 index) const = 0;
  virtual void stagePlanes(OdUInt32 index, OdGiClipPlaneDescArray& planes) const = 0;
  virtual void stageContours3d(OdUInt32 index, OdIntArray& sizes, OdGePoint3dArray& points,
                               OdGePoint3d& origin) const = 0;
  virtual void stageContours2d(OdUInt32 index, OdIntArray& sizes, OdGePoint2dArray& points,
                               OdGePoint3d& origin) const = 0;

  virtual int clipStatus() const = 0;
  virtual void clearClipStatus() = 0;
  // 1 inside, 0 crossing, -1 outside.
  virtual int classifyPoint(const OdGePoint3d& point) const = 0;
  virtual int classifySphere(const OdGePoint3d& centre, double radius) const = 0;
  virtual int classifyExtents(const OdGeExtents3d& extents) const = 0;
  virtual int classifyBoundBlock(const OdGiBoundBlockSource& block) const = 0;

  virtual void enableLogging(OdStreamBuf* stream) = 0;
  virtual void disableLogging() = 0;
  virtual bool isLogging() const = 0;

  virtual OdGiConveyorOutput& sectionOutput() = 0;
  virtual void emitSections(bool closedLoops, bool openChains, bool reset) = 0;
};
using OdGiOrthoClipperExPtr = OdSmartPtr<OdGiOrthoClipperEx>;
