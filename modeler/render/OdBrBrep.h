// The whole model, its lumps and their shells as access values. The modeler entities bind an
// OdBrBrep to their model file with `set`; everything else is reached from it by traversers.
#pragma once

#include "modeler/render/OdBrEntity.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdBrBrep : public OdBrEntity {
 public:
  // Binds the B-rep to a model file (not owned; it must outlive the binding).
  void set(OdIBrFile* file) { bindTo(file, nullptr); }
  OdIBrFile* file() const { return odIBrAs<OdIBrFile>(brInterface()); }
  // The placement of the model's first body; false when the model has no body.
  bool getTransformation(OdGeMatrix3d& matrix) const;
};

class OdBrComplex : public OdBrEntity {};

class OdBrShell : public OdBrEntity {};
