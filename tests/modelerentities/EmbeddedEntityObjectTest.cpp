// Field blocks of source entities written here as a DWG bit stream (points as three reals) and
// made back into entities.
#include <gtest/gtest.h>
#include <functional>
#include "ModelerTestSupport.h"
#include "db/entities/OdDbArc.h"
#include "db/entities/OdDbCircle.h"
#include "db/entities/OdDbPoint.h"
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/OdDbHelix.h"
#include "platform/dwg/OdDwgFileStream.h"

namespace {

class EmbeddedEntityObjectTest : public ModelerTest {};

constexpr int kVersion = OdDb::vAC18;

OdDbEmbeddedEntity recordOf(OdInt32 code, const std::function<void(OdDbDwgFiler&)>& write) {
  OdStaticRxObject<OdDwgFileStreamWriter> out(kVersion);
  write(out);
  OdDbEmbeddedEntity record;
  record.typeCode = code;
  record.fieldBytes = out.main().bytes();
  record.fieldBits = OdUInt32(out.main().bitSize());
  return record;
}

void writePoint(OdDbDwgFiler& out, const OdGePoint3d& p) {
  out.wrDouble(p.x);
  out.wrDouble(p.y);
  out.wrDouble(p.z);
}

TEST_F(EmbeddedEntityObjectTest, FieldBlocksMakeTheirEntities) {
  OdDbEntityPtr entity = odEmbeddedEntityObject(recordOf(18,
                                                         [](OdDbDwgFiler& out) {
                                                           writePoint(out, {1, 2, 3});
                                                           out.wrDouble(4.5);
                                                           writePoint(out, {0, 0, 1});
                                                         }),
                                                kVersion);
  auto* circle = dynamic_cast<OdDbCircle*>(entity.get());
  ASSERT_NE(nullptr, circle);
  EXPECT_TRUE(circle->centerPoint().isEqualTo({1, 2, 3}));
  EXPECT_EQ(4.5, circle->radiusValue());

  entity = odEmbeddedEntityObject(recordOf(17,
                                           [](OdDbDwgFiler& out) {
                                             writePoint(out, {0, 0, 0});
                                             out.wrDouble(2);
                                             writePoint(out, {0, 0, 1});
                                             out.wrDouble(0.5);
                                             out.wrDouble(2.5);
                                           }),
                                  kVersion);
  auto* arc = dynamic_cast<OdDbArc*>(entity.get());
  ASSERT_NE(nullptr, arc);
  EXPECT_EQ(0.5, arc->startAngleValue());
  EXPECT_EQ(2.5, arc->endAngleValue());

  // Coordinates beyond 1e100 are held there.
  entity = odEmbeddedEntityObject(recordOf(27,
                                           [](OdDbDwgFiler& out) {
                                             writePoint(out, {1e300, -1e300, 7});
                                           }),
                                  kVersion);
  auto* point = dynamic_cast<OdDbPoint*>(entity.get());
  ASSERT_NE(nullptr, point);
  EXPECT_TRUE(point->position().isEqualTo({1e100, -1e100, 7}));

  // A helix keeps its parameters and a new helix's curve until something rebuilds it.
  OdDbHelixPtr source = OdDbHelix::createObject();
  auto* sourceImpl = static_cast<OdDbHelixImpl*>(OdDbObjectImpl::getImpl(source.get()));
  sourceImpl->m_turns = 2.5;
  sourceImpl->m_startPoint = {3, 0, 0};
  entity = odEmbeddedEntityObject(
      recordOf(501, [&](OdDbDwgFiler& out) { sourceImpl->writeHelixDwg(&out); }), kVersion);
  auto* helix = dynamic_cast<OdDbHelix*>(entity.get());
  ASSERT_NE(nullptr, helix);
  EXPECT_EQ(2.5, helix->turns());
  EXPECT_TRUE(helix->startPoint().isEqualTo({3, 0, 0}));
  EXPECT_EQ(OdDbHelix::createObject()->numControlPoints(), helix->numControlPoints());

  // A block cut short, no block, and codes not made here: no entity.
  OdDbEmbeddedEntity cut = recordOf(18, [](OdDbDwgFiler& out) { out.wrDouble(1); });
  EXPECT_TRUE(odEmbeddedEntityObject(cut, kVersion).isNull());
  EXPECT_TRUE(odEmbeddedEntityObject(OdDbEmbeddedEntity(), kVersion).isNull());
  EXPECT_TRUE(
      odEmbeddedEntityObject(recordOf(44, [](OdDbDwgFiler& out) { out.wrDouble(1); }), kVersion)
          .isNull());
}

}  // namespace
