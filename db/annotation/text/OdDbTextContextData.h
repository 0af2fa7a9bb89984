// The per-annotation-scale records of annotative text: a single-line text's position,
// alignment point, rotation and horizontal mode at one scale; a multiline text's location and
// box; and the record of an attribute, which carries the record of the attribute's multiline
// text as well.
#pragma once

#include <vector>
#include "db/annotation/mtext/OdMTextColumnSettings.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbMTextObjectContextData : public OdDbObjectContextData, public OdMTextColumnSettings {
 public:
  OdGePoint3d fetchLocation() const { return m_location; }
  void storeLocation(const OdGePoint3d& location) { m_location = location; }

  OdUInt8 m_attachment = 1;
  OdGeVector3d m_xDirection = OdGeVector3d::kXAxis;
  OdGePoint3d m_location;
  double m_definedWidth = 0.0;
  double m_definedHeight = 0.0;
  double m_actualWidth = 0.0;
  double m_actualHeight = 0.0;
};
using OdDbMTextObjectContextDataPtr = OdSmartPtr<OdDbMTextObjectContextData>;

class OdDbTextObjectContextData : public OdDbObjectContextData {
 public:
  OdGePoint2d alignmentPoint() const { return m_alignmentPoint; }
  void setAlignmentPoint(const OdGePoint2d& point) { m_alignmentPoint = point; }
  OdGePoint2d position() const { return m_position; }
  void setPosition(const OdGePoint2d& point) { m_position = point; }
  OdInt16 horizontalMode() const { return m_horizontalMode; }
  void setHorizontalMode(OdInt16 mode) { m_horizontalMode = mode; }
  double rotation() const { return m_rotation; }
  void setRotation(double rotation) { m_rotation = rotation; }

 private:
  OdInt16 m_horizontalMode = 0;
  double m_rotation = 0.0;
  OdGePoint2d m_alignmentPoint;
  OdGePoint2d m_position;
};
using OdDbTextObjectContextDataPtr = OdSmartPtr<OdDbTextObjectContextData>;

class OdDbMTextAttributeObjectContextData : public OdDbTextObjectContextData {
 public:
  // The record of the attribute's multiline text at the same scale; null for a single line.
  OdDbMTextObjectContextDataPtr mtextContext() const { return m_mtext; }
  void setMTextContext(OdDbMTextObjectContextData* record) {
    m_mtext = OdDbMTextObjectContextDataPtr(record);
  }

 private:
  OdDbMTextObjectContextDataPtr m_mtext;
};
using OdDbMTextAttributeObjectContextDataPtr = OdSmartPtr<OdDbMTextAttributeObjectContextData>;
