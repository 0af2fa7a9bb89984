// OdDbHatch: a hatched or filled area. Only the fields a new hatch starts with so far.
#pragma once

#include <vector>

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbHatchImpl : public OdDbEntityImpl {
 public:
  OdDbHatchImpl() { setContextDataSet(); }

  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_elevation = 0.0;
  OdString m_patternName;
  int m_loopCount = 0;
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  OdUInt8 m_associative = 1;
  OdUInt8 m_solidFill = 0;
  OdUInt8 m_gradient = 0;
  OdUInt8 m_patternDouble = 0;
  double m_pixelSize = 0.0;
  std::vector<OdGePoint2d> m_seedPoints;
  OdInt16 m_hatchStyle = 0;
  OdInt16 m_patternType = 0;
  OdString m_gradientName;
  OdUInt8 m_gradientOneColor = 1;
  double m_gradientShift = 0.0;
  double m_gradientTint = 0.0;
};

class OdDbHatch : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHatch);

 protected:
  explicit OdDbHatch(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;
