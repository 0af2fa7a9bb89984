// The face record, its material and its mapper.
#include <algorithm>
#include "modeler/model/geometry/SurfaceAdapter.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/ge/OdGeEllipCone.h"
#include "platform/ge/OdGeEllipCylinder.h"

namespace ACIS {

// Moves a face's fields between stream and memory, keeps its links current, and answers queries
// about its surface, loops, identity and material. Reading fills the links, which the file then
// resolves before they are followed; writing must keep the same field order as reading. The
// surface queries start from the linked surface's definition, and for planes and cones they first
// work out parameter ranges from the face's boundary, which the face then keeps.
void Face::readFields(AUXStreamIn& in) {
  ColoredEntity::readFields(in);
  in.readPointer(m_nextFace)
      .readPointer(m_loop)
      .readPointer(m_shell)
      .readPointer(m_subshell)
      .readPointer(m_surface);
  in.readLogical(m_sense);
  if (in.version() >= 105) {
    in.readLogical(m_sides);
    if (m_sides) {
      AUXLogicalContainment containment;
      // Read to move the stream past it: the value stays in this local, and the field is present
      // only when m_sides is set.
      in.readLogical(containment);
    }
  }
}

void Face::writeFields(AUXStreamOut& out) {
  ColoredEntity::writeFields(out);
  out.writePointer(m_nextFace, file())
      .writePointer(m_loop, file())
      .writePointer(m_shell, file())
      .writePointer(m_subshell, file())
      .writePointer(m_surface, file());
  out.writeLogical(m_sense);
  if (out.version() >= 105) {
    out.writeLogical(m_sides);
    if (m_sides) out.writeLogical(AUXLogicalContainment(false));
  }
}

// Runs after a read and again whenever records change slots, so a link left out here would go on
// naming an old slot.
void Face::resolvePointers(bool collect) {
  ColoredEntity::resolvePointers(collect);
  m_nextFace.resolve(file(), collect);
  m_loop.resolve(file(), collect);
  m_shell.resolve(file(), collect);
  m_subshell.resolve(file(), collect);
  m_surface.resolve(file(), collect);
}

void Face::checkLinks() const {
  nextFace();
  shell();
  Loop* first = loop();
  const int limit = acisWalkLimit(file());
  int steps = 0;
  for (Loop* l = first; l; l = l->nextLoop()) {
    // A chain that closes on a later loop, as A, B, C, B, never meets A again; the step limit ends
    // that walk with an exception.
    if (++steps > limit) throw ABException(2);
    if (l->nextLoop() == first) break;
  }
}

void Face::setShell(Shell* shell) { m_shell.set(shell); }

void Face::insertFaceAfter(Face* other) {
  // The old successor must be handed over before m_nextFace changes, or other would link to
  // itself. With A followed by C, inserting B gives A, B, C.
  other->m_nextFace.set(m_nextFace.target(file()));
  m_nextFace.set(other);
  other->m_shell.set(m_shell.target(file()));
  other->m_subshell.set(m_subshell.target(file()));
}

OdIBrFile* Face::getFile() const { return file(); }

int Face::getSubentityId(int& type, int& index) const {
  // List numbers start at 1; without one, type and index are left untouched.
  if (listIndex() <= 0) return 121;
  type = 1;
  index = listIndex();
  return 0;
}

SurfaceDef* Face::surfaceDefinition() const {
  auto* record = recordAs<Surface>(m_surface.target(file()));
  return record ? record->definition() : nullptr;
}

namespace {

bool isConeKind(int kind) { return kind == 30 || kind == 32 || kind == 73 || kind == 74; }

// The external bounded surface over a new adapter holding a copy of the surface.
OdGeSurface* wrappedSurface(OdGeSurface& surface) {
  ABSurface_ExternalImpl adapter;
  // The adapter needs its own copy, because the callers pass surfaces that end with their own
  // scope.
  adapter.set(&surface, 0, true);
  return new OdGeExternalBoundedSurface(adapter, 0, true);
}

}  // namespace

bool Face::getSurfaceAsNurb(OdGeNurbSurface& surface) {
  SurfaceDef* definition = surfaceDefinition();
  if (!definition) return false;
  if (dynamic_cast<PlaneDef*>(definition)) {
    // Must precede uRange() and vRange(). It returns at once when both ranges are set, and leaves
    // them alone if the boundary encloses no area.
    ensurePlaneParamBox();
    return definition->toNurbsSurface(surface, uRange(), vRange());
  }
  if (dynamic_cast<ConeDef*>(definition) && isConeKind(definition->geSurfaceKind())) {
    ensureConeAxialRange();
    return definition->toNurbsSurface(surface, uRange(), uRange());
  }
  return definition->toNurbsSurface(surface, OdGeInterval(1e-12), OdGeInterval(1e-12));
}

// The caller owns the result. A missing surface throws here, whereas getSurfaceAsNurb returns
// false.
OdGeSurface* Face::getSurface() {
  SurfaceDef* definition = surfaceDefinition();
  if (!definition) throw ABException(6);
  if (auto* plane = dynamic_cast<PlaneDef*>(definition)) {
    ensurePlaneParamBox();
    OdGePlane bounded = plane->gePlane();
    bounded.setEnvelope(uRange(), vRange());
    return wrappedSurface(bounded);
  }
  auto* cone = dynamic_cast<ConeDef*>(definition);
  if (cone && isConeKind(cone->geSurfaceKind())) {
    ensureConeAxialRange();
    // The height is set on a copy, so the definition's own surface stays unchanged.
    std::unique_ptr<OdGeSurface> copy = cone->platformSurface().copySurface();
    if (m_uBounded) {
      // The face's u range in the surface's own height parameter.
      double factor = 1.0;
      if (auto* c = dynamic_cast<OdGeEllipCone*>(copy.get())) factor = c->uFactor();
      if (auto* c = dynamic_cast<OdGeEllipCylinder*>(copy.get())) factor = c->uFactor();
      const double a = m_uLower * factor, b = m_uUpper * factor;
      // A negative factor swaps the ends: 1 to 3 with factor -2 gives -2 and -6, stored as -6 to
      // -2.
      const OdGeInterval height(std::min(a, b), std::max(a, b));
      if (auto* c = dynamic_cast<OdGeEllipCone*>(copy.get())) c->setHeight(height);
      if (auto* c = dynamic_cast<OdGeEllipCylinder*>(copy.get())) c->setHeight(height);
    }
    return wrappedSurface(*copy);
  }
  return definition->createGeSurface().release();
}

bool Face::getSurfaceType(int& kind) const {
  // 58 doubles as the answer for a face without a surface, and gives false.
  kind = 58;
  if (const SurfaceDef* definition = surfaceDefinition()) kind = definition->geSurfaceKind();
  return kind != 58;
}

OdIBrShell* Face::getShell() const { return shell(); }

OdIBrLoop* Face::nextLoop(OdIBrLoop* first, OdIBrLoop*& current) {
  Loop* head = loop();
  if (!first && !current) {
    current = head;
    return current;
  }
  Loop* from = dynamic_cast<Loop*>(current ? current : first);
  Loop* next = from ? from->nextLoop() : nullptr;
  // Past the last loop this wraps to the head instead of giving null. With loops A and B and first
  // A, current goes A, B, A, so callers must watch for the return to first.
  current = next && next != dynamic_cast<Loop*>(first) && next != head
                ? static_cast<OdIBrLoop*>(next)
                : static_cast<OdIBrLoop*>(head);
  return current;
}

bool Face::getMaterial(std::uint64_t& material) const {
  const Adesk_material* attribute = firstAttributeOf<Adesk_material>();
  if (!attribute) return false;
  material = attribute->material();
  return true;
}

// The mapper codes in their stored order: projection, tiling, automatic transform.
bool Face::getMaterialMapper(OdGeMatrix3d& transform, std::uint8_t& projection,
                             std::uint8_t& tiling, std::uint8_t& autoTransform) const {
  const Adesk_MaterialMapper* attribute = firstAttributeOf<Adesk_MaterialMapper>();
  // The outputs keep their earlier values when there is no mapper.
  if (!attribute) return false;
  transform = attribute->matrix();
  projection = std::uint8_t(attribute->codes()[0]);
  tiling = std::uint8_t(attribute->codes()[1]);
  autoTransform = std::uint8_t(attribute->codes()[2]);
  return true;
}

}  // namespace ACIS
