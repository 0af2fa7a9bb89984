/*
 * Streams the spline definition and its record, and takes the geometry from the subtype. The
 * definition holds a sense and a pointer to a subtype; the subtype supplies either a platform
 * surface of its own or an evaluable B-spline surface. Without a Spl_sur subtype there is no
 * geometry, and the methods return null or false.
 */
#include "modeler/model/geometry/SurfaceSpline.h"

namespace ACIS {

void SplineDef::readFields(AUXStreamIn& in) {
  m_sense.set(false);
  if (in.version() >= 103) in.readLogical(m_sense);
  m_subtype = readSubtype(file(), in);
  SurfaceDef::readFields(in);
}

void SplineDef::writeFields(AUXStreamOut& out) {
  if (out.version() >= 103) out.writeLogical(m_sense);
  if (!m_subtype) throw ABException(6);
  writeSubtype(*m_subtype, out);
  SurfaceDef::writeFields(out);
}

void SplineDef::setSubtype(SUBTYPE_OBJECT* subtype) {
  // A subtype can be set once only; readFields() assigns the member directly and so may replace
  // it.
  if (m_subtype) throw ABException(6);
  m_subtype = subtype;
}

const OdGeNurbSurface* SplineDef::evaluableNurbs() {
  auto* base = dynamic_cast<Spl_sur*>(m_subtype);
  return base ? base->evaluableSurface() : nullptr;
}

std::unique_ptr<OdGeSurface> SplineDef::createGeSurface() {
  auto* base = dynamic_cast<Spl_sur*>(m_subtype);
  if (!base) return nullptr;
  // A surface the subtype makes itself is returned as it is, without an adapter. Otherwise the
  // evaluable surface is copied to m_nurbs as a plain NURBS surface and that copy is wrapped.
  if (std::unique_ptr<OdGeSurface> own = base->makePlatformSurface()) return own;
  const BS3_Surface* evaluable = base->evaluableSurface();
  if (!evaluable) return nullptr;
  m_nurbs = static_cast<const OdGeNurbSurface&>(*evaluable);
  return wrapInAdapter(m_nurbs);
}

bool SplineDef::toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval&, const OdGeInterval&) {
  const OdGeNurbSurface* nurbs = evaluableNurbs();
  if (!nurbs) return false;
  out = *nurbs;
  return true;
}

void Spline::readFields(AUXStreamIn& in) {
  Surface::readFields(in);
  if (in.version() < 103) {
    std::int32_t dropped = 0;
    // The value is unused, but it must be consumed so that the definition starts at the right
    // place.
    in.readInteger(dropped);
  }
  m_def.readFields(in);
}

void Spline::writeFields(AUXStreamOut& out) {
  Surface::writeFields(out);
  m_def.writeFields(out);
}

}  // namespace ACIS
