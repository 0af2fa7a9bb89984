/*
 * Saves the drawing state a step is about to change and restores it on scope exit. Each guard
 * keeps a mark of whether it has anything to undo: a draw object pointer, a geometry pointer or a
 * saved colour. Where the constructor found nothing to do, that mark stays null or none and the
 * destructor leaves the state alone.
 */
#include "modeler/render/wrTraitsGuards.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrEdge.h"
#include "modeler/render/OdBrFace.h"
#include "platform/ge/OdGeTol.h"

AutoMaterial::AutoMaterial(OdGiCommonDraw* drawObject) : m_drawObject(drawObject) {
  if (!drawObject) return;
  OdGiSubEntityTraits& traits = drawObject->entityTraits();
  m_savedMaterial = traits.currentMaterial();
  if (const OdGiMapper* mapper = traits.currentMapper()) {
    m_hadMapper = true;
    // The mapper is copied into the guard, so later changes to the traits' object do not alter
    // what is restored. The pointer test avoids copying the object onto itself.
    if (mapper != &m_savedMapper) m_savedMapper = *mapper;
  }
}

AutoMaterial::~AutoMaterial() {
  if (!m_drawObject) return;
  OdGiSubEntityTraits& traits = m_drawObject->entityTraits();
  traits.assignMaterial(m_savedMaterial);
  traits.assignMapper(m_hadMapper ? &m_savedMapper : nullptr);
}

AutoModelTransform::AutoModelTransform(const OdBrBrep& brep, OdGiGeometry* geometry) {
  if (!geometry) return;
  OdGeMatrix3d placement;
  if (brep.getTransformation(placement)) begin(placement, geometry);
}

AutoModelTransform::AutoModelTransform(const OdGeMatrix3d& matrix, OdGiGeometry* geometry) {
  begin(matrix, geometry);
}

void AutoModelTransform::begin(const OdGeMatrix3d& matrix, OdGiGeometry* geometry) {
  if (matrix.isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-10, 1e-10))) return;
  geometry->beginModelTransform(matrix);
  // Set only after a push, so the destructor pops exactly when this guard pushed.
  m_geometry = geometry;
}

AutoModelTransform::~AutoModelTransform() {
  if (m_geometry) m_geometry->endModelTransform();
}

namespace {

// An index above 256 is no colour of the edge or face.
bool wrIsUsableColor(const OdCmEntityColor& color) {
  return !color.isByACI() || OdUInt16(color.color() & 0xFFFF) <= 256;
}

// Neither no colour nor colour index 257.
bool wrIsRealColor(const OdCmEntityColor& color) {
  // Differs from the test above: index 300 passes here, but is refused for an edge or a face.
  return !color.isNone() &&
         !(color.isByACI() && (color.color() & 0xFFFF) == OdCmEntityColor::kACInone);
}

}  // namespace

AutoColor::AutoColor(const OdBrEdge& edge, OdGiSubEntityTraits& traits) : m_traits(traits) {
  OdCmEntityColor wanted;
  if (edge.getColor(wanted) && wrIsUsableColor(wanted)) apply(wanted);
}

AutoColor::AutoColor(const OdBrFace& face, OdGiSubEntityTraits& traits) : m_traits(traits) {
  OdCmEntityColor wanted;
  if (face.getColor(wanted) && wrIsUsableColor(wanted)) apply(wanted);
}

AutoColor::AutoColor(const OdCmEntityColor& color, OdGiSubEntityTraits& traits) : m_traits(traits) {
  if (wrIsRealColor(color)) apply(color);
}

void AutoColor::apply(const OdCmEntityColor& wanted) {
  // The current colour must be read before it is overwritten. Until this runs m_saved is kNone,
  // which makes the destructor do nothing.
  m_saved = m_traits.currentTrueColor();
  m_traits.assignTrueColor(wanted);
}

AutoColor::~AutoColor() {
  if (wrIsRealColor(m_saved)) m_traits.assignTrueColor(m_saved);
}
