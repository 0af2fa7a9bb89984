// The nineteen standard arrowhead blocks, made the first time a drawing asks for one it lacks.
// Each is drawn for an arrowhead of size 1 with its tip at the origin, pointing along +x; every
// entity is ByBlock in colour and linetype, the line work also in lineweight.
#include <array>
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr int kLineweightByBlock = -2;

// The position of a name is the case number drawArrow switches on, so a name added, removed or
// moved here needs the same change there.
const std::array<const OdChar*, 19> kStandardNames = {
    u"_None",        u"_Closed",     u"_Dot",      u"_ClosedBlank", u"_Oblique",
    u"_ArchTick",    u"_Open",       u"_Origin",   u"_Origin2",     u"_Open90",
    u"_Open30",      u"_DotBlank",   u"_DotSmall", u"_BoxFilled",   u"_BoxBlank",
    u"_DatumFilled", u"_DatumBlank", u"_Integral", u"_Small"};

// Fills one block: holds the block and the ByBlock linetype its entities take.
class ArrowBuilder {
 public:
  // The block is held as a plain pointer, so the caller must keep it alive while it draws.
  ArrowBuilder(OdDbBlockTableRecord* block, const OdDbObjectId& byBlockLinetype)
      : m_block(block), m_linetype(byBlockLinetype) {}

  void line(double x0, double y0, double x1, double y1) {
    OdDbLinePtr entity = OdDbLine::createObject();
    entity->setStartPointValue(OdGePoint3d(x0, y0, 0.0));
    entity->setEndPointValue(OdGePoint3d(x1, y1, 0.0));
    add(entity.get(), true);
  }
  void circle(double x, double y, double radius) {
    OdDbCirclePtr entity = OdDbCircle::createObject();
    entity->setCenterPoint(OdGePoint3d(x, y, 0.0));
    entity->setRadiusValue(radius);
    add(entity.get(), true);
  }
  // Takes degrees and stores radians; the arc runs counterclockwise from start to end, so 102 to
  // 168 spans 66 degrees.
  void arc(double x, double y, double radius, double startDegrees, double endDegrees) {
    OdDbArcPtr entity = OdDbArc::createObject();
    entity->setCenterPoint(OdGePoint3d(x, y, 0.0));
    entity->setRadiusValue(radius);
    entity->setStartAngleValue(startDegrees * M_PI / 180.0);
    entity->setEndAngleValue(endDegrees * M_PI / 180.0);
    add(entity.get(), true);
  }
  // A lightweight polyline of two vertices of one bulge, at constant width.
  void polyline(double x0, double y0, double x1, double y1, double bulge, double width,
                bool closed) {
    // A bulge of 1 makes a segment a half circle. Closed, the two vertices give two half circles,
    // the second using the second vertex's bulge; open, there is one segment and the second bulge
    // has no effect.
    OdDbPolylinePtr entity = OdDbPolyline::createObject();
    entity->insertVertex(0, OdGePoint2d(x0, y0), bulge);
    entity->insertVertex(1, OdGePoint2d(x1, y1), bulge);
    entity->setConstantWidth(width);
    entity->setClosed(closed);
    add(entity.get(), false);
  }
  void solid(const std::array<OdGePoint3d, 4>& corners) {
    OdDbSolidPtr entity = OdDbSolid::createObject();
    // Solid corners run in a zigzag, not around the outline: the third lies under the first and
    // the fourth under the second. Listed around the outline, a box would come out as a bow tie.
    for (unsigned i = 0; i < 4; ++i) entity->setCornerPoint(i, corners[i]);
    add(entity.get(), false);
  }

 private:
  // The last step for every entity: properties are set before it joins the block. Colour index 0
  // is ByBlock.
  void add(OdDbEntity* entity, bool lineweightByBlock) {
    entity->setColorIndex(0);
    // A null linetype id leaves the entity with the linetype it was created with.
    if (!m_linetype.isNull()) entity->setLinetypeId(m_linetype);
    // Polylines and solids pass false: their look comes from their own width or fill, not from a
    // lineweight.
    if (lineweightByBlock) entity->setLineweight(kLineweightByBlock);
    m_block->appendOdDbEntity(entity);
  }
  OdDbBlockTableRecord* m_block;
  OdDbObjectId m_linetype;
};

void drawArrow(int which, ArrowBuilder& b) {
  // Half the width of the closed and open heads: a head 1 long is 2 * 0.166667, about a third,
  // wide.
  const double h = 0.166667;
  switch (which) {
    case 0:  // _None
      break;
    case 1:  // _Closed
      b.line(-1, h, 0, 0);
      b.line(0, 0, -1, -h);
      b.line(-1, h, -1, -h);
      b.line(0, 0, -1, 0);
      break;
    case 2:  // _Dot
      // A filled disc made from a wide line: the path has radius 0.25 and width 0.5, so the stroke
      // covers everything from radius 0 to 0.5. The tail then starts at the disc's edge, x = -0.5.
      b.polyline(-0.25, 0, 0.25, 0, 1.0, 0.5, true);
      b.line(-0.5, 0, -1, 0);
      break;
    case 3:  // _ClosedBlank
      b.line(-1, h, 0, 0);
      b.line(0, 0, -1, -h);
      b.line(-1, h, -1, -h);
      break;
    case 4:  // _Oblique
      b.line(-0.5, -0.5, 0.5, 0.5);
      break;
    case 5:  // _ArchTick
      b.polyline(-0.5, -0.5, 0.5, 0.5, 0.0, 0.15, false);
      break;
    case 6:  // _Open
      b.line(-1, h, 0, 0);
      b.line(-1, -h, 0, 0);
      b.line(0, 0, -1, 0);
      break;
    case 7:  // _Origin
      b.circle(0, 0, 0.5);
      b.line(0, 0, -1, 0);
      break;
    case 8:  // _Origin2
      b.circle(0, 0, 0.5);
      b.circle(0, 0, 0.25);
      b.line(-0.5, 0, -1, 0);
      break;
    case 9:  // _Open90
      b.line(-0.5, 0.5, 0, 0);
      b.line(0, 0, -0.5, -0.5);
      b.line(0, 0, -1, 0);
      break;
    case 10:  // _Open30
      // 0.267949 is the tangent of 15 degrees, so the two strokes enclose 30 degrees.
      b.line(-1, 0.267949, 0, 0);
      b.line(0, 0, -1, -0.267949);
      b.line(0, 0, -1, 0);
      break;
    case 11:  // _DotBlank
      b.circle(0, 0, 0.5);
      b.line(-0.5, 0, -1, 0);
      break;
    case 12:  // _DotSmall
      // The same wide-line disc with a path radius of 0.0625: the stroke reaches 0.0625 + 0.25 =
      // 0.3125 from the origin.
      b.polyline(-0.0625, 0, 0.0625, 0, 1.0, 0.5, true);
      break;
    case 13:  // _BoxFilled
      b.solid({OdGePoint3d(-0.5, 0.5, 0), OdGePoint3d(0.5, 0.5, 0), OdGePoint3d(-0.5, -0.5, 0),
               OdGePoint3d(0.5, -0.5, 0)});
      b.line(-0.5, 0, -1, 0);
      break;
    case 14:  // _BoxBlank
      b.line(-0.5, -0.5, 0.5, -0.5);
      b.line(0.5, -0.5, 0.5, 0.5);
      b.line(0.5, 0.5, -0.5, 0.5);
      b.line(-0.5, 0.5, -0.5, -0.5);
      b.line(-0.5, 0, -1, 0);
      break;
    case 15:  // _DatumFilled
      // Repeating the third corner turns the four-cornered solid into a triangle. With 0.57735 (1
      // / sqrt 3) as half the base and a height of 1, its sides are equal, about 1.1547 long.
      b.solid({OdGePoint3d(0, 0.57735, 0), OdGePoint3d(-1, 0, 0), OdGePoint3d(0, -0.57735, 0),
               OdGePoint3d(0, -0.57735, 0)});
      break;
    case 16:  // _DatumBlank
      b.line(0, 0.57735, -1, 0);
      b.line(-1, 0, 0, -0.57735);
      b.line(0, -0.57735, 0, 0.57735);
      break;
    case 17:  // _Integral
      // Two arcs, each the other turned half a circle about the origin, form an S. The first runs
      // from about (0.35, 0.35) down to the origin, where the second begins its way to (-0.35,
      // -0.35).
      b.arc(0.444888, -0.091335, 0.4541666700000001, 102, 168);
      b.arc(-0.444888, 0.091335, 0.4541666700000001, 282, 348);
      break;
    case 18:  // _Small
      b.circle(0, 0, 0.25);
      break;
    default:
      break;
  }
}

// The position of the standard arrowhead a name means (with or without its "_", any case).
int standardArrowIndex(const OdString& name) {
  for (int i = 0; i < int(kStandardNames.size()); ++i) {
    // The whole name must match, so "dotsmall" gives 12 and is not taken for "_Dot"; mid(1) drops
    // the underscore.
    const OdString full(kStandardNames[i]);
    if (name.iCompare(full) == 0 || name.iCompare(full.mid(1)) == 0) return i;
  }
  return -1;
}
}  // namespace

// Makes the block without looking for one already in the table, so the caller has to check first.
// A null database throws, while a name that is not standard or a block table that cannot be opened
// gives a null id.
OdDbObjectId odCreateStandardArrowBlock(const OdString& name, OdDbDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  const int which = standardArrowIndex(name);
  if (which < 0) return OdDbObjectId();
  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  if (table.isNull()) return OdDbObjectId();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  // The block takes the listed spelling, not the caller's: "dot" creates "_Dot". The name is set
  // before the add because the table files records by name.
  block->setName(OdString(kStandardNames[which]));
  const OdDbObjectId id = table->add(block.get());
  // Drawing follows the add, so the entities are appended to a block that already belongs to the
  // database.
  ArrowBuilder builder(block.get(), db->idOfByBlockLinetype());
  drawArrow(which, builder);
  return id;
}
