#include "modeler/render/OdBrFace.h"
#include "platform/ge/OdGeSurface.h"

std::unique_ptr<OdGeSurface> OdBrFace::getSurface() const {
  return std::unique_ptr<OdGeSurface>(checked<OdIBrFace>()->getSurface());
}

OdBrErrorStatus OdBrFace::getSurfaceAsNurb(OdGeNurbSurface& surface) const {
  return checked<OdIBrFace>()->getSurfaceAsNurb(surface) ? odbrOK : odbrUnrecoverableErrors;
}

OdBrErrorStatus OdBrFace::getSurfaceType(int& kind) const {
  auto* face = odIBrAs<OdIBrFace>(brInterface());
  if (!face) return kBrErrUnbound;
  return face->getSurfaceType(kind) ? odbrOK : odbrUnrecoverableErrors;
}

bool OdBrFace::getOrientToSurface() const { return checked<OdIBrFace>()->getOrientToSurface(); }

bool OdBrFace::getColor(OdCmEntityColor& color) const {
  OdIBrFace* face = checked<OdIBrFace>();
  std::uint32_t word = 0;
  if (face->getTrueColor(word)) {
    color.setColor(word);
    return true;
  }
  std::uint16_t index = 0;
  if (face->getColorIndex(index) && index <= 256) {
    color.setColorIndex(OdInt16(index));
    return true;
  }
  return false;
}

bool OdBrFace::getMaterial(OdUInt64& material) const {
  std::uint64_t value = 0;
  if (!checked<OdIBrFace>()->getMaterial(value)) return false;
  material = value;
  return true;
}

bool OdBrFace::getMaterialName(OdString& name) const {
  return checked<OdIBrFace>()->getMaterialName(name);
}

bool OdBrFace::getMaterialHandle(OdUInt64& handle) const {
  std::uint64_t value = 0;
  if (!checked<OdIBrFace>()->getMaterialHandle(value)) return false;
  handle = value;
  return true;
}

bool OdBrFace::getMaterialMapper(OdGeMatrix3d& transform, OdUInt8& projection, OdUInt8& tiling,
                                 OdUInt8& autoTransform) const {
  OdGeMatrix3d matrix;
  std::uint8_t p = 0, t = 0, a = 0;
  if (!checked<OdIBrFace>()->getMaterialMapper(matrix, p, t, a)) return false;
  transform = matrix;
  projection = p;
  tiling = t;
  autoTransform = a;
  return true;
}

bool OdBrFace::getPoint2dPair(OdGePoint2d& first, OdGePoint2d& second) const {
  return checked<OdIBrFace>()->getPoint2dPair(first, second);
}

OdBrFace OdBrLoop::getFace() const {
  OdBrFace face;
  face.bindTo(checked<OdIBrLoop>()->getFace(), sharedPath());
  return face;
}
