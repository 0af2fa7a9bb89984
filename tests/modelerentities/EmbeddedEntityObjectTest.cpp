// Field blocks of source entities written here as a DWG bit stream (points as three reals) and
// made back into entities.
#include <gtest/gtest.h>
#include <functional>
#include "ModelerTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbPoint.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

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

// A record of a model kind read from DWG data (its model a placeholder of the bytes).
OdDbEmbeddedEntity modelRecordOf(OdInt32 code, bool withModel) {
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject();
  OdDbMemoryDwgFiler& out = *filer;
  out.wrInt32(code);
  if (withModel) {
    ACIS::File box;
    box.buildBox(1, 2, 3);
    OdMemoryStreamPtr sat = OdMemoryStream::createNew();
    EXPECT_TRUE(box.writeStream(*sat, ACIS::kTypeWordSat | 700, true));
    out.wrBool(false);  // not empty
    out.wrBool(true);   // SAT
    out.wrInt16(1);
    std::vector<OdUInt8> bytes(std::size_t(sat->length()));
    sat->rewind();
    sat->getBytes(bytes.data(), OdUInt32(bytes.size()));
    out.wrInt32(OdInt32(bytes.size()));
    out.wrBytes(bytes.data(), OdUInt32(bytes.size()));
    out.wrInt32(0);
  } else {
    out.wrBool(true);  // empty
  }
  out.rewind();
  OdDbEmbeddedEntity record;
  EXPECT_EQ(eOk, odReadEmbeddedDwg(&out, record));
  return record;
}

TEST_F(EmbeddedEntityObjectTest, RegionsSolidsAndBodiesTakeTheRecordsModel) {
  const std::pair<OdInt32, OdRxClass*> kinds[] = {
      {37, OdDbRegion::desc()}, {38, OdDb3dSolid::desc()}, {39, OdDbBody::desc()}};
  for (const auto& [code, cls] : kinds) {
    SCOPED_TRACE(code);
    OdDbEntityPtr entity = odEmbeddedEntityObject(modelRecordOf(code, true), kVersion);
    ASSERT_FALSE(entity.isNull());
    EXPECT_EQ(entity->isA(), cls);
    // The model is a real one: the box's twelve edges of 1, 2 and 3.
    double length = 0;
    auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity.get()));
    EXPECT_EQ(eOk, impl->totalEdgeLength(length));
    EXPECT_NEAR(24.0, length, 1e-9);
    EXPECT_TRUE(odEmbeddedEntityObject(modelRecordOf(code, false), kVersion).isNull());
  }
}

TEST_F(EmbeddedEntityObjectTest, AModelKindWithoutModelIsNoFileData) {
  const OdDbEmbeddedEntity empty = modelRecordOf(37, false);
  OdStaticRxObject<OdDwgFileStreamWriter> file(kVersion);
  try {
    odWriteEmbeddedDwg(&file, empty);
    ADD_FAILURE() << "written";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEmptyAcisNotAllowed);
  }
  // Other filers carry it.
  OdDbMemoryDwgFilerPtr copy = OdDbMemoryDwgFiler::createObject();
  EXPECT_NO_THROW(odWriteEmbeddedDwg(copy.get(), empty));
}

}  // namespace
