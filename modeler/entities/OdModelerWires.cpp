/*
 * Moves wires and silhouettes between memory and DWG data. Fields form a bare sequence, with flags
 * and counts ahead of optional or repeated parts, so each reader must take them in the order and
 * width its writer uses. A silhouette is its view record followed by its wires, which go through
 * the wire functions. Its wireTransform is not stored: writing applies it to the wires, and a
 * silhouette read back starts with the identity.
 */
#include "modeler/entities/OdModelerWires.h"
#include <algorithm>
#include "platform/filers/OdDbDwgFiler.h"

namespace {

constexpr std::size_t kWireMostPoints = 255;

bool isFileFilerForWires(const OdDbDwgFiler* filer) {
  return filer->filerType() == OdDb::kFileFiler;
}

}  // namespace

wrWire odReadDwgWire(OdDbDwgFiler* filer) {
  wrWire wire;
  wire.kind = filer->rdUInt8();
  const OdInt32 face = filer->rdInt32();
  // A GS marker 4k + 1 names face k.
  wire.faceIndex = face > 0 ? (face - 1) / -4 : face;
  if (isFileFilerForWires(filer)) {
    // A file carries a 16-bit colour index, capped at 256 here; other filers carry the whole
    // colour value in 32 bits.
    OdInt16 index = filer->rdInt16();
    if (index > 256) index = 256;
    wire.color.setColorIndex(index);
  } else {
    wire.color.setColor(OdUInt32(filer->rdInt32()));
  }
  wire.acisIndex = filer->rdInt32();
  const OdInt32 count = filer->rdInt32();
  // Each point takes bits of the data: a count beyond them ends at the data's end.
  for (OdInt32 i = 0; i < count; ++i) wire.points.push_back(filer->rdPoint3d());
  if (filer->rdBool()) {
    wrWireTransform& t = wire.transform.emplace();
    t.xAxis = filer->rdVector3d();
    t.yAxis = filer->rdVector3d();
    t.zAxis = filer->rdVector3d();
    t.origin = filer->rdPoint3d();
    t.scale = filer->rdDouble();
    for (bool& flag : t.flags) flag = filer->rdBool();
  }
  return wire;
}

void odWriteDwgWire(OdDbDwgFiler* filer, const wrWire& wire, const OdGeMatrix3d& wireTransform) {
  const bool placed = !wireTransform.isEqualTo(OdGeMatrix3d::kIdentity);
  filer->wrUInt8(OdUInt8(wire.kind));
  filer->wrInt32(wire.faceIndex);
  if (isFileFilerForWires(filer))
    filer->wrInt16(wire.color.colorIndex());
  else
    filer->wrInt32(OdInt32(wire.color.color()));
  filer->wrInt32(wire.acisIndex);
  const std::size_t n = wire.points.size();
  std::vector<std::size_t> kept;
  if (n > kWireMostPoints) {
    // The step is (n + 1) / 255 rounded up, which leaves room for the last point added after the
    // loop. For 509 points it is 2: indices 0 to 506 give 254 points and 508 makes 255.
    const std::size_t step = (n + 1 + kWireMostPoints - 1) / kWireMostPoints;
    for (std::size_t i = 0; i < n - 1; i += step) kept.push_back(i);
    kept.push_back(n - 1);
  } else {
    for (std::size_t i = 0; i < n; ++i) kept.push_back(i);
  }
  filer->wrInt32(OdInt32(kept.size()));
  for (std::size_t i : kept)
    filer->wrPoint3d(placed ? wireTransform * wire.points[i] : wire.points[i]);
  std::optional<wrWireTransform> transform = wire.transform;
  // An edge-curve wire is drawn from a curve held elsewhere, so moving its points would not place
  // it. It gets a transform even when it had none, own then being the identity.
  if (placed && (transform || wire.kind == 4)) {
    OdGeMatrix3d own;
    if (transform)
      own.setCoordSystem(transform->origin, transform->xAxis, transform->yAxis, transform->zAxis);
    const OdGeMatrix3d combined = wireTransform * own;
    wrWireTransform& t = transform.emplace();
    combined.getCoordSystem(t.origin, t.xAxis, t.yAxis, t.zAxis);
  }
  filer->wrBool(transform.has_value());
  if (transform) {
    filer->wrVector3d(transform->xAxis);
    filer->wrVector3d(transform->yAxis);
    filer->wrVector3d(transform->zAxis);
    filer->wrPoint3d(transform->origin);
    filer->wrDouble(transform->scale);
    for (bool flag : transform->flags) filer->wrBool(flag);
  }
}

wrSilhouette odReadDwgSilhouette(OdDbDwgFiler* filer) {
  wrSilhouette silhouette;
  silhouette.viewportPosition =
      filer->dwgVersion() < 28 ? OdInt64(filer->rdInt32()) : OdInt64(filer->rdInt64());
  silhouette.pointA = filer->rdPoint3d();
  silhouette.pointB = filer->rdPoint3d();
  silhouette.up = filer->rdVector3d();
  silhouette.perspective = filer->rdBool();
  if (filer->rdBool()) {
    const OdInt32 count = filer->rdInt32();
    for (OdInt32 i = 0; i < count; ++i) silhouette.wires.push_back(odReadDwgWire(filer));
  }
  silhouette.keepFlag = true;
  return silhouette;
}

void odWriteDwgSilhouette(OdDbDwgFiler* filer, const wrSilhouette& silhouette) {
  if (filer->dwgVersion() < 28)
    filer->wrInt32(OdInt32(silhouette.viewportPosition));
  else
    filer->wrInt64(silhouette.viewportPosition);
  filer->wrPoint3d(silhouette.pointA);
  filer->wrPoint3d(silhouette.pointB);
  filer->wrVector3d(silhouette.up);
  filer->wrBool(silhouette.perspective);
  filer->wrBool(!silhouette.wires.empty());
  // Without wires the false flag ends the record; the reader takes a count only after a true one.
  if (silhouette.wires.empty()) return;
  filer->wrInt32(OdInt32(silhouette.wires.size()));
  for (const wrWire& wire : silhouette.wires) odWriteDwgWire(filer, wire, silhouette.wireTransform);
}

std::uint64_t odWireBytes(const wrWire& wire) {
  // Capacity rather than size counts the spare room the vector has reserved. The optional
  // transform lies inside the wire, so sizeof already includes it.
  return sizeof(wrWire) + wire.points.capacity() * sizeof(OdGePoint3d);
}
