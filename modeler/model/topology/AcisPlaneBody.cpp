// The one-face body on a plane that regions are built as.
#include <new>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/ge/OdGePlane.h"

namespace ACIS {

// Puts the loops on one new face of the plane and links shell, lump and body around it. New
// records go to the loop's file if it has one, otherwise to the body's. A null firstLoop gives a
// face without loops.
void Body::makePlaneBody(Loop* firstLoop, const OdGePlane& plane) {
  File* file = firstLoop && firstLoop->file() ? firstLoop->file() : this->file();
  try {
    // The plane's origin and normal; its u direction the normal's perpendicular.
    Plane* surface = file->create<Plane>();
    const OdGeVector3d normal = plane.normal();
    surface->def().set(plane.pointOnPlane(), normal, normal.perpVector(), false);

    Face* face = file->create<Face>();
    face->loopCell().set(firstLoop);
    face->surfaceCell().set(surface);
    face->setSided(true);
    // The chain of loops may end in null or come back to firstLoop; the limit ends a walk that
    // does neither.
    const int limit = acisWalkLimit(file);
    int steps = 0;
    for (Loop* loop = firstLoop; loop && steps <= limit; ++steps) {
      loop->setFace(face);
      loop = loop->nextLoop();
      if (loop == firstLoop) break;
    }
    Shell* shell = file->create<Shell>();
    shell->faceCell().set(face);
    face->setShell(shell);
    Lump* lump = file->create<Lump>();
    lump->setShell(shell);
    shell->lumpCell().set(lump);
    // Linked last, so an allocation that fails earlier leaves the body's lump as it was.
    setLump(lump);
  } catch (const std::bad_alloc&) {
    throw ABException(1);
  }
}

}  // namespace ACIS
