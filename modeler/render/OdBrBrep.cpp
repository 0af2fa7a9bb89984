#include "modeler/render/OdBrBrep.h"

bool OdBrBrep::getTransformation(OdGeMatrix3d& matrix) const {
  OdIBrFile* model = checked<OdIBrFile>();
  OdIBrBrep* current = nullptr;
  OdIBrBrep* body = model->nextBrep(nullptr, current);
  return body && body->getTransform(matrix);
}
