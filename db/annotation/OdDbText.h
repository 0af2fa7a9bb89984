// OdDbText: a single line of text. Only the fields a new text starts with so far.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "db/core/OdDbPlanarPart.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbTextImpl : public OdDbEntityImpl {
 public:
  OdDbTextImpl() { setContextDataSet(); }
  virtual ~OdDbTextImpl() = default;

  double thickness() const { return m_thickness; }
  void setThickness(double thickness) { m_thickness = thickness; }
  // Moves the plane with the entity (see odDbTransformPlanarPart).
  OdResult transformPlanarPart(const OdGeMatrix3d& xform) {
    return odDbTransformPlanarPart(m_normal, m_thickness, xform);
  }

  // The position and the alignment point are kept in the text's own coordinate system when its
  // normal is not (0, 0, 1), with one elevation as their shared Z.
  // Stores a world point as the position (its Z becomes the elevation). With the record of an
  // annotation scale, that record takes the position; the text's own position follows only when
  // the record is the default one.
  virtual void setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context);
  void setTextPositionWcs(const OdGePoint3d& point) { setTextPositionWcs(point, nullptr); }
  OdGePoint3d positionWcs() const;
  // The alignment point in world coordinates: a record's own when one is given and it is not
  // the default one, else the text's.
  OdGePoint3d alignmentPointWcs(const OdDbObjectContextData* context = nullptr) const;
  double elevation() const { return m_position.z; }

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
