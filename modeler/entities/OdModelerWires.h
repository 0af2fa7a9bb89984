// The wires a modeler entity keeps for fast display, as DWG files carry them: the isolines of
// the whole entity and the silhouettes of each viewport, with the reference point of the
// wireframe data. They are read and written with the entity and kept through a save.
#pragma once

#include <memory>
#include <optional>
#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdMemoryBudget.h"

class OdDbDwgFiler;

// The placement of one wire: the matrix of the three axes and the origin.
struct wrWireTransform {
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d zAxis = OdGeVector3d::kZAxis;
  OdGePoint3d origin;
  double scale = 1.0;
  bool flags[3] = {false, false, false};
};

struct wrWire {
  // 1 polyline, 2 full circle by three points, 3 arc by start, middle and end, 4 edge curve.
  OdInt32 kind = 0;
  // -k for a wire on face k, 0 for none.
  OdInt32 faceIndex = -1;
  OdCmEntityColor color{OdCmEntityColor::kNone};
  OdInt32 acisIndex = -1;
  std::vector<OdGePoint3d> points;
  std::optional<wrWireTransform> transform;
};

struct wrIsolines {
  OdGeMatrix3d wireTransform;
  OdInt32 isolineKey = -1;
  std::vector<wrWire> wires;
  bool wiresChecked = false;
  // What wires a drawing made hold of its conversion's memory budget (none for those read from
  // a file); shared by copies, which keep the same wires.
  std::shared_ptr<OdMemoryClaim> held;
  // The faces the drawing that made the wires left without isolines (none for a file's).
  int facesWithoutIsolines = 0;
  void clear() {
    wireTransform.setToIdentity();
    isolineKey = -1;
    wires.clear();
    wiresChecked = false;
    held.reset();
    facesWithoutIsolines = 0;
  }
};

// The bytes a wire holds, its points included.
std::uint64_t odWireBytes(const wrWire& wire);

// One viewport's silhouettes; kept in a wrSilhouetteCache (db/entities), which numbers the
// viewports for the file.
struct wrSilhouette {
  OdGeMatrix3d wireTransform;
  // The viewport's position in the current space as files keep it, -1 for none.
  OdInt64 viewportPosition = -1;
  OdDbObjectId viewportId;
  OdGePoint3d pointA;
  OdGePoint3d pointB;
  OdGeVector3d up;
  bool perspective = false;
  std::vector<wrWire> wires;
  bool wiresChecked = false;
  bool keepFlag = true;
};

// One wire in DWG data; a wire of more than 255 points is thinned on writing.
wrWire odReadDwgWire(OdDbDwgFiler* filer);
void odWriteDwgWire(OdDbDwgFiler* filer, const wrWire& wire, const OdGeMatrix3d& wireTransform);
wrSilhouette odReadDwgSilhouette(OdDbDwgFiler* filer);
void odWriteDwgSilhouette(OdDbDwgFiler* filer, const wrSilhouette& silhouette);
