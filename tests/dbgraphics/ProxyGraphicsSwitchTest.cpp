// The drawing's PROXYGRAPHICS switch decides what the proxy-graphics writer keeps of an entity:
// its own graphics when on, only a placeholder (class name and bounding box) when off.
#include <functional>

#include "DbGraphicsTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdGrDataSaver.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiCommonDraw.h"

namespace {

class KxTwoPointEntity : public OdDbEntity {
 public:
  KxTwoPointEntity() : OdDbEntity(new OdDbEntityImpl) {}
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    const OdGePoint3d points[2] = {{0, 0, 0}, {4, 2, 0}};
    draw->worldGeometry().drawPolyline(2, points);
    return true;
  }
};

// Record types of a blob, after its 8-byte header.
std::vector<OdInt32> recordTypes(const std::vector<OdUInt8>& blob) {
  auto int32At = [&](std::size_t at) {
    OdUInt32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | blob.at(at + i);
    return OdInt32(v);
  };
  std::vector<OdInt32> types;
  for (std::size_t at = 8; at + 8 <= blob.size(); at += std::size_t(int32At(at))) {
    if (int32At(at) < 8) break;
    types.push_back(int32At(at + 4));
  }
  return types;
}

class ProxyGraphicsSwitch : public DbGraphicsTest {};

TEST_F(ProxyGraphicsSwitch, OffKeepsOnlyThePlaceholder) {
  OdDbDatabasePtr db = newDatabase();
  OdSmartPtr<KxTwoPointEntity> entity(new KxTwoPointEntity(), kOdRxObjAttach);
  OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))->appendOdDbEntity(entity.get());
  auto geometry = [](std::vector<OdInt32> types) {
    std::vector<OdInt32> kept;
    for (OdInt32 t : types)
      if (t != 14 && t != 22) kept.push_back(t);  // trait records
    return kept;
  };
  std::vector<OdUInt8> blob;
  odSaveProxyGraphics(entity.get(), blob, OdDb::vAC32);
  EXPECT_EQ(geometry(recordTypes(blob)), std::vector<OdInt32>{6});  // the entity's one polyline

  db->setPROXYGRAPHICS(0);
  odSaveProxyGraphics(entity.get(), blob, OdDb::vAC32);
  const std::vector<OdInt32> placeholder = geometry(recordTypes(blob));
  ASSERT_EQ(placeholder.size(), 2u);  // the class name and one rectangle (the box is flat)
  EXPECT_NE(placeholder[0], 6);
  EXPECT_EQ(placeholder[1], 6);
}

}  // namespace
