// OdDb2dVertex: a vertex of a 2D polyline.
#pragma once

#include <memory>
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/polylines/OdDbVertex.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDb2dVertexImpl : public OdDbEntityImpl {
 public:
  static OdDb2dVertexImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDb2dVertexImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Widths of the segment that starts here; a negative width stands for the polyline's default.
  double startWidth() const { return shapeValue(kStartWidth); }
  double endWidth() const { return shapeValue(kEndWidth); }
  double bulge() const { return shapeValue(kBulge); }
  double tangent() const { return shapeValue(kTangent); }  // curve-fit direction (flag 0x02)
  void setStartWidth(double width) { setShapeValue(kStartWidth, width); }
  void setEndWidth(double width) { setShapeValue(kEndWidth, width); }
  void setBulge(double bulge) { setShapeValue(kBulge, bulge); }
  void setTangent(double tangent) { setShapeValue(kTangent, tangent); }

  OdGePoint3d m_position;  // x, y in the polyline's plane; every use takes the polyline's elevation

 private:
  // Widths, bulge and tangent. A polyline of a million vertices has mostly straight segments
  // without width: the four values are held apart, made when one is set to anything but +0 and
  // let go when all are +0 again.
  enum ShapeValue { kStartWidth, kEndWidth, kBulge, kTangent, kShapeValueCount };
  struct Shape {
    ODRX_POOLED_RECORD_ALLOCATION
    double values[kShapeValueCount] = {0.0, 0.0, 0.0, 0.0};
  };
  double shapeValue(ShapeValue which) const { return m_shape ? m_shape->values[which] : 0.0; }
  void setShapeValue(ShapeValue which, double value);
  std::unique_ptr<Shape> m_shape;

 public:
  OdInt32 m_identifier = 0;
  // 0x01 curve-fit extra, 0x02 tangent used, 0x08 spline-fit, 0x10 spline frame; others kept.
  OdUInt8 m_vertexFlags = 0;
};

// Vertex flag bits.
constexpr OdUInt8 kOdDb2dVertexCurveFitExtra = 0x01;
constexpr OdUInt8 kOdDb2dVertexSplineFit = 0x08;
constexpr OdUInt8 kOdDb2dVertexSplineFrame = 0x10;

class OdDb2dVertex : public OdDbVertex {
 public:
  ODRX_DECLARE_MEMBERS(OdDb2dVertex);

  OdGePoint3d position() const;
  double startWidth() const;
  double endWidth() const;
  double bulge() const;
  OdUInt8 vertexFlags() const;
  // 1 spline frame (0x10), 2 spline fit (0x08), 3 curve fit (0x01), else 0; setting another
  // kind than 0 to 3 throws 5 "Invalid input".
  int vertexKind() const;
  void setVertexKind(int kind);
  void setPosition(const OdGePoint3d& position);
  void setStartWidth(double width);
  void setEndWidth(double width);
  void setBulge(double bulge);
  void setVertexFlags(OdUInt8 flags);

  // Both DXF forms need the owning 2D polyline (its elevation and default widths): 132 "Owner
  // not in Database" when it cannot be opened, the class error when the owner is another kind.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDb2dVertex(OdDbObjectImpl* impl) : OdDbVertex(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDb2dVertexPtr = OdSmartPtr<OdDb2dVertex>;
