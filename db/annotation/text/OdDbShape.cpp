#include "db/annotation/text/OdDbShape.h"
#include <cmath>
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "db/symboltables/styles/OdDbTextStyleTable.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbShape, OdDbEntity, OdDbShapeImpl, u"AcDbShape")

namespace {
const OdChar* const kShapeSubclass = u"AcDbShape";

OdGeVector3d turned(double angle) { return OdGeVector3d(std::cos(angle), std::sin(angle), 0.0); }

double angleAboutZ(const OdGeVector3d& v, const OdGeVector3d& from) {
  double angle = std::atan2(from.x * v.y - from.y * v.x, from.x * v.x + from.y * v.y);
  if (angle < 0.0) angle += Oda2PI;
  return angle;
}
// The first text style record of the database, in table order, for which `found` is true.
template <class Found>
OdDbObjectId firstTextStyle(OdDbDatabase* database, Found found) {
  if (!database) return OdDbObjectId();
  const OdDbObjectPtr object = database->idOfTextStyleTable().openObject(OdDb::kForRead);
  const OdDbTextStyleTablePtr table = OdDbTextStyleTable::cast(object.get());
  if (table.isNull()) return OdDbObjectId();
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step())
    if (found(it->getRecordId())) return it->getRecordId();
  return OdDbObjectId();
}
}  // namespace

bool OdDbShapeImpl::readPlacementGroup(OdDbDxfFiler* filer, int code) {
  switch (code) {
    case 40:
      m_size = filer->rdDouble();
      return true;
    case 41:
      m_widthFactor = filer->rdDouble();
      return true;
    case 50:
      m_rotation = filer->rdDouble() * OdaRadiansPerDegree;
      return true;
    case 51:
      m_oblique = filer->rdDouble() * OdaRadiansPerDegree;
      return true;
    default:
      return false;
  }
}

OdGePoint3d OdDbShape::position() const {
  assertReadEnabled();
  return odDbPlaneToWorld(shapeImpl()->m_normal, shapeImpl()->m_position);
}
void OdDbShape::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdGePoint3d own = position;
  if (!odDbIsWorldNormal(shapeImpl()->m_normal))
    own.transformBy(OdGeMatrix3d::worldToPlane(shapeImpl()->m_normal));
  shapeImpl()->m_position = own;
}
double OdDbShape::size() const {
  assertReadEnabled();
  return shapeImpl()->m_size;
}
void OdDbShape::setSize(double size) {
  assertWriteEnabled();
  shapeImpl()->m_size = size;
}
double OdDbShape::rotation() const {
  assertReadEnabled();
  return shapeImpl()->m_rotation;
}
void OdDbShape::setRotation(double rotation) {
  assertWriteEnabled();
  shapeImpl()->m_rotation = rotation;
}
double OdDbShape::widthFactor() const {
  assertReadEnabled();
  return shapeImpl()->m_widthFactor;
}
void OdDbShape::setWidthFactor(double factor) {
  assertWriteEnabled();
  shapeImpl()->m_widthFactor = factor;
}
double OdDbShape::oblique() const {
  assertReadEnabled();
  return shapeImpl()->m_oblique;
}
void OdDbShape::setOblique(double angle) {
  assertWriteEnabled();
  shapeImpl()->m_oblique = angle;
}
OdGeVector3d OdDbShape::normal() const {
  assertReadEnabled();
  return shapeImpl()->m_normal;
}
void OdDbShape::setNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  if (!(length > OdGeDefaultTol) || !std::isfinite(length)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  shapeImpl()->m_normal = normal / length;
}
double OdDbShape::thickness() const {
  assertReadEnabled();
  return shapeImpl()->m_thickness;
}
void OdDbShape::setThickness(double thickness) {
  assertWriteEnabled();
  shapeImpl()->m_thickness = thickness;
}
OdInt16 OdDbShape::shapeNumber() const {
  assertReadEnabled();
  return shapeImpl()->m_shapeNumber;
}
void OdDbShape::setShapeNumber(OdInt16 number) {
  assertWriteEnabled();
  shapeImpl()->m_shapeNumber = number;
  shapeImpl()->m_shapeName.empty();
}
OdDbObjectId OdDbShape::styleId() const {
  assertReadEnabled();
  return shapeImpl()->m_styleId;
}
void OdDbShape::setStyleId(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  shapeImpl()->m_styleId = styleId;
}
OdString OdDbShape::shapeName() const {
  assertReadEnabled();
  OdDbShapeImpl* impl = shapeImpl();
  if (impl->m_shapeName.isEmpty())
    impl->m_shapeName = odShapeNameByNumber(impl->m_styleId, impl->m_shapeNumber);
  return impl->m_shapeName;
}

OdResult OdDbShape::setShapeName(const OdString& name) {
  assertWriteEnabled();
  return shapeImpl()->resolveShapeName(name, hostDatabase());
}

OdResult OdDbShapeImpl::resolveShapeName(const OdString& name, OdDbDatabase* database) {
  m_shapeNumber = 0;
  m_shapeName = name;
  if (!m_styleId.isNull()) m_shapeNumber = odShapeNumberByName(m_styleId, name);
  if (m_shapeNumber == 0) {
    const OdDbObjectId style = firstTextStyle(database, [&](const OdDbObjectId& id) {
      m_shapeNumber = odShapeNumberByName(id, name);
      return m_shapeNumber != 0;
    });
    if (!style.isNull()) {
      m_styleId = style;
      m_shapeName = odShapeNameByNumber(style, m_shapeNumber);
    }
  }
  return m_shapeNumber == 0 ? eRecordNotInTable : eOk;
}

void OdDbShapeImpl::resolveShapeNumber(OdInt16 number, OdDbDatabase* database) {
  m_shapeNumber = number;
  m_shapeName.empty();
  const OdDbObjectId style = firstTextStyle(database, [&](const OdDbObjectId& id) {
    m_shapeName = odShapeNameByNumber(id, number);
    return !m_shapeName.isEmpty();
  });
  if (!style.isNull()) m_styleId = style;
}

namespace {
// While a file is read the shape may not be in its database yet.
OdDbDatabase* databaseWhileReading(const OdDbObject* object, OdDbDxfFiler* filer) {
  return object->hostDatabase() ? object->hostDatabase() : filer->database();
}
}  // namespace

// A number read from DXF: the name is cached from the first style that knows the number; the
// style itself stays as it is.
void OdDbShapeImpl::cacheNameOfNumber(OdDbDatabase* database) {
  firstTextStyle(database, [&](const OdDbObjectId& id) {
    m_shapeName = odShapeNameByNumber(id, m_shapeNumber);
    return !m_shapeName.isEmpty();
  });
}

double OdDbShape::thicknessForDraw() const { return shapeImpl()->m_thickness; }

OdResult OdDbShape::planeOf(OdGePlane& plane) const {
  plane = OdGePlane(position(), shapeImpl()->m_normal);
  return eOk;
}

namespace {
// Whether the style's shape file was not found (its stand-in holds none of the drawing's
// shapes). Without font services nothing is known of it.
bool shapeFileMissing(const OdGiWorldDraw* draw, const OdGiTextStyle& style, OdDbDatabase* db) {
  const OdGiTextServicesPtr services = odGiTextServices();
  if (services.isNull()) return false;
  const OdGiContext* context = draw->drawContext();
  OdRxObject* database = context && context->database() ? context->database() : db;
  if (!database) return false;
  OdGiTextStyle loaded = style;
  services->loadStyleFonts(loaded, database);
  return !(loaded.flags() & OdGiTextStyle::kShapeLoaded);
}

// The file of the first shape-file style of the drawing whose file is not found: the font a
// shape whose name no style resolved was most likely made from. Empty when there is none.
OdString missingShapeFile(const OdGiWorldDraw* draw, OdDbDatabase* db) {
  OdString missing;
  firstTextStyle(db, [&](const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    const OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(object.get());
    if (record.isNull() || !record->isShapeFile()) return false;
    OdGiTextStyle style;
    odGiTextStyleFromStyleRecord(record.get(), style);
    if (!style.isShape() || !shapeFileMissing(draw, style, db)) return false;
    missing = record->fileName();
    return true;
  });
  return missing;
}
}  // namespace

bool OdDbShape::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbShapeImpl* impl = shapeImpl();
  if (impl->m_styleId.isNull()) {
    // A name that no style resolved, as when its shape file is missing.
    if (worldDraw->regenerationKind() != kOdGiForExtents) {
      const OdString missing = missingShapeFile(worldDraw, hostDatabase());
      if (!missing.isEmpty())
        odGiReportShapeFontNotFound(worldDraw->drawContext(), *this, missing);
      else
        odGiReportNotDrawn(worldDraw->drawContext(), *this);
    }
    return true;
  }
  OdDbObjectPtr object = impl->m_styleId.openObject(OdDb::kForRead, true);
  if (object.isNull()) return true;
  OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(object.get());
  if (record.isNull()) throw OdError_NotThatKindOfClass();
  OdGiTextStyle style;
  odGiTextStyleFromStyleRecord(record.get(), style);
  if (!style.isShape()) return true;  // only a shape file holds shapes
  if (shapeFileMissing(worldDraw, style, hostDatabase())) {
    odGiReportShapeFontNotFound(worldDraw->drawContext(), *this, record->fileName());
    return true;
  }
  style.markBackward(impl->m_widthFactor < -OdGeDefaultTol);
  style.markUpsideDown(false);
  style.setTextSize(impl->m_size);
  style.assignXScale(std::fabs(impl->m_widthFactor));
  style.assignObliqueAngle(impl->m_oblique);
  OdGeVector3d direction = turned(impl->m_rotation);
  if (!odDbIsWorldNormal(impl->m_normal))
    direction.transformBy(OdGeMatrix3d::planeToWorld(impl->m_normal));
  worldDraw->worldGeometry().drawShape(odDbPlaneToWorld(impl->m_normal, impl->m_position),
                                       impl->m_normal, direction, int(impl->m_shapeNumber), &style);
  return true;
}

OdResult OdDbShape::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbShapeImpl* impl = shapeImpl();
  const OdGeMatrix3d oldFrame = OdGeMatrix3d::planeToWorld(impl->m_normal);
  const OdResult planar = odDbTransformPlanarPart(impl->m_normal, impl->m_thickness, xform);
  if (planar != eOk) return planar;
  const OdGeMatrix3d c = OdGeMatrix3d::worldToPlane(impl->m_normal) * xform * oldFrame;
  const OdGeVector3d u =
      c * (turned(impl->m_rotation) * (std::fabs(impl->m_widthFactor) * impl->m_size));
  const OdGeVector3d v = c * (OdGeVector3d(-std::sin(impl->m_rotation - impl->m_oblique),
                                           std::cos(impl->m_rotation - impl->m_oblique), 0.0) *
                              impl->m_size);
  impl->m_position.transformBy(c);
  const bool mirrored = impl->m_widthFactor < -OdGeDefaultTol;
  impl->m_rotation = angleAboutZ(u, OdGeVector3d::kXAxis);
  impl->m_oblique = impl->m_rotation - angleAboutZ(v, OdGeVector3d::kYAxis);
  impl->m_size = v.length();
  if (impl->m_size > OdGeDefaultTol)
    impl->m_widthFactor = (mirrored ? -1.0 : 1.0) * u.length() / impl->m_size;
  transformXdataByMatrix(xform);
  return eOk;
}

// ---- file fields
// -------------------------------------------------------------------------------------

OdResult OdDbShape::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbShapeImpl* impl = shapeImpl();
  impl->m_position = filer->rdPoint3d();
  impl->m_size = filer->rdDouble();
  impl->m_rotation = filer->rdDouble();
  impl->m_widthFactor = filer->rdDouble();
  impl->m_oblique = filer->rdDouble();
  impl->m_thickness = filer->rdDouble();
  impl->m_shapeNumber = filer->rdInt16();
  const OdGeVector3d normal = odDwgReadNormal(filer);
  impl->m_normal = filer->filerType() == OdDb::kFileFiler
                       ? odCheckNormal(normal, filer->auditInfo(), this)
                       : normal;
  impl->m_styleId = filer->rdHardPointerId();
  return eOk;
}

void OdDbShape::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbShapeImpl* impl = shapeImpl();
  filer->wrPoint3d(impl->m_position);
  filer->wrDouble(impl->m_size);
  filer->wrDouble(impl->m_rotation);
  filer->wrDouble(impl->m_widthFactor);
  filer->wrDouble(impl->m_oblique);
  filer->wrDouble(impl->m_thickness);
  filer->wrInt16(impl->m_shapeNumber);
  odDwgWriteNormal(filer, impl->m_normal);
  filer->wrHardPointerId(impl->m_styleId);
}

OdResult OdDbShape::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kShapeSubclass)) return eOk;
  OdDbShapeImpl* impl = shapeImpl();
  impl->readDxfPlanarGroups(filer, this, *impl, [&](int code) {
    switch (code) {
      case 2: {
        const OdString name = filer->rdString();
        OdDbDatabase* database = databaseWhileReading(this, filer);
        if (impl->resolveShapeName(name, database) != eOk && !filer->auditInfo() && database &&
            database->appServices())
          database->appServices()->warning(odFormatMessage(712, name.c_str()));
        return true;
      }
      case 70:
        setShapeNumber(filer->rdInt16());
        impl->cacheNameOfNumber(databaseWhileReading(this, filer));
        return true;
      case 10:
        impl->m_position = filer->rdPoint3d();
        return true;
      default:
        return impl->readPlacementGroup(filer, code);
    }
  });
  return eOk;
}

void OdDbShape::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbShapeImpl* impl = shapeImpl();
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  filer->wrSubclassMarker(kShapeSubclass);
  if (bag || impl->m_thickness != 0.0) filer->wrDouble(39, impl->m_thickness);
  filer->wrPoint3d(10, impl->m_position);
  filer->wrDouble(40, impl->m_size);
  const OdString name = shapeName();
  if (!name.isEmpty())
    filer->wrString(2, name);
  else
    filer->wrInt16(70, impl->m_shapeNumber);
  if (bag || impl->m_rotation != 0.0) filer->wrDouble(50, impl->m_rotation * OdaDegreesPerRadian);
  if (bag || impl->m_widthFactor != 1.0) filer->wrDouble(41, impl->m_widthFactor);
  if (bag || impl->m_oblique != 0.0) filer->wrDouble(51, impl->m_oblique * OdaDegreesPerRadian);
  if (bag || impl->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, impl->m_normal);
}

OdResult OdDbShape::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbShapeImpl* impl = shapeImpl();
  OdDbR12PlanarGroups groups;
  groups.m_first = impl->m_position;
  groups.readRecord(filer, this, *impl, *impl, [&](int code) {
    if (code == 2) {
      impl->resolveShapeName(filer->rdString(), databaseWhileReading(this, filer));
      return true;
    }
    // Not a group of the R12 record: the readers of R1.x files and of the old binary formats
    // give the number their items hold in place of a name.
    if (code == 70) {
      impl->resolveShapeNumber(filer->rdInt16(), databaseWhileReading(this, filer));
      return true;
    }
    return impl->readPlacementGroup(filer, code);
  });
  impl->m_position = groups.m_first;
  return eOk;
}

void OdDbShape::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbShapeImpl* impl = shapeImpl();
  const int version = filer->dwgVersion();
  if (impl->m_thickness != 0.0) filer->wrDouble(39, impl->m_thickness);
  if (version < 12)
    filer->wrPoint2d(10, OdGePoint2d(impl->m_position.x, impl->m_position.y));
  else
    filer->wrPoint3d(10, impl->m_position);
  filer->wrDouble(40, impl->m_size);
  filer->wrString(2, impl->m_shapeName);
  if (impl->m_rotation != 0.0) filer->wrDouble(50, impl->m_rotation * OdaDegreesPerRadian);
  if (impl->m_widthFactor != 1.0) filer->wrDouble(41, impl->m_widthFactor);
  if (impl->m_oblique != 0.0) filer->wrDouble(51, impl->m_oblique * OdaDegreesPerRadian);
  if (version >= 12 && impl->m_normal != OdGeVector3d::kZAxis)
    filer->wrVector3d(210, impl->m_normal);
}
