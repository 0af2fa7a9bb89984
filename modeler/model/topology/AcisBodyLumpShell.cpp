// Body, lump and shell records.
#include "modeler/model/records/TransformRecord.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace ACIS {

// Upper bound on the steps of the chain walks in these records: a chain without repeats can't hold
// more elements than the file has records. A missing or empty file gives 1, so a chain of a single
// element still passes.
int acisWalkLimit(const File* file) {
  return file && file->recordCount() > 0 ? file->recordCount() : 1;
}

namespace {

// Follows a chain of next references from `first`; a chain that neither ends nor comes back
// to its first element within the model's record count never closes.
template <class T, class Next>
void checkChainCloses(const File* file, T* first, Next next) {
  // The loop covers damage a test against the first element would miss: with three records and
  // links A to B to C to B, no link returns to A, and the fourth step throws. A null end and a
  // return to the first element are both accepted, and an empty chain passes at once.
  const int limit = acisWalkLimit(file);
  int steps = 0;
  for (T* item = first; item; item = next(item)) {
    if (++steps > limit) throw ABException(2);
    T* following = next(item);
    if (following == first) return;
  }
}

}  // namespace

void Body::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_lump).readPointer(m_wire).readPointer(m_transform);
}

void Body::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_lump, file()).writePointer(m_wire, file()).writePointer(m_transform, file());
}

void Body::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_lump.resolve(file(), collect);
  m_wire.resolve(file(), collect);
  m_transform.resolve(file(), collect);
}

// Each level walks only the chains it heads: lumps and wires here, shells in the lump's check,
// faces and a shell's wires in the shell's.
void Body::checkLinks() const {
  checkChainCloses(file(), lump(), [](Lump* l) { return l->nextLump(); });
  checkChainCloses(file(), wire(), [](Wire* w) { return w->nextWire(); });
  transform();
}

// Keeps both directions in step for the first lump only. Lumps further along the chain keep their
// body reference, and passing null leaves the former lump's reference as it was.
void Body::setLump(Lump* lump) {
  m_lump.set(lump);
  if (lump) lump->bodyCell().set(this);
}

// True only when there is at least one lump and each lump has exactly one shell holding exactly
// one face of surface kind 25. Any next link counts as another element, even one leading back to
// the same shell or face. A chain of lumps that never closes answers false here instead of
// throwing.
bool Body::isPlanarSheet() const {
  Lump* first = lump();
  if (!first) return false;
  const int limit = acisWalkLimit(file());
  int steps = 0;
  for (Lump* l = first; l; l = l->nextLump()) {
    if (++steps > limit) return false;
    Shell* shell = l->shell();
    if (!shell || shell->nextShell()) return false;
    Face* face = shell->face();
    if (!face || face->nextFace()) return false;
    int kind = 0;
    if (!face->getSurfaceType(kind) || kind != 25) return false;
    if (l->nextLump() == first) break;
  }
  return true;
}

OdIBrFile* Body::getFile() const { return file(); }

Transform* Body::transform() const { return m_transform.as<Transform>(file()); }

// Without a transform record the matrix is left untouched, so a caller must test the result before
// using it.
bool Body::getTransform(OdGeMatrix3d& matrix) const {
  auto* placement = dynamic_cast<Transform*>(m_transform.target(file()));
  if (!placement) return false;
  placement->combinedMatrix(matrix);
  return true;
}

// A new record from the matrix with scale 1 and no flags, composed onto the identity, is the
// matrix normalised: both cases are one composition.
void Body::setBodyTransform(const OdGeMatrix3d& matrix) {
  auto* placement = dynamic_cast<Transform*>(m_transform.target(file()));
  if (!placement) {
    placement = file()->create<Transform>(OdGeMatrix3d(), 1.0, false, false, false);
    m_transform.set(placement);
  }
  placement->transformBy(matrix);
}

void Lump::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_nextLump).readPointer(m_shell).readPointer(m_body);
}

void Lump::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_nextLump, file()).writePointer(m_shell, file()).writePointer(m_body, file());
}

void Lump::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_nextLump.resolve(file(), collect);
  m_shell.resolve(file(), collect);
  m_body.resolve(file(), collect);
}

void Lump::checkLinks() const {
  nextLump();
  body();
  checkChainCloses(file(), shell(), [](Shell* s) { return s->nextShell(); });
}

void Lump::setShell(Shell* shell) { m_shell.set(shell); }

// The new lump takes over the old successor before this lump is pointed at it; the other order
// would link the new lump to itself. With A to C, inserting B gives B to C, then A to B. The body
// reference of the inserted lump isn't set here.
void Lump::insertLumpAfter(Lump* other) {
  other->m_nextLump.set(m_nextLump.target(file()));
  m_nextLump.set(other);
}

OdIBrFile* Lump::getFile() const { return file(); }

// With both arguments null the walk starts at the head. After the last shell, whether its link is
// null or returns to `first`, `current` becomes the head again, so a caller ends its loop on
// seeing the starting shell and not on null. Null comes back only for a lump without shells.
OdIBrShell* Lump::nextShell(OdIBrShell* first, OdIBrShell*& current) {
  Shell* head = shell();
  if (!first && !current) {
    current = head;
    return current;
  }
  Shell* from = dynamic_cast<Shell*>(current ? current : first);
  Shell* next = from ? from->nextShell() : nullptr;
  current = next && next != dynamic_cast<Shell*>(first) ? static_cast<OdIBrShell*>(next)
                                                        : static_cast<OdIBrShell*>(head);
  return current;
}

void Shell::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  in.readPointer(m_nextShell).readPointer(m_subshell).readPointer(m_face);
  // The wire reference sits between face and lump only in versions above 106. Reading and writing
  // must test the same bound, or the lump reference would be taken from the wrong place.
  if (in.version() > 106) in.readPointer(m_wire);
  in.readPointer(m_lump);
}

void Shell::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  out.writePointer(m_nextShell, file())
      .writePointer(m_subshell, file())
      .writePointer(m_face, file());
  if (out.version() > 106) out.writePointer(m_wire, file());
  out.writePointer(m_lump, file());
}

void Shell::resolvePointers(bool collect) {
  ENTITYPatTemplate::resolvePointers(collect);
  m_nextShell.resolve(file(), collect);
  m_subshell.resolve(file(), collect);
  m_face.resolve(file(), collect);
  m_wire.resolve(file(), collect);
  m_lump.resolve(file(), collect);
}

void Shell::checkLinks() const {
  nextShell();
  lump();
  checkChainCloses(file(), face(), [](Face* f) { return f->nextFace(); });
  checkChainCloses(file(), wire(), [](Wire* w) { return w->nextWire(); });
}

OdIBrFile* Shell::getFile() const { return file(); }

OdIBrComplex* Shell::getComplex() const { return lump(); }

// Same protocol as the lump's walk over shells: a null pair starts at the head, and the end of the
// chain wraps to it.
OdIBrFace* Shell::nextFace(OdIBrFace* first, OdIBrFace*& current) {
  Face* head = face();
  if (!first && !current) {
    current = head;
    return current;
  }
  Face* from = dynamic_cast<Face*>(current ? current : first);
  Face* next = from ? from->nextFace() : nullptr;
  current = next && next != dynamic_cast<Face*>(first) ? static_cast<OdIBrFace*>(next)
                                                       : static_cast<OdIBrFace*>(head);
  return current;
}

}  // namespace ACIS
