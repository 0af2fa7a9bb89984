// Writing the records of a geometry recording.
#include "gi/metafile/OdGiGeometryRecorder.h"
#include <bit>
#include <cmath>
#include "gi/simplifier/OdGiPolyline.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

static_assert(std::endian::native == std::endian::little,
              "records are written in host order, which must be little-endian");
// Array writers use literal sizes such as 24 * n and 16u * n, so a padded or single-precision
// point type would make them copy the wrong number of bytes.
static_assert(sizeof(OdGePoint3d) == 24 && sizeof(OdGeVector3d) == 24 && sizeof(OdGePoint2d) == 16,
              "points are written as their doubles");
// Colour arrays are copied whole as 4 * n bytes, in drawPolypoint and in the true-colour parts of
// the attribute blocks.
static_assert(sizeof(OdCmEntityColor) == 4, "a colour is its 32-bit word");

namespace op = OdGiRecordOpcode;

// Copies raw bytes with no count of its own, so the caller must already have written whatever
// tells a reader the size. Zero bytes skip the loop, which is why callers may pass a null pointer
// together with an empty count.
void OdGiGeometryRecorder::putBlock(const void* data, std::size_t bytes) {
  // The stream takes 32-bit counts: write a huge block in pieces.
  const auto* p = static_cast<const OdUInt8*>(data);
  while (bytes > 0) {
    // The limit is 0x40000000 bytes, 1 GiB. A block of 2.5 GiB goes out as 1, 1 and 0.5 GiB, and
    // the pieces lie next to each other with nothing between them.
    const OdUInt32 piece = static_cast<OdUInt32>(std::min<std::size_t>(bytes, 0x40000000u));
    m_stream.putBytes(p, piece);
    p += piece;
    bytes -= piece;
  }
}

// A length of -1 marks a zero-terminated string, which is measured here. Its count is stored
// negated, so a reader can tell it from a string given with an explicit length. The terminator
// itself is not written.
void OdGiGeometryRecorder::putText(const OdChar* msg, OdInt32 length) {
  if (length == -1 && msg) {
    OdInt32 n = 0;
    while (msg[n]) ++n;
    // The two characters "AB" passed with length -1 give the count -2 and 4 bytes of text; passed
    // with length 2 they give the count 2 and the same 4 bytes.
    put<OdInt32>(-n);
    putBlock(msg, 2u * std::size_t(n));
    return;
  }
  put<OdInt32>(length);
  if (length > 0 && msg) putBlock(msg, 2u * std::size_t(length));
}

// Writes a count, a flags word and then the arrays that are present, in the order of their flag
// bits. Null data or a count of zero or less becomes a single zero count with no flags word after
// it, so a reader must stop at a zero count.
void OdGiGeometryRecorder::putEdgeBlock(OdInt32 count, const OdGiEdgeData* d) {
  if (!d || count <= 0) {
    put<OdInt32>(0);
    return;
  }
  put<OdInt32>(count);
  const OdUInt16 flags =
      OdUInt16((d->colors() ? 0x1 : 0) | (d->trueColors() ? 0x2 : 0) | (d->layerIds() ? 0x4 : 0) |
               (d->linetypeIds() ? 0x8 : 0) | (d->selectionMarkers() ? 0x10 : 0) |
               (d->visibility() ? 0x20 : 0));
  put(flags);
  const std::size_t n = std::size_t(count);
  if (d->colors()) putBlock(d->colors(), 2 * n);
  if (d->trueColors()) putBlock(d->trueColors(), 4 * n);
  // Ids are copied as an array of pointers, not as the objects they refer to, so each takes the
  // pointer size of this build.
  if (d->layerIds()) putBlock(d->layerIds(), sizeof(void*) * n);
  if (d->linetypeIds()) putBlock(d->linetypeIds(), sizeof(void*) * n);
  if (d->selectionMarkers()) putBlock(d->selectionMarkers(), 4 * n);
  if (d->visibility()) putBlock(d->visibility(), n);
}

// Follows the same scheme as the edge block, but the bits differ from 0x8 on: there 0x8 stands for
// linetype ids, here for selection markers. The two flag words can't be read by the same code.
void OdGiGeometryRecorder::putFaceBlock(OdInt32 count, const OdGiFaceData* d) {
  if (!d || count <= 0) {
    put<OdInt32>(0);
    return;
  }
  put<OdInt32>(count);
  const OdUInt16 flags = OdUInt16(
      (d->colors() ? 0x1 : 0) | (d->trueColors() ? 0x2 : 0) | (d->layerIds() ? 0x4 : 0) |
      (d->selectionMarkers() ? 0x8 : 0) | (d->normals() ? 0x10 : 0) | (d->visibility() ? 0x20 : 0) |
      (d->materials() ? 0x40 : 0) | (d->mappers() ? 0x80 : 0) | (d->transparency() ? 0x100 : 0));
  put(flags);
  const std::size_t n = std::size_t(count);
  if (d->colors()) putBlock(d->colors(), 2 * n);
  if (d->trueColors()) putBlock(d->trueColors(), 4 * n);
  if (d->layerIds()) putBlock(d->layerIds(), sizeof(void*) * n);
  if (d->selectionMarkers()) putBlock(d->selectionMarkers(), 4 * n);
  if (d->normals()) putBlock(d->normals(), 24 * n);
  if (d->visibility()) putBlock(d->visibility(), n);
  if (d->materials()) putBlock(d->materials(), sizeof(void*) * n);
  // Mappers are copied by value as raw structures, unlike the materials before them, so this works
  // only while OdGiMapper can be copied byte by byte.
  if (d->mappers()) putBlock(d->mappers(), sizeof(OdGiMapper) * n);
  if (d->transparency()) putBlock(d->transparency(), 4 * n);
}

void OdGiGeometryRecorder::putVertexBlock(OdInt32 count, const OdGiVertexData* d) {
  if (!d || count <= 0) {
    put<OdInt32>(0);
    return;
  }
  put<OdInt32>(count);
  const OdUInt16 flags = OdUInt16((d->normals() ? 0x1 : 0) | (d->trueColors() ? 0x2 : 0) |
                                  (d->mappingCoords() ? 0x4 : 0));
  put(flags);
  // The orientation flag has no flag bit: it follows the flags word in each non-empty block, even
  // when no array is present.
  put(static_cast<OdInt16>(d->orientationFlag()));
  const std::size_t n = std::size_t(count);
  if (d->normals()) putBlock(d->normals(), 24 * n);
  if (d->trueColors()) putBlock(d->trueColors(), 4 * n);
  if (d->mappingCoords()) putBlock(d->mappingCoords(), 24 * n);
}

// Writes the polyline's properties, then exactly n segment entries for n vertices, then the
// optional matrix and the segment range. Because the number of entries equals the vertex count, a
// reader needs no separate segment count, whether the polyline is open or closed.
void OdGiGeometryRecorder::plineProc(const OdGiPolyline& pline, const OdGeMatrix3d* xform,
                                     OdUInt32 firstSegment, OdUInt32 numSegments) {
  put<OdInt32>(op::kPline);
  const OdUInt32 n = pline.numVerts();
  put<OdUInt8>(pline.isClosed());
  put(pline.normal());
  put(pline.thickness());
  put(pline.getConstantWidth());
  put<OdUInt8>(pline.hasPlinegen());
  put(pline.elevation());
  put<OdInt32>(static_cast<OdInt32>(n));
  // The entry is written as one raw 64-byte image: two 4-byte integers, two 16-byte points and
  // three doubles. The named padding field keeps the doubles aligned and gives those 4 bytes a
  // defined value.
  struct Entry {
    OdInt32 type = 0;
    OdInt32 padding = 0;
    OdGePoint2d start, end;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  } entry;
  static_assert(sizeof(Entry) == 64, "a segment entry is 64 bytes");
  // The count is unsigned, so n - 1 would wrap round for an empty polyline; zero is handled first.
  // An open polyline of 4 vertices has 3 segments, a closed one has 4.
  const OdUInt32 segments = n == 0 ? 0 : (pline.isClosed() ? n : n - 1);
  for (OdUInt32 i = 0; i < segments; ++i) {
    const OdInt32 type = pline.segType(i);
    entry.type = type;
    if (type == OdGiPolyline::kLine || type == OdGiPolyline::kArc) {
      OdGeLineSeg2d chord;
      pline.getLineSegAt(i, chord);
      entry.start = chord.startPoint();
      entry.end = chord.endPoint();
      // The chord holds only the end points, so an arc also needs its bulge to keep its shape. For
      // a line the bulge is reset, because the entry is reused from one segment to the next.
      entry.bulge = type == OdGiPolyline::kArc ? pline.getBulgeAt(i) : 0.0;
    } else if (type == OdGiPolyline::kCoincident || type == OdGiPolyline::kPoint) {
      pline.getPointAt(i, entry.start);
      entry.end = entry.start;
      entry.bulge = 0.0;
    }
    pline.getWidthsAt(i, entry.startWidth, entry.endWidth);
    put(entry);
  }
  // An open polyline gets one more entry, from the last vertex back to the first, to bring the
  // total to n. With 3 vertices the loop writes 2 entries and this adds the third, with type,
  // bulge and widths left at zero. A fresh entry is used so that nothing carries over from the
  // last segment.
  if (n > 0 && !pline.isClosed()) {
    Entry closing;
    pline.getPointAt(n - 1, closing.start);
    pline.getPointAt(0, closing.end);
    put(closing);
  }
  put<OdUInt8>(xform != nullptr);
  if (xform) put(*xform);
  // The segment range is stored as the caller gave it, without comparing it with the number of
  // segments.
  put<OdInt32>(static_cast<OdInt32>(firstSegment));
  put<OdInt32>(static_cast<OdInt32>(numSegments));
}

void OdGiGeometryRecorder::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                        const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                        OdInt32 baseSubEntMarker) {
  if (numPoints < 0 || (numPoints > 0 && !vertexList)) return;
  put<OdInt32>(op::kPolyline);
  put<OdInt32>(numPoints);
  putPoints(numPoints, vertexList);
  // The bits announce what follows: a normal and a marker without an extrusion give 0x5. A marker
  // of -1 means none and takes no space.
  put<OdUInt16>(
      OdUInt16((normal ? 0x1 : 0) | (extrusion ? 0x2 : 0) | (baseSubEntMarker != -1 ? 0x4 : 0)));
  if (normal) put(*normal);
  if (extrusion) put(*extrusion);
  // A marker given here is widened to 64 bits, whereas the marker arrays in drawPolypoint and the
  // attribute blocks keep 32 bits each.
  if (baseSubEntMarker != -1) putMarker(baseSubEntMarker);
}

void OdGiGeometryRecorder::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                       const OdGeVector3d* normal, const OdGeVector3d* extrusion) {
  if (numPoints < 0 || (numPoints > 0 && !vertexList)) return;
  put<OdInt32>(op::kPolygon);
  put<OdInt32>(numPoints);
  putPoints(numPoints, vertexList);
  // This flags field is one byte, while drawPolyline uses two for its flags.
  put<OdUInt8>(OdUInt8((normal ? 0x1 : 0) | (extrusion ? 0x2 : 0)));
  if (normal) put(*normal);
  if (extrusion) put(*extrusion);
}

// The payload is two points, the same 48 bytes as the point and direction of drawXline, so only
// the opcode tells a reader how to take the second triple.
void OdGiGeometryRecorder::drawXline2pt(const OdGePoint3d& first, const OdGePoint3d& second) {
  put<OdInt32>(op::kXline2pt);
  put(first);
  put(second);
}

void OdGiGeometryRecorder::drawRay2pt(const OdGePoint3d& basePoint,
                                      const OdGePoint3d& throughPoint) {
  put<OdInt32>(op::kRay2pt);
  put(basePoint);
  put(throughPoint);
}

void OdGiGeometryRecorder::drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                                    const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                    const OdGiVertexData* vertexData) {
  // The product is checked in 64 bits first, because rows * columns is computed as a 32-bit
  // integer from here on.
  if (rows < 0 || columns < 0 || static_cast<long long>(rows) * columns > 0x7FFFFFFF) return;
  if (rows * columns > 0 && !vertexList) return;
  put<OdInt32>(op::kMesh);
  put(rows);
  put(columns);
  putPoints(rows * columns, vertexList);
  // Counts the edges along the rows, then those along the columns. A grid of 3 rows and 4 columns
  // has 3 * 3 + 4 * 2 = 17 edges and 2 * 3 = 6 faces. Empty grids are handled apart, since 0 by 0
  // would otherwise give (-1) * (-1) = 1 face.
  const OdInt32 edges = rows > 0 && columns > 0 ? rows * (columns - 1) + columns * (rows - 1) : 0;
  const OdInt32 faces = rows > 0 && columns > 0 ? (rows - 1) * (columns - 1) : 0;
  putEdgeBlock(edges, edgeData);
  putFaceBlock(faces, faceData);
  putVertexBlock(rows * columns, vertexData);
}

void OdGiGeometryRecorder::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                     OdInt32 faceListSize, const OdInt32* faceList,
                                     const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                     const OdGiVertexData* vertexData) {
  if (numVertices < 0 || faceListSize < 0 || (numVertices > 0 && !vertexList) ||
      (faceListSize > 0 && !faceList))
    return;
  put<OdInt32>(op::kShell);
  put(numVertices);
  putPoints(numVertices, vertexList);
  put(faceListSize);
  putBlock(faceList, 4u * std::size_t(faceListSize));
  OdInt32 edges = 0, faces = 0;
  // The counts come from walking the face list, which is needed only when edge or face data will
  // be written. Otherwise both stay zero, and the blocks below shrink to zero counts.
  if (edgeData || faceData) odGiFaceListCounts(faceListSize, faceList, edges, faces);
  putEdgeBlock(edges, edgeData);
  putFaceBlock(faces, faceData);
  putVertexBlock(numVertices, vertexData);
}

void OdGiGeometryRecorder::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                         const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kCircle3pt);
  put(p1);
  put(p2);
  put(p3);
  // The extrusion field is present even when none is given, which keeps the record at a fixed size
  // without a flags word.
  putExtrusion(extrusion);
}

void OdGiGeometryRecorder::drawCircle(const OdGePoint3d& center, double radius,
                                      const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kCircle);
  put(center);
  put(radius);
  put(normal);
  putExtrusion(extrusion);
}

void OdGiGeometryRecorder::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                              const OdGePoint3d& end, OdGiArcType arcType,
                                              const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kCircularArc3pt);
  put(start);
  put(point);
  put(end);
  put<OdUInt16>(OdUInt16(arcType));
  putExtrusion(extrusion);
}

void OdGiGeometryRecorder::drawCircularArc(const OdGePoint3d& center, double radius,
                                           const OdGeVector3d& normal,
                                           const OdGeVector3d& startVector, double sweepAngle,
                                           OdGiArcType arcType, const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kCircularArc);
  put(center);
  put(radius);
  put(normal);
  put(startVector);
  put(sweepAngle);
  put<OdUInt16>(OdUInt16(arcType));
  putExtrusion(extrusion);
}

void OdGiGeometryRecorder::drawEllipArc(const OdGeEllipArc3d& arc,
                                        const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                        const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kEllipArc);
  put(arc.center());
  // Each axis is scaled by its radius, so one vector carries both direction and length: an axis of
  // (1, 0, 0) with radius 5 is stored as (5, 0, 0). The radii are not written separately.
  put(arc.majorAxis() * arc.majorRadius());
  put(arc.minorAxis() * arc.minorRadius());
  put(arc.startAng());
  put(arc.endAng());
  put<OdUInt16>(OdUInt16(arcType));
  put<OdUInt16>(OdUInt16((extrusion ? 0x1 : 0) | (endPointOverrides ? 0x2 : 0)));
  if (extrusion) put(*extrusion);
  // The overrides must point to two points, which are read here without a count.
  if (endPointOverrides) {
    put(endPointOverrides[0]);
    put(endPointOverrides[1]);
  }
}

// Copies the curve's data rather than its address, so the curve need not outlive the call. Knots,
// control points and weights each have their own count in front; a curve that reports no weights
// ends with a zero count.
void OdGiGeometryRecorder::drawNurbs(const OdGeNurbCurve3d& curve) {
  put<OdInt32>(op::kNurbs);
  put<OdInt32>(curve.degree());
  const OdInt32 knots = curve.numKnots();
  put(knots);
  for (OdInt32 i = 0; i < knots; ++i) put(curve.knotAt(i));
  const OdInt32 points = curve.numControlPoints();
  put(points);
  for (OdInt32 i = 0; i < points; ++i) put(curve.controlPointAt(i));
  const OdInt32 weights = curve.numWeights();
  put(weights);
  for (OdInt32 i = 0; i < weights; ++i) put(curve.weightAt(i));
}

void OdGiGeometryRecorder::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                                    const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                    bool raw, const OdGiTextStyle* style,
                                    const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kText);
  put(position);
  put(u);
  put(v);
  putText(msg, length);
  put<OdUInt8>(raw);
  putRef(style);
  putExtrusion(extrusion);
}

void OdGiGeometryRecorder::drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                                               const OdGeVector3d& v, const OdChar* msg,
                                               OdInt32 length, bool raw, const OdGiTextStyle* style,
                                               const OdGeVector3d* extrusion,
                                               const void* passedOn) {
  put<OdInt32>(op::kTextWithExtents);
  put(position);
  put(u);
  put(v);
  putText(msg, length);
  put<OdUInt8>(raw);
  putRef(style);
  // Here the flags word decides whether an extrusion is present, while drawText writes a zero
  // vector for a missing one. The two text records therefore differ after the style reference.
  put<OdUInt16>(OdUInt16((extrusion ? 0x1 : 0) | (passedOn ? 0x2 : 0)));
  if (extrusion) put(*extrusion);
  if (passedOn) putPoints(2, static_cast<const OdGePoint3d*>(passedOn));
}

void OdGiGeometryRecorder::drawShape(const OdGePoint3d& position, const OdGeVector3d& u,
                                     const OdGeVector3d& v, int shapeNumber,
                                     const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  put<OdInt32>(op::kShape);
  put(position);
  put(u);
  put(v);
  put<OdInt32>(shapeNumber);
  putRef(style);
  putExtrusion(extrusion);
}

void OdGiGeometryRecorder::drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u,
                                           const OdGeVector3d& v, const OdGiRasterImage* image,
                                           const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                                           bool transparency, double brightness, double contrast,
                                           double fade) {
  // Without a boundary the count is forced to zero before it is written, so the stored count
  // matches the bytes that follow.
  if (!uvBoundary) numBoundPts = 0;
  put<OdInt32>(op::kRasterImage);
  put(origin);
  put(u);
  put(v);
  putRef(image);
  put(numBoundPts);
  putBlock(uvBoundary, 16u * std::size_t(numBoundPts));
  put<OdUInt8>(transparency);
  put(brightness);
  put(contrast);
  put(fade);
}

void OdGiGeometryRecorder::drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u,
                                        const OdGeVector3d& v, const OdGiMetafile* metafile,
                                        bool dcAligned, bool allowClipping) {
  put<OdInt32>(op::kMetafile);
  put(origin);
  put(u);
  put(v);
  putRef(metafile);
  put<OdUInt8>(dcAligned);
  put<OdUInt8>(allowClipping);
}

void OdGiGeometryRecorder::drawXline(const OdGePoint3d& basePoint, const OdGeVector3d& direction) {
  put<OdInt32>(op::kXline);
  put(basePoint);
  put(direction);
}

void OdGiGeometryRecorder::drawRay(const OdGePoint3d& basePoint, const OdGeVector3d& direction) {
  put<OdInt32>(op::kRay);
  put(basePoint);
  put(direction);
}

void OdGiGeometryRecorder::passExtents(const OdGePoint3d* extents, bool valid) {
  put<OdInt32>(op::kPassExtents);
  if (extents) {
    put(extents[0]);
    put(extents[1]);
  } else {
    // Null extents are replaced by two default points, so the record has the same length either
    // way and the validity byte stays at a fixed offset.
    put(OdGePoint3d());
    put(OdGePoint3d());
  }
  put<OdUInt8>(valid);
}

void OdGiGeometryRecorder::drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                           OdInt32 faceListSize, const OdInt32* faceList,
                                           const void* passedOn, const OdGiFaceData* faceData) {
  if (numVertices < 0 || faceListSize < 0 || (numVertices > 0 && !vertexList) ||
      (faceListSize > 0 && !faceList))
    return;
  put<OdInt32>(op::kTtfPolygons);
  put(numVertices);
  putPoints(numVertices, vertexList);
  put(faceListSize);
  putBlock(faceList, 4u * std::size_t(faceListSize));
  // The flag bytes are taken from the caller; without them the points count as on the curve.
  if (passedOn) {
    putBlock(passedOn, std::size_t(numVertices));
  } else {
    for (OdInt32 i = 0; i < numVertices; ++i) put<OdUInt8>(6);
  }
  // The counting function fills both results, but this record has no edge block, so only the face
  // count is used.
  OdInt32 edges = 0, faces = 0;
  if (faceData) odGiFaceListCounts(faceListSize, faceList, edges, faces);
  putFaceBlock(faces, faceData);
}

void OdGiGeometryRecorder::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                         const OdCmEntityColor* colors,
                                         const OdUInt32* transparency, const OdGeVector3d* normals,
                                         const OdGeVector3d* extrusions,
                                         const OdInt32* subEntMarkers, OdInt32 pointSize) {
  if (numPoints < 0 || (numPoints > 0 && !vertexList)) return;
  put<OdInt32>(op::kPolypoint);
  put(numPoints);
  put(pointSize);
  putPoints(numPoints, vertexList);
  // The flags come after the points and are 32 bits wide. Colours with markers, for example, give
  // 0x11, followed by 4 * n bytes of colours and 4 * n bytes of markers.
  put<OdUInt32>((colors ? 0x1u : 0u) | (transparency ? 0x2u : 0u) | (normals ? 0x4u : 0u) |
                (extrusions ? 0x8u : 0u) | (subEntMarkers ? 0x10u : 0u));
  const std::size_t n = std::size_t(numPoints);
  if (colors) putBlock(colors, 4 * n);
  if (transparency) putBlock(transparency, 4 * n);
  if (normals) putBlock(normals, 24 * n);
  if (extrusions) putBlock(extrusions, 24 * n);
  if (subEntMarkers) putBlock(subEntMarkers, 4 * n);
}

// Stores only the count, the start and the step; the dots are not expanded into points, and the
// count is written unchecked.
void OdGiGeometryRecorder::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                         const OdGeVector3d& step) {
  put<OdInt32>(op::kRowOfDots);
  put(numPoints);
  put(startPoint);
  put(step);
}

void OdGiGeometryRecorder::edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) {
  put<OdInt32>(op::kEdge);
  put<OdInt32>(static_cast<OdInt32>(edges.size()));
  // Only the addresses of the curves are recorded. The array may go once the call returns, but the
  // curves must live until the last replay.
  for (const OdGeCurve2d* curve : edges) putRef(curve);
  put<OdUInt8>(xform != nullptr);
  if (xform) put(*xform);
}
