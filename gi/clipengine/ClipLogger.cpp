/*
 * Turns calls into flat binary records: a 32-bit code, then the arguments in a fixed order, with
 * no length field. A reader has to know the layout behind each code, so changing the order or
 * width of a write here changes the format that kVersion labels. The public methods build their
 * records from small private writers, which all end in raw or byte, and these two drop the data
 * while no stream is attached. Recording begins with start and ends with finish; the only state in
 * between is a stream pointer that this class does not own.
 */
#include "gi/clipengine/ClipLogger.h"
#include <array>
#include <cstring>
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeLinearEnt3d.h"
#include "platform/kernel/OdStreamBuf.h"

namespace ExClip {

namespace {

// Shifts rather than copying memory, so the byte order is the same on any host: the 32-bit value
// 0x01020304 becomes 04 03 02 01. Callers convert signed values to unsigned first.
template <class U>
std::array<std::uint8_t, sizeof(U)> littleEndian(U bits) {
  std::array<std::uint8_t, sizeof(U)> out{};
  for (std::size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return out;
}

}  // namespace

void ClipLogger::start(OdStreamBuf* stream) {
  if (!stream || m_stream) return;
  // The pointer has to be set before the header is written, since raw discards data without one.
  m_stream = stream;
  const std::uint8_t magic[4] = {0x45, 0x43, 0x4C, 0x30};
  raw(magic, 4);
  int32(static_cast<std::int32_t>(0xAABBCCDDu));
  int32(kVersion);
}

void ClipLogger::finish() {
  if (!m_stream) return;
  // The end code has to go out before the pointer is cleared, or raw would drop it. The stream is
  // neither flushed nor closed here.
  code(kClipLogEnd);
  m_stream = nullptr;
}

// Doing nothing without a stream lets the record methods run without first asking attached. The
// narrowing to 32 bits loses nothing, as the callers pass 4 or 8 bytes.
void ClipLogger::raw(const void* data, std::size_t size) {
  if (m_stream) m_stream->putBytes(data, static_cast<OdUInt32>(size));
}

void ClipLogger::byte(bool b) {
  if (m_stream) m_stream->putByte(b ? 1 : 0);
}

void ClipLogger::int32(std::int32_t v) {
  const auto bytes = littleEndian(static_cast<std::uint32_t>(v));
  raw(bytes.data(), bytes.size());
}

// Copies the bit pattern instead of converting the number, so a replay gets exactly the same
// double, NaN and negative zero included. 1.0 goes out as 00 00 00 00 00 00 F0 3F.
void ClipLogger::real(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const auto bytes = littleEndian(bits);
  raw(bytes.data(), bytes.size());
}

void ClipLogger::point(const OdGePoint3d& p) {
  real(p.x);
  real(p.y);
  real(p.z);
}

void ClipLogger::vector(const OdGeVector3d& v) {
  real(v.x);
  real(v.y);
  real(v.z);
}

// Identifies a shape by its address, widened to 64 bits so that the field has one size on 32-bit
// and 64-bit builds. The shape is not read; the number only links records within one recording.
void ClipLogger::shape(const ClipShape* s) {
  const auto id = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(s));
  const auto bytes = littleEndian(static_cast<std::uint64_t>(id));
  raw(bytes.data(), bytes.size());
}

void ClipLogger::tolerance(const ClipTolerance* t) {
  // A null tolerance takes the same 12 bytes as a given one, so a reader cannot tell it from mode
  // 0 with 1e-10.
  int32(t ? t->mode : 0);
  real(t ? t->value : 1e-10);
}

void ClipLogger::param(const std::optional<ClipParam>& p) {
  // The presence byte comes first because it sets the length: an absent bound takes 1 byte, a
  // present one 14 (1 + 8 + 4 + 1).
  byte(p.has_value());
  if (!p) return;
  real(p->value);
  int32(p->segment);
  byte(p->entering);
}

// Writes no count: a 1 precedes each interval and a 0 ends the list. A single interval open on
// both sides is 1, 0, 0, 0, and an empty list is just 0.
void ClipLogger::intervals(const ClipIntervalList& list) {
  for (const ClipInterval& i : list) {
    byte(true);
    param(i.start);
    param(i.end);
  }
  byte(false);
}

void ClipLogger::loop(const ClipLoop& l) {
  // True only with one attribute record per vertex, which keeps attrs[i] below in range.
  const bool withAttrs = l.hasAttrs();
  for (std::size_t i = 0; i < l.vertices.size(); ++i) {
    byte(true);
    point(l.vertices[i]);
    byte(withAttrs);
    if (withAttrs) {
      const ClipVertexAttrs& a = l.attrs[i];
      int32(a.id);
      int32(a.idA);
      int32(a.idB);
      int32(static_cast<std::int32_t>(a.flags));
      for (float c : a.color) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &c, sizeof bits);
        // Passes the float's bits, not a rounded value: 1.0f is written as 0x3F800000.
        int32(static_cast<std::int32_t>(bits));
      }
      vector(a.normal);
      for (double t : a.texture) real(t);
    }
    byte(false);  // crossing markers live only inside a cut
  }
  byte(false);
}

void ClipLogger::setSections(const ClipShape* s, bool on, const ClipTolerance* t) {
  code(kClipLogSetSections);
  shape(s);
  byte(on);
  tolerance(t);
}

void ClipLogger::setTolerance(const ClipShape* s, const ClipTolerance& t,
                              const ClipTolerance* second) {
  code(kClipLogSetTolerance);
  shape(s);
  tolerance(&t);
  tolerance(second);
}

void ClipLogger::setPlane(const ClipShape* s, const ClipPlaneDef& plane) {
  code(kClipLogSetPlane);
  shape(s);
  point(plane.origin);
  vector(plane.normal);
  real(plane.d);
}

void ClipLogger::addContour(const ClipShape* s, std::size_t count, const OdGePoint3d* points,
                            const OdGeVector3d& normal, double signedArea, std::int32_t sense) {
  code(kClipLogAddContour);
  shape(s);
  int32(static_cast<std::int32_t>(count));
  for (std::size_t i = 0; i < count; ++i) point(points[i]);
  vector(normal);
  real(signedArea);
  int32(sense);
}

void ClipLogger::shapeRecord(ClipLogCode c, const ClipShape* s) {
  code(c);
  shape(s);
}

void ClipLogger::removeShape(const ClipShape* s, bool deleteIt) {
  code(kClipLogRemoveShape);
  shape(s);
  byte(deleteIt);
}

void ClipLogger::clipLine(ClipLogCode c, const OdGePoint3d& base, const OdGeVector3d& direction,
                          const ClipIntervalList& list) {
  code(c);
  point(base);
  vector(direction);
  intervals(list);
}

void ClipLogger::clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points,
                              const ClipIntervalList& list) {
  code(kClipLogClipPolyline);
  int32(segmentCount);
  // n segments have n + 1 points, hence the inclusive bound: 3 segments log 4 points. For null
  // points the intervals follow the count directly.
  for (std::int32_t i = 0; points && i <= segmentCount; ++i) point(points[i]);
  intervals(list);
}

void ClipLogger::curveRecord(const OdGeCurve3d& curve) {
  // The kind goes first because it decides what follows, and the casts below rely on it naming the
  // concrete class. A kind that no branch handles leaves just its number.
  const OdGe::EntityId kind = curve.type();
  int32(static_cast<std::int32_t>(kind));
  if (kind == OdGe::kCircArc3d) {
    const auto& arc = static_cast<const OdGeCircArc3d&>(curve);
    point(arc.center());
    vector(arc.normal());
    real(arc.radius());
    // The angles are measured from this vector, so without it they would not fix the arc's ends.
    vector(arc.refVec());
    real(arc.startAng());
    real(arc.endAng());
  } else if (kind == OdGe::kEllipArc3d) {
    const auto& arc = static_cast<const OdGeEllipArc3d&>(curve);
    point(arc.center());
    vector(arc.majorAxis());
    real(arc.majorRadius());
    vector(arc.minorAxis());
    real(arc.minorRadius());
    real(arc.startAng());
    real(arc.endAng());
  } else if (kind == OdGe::kLine3d || kind == OdGe::kRay3d) {
    // Lines and rays share one layout; the kind already written tells them apart.
    const auto& line = static_cast<const OdGeLinearEnt3d&>(curve);
    point(line.pointOnLine());
    vector(line.direction());
  } else if (kind == OdGe::kLineSeg3d) {
    const auto& seg = static_cast<const OdGeLineSeg3d&>(curve);
    point(seg.startPoint());
    point(seg.endPoint());
  }
}

void ClipLogger::clipCurve(const OdGeCurve3d& curve, bool joinSeam, const ClipIntervalList& list) {
  code(kClipLogClipCurve);
  curveRecord(curve);
  byte(joinSeam);
  intervals(list);
}

void ClipLogger::clipLoops(const ClipLoopList& loops) {
  code(kClipLogClipLoops);
  for (const ClipLoop& l : loops) {
    byte(true);
    loop(l);
  }
  byte(false);
}

void ClipLogger::containsPoint(const OdGePoint3d& p) {
  code(kClipLogContainsPoint);
  point(p);
}

void ClipLogger::markPointsInside(std::size_t count, const OdGePoint3d* points,
                                  const std::uint8_t* flags) {
  code(kClipLogMarkPointsInside);
  int32(static_cast<std::int32_t>(count));
  // All points come before all flags. For 2 points the count is followed by 48 bytes of
  // coordinates and then 2 flag bytes.
  for (std::size_t i = 0; i < count; ++i) point(points[i]);
  for (std::size_t i = 0; i < count; ++i) byte(flags[i] != 0);
}

void ClipLogger::classifyExtents(const ClipExtents& e, bool flag, bool sectionedOnly) {
  code(kClipLogClassifyExtents);
  point(e.min);
  point(e.max);
  byte(flag);
  byte(sectionedOnly);
}

void ClipLogger::classifyBox(const ClipOrientedBox& box, bool flag) {
  code(kClipLogClassifyBox);
  point(box.origin);
  vector(box.a);
  vector(box.b);
  vector(box.c);
  byte(flag);
  // This constant zero gives the record the same two-byte tail as classifyExtents; classifySphere
  // does likewise.
  byte(false);
}

void ClipLogger::classifySphere(const ClipSphere& sphere, bool flag) {
  code(kClipLogClassifySphere);
  point(sphere.centre);
  real(sphere.radius);
  byte(flag);
  byte(false);
}

void ClipLogger::loopsAndPair(ClipLogCode c, const ClipLoopList& loops,
                              const ClipTolerancePair& tol) {
  code(c);
  for (const ClipLoop& l : loops) {
    byte(true);
    loop(l);
  }
  byte(false);
  // The second tolerance precedes the first, and a reader has to take them in that order.
  real(tol.second);
  real(tol.first);
}

void ClipLogger::normalizeLoops(const ClipLoopList& loops, std::int32_t mode, bool keepFirstHeader,
                                const OdGeVector3d* normal, const double* tol) {
  code(kClipLogNormalizeLoops);
  for (const ClipLoop& l : loops) {
    byte(true);
    loop(l);
  }
  byte(false);
  int32(mode);
  byte(keepFirstHeader);
  // Each optional argument is announced by a byte, so the reader knows whether its value follows.
  // The single tolerance is written twice, giving two reals as in loopsAndPair.
  byte(normal != nullptr);
  if (normal) vector(*normal);
  byte(tol != nullptr);
  if (tol) {
    real(*tol);
    real(*tol);
  }
}

void ClipLogger::setSectionCollection(bool on) {
  code(kClipLogSetSectionCollection);
  byte(on);
}

void ClipLogger::finishSections(bool collected, bool loopsWanted, bool chainsWanted,
                                bool fullReset) {
  code(kClipLogFinishSections);
  byte(collected);
  byte(loopsWanted);
  byte(chainsWanted);
  byte(fullReset);
}

}  // namespace ExClip
