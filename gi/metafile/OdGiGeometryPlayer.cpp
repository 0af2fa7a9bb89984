// Reading a geometry recording back into calls on a destination.
#include <cmath>
#include <cstring>
#include <vector>
#include "gi/metafile/OdGiGeometryRecorder.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace op = OdGiRecordOpcode;

namespace {

// Reads fields with every count checked against the bytes left before the end, so that a
// damaged recording fails with an error instead of asking for unbounded memory.
class FieldReader {
 public:
  // The end is an absolute stream position. A reader has no position of its own, so several
  // readers on one stream simply continue from where the last one stopped.
  FieldReader(OdStreamBuf& stream, OdUInt64 end) : m_stream(stream), m_end(end) {}

  template <class T>
  T get() {
    // Copies raw bytes in the memory layout of T, with no conversion, so T must match exactly the
    // type that was written, padding included.
    T value;
    read(&value, sizeof(T));
    return value;
  }
  template <class T>
  std::vector<T> getArray(long long count) {
    // Refuses a negative count or one needing more than the remaining bytes, before the vector is
    // allocated. A count of zero gives an empty vector and reads nothing.
    if (count < 0 || static_cast<unsigned long long>(count) * sizeof(T) > left())
      throw OdError(eInvalidInput);
    std::vector<T> values(static_cast<std::size_t>(count));
    if (count > 0) read(values.data(), sizeof(T) * values.size());
    return values;
  }
  // For fields that are always stored, with a zero vector standing for "none". The bytes are
  // consumed in both cases. The returned pointer refers to the caller's storage, which must
  // outlive the call it is passed to.
  OdGeVector3d* optionalVector(OdGeVector3d& storage) {
    storage = get<OdGeVector3d>();
    // Each component is compared separately, so (0, 0, 1e-12) counts as absent while (0, 0, 1e-9)
    // is kept.
    const bool zero = std::fabs(storage.x) <= 1e-10 && std::fabs(storage.y) <= 1e-10 &&
                      std::fabs(storage.z) <= 1e-10;
    return zero ? nullptr : &storage;
  }
  template <class T>
  T* ref() {
    // The stream holds the address itself, not the object. It means something only in the process
    // that recorded it and while the object lives; no ownership is taken.
    return reinterpret_cast<T*>(get<std::uint64_t>());
  }

 private:
  OdUInt64 left() {
    const OdUInt64 at = m_stream.tell();
    // A position past the end yields 0, since the unsigned subtraction would otherwise wrap to a
    // huge number.
    return at < m_end ? m_end - at : 0;
  }
  void read(void* out, std::size_t bytes) {
    // Checked before the first byte is copied, so a field that does not fit fails whole, with
    // nothing of it consumed.
    if (bytes > left()) throw OdError(eInvalidInput);
    auto* p = static_cast<OdUInt8*>(out);
    while (bytes > 0) {
      // The stream takes a 32-bit length, so large arrays are read in pieces of at most 1 GiB; 2.5
      // GiB takes three calls.
      const OdUInt32 piece = static_cast<OdUInt32>(std::min<std::size_t>(bytes, 0x40000000u));
      m_stream.getBytes(p, piece);
      p += piece;
      bytes -= piece;
    }
  }
  OdStreamBuf& m_stream;
  OdUInt64 m_end;
};

// Arrays of an attribute block, owned for the duration of one call.
struct EdgeBlock {
  // The vectors own the arrays and data holds pointers into them, so the block must stay alive,
  // and its vectors unchanged, until the drawing call returns. A copy of the block would still
  // point into the original's arrays.
  std::vector<OdUInt16> colors;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdDbStub*> layers, linetypes;
  std::vector<OdInt32> markers;
  std::vector<OdUInt8> visibility;
  OdGiEdgeData data;
  bool present = false;
  void read(FieldReader& r) {
    const OdInt32 n = r.get<OdInt32>();
    // A count of zero or less is the entire block: no flags word follows, and get() then answers
    // null.
    if (n <= 0) return;
    present = true;
    const OdUInt16 flags = r.get<OdUInt16>();
    // Arrays follow the flags word in ascending bit order, each with n elements, so these tests
    // cannot be reordered. With n = 4 and flags 0x11, 8 bytes of colours are followed by 16 bytes
    // of markers.
    if (flags & 0x1) data.setColors((colors = r.getArray<OdUInt16>(n)).data());
    if (flags & 0x2) data.setTrueColors((trueColors = r.getArray<OdCmEntityColor>(n)).data());
    if (flags & 0x4) data.setLayers((layers = r.getArray<OdDbStub*>(n)).data());
    if (flags & 0x8) data.setLinetypes((linetypes = r.getArray<OdDbStub*>(n)).data());
    if (flags & 0x10) data.setSelectionMarkers((markers = r.getArray<OdInt32>(n)).data());
    if (flags & 0x20) data.setVisibility((visibility = r.getArray<OdUInt8>(n)).data());
  }
  const OdGiEdgeData* get() const { return present ? &data : nullptr; }
};

// Works like EdgeBlock but with its own bit meanings: 0x8 is linetypes there and selection markers
// here, so the flags of one block cannot be read with the other's code.
struct FaceBlock {
  std::vector<OdUInt16> colors;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdDbStub*> layers, materials;
  std::vector<OdInt32> markers;
  std::vector<OdGeVector3d> normals;
  std::vector<OdUInt8> visibility;
  std::vector<OdGiMapper> mappers;
  std::vector<OdUInt32> transparency;
  OdGiFaceData data;
  bool present = false;
  void read(FieldReader& r) {
    const OdInt32 n = r.get<OdInt32>();
    if (n <= 0) return;
    present = true;
    const OdUInt16 flags = r.get<OdUInt16>();
    if (flags & 0x1) data.setColors((colors = r.getArray<OdUInt16>(n)).data());
    if (flags & 0x2) data.setTrueColors((trueColors = r.getArray<OdCmEntityColor>(n)).data());
    if (flags & 0x4) data.setLayers((layers = r.getArray<OdDbStub*>(n)).data());
    if (flags & 0x8) data.setSelectionMarkers((markers = r.getArray<OdInt32>(n)).data());
    if (flags & 0x10) data.setNormals((normals = r.getArray<OdGeVector3d>(n)).data());
    if (flags & 0x20) data.setVisibility((visibility = r.getArray<OdUInt8>(n)).data());
    if (flags & 0x40) data.setMaterials((materials = r.getArray<OdDbStub*>(n)).data());
    if (flags & 0x80) data.setMappers((mappers = r.getArray<OdGiMapper>(n)).data());
    if (flags & 0x100) data.setTransparency((transparency = r.getArray<OdUInt32>(n)).data());
  }
  const OdGiFaceData* get() const { return present ? &data : nullptr; }
};

struct VertexBlock {
  std::vector<OdGeVector3d> normals;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdGePoint3d> mapping;
  OdGiVertexData data;
  bool present = false;
  void read(FieldReader& r) {
    const OdInt32 n = r.get<OdInt32>();
    if (n <= 0) return;
    present = true;
    const OdUInt16 flags = r.get<OdUInt16>();
    // The orientation is stored whenever the block is present, between the flags and the arrays. A
    // block with no flag bits set therefore still passes an orientation on.
    data.setOrientationFlag(r.get<OdInt16>());
    if (flags & 0x1) data.setNormals((normals = r.getArray<OdGeVector3d>(n)).data());
    if (flags & 0x2) data.setTrueColors((trueColors = r.getArray<OdCmEntityColor>(n)).data());
    if (flags & 0x4) data.setMappingCoords((mapping = r.getArray<OdGePoint3d>(n)).data());
  }
  const OdGiVertexData* get() const { return present ? &data : nullptr; }
};

// A text of the record: a negative length is a terminated string of that many characters.
struct TextField {
  std::vector<OdChar> chars;
  OdInt32 length = 0;
  void read(FieldReader& r) {
    const OdInt32 stored = r.get<OdInt32>();
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const long long n = stored < 0 ? -static_cast<long long>(stored) : stored;
    chars = r.getArray<OdChar>(n);
    // The added terminator makes the buffer end properly even when no characters were stored. A
    // stored -5 reads five characters and passes length -1, a stored 5 reads five and passes 5,
    // and 0 passes an empty string with length 0.
    chars.push_back(0);
    length = stored < 0 ? -1 : stored;
  }
};

}  // namespace

// Plays from the current stream position up to the absolute position given, so a caller wanting
// the whole recording rewinds first. Each pass reads a 32-bit opcode and lets playRecord consume
// its fields. The end is kept in a member because playRecord and playTraits build their own
// readers from it.
OdUInt64 OdGiGeometryPlayer::playGeometry(OdUInt64 end) {
  m_end = end;
  while (m_stream.tell() < end) {
    FieldReader r(m_stream, end);
    playRecord(r.get<OdInt32>());
  }
  return m_stream.tell();
}

// Expects the stream just after the opcode. Each case must consume exactly the fields that were
// written, in the same order, since the next opcode is read from wherever this one stops.
void OdGiGeometryPlayer::playRecord(OdInt32 opcode) {
  FieldReader r(m_stream, m_end);
  OdGiConveyorGeometry& d = m_destination;
  OdGeVector3d extrusionStorage, normalStorage;
  switch (opcode) {
    case op::kPassExtents: {
      const std::vector<OdGePoint3d> box = r.getArray<OdGePoint3d>(2);
      d.passExtents(box.data(), r.get<OdUInt8>() != 0);
      return;
    }
    case op::kCircle: {
      // Fields go into locals first because C++ does not fix the order in which arguments are
      // evaluated; at most one read may stay inside the drawing call.
      const auto center = r.get<OdGePoint3d>();
      const auto radius = r.get<double>();
      const auto normal = r.get<OdGeVector3d>();
      d.drawCircle(center, radius, normal, r.optionalVector(extrusionStorage));
      return;
    }
    case op::kCircle3pt: {
      // Read as one array for the same reason: three separate reads as arguments could come out in
      // a different order.
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(3);
      d.drawCircle3pt(p[0], p[1], p[2], r.optionalVector(extrusionStorage));
      return;
    }
    case op::kCircularArc: {
      const auto center = r.get<OdGePoint3d>();
      const auto radius = r.get<double>();
      const auto normal = r.get<OdGeVector3d>();
      const auto start = r.get<OdGeVector3d>();
      const auto sweep = r.get<double>();
      const auto type = OdGiArcType(r.get<OdUInt16>());
      d.drawCircularArc(center, radius, normal, start, sweep, type,
                        r.optionalVector(extrusionStorage));
      return;
    }
    case op::kCircularArc3pt: {
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(3);
      const auto type = OdGiArcType(r.get<OdUInt16>());
      d.drawCircularArc3pt(p[0], p[1], p[2], type, r.optionalVector(extrusionStorage));
      return;
    }
    case op::kPolyline: {
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(r.get<OdInt32>());
      const OdUInt16 flags = r.get<OdUInt16>();
      if (flags & 0x1) normalStorage = r.get<OdGeVector3d>();
      if (flags & 0x2) extrusionStorage = r.get<OdGeVector3d>();
      // The marker is stored in 64 bits and narrowed to 32 here; without its flag the field is
      // missing from the stream and -1 is passed.
      const OdInt32 marker = (flags & 0x4) ? static_cast<OdInt32>(r.get<std::int64_t>()) : -1;
      d.drawPolyline(static_cast<OdInt32>(p.size()), p.data(),
                     (flags & 0x1) ? &normalStorage : nullptr,
                     (flags & 0x2) ? &extrusionStorage : nullptr, marker);
      return;
    }
    case op::kPline: {
      OdGiRPlPlineProc pline;
      pline.closed = r.get<OdUInt8>() != 0;
      pline.normalVector = r.get<OdGeVector3d>();
      pline.thicknessValue = r.get<double>();
      pline.constantWidth = r.get<double>();
      pline.plinegen = r.get<OdUInt8>() != 0;
      pline.elevationValue = r.get<double>();
      pline.segments = r.getArray<OdGiRPlPlineProc::Segment>(r.get<OdInt32>());
      // Whether the segments have widths is not stored but worked out again: one non-zero start or
      // end width is enough to set it.
      for (const OdGiRPlPlineProc::Segment& s : pline.segments)
        pline.segmentWidths |= s.startWidth != 0.0 || s.endWidth != 0.0;
      OdGeMatrix3d xform;
      const bool hasXform = r.get<OdUInt8>() != 0;
      // The matrix is in the stream only when the byte before it is non-zero; otherwise the two
      // segment numbers follow at once.
      if (hasXform) xform = r.get<OdGeMatrix3d>();
      const OdInt32 first = r.get<OdInt32>();
      const OdInt32 bound = r.get<OdInt32>();
      d.plineProc(pline, hasXform ? &xform : nullptr, static_cast<OdUInt32>(first),
                  static_cast<OdUInt32>(bound));
      return;
    }
    case op::kPolygon: {
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(r.get<OdInt32>());
      const OdUInt8 flags = r.get<OdUInt8>();
      if (flags & 0x1) normalStorage = r.get<OdGeVector3d>();
      if (flags & 0x2) extrusionStorage = r.get<OdGeVector3d>();
      d.drawPolygon(static_cast<OdInt32>(p.size()), p.data(),
                    (flags & 0x1) ? &normalStorage : nullptr,
                    (flags & 0x2) ? &extrusionStorage : nullptr);
      return;
    }
    case op::kMesh: {
      const OdInt32 rows = r.get<OdInt32>(), columns = r.get<OdInt32>();
      // Tested before multiplying, because two negative values give a positive product: -2 by -3
      // would pass as 6 points.
      if (rows < 0 || columns < 0) throw OdError(eInvalidInput);
      // The product is formed in 64 bits, as 70000 rows by 70000 columns already exceeds a 32-bit
      // integer.
      const std::vector<OdGePoint3d> p =
          r.getArray<OdGePoint3d>(static_cast<long long>(rows) * columns);
      EdgeBlock edges;
      FaceBlock faces;
      VertexBlock vertices;
      // The three blocks come in the fixed order edges, faces, vertices, and an absent one still
      // occupies its count field. They are declared outside the call so that their arrays live
      // until it returns.
      edges.read(r);
      faces.read(r);
      vertices.read(r);
      d.drawMesh(rows, columns, p.data(), edges.get(), faces.get(), vertices.get());
      return;
    }
    case op::kShell: {
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(r.get<OdInt32>());
      // Each count directly precedes its own array, so the list size can be read only after all
      // the points have been consumed.
      const std::vector<OdInt32> list = r.getArray<OdInt32>(r.get<OdInt32>());
      EdgeBlock edges;
      FaceBlock faces;
      VertexBlock vertices;
      edges.read(r);
      faces.read(r);
      vertices.read(r);
      d.drawShell(static_cast<OdInt32>(p.size()), p.data(), static_cast<OdInt32>(list.size()),
                  list.data(), edges.get(), faces.get(), vertices.get());
      return;
    }
    case op::kText:
    case op::kTextWithExtents: {
      // Position and the two direction vectors are stored as three vectors in a row; the position
      // becomes a point by adding it to the origin.
      const std::vector<OdGeVector3d> puv = r.getArray<OdGeVector3d>(3);
      TextField text;
      text.read(r);
      const bool raw = r.get<OdUInt8>() != 0;
      const auto* style = r.ref<const OdGiTextStyle>();
      const OdGePoint3d position = OdGePoint3d::kOrigin + puv[0];
      // Both text records share the fields up to the style and differ after it. Plain text always
      // stores an extrusion, zero meaning none, while the form with extents stores a flags word
      // and then only the parts it names.
      if (opcode == op::kText) {
        d.drawText(position, puv[1], puv[2], text.chars.data(), text.length, raw, style,
                   r.optionalVector(extrusionStorage));
        return;
      }
      const OdUInt16 flags = r.get<OdUInt16>();
      if (flags & 0x1) extrusionStorage = r.get<OdGeVector3d>();
      std::vector<OdGePoint3d> box;
      if (flags & 0x2) box = r.getArray<OdGePoint3d>(2);
      d.drawTextWithExtents(position, puv[1], puv[2], text.chars.data(), text.length, raw, style,
                            (flags & 0x1) ? &extrusionStorage : nullptr,
                            box.empty() ? nullptr : box.data());
      return;
    }
    case op::kShape: {
      const std::vector<OdGeVector3d> puv = r.getArray<OdGeVector3d>(3);
      const OdInt32 shape = r.get<OdInt32>();
      const auto* style = r.ref<const OdGiTextStyle>();
      d.drawShape(OdGePoint3d::kOrigin + puv[0], puv[1], puv[2], shape, style,
                  r.optionalVector(extrusionStorage));
      return;
    }
    case op::kNurbs: {
      const OdInt32 degree = r.get<OdInt32>();
      // Knots, control points and weights each have their own count, so the weights may be empty
      // while the others are not.
      const std::vector<double> knots = r.getArray<double>(r.get<OdInt32>());
      const std::vector<OdGePoint3d> points = r.getArray<OdGePoint3d>(r.get<OdInt32>());
      const std::vector<double> weights = r.getArray<double>(r.get<OdInt32>());
      OdGeKnotVector knotVector;
      knotVector.set(static_cast<int>(knots.size()), knots.data(), 1e-9);
      const OdGePoint3dArray controlPoints(points.begin(), points.end());
      const OdGeDoubleArray weightArray(weights.begin(), weights.end());
      // Curve and arrays are built for this one call, so a destination that needs the curve later
      // has to take its own copy.
      const OdGeNurbCurve3d curve(degree, knotVector, controlPoints, weightArray, false);
      d.drawNurbs(curve);
      return;
    }
    case op::kEllipArc: {
      const auto center = r.get<OdGePoint3d>();
      const auto major = r.get<OdGeVector3d>();
      const auto minor = r.get<OdGeVector3d>();
      const auto start = r.get<double>();
      const auto endAngle = r.get<double>();
      const auto type = OdGiArcType(r.get<OdUInt16>());
      const OdUInt16 flags = r.get<OdUInt16>();
      if (flags & 0x1) extrusionStorage = r.get<OdGeVector3d>();
      std::vector<OdGePoint3d> ends;
      if (flags & 0x2) ends = r.getArray<OdGePoint3d>(2);
      // The axes are stored with the radii as their lengths, so they are split again here: (0, 3,
      // 0) gives the axis (0, 1, 0) and radius 3. A zero vector cannot be divided by its length,
      // so a substitute axis is used with radius 0.
      const double majorRadius = major.length(), minorRadius = minor.length();
      const OdGeVector3d majorAxis = majorRadius > 0.0 ? major / majorRadius : OdGeVector3d::kXAxis;
      OdGeVector3d minorAxis = minorRadius > 0.0 ? minor / minorRadius : majorAxis.perpVector();
      const OdGeEllipArc3d arc(center, majorAxis, minorAxis, majorRadius, minorRadius, start,
                               endAngle);
      d.drawEllipArc(arc, ends.empty() ? nullptr : ends.data(), type,
                     (flags & 0x1) ? &extrusionStorage : nullptr);
      return;
    }
    case op::kRasterImage: {
      const std::vector<OdGeVector3d> ouv = r.getArray<OdGeVector3d>(3);
      const auto* image = r.ref<const OdGiRasterImage>();
      // The boundary may have no points; null is then passed together with a count of 0.
      const std::vector<OdGePoint2d> boundary = r.getArray<OdGePoint2d>(r.get<OdUInt32>());
      const bool transparency = r.get<OdUInt8>() != 0;
      const double brightness = r.get<double>(), contrast = r.get<double>(), fade = r.get<double>();
      d.drawRasterImage(OdGePoint3d::kOrigin + ouv[0], ouv[1], ouv[2], image,
                        boundary.empty() ? nullptr : boundary.data(),
                        static_cast<OdUInt32>(boundary.size()), transparency, brightness, contrast,
                        fade);
      return;
    }
    case op::kMetafile: {
      const std::vector<OdGeVector3d> ouv = r.getArray<OdGeVector3d>(3);
      // Only the address of the metafile was recorded, so it must still exist when the recording
      // is played.
      const auto* metafile = r.ref<const OdGiMetafile>();
      const bool aligned = r.get<OdUInt8>() != 0;
      const bool clipping = r.get<OdUInt8>() != 0;
      d.drawMetafile(OdGePoint3d::kOrigin + ouv[0], ouv[1], ouv[2], metafile, aligned, clipping);
      return;
    }
    case op::kXline2pt:
    // The two-point forms have the same fields, so one read serves both and the opcode selects the
    // call.
    case op::kRay2pt: {
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(2);
      if (opcode == op::kXline2pt)
        d.drawXline2pt(p[0], p[1]);
      else
        d.drawRay2pt(p[0], p[1]);
      return;
    }
    case op::kXline:
    case op::kRay: {
      const auto base = r.get<OdGePoint3d>();
      const auto direction = r.get<OdGeVector3d>();
      if (opcode == op::kXline)
        d.drawXline(base, direction);
      else
        d.drawRay(base, direction);
      return;
    }
    case op::kPolypoint: {
      const OdInt32 n = r.get<OdInt32>();
      const OdInt32 pointSize = r.get<OdInt32>();
      // One count governs the points and each optional array. A negative one is refused here,
      // before the flags are read.
      const std::vector<OdGePoint3d> points = r.getArray<OdGePoint3d>(n);
      const OdUInt32 flags = r.get<OdUInt32>();
      std::vector<OdCmEntityColor> colors;
      std::vector<OdUInt32> transparency;
      std::vector<OdGeVector3d> normals, extrusions;
      std::vector<OdInt32> markers;
      if (flags & 0x1) colors = r.getArray<OdCmEntityColor>(n);
      if (flags & 0x2) transparency = r.getArray<OdUInt32>(n);
      if (flags & 0x4) normals = r.getArray<OdGeVector3d>(n);
      if (flags & 0x8) extrusions = r.getArray<OdGeVector3d>(n);
      if (flags & 0x10) markers = r.getArray<OdInt32>(n);
      // Presence is decided by the flag bits and not by whether a vector is empty. The arrays
      // follow the points in ascending bit order.
      d.drawPolypoint(n, points.data(), (flags & 0x1) ? colors.data() : nullptr,
                      (flags & 0x2) ? transparency.data() : nullptr,
                      (flags & 0x4) ? normals.data() : nullptr,
                      (flags & 0x8) ? extrusions.data() : nullptr,
                      (flags & 0x10) ? markers.data() : nullptr, pointSize);
      return;
    }
    case op::kRowOfDots: {
      // The dots are not stored one by one: the body is a count, a start point and a step vector,
      // whatever the count is.
      const OdInt32 n = r.get<OdInt32>();
      const auto start = r.get<OdGePoint3d>();
      const auto step = r.get<OdGeVector3d>();
      d.drawRowOfDots(n, start, step);
      return;
    }
    case op::kTtfPolygons: {
      const OdInt32 n = r.get<OdInt32>();
      const std::vector<OdGePoint3d> p = r.getArray<OdGePoint3d>(n);
      const std::vector<OdInt32> list = r.getArray<OdInt32>(r.get<OdInt32>());
      // One flag byte per vertex, so the array has no count of its own. Only a face block follows;
      // this record has no edge or vertex block.
      const std::vector<OdUInt8> flags = r.getArray<OdUInt8>(n);
      FaceBlock faces;
      faces.read(r);
      d.drawTtfPolygons(n, p.data(), static_cast<OdInt32>(list.size()), list.data(), flags.data(),
                        faces.get());
      return;
    }
    case op::kEdge: {
      // The recording holds addresses of the curves, which are passed on without being copied or
      // deleted here, so they must outlive the recording's use.
      const std::vector<OdGeCurve2d*> curves = r.getArray<OdGeCurve2d*>(r.get<OdInt32>());
      OdArray<OdGeCurve2d*> edges(curves.begin(), curves.end());
      OdGeMatrix3d xform;
      const bool hasXform = r.get<OdUInt8>() != 0;
      if (hasXform) xform = r.get<OdGeMatrix3d>();
      d.edgeProc(edges, hasXform ? &xform : nullptr);
      return;
    }
    default:
      // Trait opcodes are accepted only by a player in mixed mode. Any other opcode ends the
      // playing with an error, because a record carries no length by which it could be skipped.
      if (m_mixed && playTraits(opcode)) return;
      throw OdError(eInvalidInput);
  }
}

// Answers true when the opcode was a trait record and its fields were consumed, and false, with
// nothing read, for an opcode it does not know, which playRecord turns into an error.
bool OdGiGeometryPlayer::playTraits(OdInt32 opcode) {
  FieldReader r(m_stream, m_end);
  // Every value is read before the sink is asked, so that a stream played without a sink is
  // still consumed record by record.
  OdGiSubEntityTraits* t = m_traits;
  switch (opcode) {
    case op::kColor: {
      // The leading byte selects the form: 0 is followed by a 16-bit colour index, any other value
      // by a 32-bit colour.
      if (r.get<OdUInt8>() == 0) {
        const OdUInt16 index = r.get<OdUInt16>();
        if (t) t->assignColorIndex(index);
      } else {
        OdCmEntityColor color;
        color.setColor(r.get<OdUInt32>());
        if (t) t->assignTrueColor(color);
      }
      return true;
    }
    case op::kPlotStyleName: {
      const OdUInt32 kind = r.get<OdUInt32>();
      auto* id = r.ref<OdDbStub>();
      if (t) t->assignPlotStyleName(static_cast<int>(kind), id);
      return true;
    }
    // This record has no fields. The notification goes to the context, not to the traits sink, so
    // a player given only a sink passes over it.
    case op::kTraitsModified:
      if (m_context) m_context->onTraitsModified();
      return true;
// Makes one case for each trait of the shared list: its codec reads the stored field and then
// converts it to the parameter type of the matching assign method. The field is a local, so it
// lives until that call returns. The last two macro parameters are not needed for playing.
#define KX_GI_PLAY_TRAIT(Name, Param, Codec, changedBit, keep) \
  case op::k##Name: {                                          \
    const auto field = Codec::read(r);                         \
    if (t) t->assign##Name(Codec::pass<Param>(field));         \
    return true;                                               \
  }
      KX_GI_RECORDED_TRAITS(KX_GI_PLAY_TRAIT)
#undef KX_GI_PLAY_TRAIT
    default:
      return false;
  }
}

// An explicitly given sink wins over the context's own traits. With neither, the sink is null and
// trait records are read without effect, while geometry is still drawn.
OdGiGeometryPlayerTraits::OdGiGeometryPlayerTraits(OdStreamBuf& stream,
                                                   OdGiConveyorGeometry& destination,
                                                   OdGiConveyorContext* context,
                                                   OdGiSubEntityTraits* traits)
    : OdGiGeometryPlayer(stream, destination,
                         traits ? traits : (context ? &context->subEntityTraits() : nullptr),
                         context) {
  // Without this, the first trait opcode would be treated as invalid input.
  m_mixed = true;
}

OdUInt64 OdGiGeometryPlayerTraits::playWithTraits(OdUInt64 end) {
  // Starts from the beginning wherever the stream stands, unlike playGeometry, which continues
  // from the current position.
  m_stream.rewind();
  return playGeometry(end);
}

// The end is the stream's full length and not its current position, which is what replay uses.
OdUInt64 OdGiGeometryPlayerTraits::playAllWithTraits() { return playWithTraits(m_stream.length()); }

// ---- the player object ----

ODRX_CONS_DEFINE_MEMBERS(OdGiGeometryRecorderPlayer, OdRxObject, OdGiGeometryRecorderPlayerImpl)

OdGiGeometryRecorderPlayerPtr OdGiGeometryRecorderPlayerImpl::createObject() {
  // The attach flag lets the smart pointer take over the reference the new object starts with;
  // adding another would keep the object from ever being freed.
  return OdGiGeometryRecorderPlayerPtr(static_cast<OdGiGeometryRecorderPlayer*>(
                                           new OdRxObjectImpl<OdGiGeometryRecorderPlayerImpl>()),
                                       kOdRxObjAttach);
}

void OdGiGeometryRecorderPlayerImpl::replay(OdGiConveyorGeometry& destination) {
  OdMemoryStream& stream = m_recorder.stream();
  // The position where recording stopped marks the end of the recorded data, so it has to be taken
  // before the rewind.
  const OdUInt64 end = stream.tell();
  stream.rewind();
  try {
    OdGiGeometryPlayer(stream, destination).play(end);
  } catch (...) {
    // The position is put back on failure as well, before the error travels on; otherwise the next
    // recorded call would be written into the middle of the existing data.
    stream.seek(static_cast<OdInt64>(end), OdStreamBuf::kSeekFromStart);
    throw;
  }
  // Back at the end, so that recording can go on and the same data can be replayed again.
  stream.seek(static_cast<OdInt64>(end), OdStreamBuf::kSeekFromStart);
}
