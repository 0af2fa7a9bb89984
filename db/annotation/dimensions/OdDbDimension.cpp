/*
 * Moves the fields that dimension kinds share between the record and the DWG, DXF and R12 DXF
 * filers, and keeps the seldom-changed ones in a block allocated on demand. DWG fields carry no
 * tags, so writeDwgFields and readDwgFields must agree on order and version tests. The DXF readers
 * loop over group codes, and a kind adds its own groups through a callback given to
 * readDxfWithKind or readDxfR12WithKind. Block and style names become ids during reading; a block
 * that is not found yet is bound later by a queued resolver. The load step decodes 8-bit text.
 */
#include "db/annotation/dimensions/OdDbDimension.h"

#include <cmath>

#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbDimension, OdDbEntity, u"AcDbDimension")

namespace {
// An empty name, or an object that is not a record table, gives a null id without an error.
OdDbObjectId recordIdByName(const OdDbObjectId& tableId, const OdString& name) {
  if (name.isEmpty()) return OdDbObjectId();
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

// A null id gives an empty string, which the writers use as the sign to leave the style name out.
OdString recordName(const OdDbObjectId& id) {
  if (id.isNull()) return OdString();
  OdDbObjectPtr record = id.openObject(OdDb::kForRead);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString();
}

// The dimension block named in the file, bound once every block is read: a dimension may come
// before the block it shows (a block's entities are read before later blocks).
class DimensionBlockResolver : public DxfLoadResolver {
 public:
  ODRX_DECLARE_MEMBERS(DimensionBlockResolver);
  OdDbObjectId m_dimensionId;
  OdString m_name;

  void resolve(OdDbDxfFiler* /*filer*/) override {
    // The dimension is remembered by id and opened again here, because it may have been erased
    // between queuing and resolving.
    if (m_dimensionId.isNullOrErased()) return;
    OdDbObjectPtr object = m_dimensionId.openObject(OdDb::kForWrite);
    if (object.isNull()) return;
    OdDbDatabase* db = object->hostDatabase();
    if (!db) return;
    OdDbDimensionImpl::getImpl(object.get())->m_blockId = recordIdByName(db->idOfBlockTable(), m_name);
  }
};
ODRX_NO_CONS_DEFINE_MEMBERS(DimensionBlockResolver, DxfLoadResolver)

void setBlockByName(OdDbDimension* dimension, OdDbDxfFiler* filer, const OdString& name, bool alwaysDefer) {
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  OdDbDatabase* db = filer->database();
  // With alwaysDefer the table is not consulted at all and the id starts out null, so the name is
  // bound through the queue below. Without it, a block that is already known is bound at once.
  record->m_blockId = db && !alwaysDefer ? recordIdByName(db->idOfBlockTable(), name) : OdDbObjectId();
  // An empty name means a dimension without a block; queuing it would have nothing to look up.
  if (!record->m_blockId.isNull() || name.isEmpty()) return;
  auto* loader = dynamic_cast<OdDxfLoaderController*>(filer->controller());
  // The resolver finds the dimension again through its id, so one outside a database cannot be
  // queued. Its block id then stays null, as it does when the filer has no loader as its
  // controller.
  if (!loader || !dimension->isInDatabase()) return;
  OdSmartPtr<DimensionBlockResolver> resolver(new OdRxObjectImpl<DimensionBlockResolver>(), kOdRxObjAttach);
  resolver->m_dimensionId = dimension->selfId();
  resolver->m_name = name;
  loader->queue(resolver.get());
}

// The height above the plane is dropped, so toWorld needs it handed back as the elevation. With
// the normal along Z, (3, 4, 5) becomes (3, 4), and toWorld with elevation 5 restores (3, 4, 5).
OdGePoint2d toPlane(const OdGePoint3d& world, const OdGeVector3d& normal) {
  if (normal == OdGeVector3d::kZAxis) return OdGePoint2d(world.x, world.y);
  const OdGePoint3d p = OdGeMatrix3d::worldToPlane(normal) * world;
  return OdGePoint2d(p.x, p.y);
}

OdGePoint3d toWorld(const OdGePoint2d& plane, double elevation, const OdGeVector3d& normal) {
  const OdGePoint3d p(plane.x, plane.y, elevation);
  return normal == OdGeVector3d::kZAxis ? p : OdGeMatrix3d::planeToWorld(normal) * p;
}

// The DXF writers omit group 12 for a point at the origin, within 1e-10. The readers start from
// the origin, so leaving it out loses nothing.
bool hasBlockInsertionPoint(const OdDbDimensionImpl* record) {
  return std::hypot(record->blockPlacement().insertion.x, record->blockPlacement().insertion.y) >
         1e-10;
}
// The text style of the dimension's text, which decides the code pages of its 8-bit form: the
// dimension style's, or the standard style.
OdDbObjectId textStyleOfDimension(const OdDbDimensionImpl* record, OdDbDatabase* db) {
  OdDbObjectId style;
  // The style may be unreadable or of another class. Both cases leave the id null and lead to the
  // standard text style, so saving or loading the text does not fail over it.
  try {
    OdDbObjectPtr object = record->m_dimStyleId.openObject(OdDb::kForRead);
    if (const OdDbDimStyleTableRecord* dimStyle = OdDbDimStyleTableRecord::cast(object.get()))
      style = dimStyle->dimtxsty();
  } catch (const OdError&) {
  }
  // Without a database there is no standard style to fall back on, and the result can be null.
  return style.isNull() && db ? db->idOfStandardTextStyle() : style;
}

// Files before 2007 get the text as 8-bit text, each font's characters in its code page.
OdString textForFiler(const OdDbDimensionImpl* record, const OdDbFiler* filer,
                      const OdDbObject* object) {
  if (!odFilerHoldsEightBitText(filer) || record->m_dimensionText.isEmpty())
    return record->m_dimensionText;
  // The object's own database comes first; the filer's serves a dimension that belongs to none.
  OdDbDatabase* db = object->hostDatabase() ? object->hostDatabase() : filer->database();
  return odContentsForEightBitFile(record->m_dimensionText, db, textStyleOfDimension(record, db));
}

}  // namespace

int OdDbDimension::dimensionKind() const { return OdDbDimensionImpl::getImpl(this)->dimensionKind(); }

OdDbObjectId OdDbDimension::dimensionBlockId() const {
  assertReadEnabled();
  return OdDbDimensionImpl::getImpl(this)->m_blockId;
}

OdDbObjectId OdDbDimension::dimensionStyle() const {
  assertReadEnabled();
  return OdDbDimensionImpl::getImpl(this)->m_dimStyleId;
}

OdGePoint3d OdDbDimension::textPosition() const {
  assertReadEnabled();
  return OdDbDimensionImpl::getImpl(this)->m_textPosition;
}

OdString OdDbDimension::dimensionText() const {
  assertReadEnabled();
  return OdDbDimensionImpl::getImpl(this)->m_dimensionText;
}

double OdDbDimension::toDegrees(double radians) { return radians * 180.0 / M_PI; }
double OdDbDimension::toRadians(double degrees) { return degrees * M_PI / 180.0; }

// Two coordinates are written only when the version is below 12 and the caller did not ask for
// threeD; z is then lost.
void OdDbDimension::writeR12Point(OdDbDxfFiler* filer, int code, const OdGePoint3d& point, bool threeD) {
  if (!threeD && filer->dwgVersion() < 12) filer->wrPoint2d(code, OdGePoint2d(point.x, point.y));
  else filer->wrPoint3d(code, point);
}

// R12 coordinates arrive as separate groups, 10 apart: for pointCode 12, group 12 is x, 22 is y
// and 32 is z. When the answer is false nothing has been read, so the caller can still offer the
// group to another handler.
bool OdDbDimension::readR12Coordinate(OdDbDxfFiler* filer, int code, int pointCode, OdGePoint3d& point) {
  if (code == pointCode) point.x = filer->rdDouble();
  else if (code == pointCode + 10) point.y = filer->rdDouble();
  else if (code == pointCode + 20) point.z = filer->rdDouble();
  else return false;
  return true;
}

// ---- DWG ----

namespace {
// The record's flag byte in a DWG file.
enum : OdUInt8 { kDwgTextAtDefault = 0x01, kDwgBlockOnce = 0x02, kDwgAlwaysSet = 0x08, kDwgFlag40 = 0x40 };
}  // namespace

void OdDbDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  // The base class fields go first, as readDwgFields reads them first. The defining point and the
  // oblique angle are not among the fields written here; in DXF they travel as groups 10 and 52.
  OdDbEntity::writeDwgFields(filer);
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  const int version = filer->dwgVersion();
  if (version > OdDb::vAC21) filer->wrUInt8(record->m_classVersion);
  odDwgWriteNormal(filer, record->normal());
  // The text position is split into a 2D point and an elevation, and the reader joins the two
  // again in that order.
  filer->wrPoint2d(OdGePoint2d(record->m_textPosition.x, record->m_textPosition.y));
  filer->wrDouble(record->m_textPosition.z);
  // The text bit has the opposite sense to the record's flag: it is set when the text is not at a
  // user position. A dimension with default text and no other flag gives 0x08 | 0x01 = 0x09;
  // user-placed text with a block referenced once gives 0x08 | 0x02 = 0x0A.
  OdUInt8 flags = kDwgAlwaysSet;
  if (!(record->m_flags & OdDbDimensionImpl::kTextAtUserPosition)) flags |= kDwgTextAtDefault;
  if (record->m_flags & OdDbDimensionImpl::kBlockReferencedOnce) flags |= kDwgBlockOnce;
  if (record->m_dwgFlag40) flags |= kDwgFlag40;
  filer->wrUInt8(flags);
  filer->wrString(textForFiler(record, filer, this));
  filer->wrDouble(record->textRotation());
  filer->wrDouble(record->horizontalDirection());
  filer->wrDouble(record->blockPlacement().scale.sx);
  filer->wrDouble(record->blockPlacement().scale.sy);
  filer->wrDouble(record->blockPlacement().scale.sz);
  filer->wrDouble(record->blockPlacement().rotation);
  if (version > OdDb::vAC14) {
    // The file holds both as bit shorts, like every other 16-bit value.
    filer->wrInt16(record->m_textAttachment);
    filer->wrInt16(record->m_lineSpacingStyle);
    filer->wrDouble(record->lineSpacingFactor());
    filer->wrDouble(record->m_measurement);
  }
  if (version > OdDb::vAC18) {
    // The reader takes this first bool as "invert the second arrow's flag". False keeps
    // m_flipArrow2 stored as it is.
    filer->wrBool(false);
    filer->wrBool(record->m_flipArrow1);
    filer->wrBool(record->m_flipArrow2);
  }
  filer->wrPoint2d(record->blockPlacement().insertion);
  filer->wrHardPointerId(record->m_dimStyleId);
  filer->wrHardPointerId(record->m_blockId);
  // These two doubles exist only between copy filers. readDwgFields makes the same test and
  // consumes them, so a change on one side needs the same change on the other.
  if (filer->filerType() == OdDb::kCopyFiler) {
    // The size the text was laid out for; not kept by this class, so a copy starts without one.
    filer->wrDouble(0.0);
    filer->wrDouble(0.0);
  }
}

OdResult OdDbDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // Older files have no such byte, and the record keeps the class version it had.
  if (version > OdDb::vAC21) record->m_classVersion = filer->rdUInt8();
  record->setNormalField(odDwgReadNormal(filer));
  const OdGePoint2d text = filer->rdPoint2d();
  const double elevation = filer->rdDouble();
  record->m_textPosition.set(text.x, text.y, elevation);
  const OdUInt8 flags = filer->rdUInt8();
  record->m_flags = 0;  // the ordinate kind reads its axis flag after these fields
  if (!(flags & kDwgTextAtDefault)) record->m_flags |= OdDbDimensionImpl::kTextAtUserPosition;
  // A deep clone gets a block of its own.
  if ((flags & kDwgBlockOnce) && filer->filerType() != OdDb::kDeepCloneFiler)
    record->m_flags |= OdDbDimensionImpl::kBlockReferencedOnce;
  // Kept only to be written back: writeDwgFields sets the same bit again from this member.
  record->m_dwgFlag40 = (flags & kDwgFlag40) != 0;
  record->m_dimensionText = filer->rdString();
  record->setTextRotationField(filer->rdDouble());
  record->setHorizontalDirectionField(filer->rdDouble());
  OdGeScale3d scale;
  scale.sx = filer->rdDouble();
  scale.sy = filer->rdDouble();
  scale.sz = filer->rdDouble();
  // The setters used here, unlike plain assignments, allocate the separate block only for values
  // away from their defaults, so an ordinary dimension stays small.
  record->setBlockScale(scale);
  record->setBlockRotation(filer->rdDouble());
  if (version > OdDb::vAC14) {
    record->m_textAttachment = filer->rdInt16();
    record->m_lineSpacingStyle = filer->rdInt16();
    record->setLineSpacingFactorField(filer->rdDouble());
    record->m_measurement = filer->rdDouble();
  }
  if (version > OdDb::vAC18) {
    // The inversion has to be read before both arrow flags. With it set, a stored true for the
    // second arrow means not flipped, and a stored false means flipped; the first arrow is not
    // affected.
    const bool invertSecond = filer->rdBool();
    record->m_flipArrow1 = filer->rdBool();
    const bool second = filer->rdBool();
    record->m_flipArrow2 = invertSecond ? !second : second;
  }
  record->setBlockInsertionPoint(filer->rdPoint2d());
  record->m_dimStyleId = filer->rdHardPointerId();
  record->m_blockId = filer->rdHardPointerId();
  if (filer->filerType() == OdDb::kCopyFiler) {
    // A copy never shares the block of the dimension it was copied from.
    record->m_blockId = OdDbObjectId();
    // The values are not used, but they must be consumed so that a derived kind's fields start at
    // the right place in the stream.
    filer->rdDouble();
    filer->rdDouble();
  }
  return eOk;
}

// ---- DXF ----

void OdDbDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrSubclassMarker(OdString(u"AcDbDimension"));
  if (version > OdDb::vAC21) filer->wrInt8(280, OdInt8(record->m_classVersion));
  if (!record->m_blockId.isNull()) filer->wrName(2, recordName(record->m_blockId));
  filer->wrPoint3d(10, record->m_definingPoint);
  filer->wrPoint3d(11, record->m_textPosition);
  // The insertion point is kept in the dimension's plane while group 12 is a world point, so the
  // text's elevation and the normal are needed to convert it.
  if (hasBlockInsertionPoint(record))
    filer->wrPoint3d(12, toWorld(record->blockPlacement().insertion, record->m_textPosition.z,
                                 record->normal()));
  // The kind code and the flags share group 70. The reader masks the kind off again, since it
  // follows from the class.
  const OdInt16 flags = OdInt16(dimensionKind() | record->m_flags);
  if (flags != 0) filer->wrInt16(70, flags);
  if (!record->m_dimensionText.isEmpty()) filer->wrString(1, textForFiler(record, filer, this));
  if (version > OdDb::vAC14) {
    filer->wrInt16(71, record->m_textAttachment);
    // Values equal to 1 are left out here and in group 41 below; a reader that does not meet the
    // group leaves the record's value untouched.
    if (record->m_lineSpacingStyle != 1) filer->wrInt16(72, record->m_lineSpacingStyle);
    if (record->lineSpacingFactor() != 1.0) filer->wrDouble(41, record->lineSpacingFactor());
    filer->wrDouble(42, record->m_measurement);
  }
  if (version > OdDb::vAC18) {
    // Group 73 must stay ahead of 75, because the reader applies the inversion at the moment it
    // meets 75. Zero means that 75 holds the second arrow's flag directly.
    filer->wrInt16(73, 0);
    filer->wrInt16(74, record->m_flipArrow1 ? 1 : 0);
    filer->wrInt16(75, record->m_flipArrow2 ? 1 : 0);
  }
  // Angles are radians in the record and degrees in DXF: pi / 2 is written as 90 and converted
  // back on reading. DWG holds them unconverted.
  if (record->blockPlacement().rotation != 0.0)
    filer->wrDouble(54, toDegrees(record->blockPlacement().rotation));
  if (record->horizontalDirection() != 0.0) filer->wrDouble(51, toDegrees(record->horizontalDirection()));
  if (record->normal() != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->normal());
  if (record->obliqueAngle() != 0.0) filer->wrDouble(52, toDegrees(record->obliqueAngle()));
  if (record->textRotation() != 0.0) filer->wrDouble(53, toDegrees(record->textRotation()));
  const OdString style = recordName(record->m_dimStyleId);
  if (!style.isEmpty()) filer->wrName(3, style);
}

OdResult OdDbDimension::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // When the next subclass is another one, the object is accepted with its current field values
  // rather than rejected.
  if (!filer->atSubclassData(u"AcDbDimension")) return eOk;
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  OdDbDatabase* db = filer->database();
  // The world point is only collected here. Its conversion needs the normal, and group 210 is
  // written after group 12, so it waits until the loop is over.
  OdGePoint3d insertion;
  bool invertSecondFlip = false;
  std::vector<OdUInt8> graphics;
  // The next code is peeked at, not taken, so the group 100 that opens a derived kind's section is
  // still there for atSubclassData.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 1: record->m_dimensionText = filer->rdString(); break;
      // In this format the block may already be known, so the lookup is tried first and queued
      // only when it finds nothing.
      case 2: setBlockByName(this, filer, filer->rdString(), false); break;
      case 3: {
        const OdString name = filer->rdString();
        record->m_dimStyleId = db ? recordIdByName(db->idOfDimStyleTable(), name) : OdDbObjectId();
        break;
      }
      case 10: record->m_definingPoint = filer->rdPoint3d(); break;
      case 11: record->m_textPosition = filer->rdPoint3d(); break;
      case 12: insertion = filer->rdPoint3d(); break;
      case 41: record->setLineSpacingFactorField(filer->rdDouble()); break;
      case 42: record->m_measurement = filer->rdDouble(); break;
      case 51: record->setHorizontalDirectionField(toRadians(filer->rdDouble())); break;
      case 52: record->setObliqueAngleField(toRadians(filer->rdDouble())); break;
      case 53: record->setTextRotationField(toRadians(filer->rdDouble())); break;
      case 54:
        record->setBlockRotation(toRadians(filer->rdDouble()));
        break;
      case 70: {
        const OdInt16 flags = filer->rdInt16();
        // The kind code in the low bits belongs to the class, not to the record.
        record->m_flags = OdUInt8(flags & (OdDbDimensionImpl::kBlockReferencedOnce | OdDbDimensionImpl::kOrdinateX |
                                           OdDbDimensionImpl::kTextAtUserPosition));
        break;
      }
      case 71: record->m_textAttachment = filer->rdInt16(); break;
      case 72: record->m_lineSpacingStyle = filer->rdInt16(); break;
      case 73: invertSecondFlip = filer->rdInt16() != 0; break;
      case 74: record->m_flipArrow1 = filer->rdInt16() != 0; break;
      case 75: {
        const bool flipped = filer->rdInt16() != 0;
        record->m_flipArrow2 = invertSecondFlip ? !flipped : flipped;
        break;
      }
      case 210: record->setNormalField(odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this)); break;
      case 280: record->m_classVersion = OdUInt8(filer->rdInt8()); break;
      default: record->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  // Must come after the loop, when the normal is final; converting earlier would use the wrong
  // plane for a tilted dimension.
  record->setBlockInsertionPoint(toPlane(insertion, record->normal()));
  return eOk;
}

// Reads the shared section, then the section named by marker. kindGroup must answer true for a
// code it has read; a code it declines goes to the record when othersToEntity is set and is
// otherwise left unread. A missing section is not an error.
OdResult OdDbDimension::readDxfWithKind(OdDbDxfFiler* filer, const OdChar* marker, const KindGroupReader& kindGroup,
                                        bool othersToEntity) {
  const OdResult base = OdDbDimension::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(marker)) return eOk;
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    if (!kindGroup(code) && othersToEntity) record->readDxfGroup(this, filer, code, graphics);
  }
  return eOk;
}

// ---- R12 DXF ----

void OdDbDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // Written even without a block, as an empty name; setBlockByName takes that as "no block" and
  // queues nothing.
  filer->wrName(2, recordName(record->m_blockId));
  // Versions below 12 get 2D points, so the elevations of the defining and text points are not
  // written as part of them. The insertion point goes out in plane coordinates, without toWorld.
  if (version < 12) {
    filer->wrPoint2d(10, OdGePoint2d(record->m_definingPoint.x, record->m_definingPoint.y));
    filer->wrPoint2d(11, OdGePoint2d(record->m_textPosition.x, record->m_textPosition.y));
    if (record->blockPlacement().insertion != OdGePoint2d())
      filer->wrPoint2d(12, record->blockPlacement().insertion);
  } else {
    filer->wrPoint3d(10, record->m_definingPoint);
    filer->wrPoint3d(11, record->m_textPosition);
    if (hasBlockInsertionPoint(record))
      filer->wrPoint3d(12, toWorld(record->blockPlacement().insertion, record->m_textPosition.z,
                                   record->normal()));
  }
  filer->wrInt16(70, OdInt16(dimensionKind() | record->m_flags));
  if (!record->m_dimensionText.isEmpty()) filer->wrString(1, textForFiler(record, filer, this));
  // The horizontal direction and the normal are written only above version 11, and the style name
  // below only from version 14 on.
  if (version > 11) {
    if (record->horizontalDirection() != 0.0) filer->wrDouble(51, toDegrees(record->horizontalDirection()));
    if (record->normal() != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->normal());
  }
  if (record->textRotation() != 0.0) filer->wrDouble(53, toDegrees(record->textRotation()));
  if (record->blockPlacement().rotation != 0.0)
    filer->wrDouble(54, toDegrees(record->blockPlacement().rotation));
  if (version >= 14) {
    const OdString style = recordName(record->m_dimStyleId);
    if (!style.isEmpty()) filer->wrName(3, style);
  }
}

OdResult OdDbDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  // The callback claims no group, so only the shared groups are handled.
  return readDxfR12WithKind(filer, [](int) { return false; });
}

OdResult OdDbDimension::readDxfR12WithKind(OdDbDxfFiler* filer, const KindGroupReader& kindGroup) {
  assertWriteEnabled();
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  OdDbDatabase* db = record->database();
  OdGePoint3d insertion;
  OdGeVector3d normal(0.0, 0.0, 1.0);
  double elevation = 0.0;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // The kind is asked first, so it can claim a code that the shared cases below would otherwise
    // take. Having answered true, it must also have read the value.
    if (kindGroup(code)) continue;
    // The short circuit matters: the second call runs only when the first has read nothing, so a
    // value is not read twice.
    if (readR12Coordinate(filer, code, 10, record->m_definingPoint) || readR12Coordinate(filer, code, 12, insertion))
      continue;
    switch (code) {
      case 1: record->m_dimensionText = filer->rdString(); break;
      // The lookup is always deferred in this format, so the block is bound by the resolver and
      // not here.
      case 2: setBlockByName(this, filer, filer->rdString(), true); break;
      case 3:
        // A style name cannot be turned into an id without a database, so this raises an error,
        // whereas readDxfFields leaves the style null.
        if (!db) throw OdError(eNoDatabase);
        record->m_dimStyleId = recordIdByName(db->idOfDimStyleTable(), filer->rdString());
        break;
      case 11: record->m_textPosition.x = filer->rdDouble(); break;
      case 21: record->m_textPosition.y = filer->rdDouble(); break;
      case 31: record->m_textPosition.z = filer->rdDouble(); break;
      case 38: elevation = filer->rdDouble(); break;
      case 51: record->setHorizontalDirectionField(toRadians(filer->rdDouble())); break;
      case 53: record->setTextRotationField(toRadians(filer->rdDouble())); break;
      case 54:
        record->setBlockRotation(toRadians(filer->rdDouble()));
        break;
      case 70:
        record->m_flags = OdUInt8(filer->rdInt16() & (OdDbDimensionImpl::kBlockReferencedOnce |
                                                      OdDbDimensionImpl::kOrdinateX |
                                                      OdDbDimensionImpl::kTextAtUserPosition));
        break;
      // The three components arrive as separate groups and are gathered in a local that starts as
      // the Z axis, so a file giving only some of them keeps the Z axis values for the rest.
      case 210: normal.x = filer->rdDouble(); break;
      case 220: normal.y = filer->rdDouble(); break;
      case 230: normal.z = filer->rdDouble(); break;
      default: record->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  if (normal != OdGeVector3d::kZAxis) record->setNormalField(odCheckNormal(normal, filer->auditInfo(), this));
  // A non-zero group 38 replaces the z of all three points, whatever their own groups said: with
  // 38 = 5, a text point read as (1, 2, 0) becomes (1, 2, 5). It is applied after the loop, so the
  // order of the groups does not matter.
  if (std::fabs(elevation) > 1e-10) {
    record->m_definingPoint.z = elevation;
    record->m_textPosition.z = elevation;
    insertion.z = elevation;
  }
  // Follows both steps above, since with a tilted normal the insertion point's z also affects its
  // plane coordinates.
  record->setBlockInsertionPoint(toPlane(insertion, record->normal()));
  const OdDb::FilerType kind = filer->filerType();
  // A dimension from a file or a bag without a usable style gets the standard one; other filers
  // keep the null id.
  if ((kind == OdDb::kFileFiler || kind == OdDb::kBagFiler) && record->m_dimStyleId.isNull() && db)
    record->m_dimStyleId = db->idOfStandardDimStyle();
  return eOk;
}

void OdDbDimensionImpl::composeForLoad(OdDbObject* object, int format, int version,
                                       OdDbAuditInfo* audit) {
  // The base class goes first. The decoding below is the counterpart of textForFiler and relies on
  // m_dimStyleId being set, as the style's text style picks the code pages.
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
  // Files before 2007 hold the text as 8-bit text, stretches of it in other fonts' code pages.
  if (version < OdDb::vAC21 && !m_dimensionText.isEmpty())
    m_dimensionText =
        odResolveTextCodes(m_dimensionText, database(), textStyleOfDimension(this, database()));
}

const OdDbDimensionImpl::Apart OdDbDimensionImpl::kDefaults;

// Creates the block on first use, filled with defaults. An absent block therefore stands for
// default values, and the setters below call this only when there is something to keep.
OdDbDimensionImpl::Apart& OdDbDimensionImpl::editApart() {
  if (!m_apart) m_apart = std::make_unique<Apart>();
  return *m_apart;
}

namespace {
// Whether a value differs from its default: -0.0 differs from 0.0, so that it is kept as read.
bool awayFrom(double value, double fallback) {
  // A NaN compares unequal to the fallback, so it counts as different and is kept too.
  return value != fallback || std::signbit(value) != std::signbit(fallback);
}
}  // namespace

void OdDbDimensionImpl::setBlockInsertionPoint(const OdGePoint2d& point) {
  // Once the block exists, defaults must be stored as well. After a rotation of 0.5, setting 0.0
  // has to overwrite it; skipping the default would leave 0.5 in place. The other setters follow
  // the same rule.
  if (m_apart || awayFrom(point.x, 0.0) || awayFrom(point.y, 0.0)) editApart().placement.insertion = point;
}

void OdDbDimensionImpl::setBlockRotation(double rotation) {
  if (m_apart || awayFrom(rotation, 0.0)) editApart().placement.rotation = rotation;
}

void OdDbDimensionImpl::setBlockScale(const OdGeScale3d& scale) {
  // Plain comparison is enough here: the default is 1.0, and only zero has two signs that compare
  // equal.
  if (m_apart || scale.sx != 1.0 || scale.sy != 1.0 || scale.sz != 1.0)
    editApart().placement.scale = scale;
}

void OdDbDimensionImpl::setNormalField(const OdGeVector3d& normal) {
  // The default is the Z axis, (0, 0, 1). A component of -0.0 is enough to allocate the block, so
  // the vector is written back with the sign it was read with.
  if (m_apart || awayFrom(normal.x, 0.0) || awayFrom(normal.y, 0.0) || awayFrom(normal.z, 1.0))
    editApart().normal = normal;
}

void OdDbDimensionImpl::setLineSpacingFactorField(double factor) {
  if (m_apart || awayFrom(factor, 1.0)) editApart().lineSpacingFactor = factor;
}

void OdDbDimensionImpl::setHorizontalDirectionField(double angle) {
  if (m_apart || awayFrom(angle, 0.0)) editApart().horizontalDirection = angle;
}

void OdDbDimensionImpl::setObliqueAngleField(double angle) {
  if (m_apart || awayFrom(angle, 0.0)) editApart().obliqueAngle = angle;
}

void OdDbDimensionImpl::setTextRotationField(double angle) {
  if (m_apart || awayFrom(angle, 0.0)) editApart().textRotation = angle;
}
