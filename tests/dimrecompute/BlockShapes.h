// The entities of a dimension block reduced to what the rebuild check compares: kind, key points
// in world coordinates and text.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

struct BlockShape {
  std::string kind;
  std::vector<OdGePoint3d> points;
  std::string text;
  // Texts: single-line text (older blocks) or multiline, and where the first line's baseline
  // starts (a multiline text's measured box; a single-line text's position when it is neither
  // centred nor raised; empty otherwise).
  bool singleLine = false;
  std::vector<OdGePoint3d> baselineStart;
  // Multiline texts: the direction of the baseline and the height of the text.
  OdGeVector3d baselineDirection;
  double textHeight = 0.0;
};

BlockShape blockShapeOf(const OdDbEntity* entity, const OdGeMatrix3d& toWorld);

// Empty when every stored shape has a rebuilt one of its kind with its points within `tolerance`
// and its text; else why not.
std::string compareBlockShapes(const std::vector<BlockShape>& stored,
                               const std::vector<BlockShape>& rebuilt, double tolerance);
