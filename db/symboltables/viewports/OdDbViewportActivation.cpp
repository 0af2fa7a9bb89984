// A viewport of the current sheet made the one the user works in: a viewport that keeps its
// own UCS makes it the UCS of its space (the sheet's for the overall viewport, the model's,
// with the elevation, for the others). One that keeps none shows the UCS its space has, which
// stays. A drawing being read or put back by undo is left as it is: its variables come from the
// file or from their own undo records.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/viewports/OdDbViewport.h"

namespace {

struct ViewportUcs {
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
};

// The database to bring in line, or null when there is nothing to do.
OdDbDatabase* activationDatabase(const OdDbViewport* viewport) {
  OdDbDatabase* db = viewport->hostDatabase();
  if (!db || db->isUndoing() || db->isBeingLoaded()) return nullptr;
  if (!viewport->isUcsSavedWithViewport()) return nullptr;
  return db;
}

ViewportUcs ucsOf(const OdDbViewport* viewport) {
  ViewportUcs ucs;
  viewport->getUcs(ucs.origin, ucs.xAxis, ucs.yAxis);
  return ucs;
}

// An orthographic UCS is one of the base UCS of the space: of another base it is only axes.
int orthographicTypeIn(const OdDbViewport* viewport, const OdDbObjectId& spaceBase) {
  return viewport->baseUcsId() == spaceBase ? viewport->orthographicUcsType() : 0;
}

}  // namespace

void OdDbViewport::activateAsOverall() const {
  assertReadEnabled();
  OdDbDatabase* db = activationDatabase(this);
  if (!db) return;
  const ViewportUcs ucs = ucsOf(this);
  db->setPUCSVariable(ucs.origin, ucs.xAxis, ucs.yAxis, namedUcsId(),
                      orthographicTypeIn(this, db->getPUCSBASE()));
}

void OdDbViewport::activateAsModelView() const {
  assertReadEnabled();
  OdDbDatabase* db = activationDatabase(this);
  if (!db) return;
  const ViewportUcs ucs = ucsOf(this);
  db->setUCSVariable(ucs.origin, ucs.xAxis, ucs.yAxis, namedUcsId(),
                     orthographicTypeIn(this, db->getUCSBASE()));
  db->setELEVATION(elevation());
}
