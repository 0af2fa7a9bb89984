// OdDbShape: a shape of a shape file.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbShapeImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_position;
  double m_size = 1.0;
  double m_rotation = 0.0;
  // A number means something only within one shape file, so it has to be read together with
  // m_styleId; changing the style alone can select another shape.
  OdInt16 m_shapeNumber = 0;
  OdDbObjectId m_styleId;
};

class OdDbShape : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbShape);

 protected:
  explicit OdDbShape(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbShapePtr = OdSmartPtr<OdDbShape>;
