// One geometry item of a laid-out table cell, carried from file to file (a table's content cells
// and the table geometry object hold them).
#pragma once

#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbDwgFiler;

struct OdTableGeometryItem {
  OdGeVector3d vector1;
  OdGeVector3d vector2;
  double real1 = 0.0;
  double real2 = 0.0;
  double real3 = 0.0;
  double real4 = 0.0;
  OdInt32 itemValue = 0;  // DXF does not carry it

  // The DWG form: both vectors, the four reals, the value; at least this many bits.
  static constexpr unsigned kMinDwgBits = 22;
  void readDwg(OdDbDwgFiler* filer);
  void writeDwg(OdDbDwgFiler* filer) const;
};
