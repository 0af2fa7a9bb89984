// A face of the model and one of its loops as access values.
#pragma once

#include <memory>
#include "gi/traits/OdCmEntityColor.h"
#include "modeler/render/OdBrEntity.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdString.h"

class OdGeNurbSurface;
class OdGeSurface;

class OdBrFace : public OdBrEntity {
 public:
  // A new copy of the face's surface, owned by the caller; null without one.
  std::unique_ptr<OdGeSurface> getSurface() const;
  // 0, or 121 when the surface has no NURBS form.
  OdBrErrorStatus getSurfaceAsNurb(OdGeNurbSurface& surface) const;
  // The Ge kind of the surface: 0, 121 when unknown, 3021 (returned) when unbound.
  OdBrErrorStatus getSurfaceType(int& kind) const;
  bool getOrientToSurface() const;
  // The face's true colour (raw word) when it has one, else its colour index when it has one of
  // at most 256; false without either.
  bool getColor(OdCmEntityColor& color) const;
  bool getMaterial(OdUInt64& material) const;
  bool getMaterialName(OdString& name) const;
  bool getMaterialHandle(OdUInt64& handle) const;
  // The outputs change only when the face has a mapper.
  bool getMaterialMapper(OdGeMatrix3d& transform, OdUInt8& projection, OdUInt8& tiling,
                         OdUInt8& autoTransform) const;
  bool getPoint2dPair(OdGePoint2d& first, OdGePoint2d& second) const;
};

class OdBrLoop : public OdBrEntity {
 public:
  // The loop's face, sharing the loop's path; unbound when the loop has none.
  OdBrFace getFace() const;
};
