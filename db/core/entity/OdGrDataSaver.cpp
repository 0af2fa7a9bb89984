// The proxy-graphics writer and its transforming variants.
#include "db/core/entity/OdGrDataSaver.h"
#include <cmath>
#include <cstring>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {
// Record types.
enum : OdInt32 {
  // These values are stored in the blob, as the second int32 of a record, so they belong to the
  // file format. Renumbering one changes how records already saved are read.
  kExtents = 1,
  kCircle = 2,
  kCircle3pt = 3,
  kArc = 4,
  kArc3pt = 5,
  kPolyline = 6,
  kPolygon = 7,
  kMesh = 8,
  kShell = 9,
  kText = 10,
  kStyledText = 11,
  kXline = 12,
  kRay = 13,
  kColor = 14,
  kLayer = 16,
  kLinetype = 18,
  kMarker = 19,
  kFill = 20,
  kTrueColor = 22,
  kLineweight = 23,
  kLinetypeScale = 24,
  kThickness = 25,
  kPlotStyle = 26,
  kPushClip = 27,
  kPopClip = 28,
  kPushMatrix = 29,
  kPushNormal = 30,
  kPopTransform = 31,
  kPolylineNormal = 32,
  kMaterial = 34,
  kTextUnicode = 36,
  kStyledTextUnicode = 38
};
// Versions from AC701a on store strings as UTF-16.
constexpr int kFirstUnicodeVersion = 26;
// Curves the writer has no record for are written as polylines through this many points.
constexpr int kCurveSegments = 64;
}  // namespace

// ---- records ------------------------------------------------------------------------------------

void OdGrDataSaver::putInt32(OdInt32 value) {
  // Shifting the unsigned copy keeps negative values well defined, and taking bytes by shift gives
  // the same order on every host: 258 goes out as 02 01 00 00, and -1 as four FF bytes.
  const OdUInt32 v = OdUInt32(value);
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(OdUInt8(v >> shift));
}

void OdGrDataSaver::putInt16(OdInt16 value) {
  m_bytes.push_back(OdUInt8(OdUInt16(value)));
  m_bytes.push_back(OdUInt8(OdUInt16(value) >> 8));
}

void OdGrDataSaver::putDouble(double value) {
  // Copying the bits with memcpy avoids an aliasing violation and keeps the exact value, so
  // nothing is rounded on the way into the blob.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int shift = 0; shift < 64; shift += 8) m_bytes.push_back(OdUInt8(bits >> shift));
}

void OdGrDataSaver::putPoint(const OdGePoint3d& p) {
  // outPoint is virtual, and this is where a transforming writer gets at coordinates. Code that
  // sends coordinates straight to putDouble has to call outPoint itself, as declareExtents and the
  // clip boundary's outline do.
  const OdGePoint3d out = outPoint(p);
  putDouble(out.x), putDouble(out.y), putDouble(out.z);
}

void OdGrDataSaver::putVector(const OdGeVector3d& v) {
  const OdGeVector3d out = outVector(v);
  putDouble(out.x), putDouble(out.y), putDouble(out.z);
}

// Writes the characters without a length in front. The encoding follows m_version, so a caller
// must choose its record type by the same version test or the type and the string would disagree.
void OdGrDataSaver::putPaddedString(const OdString& text) {
  std::size_t count = 0;
  if (m_version >= kFirstUnicodeVersion) {
    for (int i = 0; i < text.getLength(); ++i) {
      const OdChar unit = text[i];
      m_bytes.push_back(OdUInt8(unit));
      m_bytes.push_back(OdUInt8(unit >> 8));
    }
    // The padding below works on bytes, not characters, hence two per UTF-16 unit.
    count = std::size_t(text.getLength()) * 2;
  } else {
    const char* narrow = text.ansiString();
    // Measured on the converted text, since its byte count can differ from getLength() when a
    // character needs more than one byte.
    count = std::strlen(narrow);
    m_bytes.insert(m_bytes.end(), narrow, narrow + count);
  }
  // Always at least one zero: the reader finds the end at the terminator.
  m_bytes.insert(m_bytes.end(), 4 - count % 4, OdUInt8(0));
}

void OdGrDataSaver::beginRecord(OdInt32 type) {
  // Only one start position is kept, so records cannot nest. Anything that writes records of its
  // own, flushTraits above all, has to run before this call. The zero written next holds the place
  // of the size until endRecord fills it in.
  m_recordStart = m_bytes.size();
  putInt32(0);
  putInt32(type);
}

void OdGrDataSaver::endRecord() {
  // The size counts from the size field itself, so it includes the 8 bytes of size and type. A
  // record without data, such as the one popTransform writes, has size 8.
  const OdUInt32 size = OdUInt32(m_bytes.size() - m_recordStart);
  // The size is patched through an index because the vector may have moved its storage while the
  // record grew.
  for (int i = 0; i < 4; ++i) m_bytes[m_recordStart + i] = OdUInt8(size >> (8 * i));
  ++m_records;
}

std::vector<OdUInt8> OdGrDataSaver::blob() const {
  std::vector<OdUInt8> out;
  out.reserve(m_bytes.size() + 8);
  // The total includes this 8-byte header. A saver that wrote nothing still gives a blob of 8
  // bytes: total 8, count 0.
  const OdUInt32 total = OdUInt32(m_bytes.size() + 8);
  for (OdUInt32 value : {total, OdUInt32(m_records)})
    for (int i = 0; i < 4; ++i) out.push_back(OdUInt8(value >> (8 * i)));
  out.insert(out.end(), m_bytes.begin(), m_bytes.end());
  return out;
}

// ---- traits -------------------------------------------------------------------------------------

OdGrDataSaver::Traits OdGrDataSaver::currentTraits() const {
  Traits traits;
  // Without a world draw the defaults of Traits stand in, including the "no colour" value that
  // makes flushTraits write the first real colour.
  if (!worldDraw()) return traits;
  const OdGiSubEntityTraits& t = worldDraw()->entityTraits();
  traits.color = t.currentTrueColor().color();
  traits.layer = t.currentLayer();
  traits.linetype = t.currentLineType();
  traits.fill = int(t.currentFillType());
  traits.lineweight = t.currentLineWeight();
  traits.linetypeScale = t.currentLineTypeScale();
  traits.thickness = t.currentThickness();
  traits.plotStyleType = t.currentPlotStyleNameType();
  traits.plotStyle = t.currentPlotStyleNameId();
  traits.material = t.currentMaterial();
  return traits;
}

// Returns the record's position in the order recordIds gives, which is what the blob stores for
// layers and linetypes. A null record, a table that does not open as a record table, or a record
// not listed gives -1, and the caller then writes no record.
int OdGrDataSaver::indexInTable(const OdDbObjectId& tableId, OdDbStub* record) const {
  OdDbObjectPtr table = tableId.openObject();
  const OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records || !record) return -1;
  const std::vector<OdDbObjectId> ids = records->recordIds(false);
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i].stub() == record) return int(i);
  return -1;
}

int OdGrDataSaver::plotStyleIndex(OdDbStub* plotStyle) const {
  // Unlike indexInTable, this falls back to 0, since the plot style record is written in any case
  // and needs some index.
  if (!m_database || !plotStyle) return 0;
  OdDbObjectPtr dict = m_database->idOfPlotStyleNameDictionary(false).openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  if (!entries) return 0;
  int index = 0;
  for (const auto& entry : entries->entries()) {
    // The index is the entry's place in the dictionary's own iteration order, so that order is
    // part of what the blob means.
    if (entry.second.stub() == plotStyle) return index;
    ++index;
  }
  return 0;
}

void OdGrDataSaver::flushTraits() {
  // Compares the traits in force with those last written and emits a record for each difference.
  // Drawing methods call it just before beginRecord, so several changes between two primitives
  // collapse into the last one, and changes after the final primitive are not written.
  const Traits now = currentTraits();
  // Colour goes out in two steps, first the index and then the full value if the index does not
  // say everything. The test on the top byte 0xC5 catches the "no colour" start value, whose index
  // could happen to equal the new one.
  if (OdCmEntityColor::toColorIndex(now.color) != OdCmEntityColor::toColorIndex(m_written.color) ||
      (m_written.color >> 24) == 0xC5) {
    beginRecord(kColor);
    putInt32(OdCmEntityColor::toColorIndex(now.color));
    endRecord();
    // The index now stands for the colour; only a colour that is more than its index differs.
    OdCmEntityColor indexed;
    indexed.setColorIndex(OdCmEntityColor::toColorIndex(now.color));
    // Recording the packed form of the index lets the next comparison see what is left over. A
    // plain index colour then matches and needs no second record, while an RGB colour still
    // differs and gets a kTrueColor record.
    m_written.color = indexed.color();
  }
  if (now.color != m_written.color) {
    beginRecord(kTrueColor);
    putInt32(OdInt32(now.color));
    endRecord();
    m_written.color = now.color;
  }
  if (now.layer != m_written.layer) {
    const int index =
        m_database && now.layer ? indexInTable(m_database->idOfLayerTable(), now.layer) : -1;
    if (index >= 0) {
      beginRecord(kLayer);
      putInt32(index);
      endRecord();
    }
    // Updated even when the layer was not found, so a failed lookup, which opens the table and
    // searches it, is not repeated for every following primitive.
    m_written.layer = now.layer;
  }
  if (now.linetype != m_written.linetype) {
    // No test for a null linetype is needed here: indexInTable answers -1 for it.
    const int index = m_database ? indexInTable(m_database->idOfLinetypeTable(), now.linetype) : -1;
    if (index >= 0) {
      beginRecord(kLinetype);
      putInt32(index);
      endRecord();
    }
    m_written.linetype = now.linetype;
  }
  if (now.fill != m_written.fill) {
    beginRecord(kFill);
    putInt32(now.fill);
    endRecord();
    m_written.fill = now.fill;
  }
  if (now.lineweight != m_written.lineweight) {
    beginRecord(kLineweight);
    putInt32(now.lineweight);
    endRecord();
    m_written.lineweight = now.lineweight;
  }
  if (now.linetypeScale != m_written.linetypeScale) {
    beginRecord(kLinetypeScale);
    putDouble(now.linetypeScale);
    endRecord();
    m_written.linetypeScale = now.linetypeScale;
  }
  if (now.thickness != m_written.thickness) {
    beginRecord(kThickness);
    putDouble(now.thickness);
    endRecord();
    m_written.thickness = now.thickness;
  }
  // Type and index share one record, so a change in either writes both.
  if (now.plotStyleType != m_written.plotStyleType || now.plotStyle != m_written.plotStyle) {
    beginRecord(kPlotStyle);
    putInt32(now.plotStyleType);
    putInt32(plotStyleIndex(now.plotStyle));
    endRecord();
    m_written.plotStyleType = now.plotStyleType;
    m_written.plotStyle = now.plotStyle;
  }
  if (now.material != m_written.material) {
    beginRecord(kMaterial);
    // A material is stored by handle rather than by table position. The 64 bits are split with the
    // low half first: handle 0x100000002 goes out as 2, then 1. No material is written as handle
    // 0.
    const OdUInt64 handle = now.material ? OdDbObjectId(now.material).handle() : 0;
    putInt32(OdInt32(handle & 0xFFFFFFFF));
    putInt32(OdInt32(handle >> 32));
    endRecord();
    m_written.material = now.material;
  }
}

// ---- driving ------------------------------------------------------------------------------------

void OdGrDataSaver::prepareForEntity(OdDbDatabase* database, int version) {
  m_database = database;
  m_version = version;
  // Takes the starting point for flushTraits. The placeholder box relies on this snapshot alone,
  // while drawEntityGraphics takes a new one after applying the entity's traits.
  m_written = currentTraits();
}

void OdGrDataSaver::drawEntity(const OdDbEntity* entity, bool proxyGraphics) {
  if (proxyGraphics)
    drawEntityGraphics(entity);
  else
    drawPlaceholderBox(entity);
}

void OdGrDataSaver::drawEntityGraphics(const OdDbEntity* entity) {
  if (!entity || !worldDraw()) return;
  // Has to come before the snapshot below. The other way round, the entity's own colour, layer and
  // linetype would count as changes and be written ahead of its first primitive.
  entity->applyTraits(&worldDraw()->entityTraits());
  // The entity's own traits are the proxy's defaults: only changes while it draws are written.
  m_written = currentTraits();
  entity->drawForProxy(worldDraw(), m_version);
}

OdResult OdGrDataSaver::drawPlaceholderBox(const OdDbEntity* entity) {
  OdGeExtents3d extents;
  // The entity must not be null here, unlike in drawEntityGraphics. When it has no extents nothing
  // is written, and as drawEntity drops the result, the blob is then just its header with a count
  // of 0.
  const OdResult result = entity->geometricExtents(extents);
  if (result != eOk) return result;
  const OdGePoint3d low = extents.minPoint();
  const OdGePoint3d high = extents.maxPoint();
  const OdString name = entity->isA() ? entity->isA()->name() : OdString();
  // The class name stands at the low corner, with a height of a tenth of the box's Y size: a box
  // from y = 0 to y = 50 gets text 5 high.
  drawSimpleText(low, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, (high.y - low.y) / 10.0, 1.0, 0.0,
                 name);
  auto rectangle = [&](double z) {
    // A polyline record is not closed by itself, so the first corner is repeated as the fifth
    // point.
    const OdGePoint3d corners[5] = {{low.x, low.y, z},
                                    {high.x, low.y, z},
                                    {high.x, high.y, z},
                                    {low.x, high.y, z},
                                    {low.x, low.y, z}};
    drawPolyline(5, corners, nullptr, -1);
  };
  rectangle(low.z);
  // A flat box needs one rectangle only. With depth it gets a second rectangle and four upright
  // edges, which makes seven primitives with the name instead of two.
  if (high.z != low.z) {
    rectangle(high.z);
    const OdGePoint2d corners[4] = {
        {low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    for (const OdGePoint2d& corner : corners) {
      const OdGePoint3d edge[2] = {{corner.x, corner.y, low.z}, {corner.x, corner.y, high.z}};
      drawPolyline(2, edge, nullptr, -1);
    }
  }
  return eOk;
}

// ---- transforms ---------------------------------------------------------------------------------

void OdGrDataSaver::pushTransform(const OdGeMatrix3d& xform) {
  // The 16 entries go out row by row. Traits are not flushed here, because a transform does not
  // depend on them and the next primitive writes what is pending.
  beginRecord(kPushMatrix);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) putDouble(xform.entry[row][column]);
  endRecord();
}

void OdGrDataSaver::popTransform() {
  beginRecord(kPopTransform);
  endRecord();
}

void OdGrDataSaver::beginModelTransform(const OdGeMatrix3d& xform) {
  // The base class has to hear of every transform as well as the record stream. pushTransform is
  // virtual, so the R14 writer folds the matrix in at this point and no record appears.
  OdDbSinkGeometry::beginModelTransform(xform);
  pushTransform(xform);
}

void OdGrDataSaver::beginModelTransformByNormal(const OdGeVector3d& normal) {
  OdDbSinkGeometry::beginModelTransform(OdGeMatrix3d::planeToWorld(normal));
  // The short normal record needs both a new enough version and a writer that records transforms.
  // The R14 writer is excluded by type, whatever version it was given: its popTransform writes no
  // record, so a kPushNormal from it would stay open in the blob and the pop would restore the
  // wrong matrix.
  if (m_version >= OdDb::vAC150 && dynamic_cast<OdGrDataSaverR14*>(this) == nullptr) {
    beginRecord(kPushNormal);
    putVector(normal);
    endRecord();
  } else {
    pushTransform(OdGeMatrix3d::planeToWorld(normal));
  }
}

void OdGrDataSaver::endModelTransform() {
  OdDbSinkGeometry::endModelTransform();
  // One pop closes either kind of push, matrix or normal.
  popTransform();
}

OdGeVector3d OdGrDataTransformer::outVector(const OdGeVector3d& v) const {
  // transformBy changes a vector in place, so it works on a copy. The result is not normalised
  // again: a matrix that scales also changes the length of the normals and directions written.
  OdGeVector3d out = v;
  out.transformBy(m_xform);
  return out;
}

void OdGrDataSaverR14::pushTransform(const OdGeMatrix3d& xform) {
  // The matrix is saved first so popTransform can go back to it exactly, without computing an
  // inverse.
  m_saved.push_back(m_xform);
  // The new transform goes on the right, so it acts on a point before the outer ones do. With an
  // outer move of 10 along X and an inner scale of 2, x = 1 becomes 2 and then 12. The opposite
  // order would give 22.
  m_xform = m_xform * xform;
}

void OdGrDataSaverR14::popTransform() {
  // A pop without a matching push leaves the matrix as it is; back() on an empty vector would be
  // undefined.
  if (m_saved.empty()) return;
  m_xform = m_saved.back();
  m_saved.pop_back();
}

// ---- geometry -----------------------------------------------------------------------------------

void OdGrDataSaver::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                  const OdGePoint3d& p3) {
  flushTraits();
  beginRecord(kCircle3pt);
  putPoint(p1), putPoint(p2), putPoint(p3);
  endRecord();
}

void OdGrDataSaver::drawCircle(const OdGePoint3d& center, double radius,
                               const OdGeVector3d& normal) {
  flushTraits();
  beginRecord(kCircle);
  putPoint(center);
  // A length bypasses putPoint, so it has to be scaled by hand: with an outScale of 2, a radius of
  // 3 is written as 6. The plain writer's scale is 1.
  putDouble(radius * outScale());
  putVector(normal);
  endRecord();
}

void OdGrDataSaver::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                       const OdGePoint3d& end, OdGiArcType arcType) {
  flushTraits();
  beginRecord(kArc3pt);
  putPoint(start), putPoint(point), putPoint(end);
  putInt32(arcType);
  endRecord();
}

void OdGrDataSaver::drawCircularArc(const OdGePoint3d& center, double radius,
                                    const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                    double sweep, OdGiArcType arcType) {
  flushTraits();
  beginRecord(kArc);
  putPoint(center);
  putDouble(radius * outScale());
  putVector(normal);
  putVector(startVector);
  // The sweep is an angle, so outScale does not apply to it.
  putDouble(sweep);
  putInt32(arcType);
  endRecord();
}

void OdGrDataSaver::putPolyline(OdInt32 type, OdInt32 count, const OdGePoint3d* points) {
  // Leaves the record open on purpose, so drawPolyline can add the normal after the points. Each
  // caller has to finish with endRecord.
  beginRecord(type);
  putInt32(count);
  for (OdInt32 i = 0; i < count; ++i) putPoint(points[i]);
}

void OdGrDataSaver::drawPolyline(OdInt32 count, const OdGePoint3d* points,
                                 const OdGeVector3d* normal, OdInt32) {
  // Empty input is turned away before flushTraits, so pending trait changes wait for a primitive
  // that is really written.
  if (count <= 0 || !points) return;
  flushTraits();
  // Files before AC1500 have no polyline with a normal.
  const bool withNormal = normal && m_version > OdDb::vAC14;
  // When the version is too old the normal is dropped and the points go out as an ordinary
  // polyline. The marker argument is not written either.
  putPolyline(withNormal ? kPolylineNormal : kPolyline, count, points);
  if (withNormal) putVector(*normal);
  endRecord();
}

void OdGrDataSaver::drawPolygon(OdInt32 count, const OdGePoint3d* points) {
  if (count <= 0 || !points) return;
  flushTraits();
  putPolyline(kPolygon, count, points);
  endRecord();
}

void OdGrDataSaver::drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points,
                             const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) {
  if (rows <= 0 || columns <= 0 || !points) return;
  flushTraits();
  beginRecord(kMesh);
  putInt32(rows);
  putInt32(columns);
  // Points are taken in storage order, rows times columns of them. A 2 by 3 mesh has 6 points, and
  // its record is 8 + 8 + 144 + 12 = 172 bytes.
  for (OdInt32 i = 0; i < rows * columns; ++i) putPoint(points[i]);
  // Edge, face and vertex data are not carried into proxy graphics: three empty blocks.
  putInt32(0), putInt32(0), putInt32(0);
  endRecord();
}

void OdGrDataSaver::drawShell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                              const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
                              const OdGiVertexData*) {
  // A face list may be missing only if its size is 0; the shell is then written with its points
  // alone.
  if (count <= 0 || !points || faceListSize < 0 || (faceListSize > 0 && !faceList)) return;
  flushTraits();
  beginRecord(kShell);
  putInt32(count);
  for (OdInt32 i = 0; i < count; ++i) putPoint(points[i]);
  // This is the number of integers in the list, not the number of faces.
  putInt32(faceListSize);
  for (OdInt32 i = 0; i < faceListSize; ++i) putInt32(faceList[i]);
  // Three empty blocks again stand for the edge, face and vertex data, as in drawMesh.
  putInt32(0), putInt32(0), putInt32(0);
  endRecord();
}

void OdGrDataSaver::drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                   const OdGeVector3d& direction, double height, double width,
                                   double oblique, const OdString& msg) {
  flushTraits();
  // The same version test as in putPaddedString, so the record type always matches the encoding of
  // its string.
  beginRecord(m_version >= kFirstUnicodeVersion ? kTextUnicode : kText);
  putPoint(position);
  putVector(normal);
  putVector(direction);
  // Only the height is a length and follows the scale; width and oblique are written as given.
  putDouble(height * outScale());
  putDouble(width);
  putDouble(oblique);
  putPaddedString(msg);
  endRecord();
}

void OdGrDataSaver::drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                             const OdGeVector3d& direction, const OdChar* msg, OdInt32 length,
                             bool raw, const OdGiTextStyle* style) {
  OdString text;
  // A negative length means the text runs to its terminator. Otherwise only the first `length`
  // units are used, and the buffer needs no terminator.
  if (msg) text = length < 0 ? OdString(msg) : OdString(msg, length);
  const OdGiTextStyle plain;
  writeStyledText(position, normal, direction, text, length < 0 ? text.getLength() : length, raw,
                  style ? *style : plain);
}

void OdGrDataSaver::writeStyledText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                    const OdGeVector3d& direction, const OdString& text,
                                    OdInt32 length, bool raw, const OdGiTextStyle& style) {
  flushTraits();
  const bool unicode = m_version >= kFirstUnicodeVersion;
  beginRecord(unicode ? kStyledTextUnicode : kStyledText);
  putPoint(position);
  putVector(normal);
  putVector(direction);
  putPaddedString(text);
  // The length has to be in the units of the string just written: UTF-16 units as the caller gave
  // them, or bytes of the narrow text, which are counted afresh because conversion can change
  // their number.
  putInt32(unicode ? length : OdInt32(std::strlen(text.ansiString())));
  putInt32(raw ? 1 : 0);
  // The text size is the one length among the style values, so it alone is scaled.
  putDouble(style.textSize() * outScale());
  putDouble(style.xScale());
  putDouble(style.obliquingAngle());
  putDouble(style.trackingPercent());
  const OdUInt16 flags = style.flags();
  // Each flag becomes an int32 of its own, and the order of this list is the order of the fields
  // in the record.
  for (OdUInt16 bit :
       {OdUInt16(0x80), OdUInt16(0x02), OdUInt16(0x04), OdUInt16(0x08), OdUInt16(0x10)})
    putInt32((flags & bit) ? 1 : 0);
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  style.typefaceInfo(typeface, bold, italic, charset, pitchAndFamily);
  // The fields differ between the two record types: the Unicode record has bold, italic, charset,
  // pitch and both names, while the older one has a single font name. The big font name ends both.
  if (unicode) {
    putInt32(bold ? 1 : 0);
    putInt32(italic ? 1 : 0);
    putInt32(charset);
    putInt32(pitchAndFamily);
    putPaddedString(typeface);
    putPaddedString(style.fontFileName());
  } else {
    // Old readers know only the font file: a TrueType style gives its typeface there.
    const bool shx = (flags & 0x20) != 0;
    // The typeface is used only when flag 0x20 is clear and the name is not empty; in other cases
    // the font file name goes out.
    putPaddedString(!shx && !typeface.isEmpty() ? typeface : style.fontFileName());
  }
  putPaddedString(style.bigFontFileName());
  endRecord();
}

void OdGrDataSaver::drawXline(const OdGePoint3d& first, const OdGePoint3d& second) {
  flushTraits();
  beginRecord(kXline);
  // Both arguments go out as points, not as a point and a direction, so a transforming writer
  // moves the two alike and the line keeps its course through them.
  putPoint(first), putPoint(second);
  endRecord();
}

void OdGrDataSaver::drawRay(const OdGePoint3d& base, const OdGePoint3d& through) {
  flushTraits();
  beginRecord(kRay);
  putPoint(base), putPoint(through);
  endRecord();
}

void OdGrDataSaver::drawNurbs(const OdGeNurbCurve3d& curve) {
  OdGeInterval interval;
  curve.getInterval(interval);
  const double from = interval.lowerBound(), to = interval.upperBound();
  // An unbounded curve cannot be divided into steps: an infinite bound would make the parameters
  // infinite or NaN. Such a curve is left out.
  if (!std::isfinite(from) || !std::isfinite(to)) return;
  std::vector<OdGePoint3d> points;
  // The loop includes both ends, so 64 segments give 65 points. On an interval from 0 to 10 the
  // step is 0.15625, and i = 64 lands on 10.
  for (int i = 0; i <= kCurveSegments; ++i)
    points.push_back(curve.evalPoint(from + (to - from) * i / kCurveSegments));
  drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
}

void OdGrDataSaver::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType) {
  std::vector<OdGePoint3d> points;
  const double from = arc.startAng(), to = arc.endAng();
  for (int i = 0; i <= kCurveSegments; ++i)
    points.push_back(arc.evalPoint(from + (to - from) * i / kCurveSegments));
  // When the caller gives the end points they replace the computed ones, so rounding in evalPoint
  // leaves no gap to whatever joins the arc there.
  if (ends) {
    points.front() = ends[0];
    points.back() = ends[1];
  }
  drawPolyline(OdInt32(points.size()), points.data(), nullptr, -1);
}

void OdGrDataSaver::beginClipBoundary(OdGiClipBoundary* boundary) {
  if (!boundary) return;
  flushTraits();
  beginRecord(kPushClip);
  putVector(boundary->m_vNormal);
  putPoint(boundary->m_ptPoint);
  putInt32(OdInt32(boundary->m_Points.length()));
  for (const OdGePoint2d& p : boundary->m_Points) {
    // The outline is two-dimensional, so each point is lifted to z = 0 for the transform, and only
    // its x and y are written.
    const OdGePoint3d out = outPoint(OdGePoint3d(p.x, p.y, 0.0));
    putDouble(out.x), putDouble(out.y);
  }
  for (const OdGeMatrix3d* m : {&boundary->m_xToClipSpace, &boundary->m_xInverseBlockRefXForm})
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) putDouble(m->entry[row][column]);
  putInt32(boundary->m_bClippingFront ? 1 : 0);
  putInt32(boundary->m_bClippingBack ? 1 : 0);
  putDouble(boundary->m_dFrontClipZ);
  putDouble(boundary->m_dBackClipZ);
  putInt32(boundary->m_bDrawBoundary ? 1 : 0);
  endRecord();
}

void OdGrDataSaver::endClipBoundary() {
  beginRecord(kPopClip);
  endRecord();
}

void OdGrDataSaver::drawWorldLine(const OdGePoint3d points[2]) {
  // Back into model coordinates, where every record is.
  const OdGeMatrix3d toModel = worldToModelMatrix();
  const OdGePoint3d model[2] = {toModel * points[0], toModel * points[1]};
  drawPolyline(2, model, nullptr, -1);
}

void OdGrDataSaver::drawPolypoint(OdInt32 count, const OdGePoint3d* points, const OdCmEntityColor*,
                                  const OdUInt32*, const OdGeVector3d*, const OdInt32*, OdInt32) {
  // A null array or a count of 0 or less ends the loop before its first pass.
  for (OdInt32 i = 0; points && i < count; ++i) {
    // A dot has no record type here, so it becomes a polyline of two equal points.
    const OdGePoint3d dot[2] = {points[i], points[i]};
    drawPolyline(2, dot, nullptr, -1);
  }
}

void OdGrDataSaver::declareExtents(const OdGePoint3d* corners) {
  if (!corners) return;
  // The box starts inside out, so the first corner tested replaces both limits.
  OdGePoint3d low(1e20, 1e20, 1e20), high(-1e20, -1e20, -1e20);
  // A transformed box is bounded again by all eight of its corners.
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose between minimum and maximum for each axis: i = 5 is binary
    // 101 and gives maximum x, minimum y, maximum z. Two opposite corners would not be enough:
    // turned by 45 degrees, (0,0) and (1,1) land on the same x, and the width of the square would
    // be lost.
    const OdGePoint3d corner((i & 1) ? corners[1].x : corners[0].x,
                             (i & 2) ? corners[1].y : corners[0].y,
                             (i & 4) ? corners[1].z : corners[0].z);
    const OdGePoint3d p = outPoint(corner);
    low.x = std::min(low.x, p.x), low.y = std::min(low.y, p.y), low.z = std::min(low.z, p.z);
    high.x = std::max(high.x, p.x), high.y = std::max(high.y, p.y), high.z = std::max(high.z, p.z);
  }
  beginRecord(kExtents);
  // putDouble is used because these values have already been through outPoint; putPoint would
  // apply the matrix a second time. Extents have no traits, so none are flushed.
  putDouble(low.x), putDouble(low.y), putDouble(low.z);
  putDouble(high.x), putDouble(high.y), putDouble(high.z);
  endRecord();
}

// ---- the entry ----------------------------------------------------------------------------------

void odSaveProxyGraphics(const OdDbEntity* entity, std::vector<OdUInt8>& bytes, int version) {
  // Cleared first, so a null entity gives an empty vector rather than an old blob or a bare
  // header.
  bytes.clear();
  if (!entity) return;
  OdGrDataSaverR14 old;
  OdGrDataSaver plain;
  // Both writers are constructed but only the chosen one is used. The cast gives the two branches
  // a common type, so the result is a reference to the writer and not a copy of it.
  OdGrDataSaver& saver = version < OdDb::vAC150 ? static_cast<OdGrDataSaver&>(old) : plain;
  // Declared after the writers it refers to, so it is destroyed before them.
  OdDbSinkWorldDraw draw(saver, kOdGiSaveWorldDrawForProxy);
  OdDbDatabase* db = entity->impl()->database();
  // Comes after the world draw is built, because the snapshot of traits is read from it. The
  // database may be null: layers and linetypes then get no records, and the full graphics are
  // drawn.
  saver.prepareForEntity(db, version);
  // With PROXYGRAPHICS off the drawing keeps only a placeholder box of each entity.
  saver.drawEntity(entity, !db || db->getPROXYGRAPHICS() != 0);
  bytes = saver.blob();
}
