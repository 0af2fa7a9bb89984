// The proxy-graphics writer: blob layout, records by version, trait records only on change,
// padded strings, and the transforming writers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "db/core/database/OdDbDatabaseModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdGrDataSaver.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
// Saves scripted entities as proxy graphics and reads the bytes back to check their layout for a
// given drawing version. A test wraps its drawing calls with entityDrawing, save runs the writer,
// and records splits the blob into typed records while checking its header; int32At and doubleAt
// then read fields at fixed offsets. The last test drives the transforming writer directly,
// without an entity.
const OdStaticModuleEntry kModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

// A started kernel with the drawing-database module, as entities need it.
class ProxyGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odrxInitStaticModuleMap(kModules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
  }
  void TearDown() override {
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

// An entity drawing whatever the test gives it.
class KxScriptedEntity : public OdDbEntity {
 public:
  KxScriptedEntity() : OdDbEntity(new OdDbEntityImpl) {}
  std::function<void(OdGiWorldDraw*)> script;
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    if (script) script(draw);
    return true;
  }
};
using KxScriptedEntityPtr = OdSmartPtr<KxScriptedEntity>;
KxScriptedEntityPtr entityDrawing(std::function<void(OdGiWorldDraw*)> script) {
  KxScriptedEntityPtr entity(new KxScriptedEntity(), kOdRxObjAttach);
  entity->script = std::move(script);
  return entity;
}

// A reader of the blob: records as (type, data bytes).
struct Record {
  OdInt32 type;
  std::vector<OdUInt8> data;
};
// Builds the value from the highest byte down, as the blob is little-endian. at() throws on a read
// past the end, so a short record fails the test instead of yielding stray memory.
OdInt32 int32At(const std::vector<OdUInt8>& bytes, std::size_t at) {
  OdUInt32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes.at(at + i);
  return OdInt32(v);
}
double doubleAt(const std::vector<OdUInt8>& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes.at(at + i);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
// The first header integer must be the total size and the second the record count. The checks are
// EXPECT because ASSERT needs a function returning void.
std::vector<Record> records(const std::vector<OdUInt8>& blob) {
  EXPECT_GE(blob.size(), 8u);
  EXPECT_EQ(std::size_t(int32At(blob, 0)), blob.size());
  std::vector<Record> out;
  std::size_t at = 8;
  while (at < blob.size()) {
    const OdInt32 size = int32At(blob, at);
    EXPECT_GE(size, 8);
    // A size of 0 would keep the walk in place and one past the end would read outside the blob,
    // so the loop ends and returns the records read so far.
    if (size < 8 || at + std::size_t(size) > blob.size()) break;
    out.push_back({int32At(blob, at + 4), std::vector<OdUInt8>(blob.begin() + at + 8, blob.begin() + at + size)});
    at += std::size_t(size);
  }
  EXPECT_EQ(std::size_t(int32At(blob, 4)), out.size());
  return out;
}
std::vector<OdInt32> typesOf(const std::vector<Record>& list) {
  std::vector<OdInt32> types;
  for (const Record& r : list) types.push_back(r.type);
  return types;
}
std::vector<OdUInt8> save(const OdDbEntity* entity, int version) {
  std::vector<OdUInt8> bytes;
  odSaveProxyGraphics(entity, bytes, version);
  return bytes;
}
// Trait records the writer puts before the first geometry (the first colour is always written).
std::vector<OdInt32> geometryTypes(const std::vector<Record>& list) {
  std::vector<OdInt32> types;
  // Type 23, the line weight, is not dropped here, so a test that sets one would see it in this
  // list.
  for (const Record& r : list)
    if (r.type != 14 && r.type != 22) types.push_back(r.type);
  return types;
}
}  // namespace

TEST_F(ProxyGraphicsTest, EmptyGraphicsGiveTheBareHeader) {
  // With no script the entity draws nothing, and no trait record is written either: total size 8,
  // count 0.
  KxScriptedEntityPtr entity = entityDrawing(nullptr);
  const std::vector<OdUInt8> blob = save(entity.get(), OdDb::vAC32);
  EXPECT_EQ(blob, (std::vector<OdUInt8>{8, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ProxyGraphicsTest, PolylineNormalDependsOnVersion) {
  const OdGePoint3d points[2] = {{0, 0, 0}, {1, 2, 3}};
  const OdGeVector3d normal(0, 0, 1);
  KxScriptedEntityPtr entity =
      entityDrawing([&](OdGiWorldDraw* draw) { draw->worldGeometry().drawPolyline(2, points, &normal); });
  struct Case {
    int version;
    OdInt32 type;
    std::size_t size;
  };
  // Both records hold a 4-byte count and two points of 24 bytes, 52 in all. Type 32 adds a 24-byte
  // normal behind the points, giving 76, while type 6 leaves out the normal passed in.
  for (const Case& c : {Case{OdDb::vAC14, 6, 4 + 48}, Case{OdDb::vAC15, 32, 4 + 48 + 24}}) {
    SCOPED_TRACE(c.version);
    const std::vector<Record> list = records(save(entity.get(), c.version));
    ASSERT_EQ(geometryTypes(list), std::vector<OdInt32>{c.type});
    const Record& polyline = list.back();
    EXPECT_EQ(polyline.data.size(), c.size);
    EXPECT_EQ(int32At(polyline.data, 0), 2);
    // Skips the count, the first point and the second point's x and y: byte 44 holds its z.
    EXPECT_EQ(doubleAt(polyline.data, 4 + 24 + 16), 3.0);
  }
}

TEST_F(ProxyGraphicsTest, TextStringsArePaddedByVersion) {
  KxScriptedEntityPtr entity = entityDrawing([](OdGiWorldDraw* draw) {
    draw->worldGeometry().drawSimpleText(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.5, 1.0, 0.0,
                                         OdString(u"ABCD"));
  });
  struct Case {
    int version;
    OdInt32 type;
    std::size_t stringBytes;
  };
  // The string ends with a zero and is filled with zeros to a multiple of four bytes. ABCD takes 4
  // + 1 bytes, padded to 8, with one-byte characters, and 8 + 2, padded to 12, with two-byte ones.
  for (const Case& c : {Case{OdDb::vAC18, 10, 4 + 4}, Case{OdDb::vAC1021Pre, 36, 8 + 4}}) {
    SCOPED_TRACE(c.version);
    const std::vector<Record> list = records(save(entity.get(), c.version));
    ASSERT_EQ(geometryTypes(list), std::vector<OdInt32>{c.type});
    const Record& text = list.back();
    // Position, normal, direction, height, width, oblique: 12 doubles before the string.
    ASSERT_EQ(text.data.size(), 96 + c.stringBytes);
    EXPECT_EQ(doubleAt(text.data, 72), 2.5);
    EXPECT_EQ(text.data[96], 'A');
    for (std::size_t i = text.data.size() - 4; i < text.data.size(); ++i) EXPECT_EQ(text.data[i], 0) << i;
  }
}

TEST_F(ProxyGraphicsTest, TraitRecordsOnlyWhenTraitsChange) {
  const OdGePoint3d points[2] = {{0, 0, 0}, {1, 0, 0}};
  KxScriptedEntityPtr entity = entityDrawing([&](OdGiWorldDraw* draw) {
    OdGiWorldGeometry& geometry = draw->worldGeometry();
    geometry.drawPolyline(2, points);
    geometry.drawPolyline(2, points);
    // Line weight is set before colour, yet the colour record comes first in the blob: the order
    // of trait records is the writer's, not that of the calls.
    draw->entityTraits().assignLineWeight(50);
    draw->entityTraits().assignColorIndex(3);
    geometry.drawPolyline(2, points);
    geometry.drawPolyline(2, points);
  });
  const std::vector<Record> list = records(save(entity.get(), OdDb::vAC32));
  // The entity's own traits are the defaults: only the changes appear, once, before the geometry
  // that follows them.
  EXPECT_EQ(typesOf(list), (std::vector<OdInt32>{6, 6, 14, 23, 6, 6}));
  EXPECT_EQ(int32At(list[2].data, 0), 3);
  EXPECT_EQ(int32At(list[3].data, 0), 50);
}

TEST_F(ProxyGraphicsTest, ModelTransformsAreRecordedOrAppliedByVersion) {
  const OdGePoint3d points[2] = {{1, 0, 0}, {2, 0, 0}};
  KxScriptedEntityPtr entity = entityDrawing([&](OdGiWorldDraw* draw) {
    OdGeMatrix3d move;
    move.setToTranslation(OdGeVector3d(10, 0, 0));
    draw->worldGeometry().beginModelTransform(move);
    draw->worldGeometry().drawPolyline(2, points);
    draw->worldGeometry().endModelTransform();
  });
  // The same entity is saved for both versions and its script runs anew each time, so a difference
  // comes from the version.
  const std::vector<Record> current = records(save(entity.get(), OdDb::vAC32));
  EXPECT_EQ(geometryTypes(current), (std::vector<OdInt32>{29, 6, 31}));
  EXPECT_EQ(doubleAt(current[current.size() - 2].data, 4), 1.0) << "points stay in model coordinates";

  const std::vector<Record> old = records(save(entity.get(), OdDb::vAC14));
  ASSERT_EQ(geometryTypes(old), (std::vector<OdInt32>{6}));
  // Types 29 and 31 are absent here, so the translation shows in the point itself: 1 + 10 = 11.
  EXPECT_EQ(doubleAt(old.back().data, 4), 11.0) << "the transform is applied";
}

TEST_F(ProxyGraphicsTest, TransformerScalesHeightsButNotWidthFactor) {
  OdGeMatrix3d scale;
  scale.setToScaling(2.0);
  OdGrDataTransformer saver(scale);
  OdDbSinkWorldDraw draw(saver, kOdGiSaveWorldDrawForProxy);
  // No entity is saved here, so the preparation that sets the version is called by hand before the
  // first record.
  saver.prepareForEntity(nullptr, OdDb::vAC32);
  saver.drawSimpleText(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 3.0, 0.8, 0.0, u"x");
  saver.drawCircle(OdGePoint3d(), 5.0, OdGeVector3d::kZAxis);
  const std::vector<Record> list = records(saver.blob());
  ASSERT_EQ(geometryTypes(list), (std::vector<OdInt32>{36, 2}));
  const Record& text = list[list.size() - 2];
  // With a scale of 2, position 1 becomes 2, height 3 becomes 6 and radius 5 becomes 10. The width
  // factor stays 0.8, as the doubled height already widens the text. Height follows nine doubles,
  // at byte 72, and the radius follows the centre, at byte 24.
  EXPECT_EQ(doubleAt(text.data, 0), 2.0) << "position";
  EXPECT_EQ(doubleAt(text.data, 72), 6.0) << "height";
  EXPECT_EQ(doubleAt(text.data, 80), 0.8) << "width factor is a ratio";
  EXPECT_EQ(doubleAt(list.back().data, 24), 10.0) << "radius";
}
