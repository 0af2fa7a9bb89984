/*
 * Shared DXF reading and writing for dimensions that add a chord point and a leader length to the
 * common fields. The calling kind hands in its own fields, and for the newer form its marker too;
 * the R12 form has none.
 */
#include "db/annotation/dimensions/OdDbDimension.h"

#include "platform/filers/OdDbDxfFiler.h"

void OdDbDimension::writeChordDxfFields(OdDbDxfFiler* filer, const OdChar* marker, const OdGePoint3d& chordPoint,
                                        double leaderLength) const {
  // The qualified name is essential: a virtual call would come back to the derived class's
  // writeDxfFields, which calls this method, and never end.
  OdDbDimension::writeDxfFields(filer);
  filer->wrSubclassMarker(OdString(marker));
  filer->wrPoint3d(15, chordPoint);
  filer->wrDouble(40, leaderLength);
}

OdResult OdDbDimension::readChordDxfFields(OdDbDxfFiler* filer, const OdChar* marker, OdGePoint3d& chordPoint,
                                           double& leaderLength) {
  // The callback answers whether it knew the group. Values go straight into the caller's fields,
  // so an absent group leaves the old value.
  return readDxfWithKind(filer, marker, [&](int code) {
    switch (code) {
      case 15: chordPoint = filer->rdPoint3d(); return true;
      case 40: leaderLength = filer->rdDouble(); return true;
      // Other kinds' points, when a file carries them, are taken and dropped.
      case 13:
      case 14:
      case 16:
      case 50: return true;
      default: return false;
    }
  }, true);
}

void OdDbDimension::writeChordDxfR12Fields(OdDbDxfFiler* filer, const OdGePoint3d& chordPoint,
                                           double leaderLength) const {
  OdDbDimension::writeDxfR12Fields(filer);
  writeR12Point(filer, 15, chordPoint);
  filer->wrDouble(40, leaderLength);
}

OdResult OdDbDimension::readChordDxfR12Fields(OdDbDxfFiler* filer, OdGePoint3d& chordPoint, double& leaderLength) {
  return readDxfR12WithKind(filer, [&](int code) {
    // Asked first for every group, since R12 points are read coordinate by coordinate.
    if (readR12Coordinate(filer, code, 15, chordPoint)) return true;
    if (code != 40) return false;
    leaderLength = filer->rdDouble();
    return true;
  });
}
