// The proxy-graphics player: one handler per opcode, reading through a bounds-checked cursor.
#include "db/objects/proxies/OdGrDataDrawer.h"
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityDraw.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/materials/OdGiMapper.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Opcodes below this have handlers; the others are skipped by their size.
constexpr OdInt32 kGrDataOpcodeCount = 52;
// Nothing drawn by a proxy stream needs more than this many points, faces or pixels in one
// record: a bigger count is taken for damage before anything is allocated.
constexpr std::size_t kGrDataMaxItems = std::size_t(1) << 26;

// The one exit for counts and reads that do not fit. It throws an OdError, which run() catches and
// turns into the damaged state, so it does not reach the callers of play() or check().
[[noreturn]] void grDataThrowEnd() { throw OdError(eEndOfFile); }

// Reads the little-endian fields of one stream; never past its end.
class GrDataCursor {
 public:
  GrDataCursor(const OdUInt8* data, std::size_t size) : m_data(data), m_size(size) {}

  std::size_t position() const { return m_pos; }
  std::size_t size() const { return m_size; }
  // Cannot wrap below zero, because seek and take keep m_pos at or below m_size.
  std::size_t left() const { return m_size - m_pos; }
  bool atEnd() const { return m_pos >= m_size; }
  void seek(std::size_t position) {
    // The end itself is a valid position: the last record's end equals the stream size.
    if (position > m_size) grDataThrowEnd();
    m_pos = position;
  }
  void require(std::size_t bytes) const {
    // Compared with what is left, not as m_pos + bytes, which could overflow for a huge count.
    if (bytes > left()) grDataThrowEnd();
  }
  // A count of items of `itemBytes` each that must fit in what remains.
  std::size_t count(OdInt32 n, std::size_t itemBytes) const {
    if (n < 0 || std::size_t(n) > kGrDataMaxItems) grDataThrowEnd();
    // Dividing avoids an overflowing product. With 100 bytes left and items of 24 bytes, 100 / 24
    // = 4, so a count of 4 passes and 5 throws. Callers size their vectors by the result, so
    // nothing is allocated for items the stream cannot hold.
    if (itemBytes != 0 && std::size_t(n) > left() / itemBytes) grDataThrowEnd();
    return std::size_t(n);
  }

  // Returns a pointer into the stream, not a copy, so it is good for as long as the stream's bytes
  // are.
  const OdUInt8* take(std::size_t bytes) {
    require(bytes);
    const OdUInt8* at = m_data + m_pos;
    m_pos += bytes;
    return at;
  }
  OdUInt8 byte() { return *take(1); }
  // Built from single bytes, so neither the byte order of the machine nor the alignment of the
  // position matters. The bytes 2C 01 00 00 give 0x12C = 300.
  OdInt32 int32() {
    const OdUInt8* p = take(4);
    return OdInt32(OdUInt32(p[0]) | OdUInt32(p[1]) << 8 | OdUInt32(p[2]) << 16 |
                   OdUInt32(p[3]) << 24);
  }
  OdInt16 int16() {
    const OdUInt8* p = take(2);
    return OdInt16(OdUInt16(p[0] | p[1] << 8));
  }
  OdUInt64 uint64() {
    const OdUInt8* p = take(8);
    OdUInt64 v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
  }
  // Zero, subnormal, infinite and NaN values read as 0.
  double real() {
    const OdUInt64 bits = uint64();
    const OdUInt64 exponent = (bits >> 52) & 0x7FF;
    // An exponent field of 0 covers zero and subnormals, 0x7FF covers infinities and NaN.
    // Filtering here keeps NaN out of the points, vectors and matrices built from these reads.
    if (exponent == 0 || exponent == 0x7FF) return 0.0;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  OdGePoint3d point() {
    // x and y are read in declarations of their own because the order in which function arguments
    // are evaluated is not fixed. Three reads inside the call could swap the coordinates.
    const double x = real(), y = real();
    return OdGePoint3d(x, y, real());
  }
  OdGeVector3d vector() {
    const double x = real(), y = real();
    return OdGeVector3d(x, y, real());
  }
  OdGePoint2d point2d() {
    const double x = real();
    return OdGePoint2d(x, real());
  }
  OdGeMatrix3d matrix() {
    OdGeMatrix3d m;
    for (auto& row : m.entry)
      for (double& value : row) value = real();
    return m;
  }
  std::vector<OdGePoint3d> points(OdInt32 n) {
    // A point is three 8-byte reals, so the count is checked against 24 bytes each before the
    // vector is made.
    std::vector<OdGePoint3d> out(count(n, 24));
    for (OdGePoint3d& p : out) p = point();
    return out;
  }
  std::vector<OdInt32> int32s(OdInt32 n) {
    std::vector<OdInt32> out(count(n, 4));
    for (OdInt32& v : out) v = int32();
    return out;
  }
  // Bytes up to a zero byte, the zero, and padding to a multiple of 4.
  std::string narrowText() {
    const void* zero = std::memchr(m_data + m_pos, 0, left());
    if (!zero) grDataThrowEnd();
    const std::size_t length = std::size_t(static_cast<const OdUInt8*>(zero) - (m_data + m_pos));
    std::string text(reinterpret_cast<const char*>(m_data + m_pos), length);
    // Steps over text, zero and padding at once: 5 characters take (5 & ~3) + 4 = 8 bytes, 3
    // characters take 4, and 4 characters take 8, as the zero needs a new group.
    take((length & ~std::size_t(3)) + 4);
    return text;
  }
  // UTF-16 units up to a zero unit, the zero, and padding to a multiple of 4.
  OdString wideText() {
    std::u16string text;
    for (std::size_t at = m_pos;; at += 2) {
      if (at + 2 > m_size) grDataThrowEnd();
      const OdChar unit = OdChar(m_data[at] | m_data[at + 1] << 8);
      if (unit == 0) break;
      text.push_back(unit);
    }
    // The same rounding for 2-byte units: 3 units give (6 + 5) & ~3 = 8 bytes, exactly text and
    // zero; 2 units give (4 + 5) & ~3 = 8, with 2 bytes of padding.
    take(((2 * text.size()) + 5) & ~std::size_t(3));
    return OdString(text.c_str());
  }

 private:
  const OdUInt8* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// The records of a database table in stored order, looked up once per play.
class GrDataTableIndex {
 public:
  // The database and table of the first call are the ones that count; later calls go to the list
  // kept from it. One index therefore serves one table, which is why a run holds one for layers
  // and another for linetypes.
  OdDbStub* at(OdDbDatabase* db, const OdDbObjectId& tableId, OdInt32 index) {
    if (!m_loaded) {
      // Set before the table is opened, so a table that cannot be opened is not tried again for
      // each record; the list stays empty and lookups give null.
      m_loaded = true;
      OdDbObjectPtr table = db ? tableId.openObject() : OdDbObjectPtr();
      if (const OdDbRecordTable* records = odDbRecordTable(table.get()))
        m_ids = records->recordIds(false);
    }
    if (index < 0 || std::size_t(index) >= m_ids.size()) return nullptr;
    return m_ids[std::size_t(index)].stub();
  }

 private:
  bool m_loaded = false;
  std::vector<OdDbObjectId> m_ids;
};

OdGeMatrix3d grDataScaling(double sx, double sy, double sz) {
  OdGeMatrix3d m;
  m.entry[0][0] = sx;
  m.entry[1][1] = sy;
  m.entry[2][2] = sz;
  return m;
}

OdGeVector3d grDataUnit(OdGeVector3d v) {
  // A vector of length 1e-10 or less is returned as it is, since it has no direction to keep.
  if (v.length() > 1e-10) v.normalize();
  return v;
}

}  // namespace

// One play or check: the cursor, where the draw goes, and what the stream pushed.
struct OdGrDataDrawer::Run {
  GrDataCursor in;
  OdGiWorldDraw* draw = nullptr;  // null: a check, nothing is drawn
  OdDbDatabase* db = nullptr;
  // Transforms the stream has opened and not yet closed. Counted in a check as well, so both
  // passes take the same branches.
  int pushed = 0;
  // Stream offset just past the current record, set by run() before each handler. The mesh data
  // and opcode 50 use it to see where their optional or repeated parts end.
  std::size_t recordEnd = 0;
  GrDataTableIndex layers, linetypes;

  Run(const OdUInt8* data, std::size_t size) : in(data, size) {}
  OdGiWorldGeometry* geometry() const { return draw ? &draw->worldGeometry() : nullptr; }
  OdGiSubEntityTraits* traits() const { return draw ? &draw->entityTraits() : nullptr; }
  OdCodePageId codePage() const { return db ? db->getDWGCODEPAGE() : kOdSystemCodePage; }

  void handle(OdInt32 opcode);
  void pushTransform(const OdGeMatrix3d& m) {
    ++pushed;
    if (auto* g = geometry()) g->beginModelTransform(m);
  }
  void styledText(bool wide);
  void meshData(OdInt32 edges, OdInt32 faces, OdInt32 vertices, bool faceLinetypes,
                OdGiEdgeData& edgeData, OdGiFaceData& faceData, OdGiVertexData& vertexData);
  void polygonsWithColours();
  void polylineWithMarker();
  void image();
  void lightweightPolyline();

  // Storage the mesh and shell data point into while they are drawn.
  std::vector<OdUInt16> edgeColours, faceColours;
  std::vector<OdUInt8> edgeVisibility, faceVisibility;
  std::vector<OdInt32> edgeMarkers, faceMarkers;
  std::vector<OdGeVector3d> faceNormals, vertexNormals;
};

// 16-bit arrays are padded to a multiple of 4 bytes.
void OdGrDataDrawer::Run::meshData(OdInt32 edges, OdInt32 faces, OdInt32 vertices,
                                   bool faceLinetypes, OdGiEdgeData& edgeData,
                                   OdGiFaceData& faceData, OdGiVertexData& vertexData) {
  // A record may end before any of the three flag words; a missing word reads as 0, meaning that
  // no arrays follow.
  auto flags = [&] { return in.atEnd() || in.position() >= recordEnd ? 0 : in.int32(); };
  auto shorts = [&](OdInt32 n, std::vector<OdUInt16>* out) {
    const std::size_t count = in.count(n, 2);
    const OdUInt8* p = in.take(count * 2);
    // The byte count is even, so its remainder by 4 is 0 or 2 and equals the padding: 3 values
    // take 6 bytes and 2 more are skipped, 4 values take 8 and none.
    in.take((count * 2) % 4);
    // A null target steps over an array that is not used; its bytes must still be consumed for the
    // next one to be found.
    if (out) {
      out->resize(count);
      for (std::size_t i = 0; i < count; ++i) (*out)[i] = OdUInt16(p[2 * i] | p[2 * i + 1] << 8);
    }
  };
  auto bytesOf = [&](OdInt32 n, std::vector<OdUInt8>& out) {
    // Visibility is stored as 32-bit integers, of which the low byte is kept.
    const std::vector<OdInt32> values = in.int32s(n);
    out.assign(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) out[i] = OdUInt8(values[i] & 0xFF);
  };
  auto vectors = [&](OdInt32 n, std::vector<OdGeVector3d>& out) {
    out.resize(in.count(n, 24));
    for (OdGeVector3d& v : out) v = in.vector();
  };

  const OdInt32 edgeFlags = flags();
  // The comma runs the read first, so data() is taken after the vector has its final size. The
  // vectors belong to the run because the edge and face data hold pointers into them until the
  // mesh or shell is drawn.
  if (edgeFlags & 0x1) shorts(edges, &edgeColours), edgeData.setColors(edgeColours.data());
  if (edgeFlags & 0x2) shorts(edges, nullptr);
  if (edgeFlags & 0x4) shorts(edges, nullptr);
  if (edgeFlags & 0x20)
    edgeMarkers = in.int32s(edges), edgeData.setSelectionMarkers(edgeMarkers.data());
  if (edgeFlags & 0x40)
    bytesOf(edges, edgeVisibility), edgeData.setVisibility(edgeVisibility.data());

  const OdInt32 faceFlags = flags();
  if (faceFlags & 0x1) shorts(faces, &faceColours), faceData.setColors(faceColours.data());
  if (faceFlags & 0x2) shorts(faces, nullptr);
  // Meshes pass true and shells false: a shell record has no such array, so the bit must not
  // consume bytes there.
  if (faceLinetypes && (faceFlags & 0x4)) shorts(faces, nullptr);
  if (faceFlags & 0x20)
    faceMarkers = in.int32s(faces), faceData.setSelectionMarkers(faceMarkers.data());
  // The arrays follow in the order of these lines, not of their bits: face normals (0x80) come
  // before face visibility (0x40).
  if (faceFlags & 0x80) vectors(faces, faceNormals), faceData.setNormals(faceNormals.data());
  if (faceFlags & 0x40)
    bytesOf(faces, faceVisibility), faceData.setVisibility(faceVisibility.data());

  const OdInt32 vertexFlags = flags();
  if (vertexFlags & 0x80)
    vectors(vertices, vertexNormals), vertexData.setNormals(vertexNormals.data());
  if (vertexFlags & 0x400) vertexData.setOrientationFlag(in.int32());
}

void OdGrDataDrawer::Run::styledText(bool wide) {
  const OdGePoint3d position = in.point();
  OdGeVector3d normal = in.vector();
  OdGeVector3d direction = in.vector();
  std::string narrow;
  OdString text;
  OdInt32 length = -1;
  if (wide) {
    // The wide form carries a length too, but its text runs to the zero unit and the number is
    // dropped. The narrow form keeps it to cut the text further down.
    text = in.wideText();
    in.int32();
  } else {
    narrow = in.narrowText();
    length = in.int32();
  }
  const bool raw = in.int32() != 0;
  OdGiTextStyle style;
  style.setTextSize(in.real());
  style.assignXScale(in.real());
  style.assignObliqueAngle(in.real());
  style.assignTrackingPercent(in.real());
  // The declarators are evaluated from left to right, so the flags are read in the order in which
  // they are named.
  const bool backward = in.int32() != 0, upsideDown = in.int32() != 0, vertical = in.int32() != 0,
             underline = in.int32() != 0, overline = in.int32() != 0;
  if (wide) {
    const bool bold = in.int32() != 0, italic = in.int32() != 0;
    const int charset = OdUInt8(in.int32()), pitchAndFamily = OdUInt8(in.int32());
    const OdString typeface = in.wideText(), font = in.wideText(), bigFont = in.wideText();
    // A typeface wins over font files. With none of the three names given, the style keeps the
    // font it was constructed with.
    if (!typeface.isEmpty()) {
      style.assignTypeface(typeface, bold, italic, charset, pitchAndFamily);
    } else if (!font.isEmpty() || !bigFont.isEmpty()) {
      style.assignFontFileName(font);
      style.assignBigFontFileName(bigFont);
    }
  } else {
    const std::string font = in.narrowText(), bigFont = in.narrowText();
    if (!font.empty() || !bigFont.empty()) {
      // Font file names are converted with the system code page, while the text itself uses the
      // drawing's.
      style.assignFontFileName(OdString(font.c_str(), kOdSystemCodePage));
      style.assignBigFontFileName(OdString(bigFont.c_str(), kOdSystemCodePage));
    }
  }
  style.markBackward(backward);
  style.markUpsideDown(upsideDown);
  style.markVertical(vertical);
  style.markUnderline(underline);
  style.markOverline(overline);
  if (!wide) {
    // A length beyond the bytes, or -1, takes the whole string.
    const std::size_t bytes =
        length < 0 || std::size_t(length) > narrow.size() ? narrow.size() : std::size_t(length);
    text = OdString(narrow.c_str(), int(bytes), codePage());
  }
  // Normalized after the last field has been read, so the vectors play no part in how many bytes
  // are consumed.
  normal = grDataUnit(normal);
  direction = grDataUnit(direction);
  if (auto* g = geometry())
    g->drawText(position, normal, direction, text.c_str(), text.getLength(), raw, &style);
}

// Opcode 48: polygons, each in its own colour (and transparency).
void OdGrDataDrawer::Run::polygonsWithColours() {
  const OdInt32 n = in.int32();
  const std::size_t polygons = in.count(n, 4);
  // Two arrays are stepped over unused, one of 4 bytes and one of 24 bytes per polygon.
  in.take(polygons * 4);
  in.take(in.count(n, 24) * 24);
  const std::vector<OdInt32> counts = in.int32s(n);
  // Summed in 64 bits, since many valid 32-bit counts can add up beyond 32 bits. The limit below
  // then makes the narrowing to OdInt32 exact.
  long long total = 0;
  for (OdInt32 c : counts) {
    if (c < 0) grDataThrowEnd();
    total += c;
  }
  if (total > OdInt32(kGrDataMaxItems)) grDataThrowEnd();
  const std::vector<OdGePoint3d> vertices = in.points(OdInt32(total));
  std::optional<std::vector<OdInt32>> arrays[4];
  for (auto& array : arrays) {
    const OdInt32 absent = in.int32();
    // The bit means absent: when it is clear, one value per polygon follows.
    if (!(absent & 0x1)) array = in.int32s(n);
  }
  OdGiSubEntityTraits* t = traits();
  // The current fill type picks the arrays: with filling off the colours come from the first and
  // no transparency is set, otherwise colours come from the third and transparencies from the
  // fourth. The second array is read just to move past it.
  const bool firstColours = t && t->currentFillType() == kOdGiFillNever;
  const auto& colours = firstColours ? arrays[0] : arrays[2];
  const std::optional<std::vector<OdInt32>> none;
  const auto& transparencies = firstColours ? none : arrays[3];
  std::size_t at = 0;
  for (std::size_t i = 0; i < polygons; ++i) {
    const OdInt32 c = counts[i];
    if (t && colours) {
      const OdUInt32 word = OdUInt32((*colours)[i]);
      const OdUInt8 method = OdUInt8(word >> 24);
      // The top byte of the word is the colour method. One outside the range throws, which ends
      // this record and marks the stream damaged.
      if (method < OdCmEntityColor::kByLayer || method > OdCmEntityColor::kNone)
        throw OdError(eInvalidInput);
      OdCmEntityColor colour;
      colour.setColor(word);
      t->assignTrueColor(colour);
    }
    if (t && transparencies) t->assignTransparency(OdUInt32((*transparencies)[i]));
    if (auto* g = geometry()) g->drawPolygon(c, vertices.data() + at);
    // Each polygon takes the next stretch of the shared vertex list: counts 3 and 4 start at
    // vertices 0 and 3. The offsets stay inside the list because its length is the sum of the
    // counts.
    at += std::size_t(c);
  }
}

// Opcode 49 (and each body of 50): a polyline with an optional normal and a 64-bit marker.
void OdGrDataDrawer::Run::polylineWithMarker() {
  const std::vector<OdGePoint3d> points = in.points(in.int32());
  const OdUInt8 flag = in.byte();
  in.take(3);
  std::optional<OdGeVector3d> normal;
  // A zero flag means that a normal follows; the flag takes 4 bytes with its padding. Without a
  // normal a null pointer is passed on.
  if (flag == 0) normal = in.vector();
  const OdInt32 marker = OdInt32(in.uint64() & 0xFFFFFFFF);
  if (auto* g = geometry())
    g->drawPolyline(OdInt32(points.size()), points.data(), normal ? &*normal : nullptr, marker);
}

// Opcode 42: BGRA pixels spanned by two vectors.
void OdGrDataDrawer::Run::image() {
  const OdUInt32 width = OdUInt32(in.int32()), height = OdUInt32(in.int32());
  // Two 32-bit factors cannot overflow 64 bits. A negative size turns into a huge unsigned one and
  // fails the test below unless the other side is 0.
  const OdUInt64 pixels = OdUInt64(width) * height;
  if (pixels > in.left() / 4 || pixels > kGrDataMaxItems) grDataThrowEnd();
  const OdUInt8* bytes = in.take(std::size_t(pixels) * 4);
  const OdGePoint3d origin = in.point();
  const OdGeVector3d u = in.vector(), v = in.vector();
  const OdInt32 transparency = in.int32();
  OdGiWorldGeometry* g = geometry();
  // Leaves after all fields have been read, so the cursor stands right, and before the divisions
  // by width and height, which an empty image would make by zero.
  if (!g || pixels == 0) return;
  std::vector<OdUInt32> values(static_cast<std::size_t>(pixels));
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = OdUInt32(bytes[4 * i]) | OdUInt32(bytes[4 * i + 1]) << 8 |
                OdUInt32(bytes[4 * i + 2]) << 16 | OdUInt32(bytes[4 * i + 3]) << 24;
  OdGiBgraImageData data;
  data.pixels = values.data();
  data.width = width;
  data.height = height;
  // The stored vectors span the whole image, while the call takes the step of one pixel: a width
  // of 200 and a vector 50 long give steps of 0.25.
  g->drawImage(data, origin, u / double(width), v / double(height), transparency);
}

// Opcode 33: the DWG fields of a lightweight polyline, drawn by a polyline made for them.
void OdGrDataDrawer::Run::lightweightPolyline() {
  const std::size_t count = in.count(in.int32(), 1);
  const OdUInt8* bytes = in.take(count);
  in.take(3);
  // A check ends here: it tests that the bytes are present but does not decode the polyline's
  // fields.
  if (!draw) return;
  OdDbPolylinePtr polyline = OdDbPolyline::createObject();
  DwgBitReader reader(bytes, count, OdDb::vAC15, "proxy graphics polyline");
  OdStaticRxObject<OdDwgFileStream> filer;
  filer.setDatabase(db);
  // The fields come from a single bit stream, with no separate streams beside it, so object ids
  // have to be read inline.
  filer.setStreams(reader, std::nullopt, std::nullopt);
  filer.setIdsInline(true);
  OdDbPolylineImpl::getImpl(polyline.get())->readDwgData(&filer, true, polyline.get());
  polyline->drawInWorld(draw);
}

// A handler reads its record's fields whether or not there is something to draw on, and guards
// just the calls by null tests. That lets a check walk the records the way a play does. New cases
// should read first and test `g` or `t` afterwards.
void OdGrDataDrawer::Run::handle(OdInt32 opcode) {
  OdGiWorldGeometry* g = geometry();
  OdGiSubEntityTraits* t = traits();
  switch (opcode) {
    case 1: {
      // A braced list is evaluated from left to right, so the first corner in the stream is
      // corners[0].
      const OdGePoint3d corners[2] = {in.point(), in.point()};
      if (g) g->declareExtents(corners);
      break;
    }
    case 2: {
      const OdGePoint3d centre = in.point();
      const double radius = in.real();
      const OdGeVector3d normal = in.vector();
      // A circle whose normal has practically no length has no plane and is left out; its fields
      // are already consumed.
      if (g && normal.length() > 1e-10) g->drawCircle(centre, radius, normal);
      break;
    }
    case 3: {
      const OdGePoint3d a = in.point(), b = in.point(), c = in.point();
      if (g) g->drawCircle3pt(a, b, c);
      break;
    }
    case 4: {
      const OdGePoint3d centre = in.point();
      const double radius = in.real();
      const OdGeVector3d normal = in.vector(), start = in.vector();
      const double sweep = in.real();
      const OdInt32 type = in.int32();
      // An arc type outside 0 to 2 is drawn as type 0 rather than cast to a value the enumeration
      // lacks.
      if (g && normal.length() > 1e-10)
        g->drawCircularArc(centre, radius, normal, start, sweep,
                           OdGiArcType(type >= 0 && type <= 2 ? type : 0));
      break;
    }
    case 5: {
      const OdGePoint3d a = in.point(), b = in.point(), c = in.point();
      const OdInt32 type = in.int32();
      if (g) g->drawCircularArc3pt(a, b, c, OdGiArcType(type >= 0 && type <= 2 ? type : 0));
      break;
    }
    case 6:
    case 7: {
      const std::vector<OdGePoint3d> points = in.points(in.int32());
      if (!g) break;
      if (opcode == 6)
        g->drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
      else
        g->drawPolygon(OdInt32(points.size()), points.data());
      break;
    }
    case 8: {
      const OdInt32 rows = in.int32(), columns = in.int32();
      // Multiplied in 64 bits before the limit is applied, so the 32-bit products below cannot
      // overflow.
      if (rows < 0 || columns < 0 || OdInt64(rows) * columns > OdInt64(kGrDataMaxItems))
        grDataThrowEnd();
      const std::vector<OdGePoint3d> vertices = in.points(rows * columns);
      // For 3 rows of 4 vertices this gives 4 * 2 + 3 * 3 = 17 edges and 2 * 3 = 6 faces. The test
      // for empty grids matters: 0 rows of 4 would give -4 edges, and the arrays would be refused.
      const OdInt32 edges = rows && columns ? columns * (rows - 1) + rows * (columns - 1) : 0;
      const OdInt32 faces = rows && columns ? (rows - 1) * (columns - 1) : 0;
      OdGiEdgeData edgeData;
      OdGiFaceData faceData;
      OdGiVertexData vertexData;
      meshData(edges, faces, rows * columns, true, edgeData, faceData, vertexData);
      if (g) g->drawMesh(rows, columns, vertices.data(), &edgeData, &faceData, &vertexData);
      break;
    }
    case 9: {
      const std::vector<OdGePoint3d> vertices = in.points(in.int32());
      const std::vector<OdInt32> faceList = in.int32s(in.int32());
      // Every face entry must name vertices that exist: the list is walked by its counts.
      OdInt64 edges = 0, faces = 0;
      for (std::size_t at = 0; at < faceList.size();) {
        const OdInt32 c = faceList[at];
        // Widened before the sign is changed, because the smallest 32-bit integer has no positive
        // counterpart in 32 bits.
        const OdInt64 n = c < 0 ? -OdInt64(c) : OdInt64(c);
        if (n == 0 || OdInt64(at) + 1 + n > OdInt64(faceList.size())) grDataThrowEnd();
        for (OdInt64 k = 1; k <= n; ++k) {
          const OdInt32 index = faceList[at + std::size_t(k)];
          if (index < 0 || std::size_t(index) >= vertices.size()) grDataThrowEnd();
        }
        edges += n;
        // An entry with a negative count adds edges but no face. The list 4,0,1,2,3,-3,4,5,6 has 7
        // edges and 1 face, and these totals set the lengths of the arrays read next.
        if (c > 0) ++faces;
        at += std::size_t(n) + 1;
      }
      OdGiEdgeData edgeData;
      OdGiFaceData faceData;
      OdGiVertexData vertexData;
      meshData(OdInt32(edges), OdInt32(faces), OdInt32(vertices.size()), false, edgeData, faceData,
               vertexData);
      if (g)
        g->drawShell(OdInt32(vertices.size()), vertices.data(), OdInt32(faceList.size()),
                     faceList.data(), &edgeData, &faceData, &vertexData);
      break;
    }
    case 10:
    case 36: {
      const OdGePoint3d position = in.point();
      const OdGeVector3d normal = grDataUnit(in.vector()), direction = grDataUnit(in.vector());
      const double height = in.real(), width = in.real(), oblique = in.real();
      const OdString text =
          opcode == 36 ? in.wideText() : OdString(in.narrowText().c_str(), codePage());
      if (g) g->drawSimpleText(position, normal, direction, height, width, oblique, text);
      break;
    }
    case 11:
    case 38:
      styledText(opcode == 38);
      break;
    case 12:
    case 13: {
      const OdGePoint3d a = in.point(), b = in.point();
      if (g) opcode == 12 ? g->drawXline(a, b) : g->drawRay(a, b);
      break;
    }
    case 14: {
      const OdInt32 value = in.int32();
      if (t) t->assignColorIndex(OdUInt16(value & 0xFFFF));
      break;
    }
    case 16: {
      const OdInt32 index = in.int32();
      if (!t || !db) break;
      // An index without a record leaves the current layer in force; the linetype case below
      // passes the null on instead.
      if (OdDbStub* layer = layers.at(db, db->idOfLayerTable(), index)) t->assignLayer(layer);
      break;
    }
    case 18: {
      const OdInt32 index = in.int32();
      // The mask keeps the low 15 bits, so -1 becomes 32767 and is looked up as a large index, not
      // a negative one.
      if (t && db) t->assignLineType(linetypes.at(db, db->idOfLinetypeTable(), index & 0x7FFF));
      break;
    }
    case 19: {
      const OdInt32 marker = in.int32();
      if (t) t->assignSelectionMarker(marker);
      break;
    }
    case 20: {
      const OdInt32 fill = in.int32();
      if (t) t->assignFillType(fill == kOdGiFillAlways ? kOdGiFillAlways : kOdGiFillNever);
      break;
    }
    case 22: {
      const OdUInt8* b = in.take(4);
      const OdUInt32 value = OdUInt32(b[2]) << 16 | OdUInt32(b[1]) << 8 | b[0];
      if (!t) break;
      OdCmEntityColor colour;
      // The top byte selects the form: 0xC2 passes the word on whole, 0xC3 uses the low 16 bits as
      // an index, and 0xC0, 0xC1 and 0xC5 carry nothing but the method. Another byte leaves the
      // colour unchanged.
      switch (b[3]) {
        case 0xC0:
        case 0xC1:
        case 0xC5:
          colour.setColorMethod(b[3]);
          t->assignTrueColor(colour);
          break;
        case 0xC2:
          colour.setColor(OdUInt32(b[3]) << 24 | value);
          t->assignTrueColor(colour);
          break;
        case 0xC3:
          t->assignColorIndex(OdUInt16(value));
          break;
        default:
          break;
      }
      break;
    }
    case 23: {
      const OdInt32 weight = in.int32();
      if (t) t->assignLineWeight(weight);
      break;
    }
    case 24:
    case 25: {
      const double value = in.real();
      if (t) opcode == 24 ? t->assignLineTypeScale(value) : t->assignThickness(value);
      break;
    }
    case 26: {
      const OdInt32 kind = in.int32(), index = in.int32();
      if (!t) break;
      OdDbStub* style = nullptr;
      OdDbObjectPtr dict =
          db ? db->idOfPlotStyleNameDictionary(false).openObject() : OdDbObjectPtr();
      // The index counts entries in the dictionary's own order. One that matches no entry takes
      // the default entry, and without a database the style stays null.
      if (const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get())) {
        OdInt32 at = 0;
        for (const auto& entry : entries->entries())
          if (at++ == index) style = entry.second.stub();
        if (!style) style = entries->defaultEntryId().stub();
      }
      t->assignPlotStyleName(kind, style);
      break;
    }
    case 27: {
      OdGiClipBoundary boundary;
      boundary.m_vNormal = in.vector();
      boundary.m_ptPoint = in.point();
      // Points are 2D here, 16 bytes each. The back clipping flag comes after both depths, apart
      // from the front one, so the order of these reads must be kept.
      const std::size_t n = in.count(in.int32(), 16);
      for (std::size_t i = 0; i < n; ++i) boundary.m_Points.append(in.point2d());
      boundary.m_xToClipSpace = in.matrix();
      boundary.m_xInverseBlockRefXForm = in.matrix();
      boundary.m_bClippingFront = in.int32() != 0;
      boundary.m_bDrawBoundary = in.int32() != 0;
      boundary.m_dFrontClipZ = in.real();
      boundary.m_dBackClipZ = in.real();
      boundary.m_bClippingBack = in.int32() != 0;
      if (g) g->beginClipBoundary(&boundary);
      break;
    }
    case 28:
      if (g) g->endClipBoundary();
      break;
    case 29:
      pushTransform(in.matrix());
      break;
    case 30: {
      const OdGeVector3d normal = in.vector();
      ++pushed;
      if (g) g->beginModelTransformByNormal(normal);
      break;
    }
    case 31:
      // A surplus pop is ignored, so a stream cannot close transforms that the caller opened
      // before playing it.
      if (pushed > 0) {
        --pushed;
        if (g) g->endModelTransform();
      }
      break;
    case 32: {
      const std::vector<OdGePoint3d> points = in.points(in.int32());
      const OdGeVector3d normal = in.vector();
      if (g) g->drawPolyline(OdInt32(points.size()), points.data(), &normal, -1);
      break;
    }
    case 33:
      lightweightPolyline();
      break;
    case 34: {
      const OdUInt64 handle = in.uint64();
      if (t && db) t->assignMaterial(db->getOdDbObjectId(handle).stub());
      break;
    }
    case 35: {
      // These two integers and the one after the three modes are read and dropped; they hold the
      // place of the matrix.
      in.int32(), in.int32();
      OdGiMapper mapper;
      const OdInt32 projection = in.int32(), tiling = in.int32(), automatic = in.int32();
      in.int32();
      // A value no mode has (a damaged stream) leaves that mode at its default.
      if (projection >= OdGiMapper::kPlanar && projection <= OdGiMapper::kSphere)
        mapper.setProjection(OdGiMapper::Projection(projection));
      if (tiling >= OdGiMapper::kInheritTiling && tiling <= OdGiMapper::kMirror) {
        // The record has one tiling value, used for both directions.
        mapper.setUTiling(OdGiMapper::Tiling(tiling));
        mapper.setVTiling(OdGiMapper::Tiling(tiling));
      }
      if (automatic == OdGiMapper::kInheritAutoTransform || automatic == OdGiMapper::kNone ||
          automatic == OdGiMapper::kObject || automatic == OdGiMapper::kModel)
        mapper.setAutoTransform(OdGiMapper::AutoTransform(automatic));
      mapper.setTransform(in.matrix());
      if (t) t->assignMapper(&mapper);
      break;
    }
    case 39: {
      in.int32();
      const double x = in.real(), y = in.real();
      pushTransform(OdGeMatrix3d::translation(OdGeVector3d(x, y, 0.0)));
      break;
    }
    case 40: {
      in.int32();
      const double sx = in.real(), sy = in.real();
      pushTransform(grDataScaling(sx, sy, 1.0));
      break;
    }
    case 41:
      in.int32();
      // The identity changes no coordinates, but it has to be pushed so that the pop belonging to
      // it does not close an outer transform.
      pushTransform(OdGeMatrix3d::kIdentity);
      break;
    case 42:
      image();
      break;
    case 43: {
      const OdInt32 n = in.int32();
      OdGePoint3d at = in.point();
      const OdGeVector3d step = in.vector();
      // The dots are not in the stream; their count is still held to its size, so that a short
      // record cannot ask for millions of draws.
      in.count(n, 1);
      // Each dot is a polyline with both ends at one point: a count of 3 from x = 0 with a step of
      // 1 draws at 0, 1 and 2. In a check `g` is null and the loop does not run.
      for (OdInt32 i = 0; g && i < n; ++i, at += step) {
        const OdGePoint3d dot[2] = {at, at};
        g->drawPolyline(2, dot, nullptr, -1);
      }
      break;
    }
    case 44: {
      const OdGePoint3d centre = in.point();
      const OdGeVector3d normal = in.vector();
      const double major = in.real(), minor = in.real(), start = in.real(), end = in.real(),
                   rotation = in.real();
      in.int32();
      if (!g || normal.length() <= 1e-10) break;
      const OdGeVector3d unitNormal = grDataUnit(normal);
      // The axes are not in the stream. A vector perpendicular to the normal is turned about it by
      // the stored rotation to give the major axis, and the cross product supplies the minor one.
      // That is why a normal without length is turned away first.
      OdGeVector3d majorAxis = unitNormal.perpVector();
      majorAxis.rotateBy(rotation, unitNormal);
      const OdGeVector3d minorAxis = unitNormal.crossProduct(majorAxis);
      const OdGeEllipArc3d arc(centre, majorAxis, minorAxis, major, minor, start, end);
      g->drawEllipArc(arc, nullptr, kOdGiArcSimple);
      break;
    }
    case 46:
    case 47: {
      in.int32();
      const double x = in.real(), y = in.real(), z = in.real();
      pushTransform(opcode == 46 ? OdGeMatrix3d::translation(OdGeVector3d(x, y, z))
                                 : grDataScaling(x, y, z));
      break;
    }
    case 48:
      polygonsWithColours();
      break;
    case 49:
      polylineWithMarker();
      break;
    // Bodies repeat to the end of the record without a count. Each takes at least 16 bytes (count,
    // flag with padding, marker), so the loop advances, and a record end beyond the stream makes
    // the cursor throw.
    case 50:
      while (in.position() < recordEnd) polylineWithMarker();
      break;
    case 51: {
      const OdInt32 transparency = in.int32();
      if (t) t->assignTransparency(OdUInt32(transparency));
      break;
    }
    default:  // 0, 15, 17, 21, 37, 45: nothing
      break;
  }
}

// Keeps the pointer and copies nothing, so the bytes must outlive the drawer. A null pointer
// counts as an empty stream whatever size is given.
OdGrDataDrawer::OdGrDataDrawer(const OdUInt8* data, std::size_t size, OdDbDatabase* database)
    : m_data(data), m_size(data ? size : 0), m_database(database) {}

void OdGrDataDrawer::run(Run& r) {
  m_damaged = false;
  bool stopped = false;
  try {
    // An empty stream is not damaged: there is just nothing to draw.
    if (r.in.size() == 0) return;
    // The two header numbers are read to get past them; the loop goes by the record sizes up to
    // the end of the stream.
    r.in.int32();  // total size
    r.in.int32();  // record count
    while (!r.in.atEnd()) {
      const std::size_t start = r.in.position();
      const OdInt32 size = r.in.int32();
      const OdInt32 opcode = r.in.int32();
      // The size counts from the record's start and includes its own 8 bytes of size and opcode: a
      // record at 8 with size 24 ends at 32 and has 16 bytes of fields. A negative size becomes an
      // end no stream reaches, which the test below refuses.
      r.recordEnd = size < 0 ? std::numeric_limits<std::size_t>::max() : start + std::size_t(size);
      if (opcode >= 0 && opcode < kGrDataOpcodeCount) {
        try {
          r.handle(opcode);
        } catch (const OdError&) {
          // A failed handler does not stop the run. If the record's end still makes sense, the
          // next record is handled.
          m_damaged = true;
        }
      }
      // A record longer than its fields (an opcode without handler reads none) is stepped
      // over; one whose fields overran its size, or whose end lies outside the stream, leaves
      // no record boundary to trust.
      const std::size_t at = r.in.position();
      if (at > r.recordEnd || r.recordEnd > r.in.size()) {
        stopped = true;
        break;
      }
      // Moves over padding and unread fields, so a handler need not consume its record to the last
      // byte.
      r.in.seek(r.recordEnd);
    }
  } catch (const OdError&) {
    stopped = true;
  }
  if (stopped) m_damaged = true;
  // After damage the pops the stream had for its transforms may not have been reached. Those still
  // open are closed here, or whatever is drawn next would go through them.
  if (m_damaged && r.geometry())
    for (; r.pushed > 0; --r.pushed) r.geometry()->endModelTransform();
}

bool OdGrDataDrawer::play(OdGiWorldDraw* draw) {
  Run r(m_data, m_size);
  r.draw = draw;
  r.db = m_database;
  // Without a database of its own the drawer takes the one of the draw's context; layers,
  // linetypes and materials cannot be resolved without it.
  if (!r.db && draw && draw->drawContext())
    r.db = dynamic_cast<OdDbDatabase*>(draw->drawContext()->database());
  run(r);
  // The result says nothing of damage; a caller who needs to know calls check() first.
  return true;
}

// The same walk with no draw set, so nothing is drawn.
bool OdGrDataDrawer::check() {
  Run r(m_data, m_size);
  r.db = m_database;
  run(r);
  return !m_damaged;
}

// ---- drawing entities from their graphics ------------------------------------------------------

bool odDbDrawProxyGraphics(const OdDbEntity* entity, OdGiWorldDraw* draw) {
  if (!entity || !draw) return true;
  const OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(entity);
  OdDbDatabase* db = impl->database();
  if (!db && draw->drawContext()) db = dynamic_cast<OdDbDatabase*>(draw->drawContext()->database());
  const OdGiRegenType kind = draw->regenerationKind();
  const bool always =
      kind == kOdGiForExplode || kind == kOdGiSaveWorldDrawForProxy || kind == kOdGiForExtents;
  // Hiding proxies by PROXYSHOW concerns display. Exploding, saving and measuring need the
  // graphics whatever the setting, and without a database or services the entity is drawn.
  if (!always && db && db->appServices() && db->appServices()->getPROXYSHOW() != 1) return true;
  const std::vector<OdUInt8>& bytes = impl->entityRare().m_graphicsData;
  OdGrDataDrawer drawer(bytes.data(), bytes.size(), db);
  // The stream is walked once without drawing, because a play sends out records as it goes and
  // could not take back those before the damage.
  const bool sound = drawer.check();
  // A proxy draws what its class recorded for readers without it. It counts as not drawn
  // (under its own class's name) when those graphics are damaged, or when there are none and the
  // class is one of the drawing database's own (registered here without a constructor, of the
  // "AcDb" family, or named by a record that no application's class entry claims, as writers
  // other than the authoring program leave the database's own kinds): such an entity has a
  // picture that this program cannot make yet. An empty recording of another application's
  // class is what that application wanted shown. The extents pass and the graphics writers say
  // nothing.
  const auto* proxy = dynamic_cast<const OdDbProxyEntity*>(entity);
  const OdProxyStuff* stuff = proxy ? OdDbProxyEntityImpl::getImpl(proxy) : nullptr;
  const OdRxClass* real = stuff ? stuff->m_realClass.get() : nullptr;
  const bool databaseClass =
      real && (!dynamic_cast<const OdProxyClass*>(real) ||
               real->name().left(4) == OdString(u"AcDb") || real->appName().isEmpty());
  // A header without records, by the same limit that gives a graphics kind of 0.
  const bool empty = bytes.size() <= 8;
  if ((!sound || (empty && databaseClass)) && kind != kOdGiForExtents &&
      kind != kOdGiSaveWorldDrawForProxy) {
    const OdString name = real ? real->name() : entity->isA()->name();
    odGiReportNotDrawnAs(draw->drawContext(), *entity, name);
  }
  if (!sound) {
    // A damaged stream draws nothing rather than part of the entity.
    if (kind == kOdGiStandardDisplay && db && db->appServices())
      db->appServices()->warning(
          OdString().format(u"Proxy graphics of entity %ls are damaged: the entity is not drawn",
                            OdDbHandle(impl->objectId().handle()).ascii().c_str()));
    return true;
  }
  return drawer.play(draw);
}

namespace {
class ProxyGraphicsDrawing : public OdDbEntityWithGrDataPE {
 public:
  bool worldDraw(const OdDbEntity* entity, OdGiWorldDraw* worldDraw) override {
    return odDbDrawProxyGraphics(entity, worldDraw);
  }
};
// Lives for the whole program, as the class keeps its address from attaching to detaching.
OdStaticRxObject<ProxyGraphicsDrawing> g_proxyGraphicsDrawing;
}  // namespace

void odDbAttachProxyGraphicsDrawing() {
  // Both classes must be registered by then; if either is missing, the call does nothing.
  if (OdDbProxyEntity::desc() && OdDbEntityWithGrDataPE::desc())
    OdDbProxyEntity::desc()->addX(OdDbEntityWithGrDataPE::desc(), &g_proxyGraphicsDrawing);
}

void odDbDetachProxyGraphicsDrawing() {
  // Has to run while both classes are still registered, since the extension is found through their
  // descriptors.
  if (OdDbProxyEntity::desc() && OdDbEntityWithGrDataPE::desc())
    OdDbProxyEntity::desc()->delX(OdDbEntityWithGrDataPE::desc());
}
