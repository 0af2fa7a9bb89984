// Records every call made to a clip space and to the setters of its shapes, with all their
// arguments, into a binary stream, so that a clipping fault seen in a picture can be replayed
// outside the program. Multi-byte values are written little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include "gi/clipengine/ClipLoopTools.h"
#include "gi/clipengine/ClipPlaneCut.h"
#include "gi/clipengine/ClipRecords.h"
#include "gi/clipengine/ClipTolerance.h"

class OdStreamBuf;
class OdGeCurve3d;

namespace ExClip {

class ClipShape;

class ClipLogBase {
 public:
  virtual ~ClipLogBase() = default;
};

enum ClipLogCode : std::int32_t {
  kClipLogSetSections = 0,
  kClipLogSetTolerance = 1,
  kClipLogSetPlane = 2,
  kClipLogAddContour = 4,
  kClipLogReset = 5,
  kClipLogAppendShape = 6,
  kClipLogRemoveShape = 7,
  kClipLogCreatePlane = 9,
  kClipLogCreatePoly = 10,
  kClipLogClipLine = 11,
  kClipLogClipRay = 12,
  kClipLogClipPolyline = 13,
  kClipLogClipCurve = 14,
  kClipLogClipLoops = 15,
  kClipLogContainsPoint = 16,
  kClipLogMarkPointsInside = 17,
  kClipLogClassifyExtents = 18,
  kClipLogClassifyBox = 19,
  kClipLogClassifySphere = 20,
  kClipLogOverlapsShape = 21,
  kClipLogBridgeHoles = 22,
  kClipLogSplitTouchingLoops = 23,
  kClipLogNormalizeLoops = 24,
  kClipLogSetSectionCollection = 27,
  kClipLogFinishSections = 28,
  kClipLogEnd = 29,
};

class ClipLogger : public ClipLogBase {
 public:
  static constexpr std::int32_t kVersion = 30;

  // Starts recording (header first); ignored for a null stream or while one is attached.
  void start(OdStreamBuf* stream);
  // Writes the end record and forgets the stream.
  void finish();
  bool attached() const { return m_stream != nullptr; }

  void setSections(const ClipShape* shape, bool on, const ClipTolerance* tolerance);
  void setTolerance(const ClipShape* shape, const ClipTolerance& tolerance,
                    const ClipTolerance* second);
  void setPlane(const ClipShape* shape, const ClipPlaneDef& plane);
  void addContour(const ClipShape* shape, std::size_t count, const OdGePoint3d* points,
                  const OdGeVector3d& normal, double signedArea, std::int32_t sense);
  void reset() { code(kClipLogReset); }
  void shapeRecord(ClipLogCode c, const ClipShape* shape);
  void removeShape(const ClipShape* shape, bool deleteIt);
  void clipLine(ClipLogCode c, const OdGePoint3d& base, const OdGeVector3d& direction,
                const ClipIntervalList& list);
  void clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points,
                    const ClipIntervalList& list);
  void clipCurve(const OdGeCurve3d& curve, bool joinSeam, const ClipIntervalList& list);
  void clipLoops(const ClipLoopList& loops);
  void containsPoint(const OdGePoint3d& point);
  void markPointsInside(std::size_t count, const OdGePoint3d* points, const std::uint8_t* flags);
  void classifyExtents(const ClipExtents& extents, bool flag, bool sectionedOnly);
  void classifyBox(const ClipOrientedBox& box, bool flag);
  void classifySphere(const ClipSphere& sphere, bool flag);
  void loopsAndPair(ClipLogCode c, const ClipLoopList& loops, const ClipTolerancePair& tol);
  void normalizeLoops(const ClipLoopList& loops, std::int32_t mode, bool keepFirstHeader,
                      const OdGeVector3d* normal, const double* tolerance);
  void setSectionCollection(bool on);
  void finishSections(bool collected, bool loopsWanted, bool chainsWanted, bool fullReset);

 private:
  void code(ClipLogCode c) { int32(c); }
  void byte(bool b);
  void int32(std::int32_t v);
  void real(double v);
  void point(const OdGePoint3d& p);
  void vector(const OdGeVector3d& v);
  void shape(const ClipShape* s);
  void tolerance(const ClipTolerance* t);
  void intervals(const ClipIntervalList& list);
  void param(const std::optional<ClipParam>& p);
  void loop(const ClipLoop& l);
  void raw(const void* data, std::size_t size);
  // A curve's part of a record: its kind, then its defining values by kind.
  void curveRecord(const OdGeCurve3d& curve);

  OdStreamBuf* m_stream = nullptr;
};

}  // namespace ExClip
