// OdDbText: a single line of text. Only the fields a new text starts with so far.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbTextImpl : public OdDbEntityImpl {
 public:
  OdDbTextImpl() { setContextDataSet(); }

  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_thickness = 0.0;
  OdGePoint3d m_position;
  OdGePoint3d m_alignmentPoint;
  double m_height = 0.0;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  OdString m_text;
  OdDbObjectId m_styleId;
  OdInt16 m_horizontalMode = 0;
  OdInt16 m_verticalMode = 0;
};

class OdDbText : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbText);

 protected:
  explicit OdDbText(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbTextPtr = OdSmartPtr<OdDbText>;
