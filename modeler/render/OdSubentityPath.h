// The full path of a part of a solid as the modeler entities hand it to the B-rep access
// classes: the database objects from the outermost reference down to the solid, and the
// subentity within the solid's model. The entity side converts its own subentity paths to and
// from this form; the renderer only carries the ids along.
#pragma once

#include <vector>

class OdDbStub;

struct OdSubentityPath {
  // Outermost reference first, the solid last.
  std::vector<OdDbStub*> objectIds;
  // 0 the whole B-rep, 1 face, 2 edge, 3 vertex.
  int type = 0;
  // 1-based position in the model's face, edge or vertex list; 0 for the whole B-rep.
  int index = 0;
};
