// OdDbShape ("SHAPE"): one glyph of a shape file, the shape number looked up in the shape font
// of a text style record whose font file is a shape file, placed by position, size, rotation,
// width factor and oblique angle in the plane of its normal.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbShapeImpl : public OdDbEntityImpl, public OdDb2dEntityImpl {
 public:
  void setThickness(double thickness) override { m_thickness = thickness; }
  // One of the shape's own groups of the DXF and R12 records (40, 41, 50, 51); false for others.
  bool readPlacementGroup(OdDbDxfFiler* filer, int code);
  // The name's number through the style, else the first text style of `database` that knows
  // it; 128 "Record not in Table" when none does.
  OdResult resolveShapeName(const OdString& name, OdDbDatabase* database);
  void cacheNameOfNumber(OdDbDatabase* database);
  // A number without a style, as R1.x and the old binary formats keep a shape: the first text
  // style of `database` whose shape file knows it becomes the style. None that does leaves it
  // unset.
  void resolveShapeNumber(OdInt16 number, OdDbDatabase* database);

  OdGePoint3d m_position;  // in the coordinate system of the normal
  double m_size = 1.0;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;  // negative: mirrored
  double m_oblique = 0.0;
  OdInt16 m_shapeNumber = 0;
  OdDbObjectId m_styleId;
  OdString m_shapeName;  // cache of the glyph's name
};

// The name of shape `number` in the shape font of the text style record `styleId`, and the
// number of a named shape (0: none). Both go through the registered font services; without
// them, or for a style whose font is no shape file, they answer empty text and 0.
OdString odShapeNameByNumber(const OdDbObjectId& styleId, OdInt16 number);
OdInt16 odShapeNumberByName(const OdDbObjectId& styleId, const OdString& name);

class OdDbShape : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbShape);

  // The position in world coordinates.
  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  double size() const;
  void setSize(double size);
  double rotation() const;
  void setRotation(double rotation);
  double widthFactor() const;
  void setWidthFactor(double factor);
  double oblique() const;
  void setOblique(double angle);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  OdInt16 shapeNumber() const;
  // Stores the number; the name kept with the old number goes.
  void setShapeNumber(OdInt16 number);
  OdDbObjectId styleId() const;
  void setStyleId(const OdDbObjectId& styleId);
  // The shape's name: the cached one, else the name the style's shape font gives the number
  // (which is then cached); empty when neither knows one.
  OdString shapeName() const;
  // Looks the name up in the style's shape font, else in the database's text styles in table
  // order (the first that knows it becomes the style). 128 "Record not in Table" when no style
  // knows the name: the number is then 0.
  OdResult setShapeName(const OdString& name);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  // A shape without a style or a number stands for nothing: each lack is reported and, when
  // the audit fixes errors, the shape is erased.
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // The step a save runs before writing the shape's fields: a shape whose name cannot be found
  // through its style is left out of the file, with a warning to the host; a property bag
  // filer takes it as it is. True when the shape is to be written.
  bool writeToDwgFiler(OdDbDwgFiler* filer) const;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  double thicknessForDraw() const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;

 protected:
  explicit OdDbShape(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbShapeImpl* shapeImpl() const {
    return static_cast<OdDbShapeImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbShapePtr = OdSmartPtr<OdDbShape>;
