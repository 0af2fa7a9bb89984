// The render environment: its groups in their one order, the fog colour's bytes under a kept
// method, and the environment image handed over only when it is on.
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/render/OdDbRenderEnvironment.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// Pins down how a render environment object is stored and what it passes to a traits sink. Each
// test works on one object owned by a fresh database, sets or inspects its fields directly through
// the implementation object, and sends it through an in-memory DXF or DWG filer or into the sink.
// The DXF test also edits the captured groups and feeds them back, so the written order serves as
// input for the read check.
class RenderEnvironmentTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    m_environment = OdDbRenderEnvironment::createObject();
    m_db->addObjectWithOwner(m_environment.get(), m_db->idOfNamedObjectsDictionary());
  }
  void TearDown() override {
    // Lets go of the object before the database that owns it, and of both before the base fixture
    // takes down what it set up.
    m_environment.release();
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbRenderEnvironmentImpl* fields() {
    // The cast is unchecked and relies on m_environment holding a render environment.
    return static_cast<OdDbRenderEnvironmentImpl*>(OdDbObjectImpl::getImpl(m_environment.get()));
  }
  OdDbDatabasePtr m_db;
  OdDbRenderEnvironmentPtr m_environment;
};

TEST_F(RenderEnvironmentTest, NewObjectWritesItsGroupsInOrder) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  m_environment->writeDxfFields(dxf.get());
  std::vector<OdDbDxfGroup> own;
  // Groups ahead of the first 100 marker are dropped, so index 0 below is the marker itself.
  for (const OdDbDxfGroup& g : dxf->groups())
    if (!own.empty() || g.code == 100) own.push_back(g);
  // Codes repeat: three 290 flags, three 280 colour bytes and four 40 reals. Position alone tells
  // which field a group belongs to, so the indexes used below depend on this order.
  const std::vector<OdDbDxfGroup> expected = {{100, OdString(u"AcDbRenderEnvironment")},
                                              {90, OdInt64(1)},
                                              {290, false},
                                              {290, false},
                                              {280, OdInt64(128)},
                                              {280, OdInt64(128)},
                                              {280, OdInt64(128)},
                                              {40, 0.0},
                                              {40, 100.0},
                                              {40, 0.0},
                                              {40, 100.0},
                                              {290, false},
                                              {1, OdString()}};
  ASSERT_EQ(own.size(), expected.size());
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(own[i].code, expected[i].code) << i;
    EXPECT_EQ(own[i].value, expected[i].value) << i;
  }
  // Read back with other values: the colour takes the bytes and keeps its method.
  std::vector<OdDbDxfGroup> changed = own;
  changed[2].value = true;
  changed[4].value = OdInt64(255);
  changed[5].value = OdInt64(0);
  changed[6].value = OdInt64(0);
  changed[10].value = 55.0;
  changed[12].value = OdString(u"env.png");
  auto in = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  for (const OdDbDxfGroup& g : changed) in->add(g.code, g.value);
  in->rewind();
  ASSERT_EQ(m_environment->readDxfFields(in.get()), eOk);
  EXPECT_TRUE(fields()->m_fogEnabled);
  // The bytes 255, 0, 0 give FF0000 in the low three bytes. The top byte C2 is the colour method,
  // which the record does not carry.
  EXPECT_EQ(fields()->m_fogColor.color(), 0xC2FF0000u);
  EXPECT_EQ(fields()->m_fogFarDistance, 55.0);
  EXPECT_EQ(fields()->m_environmentImageFileName, OdString(u"env.png"));
  // One group out of place ends the read.
  changed[7].code = 41;
  auto bad = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  for (const OdDbDxfGroup& g : changed) bad->add(g.code, g.value);
  bad->rewind();
  // The first of the four reals kept its value and only its code became 41, so the wrong code by
  // itself makes the read fail.
  EXPECT_EQ(m_environment->readDxfFields(bad.get()), eBadDxfSequence);
}

TEST_F(RenderEnvironmentTest, DwgKeepsEveryValue) {
  fields()->m_fogBackgroundEnabled = true;
  fields()->m_fogColor = OdCmEntityColor(1, 2, 3);
  fields()->m_fogDensityNear = 12.5;
  fields()->m_environmentImageEnabled = true;
  fields()->m_environmentImageFileName = u"hdr.exr";
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  m_environment->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbRenderEnvironmentPtr read = OdDbRenderEnvironment::createObject();
  m_db->addObjectWithOwner(read.get(), m_db->idOfNamedObjectsDictionary());
  ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
  const auto* r = static_cast<OdDbRenderEnvironmentImpl*>(OdDbObjectImpl::getImpl(read.get()));
  EXPECT_TRUE(r->m_fogBackgroundEnabled);
  EXPECT_EQ(r->m_fogColor, OdCmEntityColor(1, 2, 3));
  EXPECT_EQ(r->m_fogDensityNear, 12.5);
  EXPECT_EQ(r->m_fogFarDistance, 100.0);
  EXPECT_TRUE(r->m_environmentImageEnabled);
  EXPECT_EQ(r->m_environmentImageFileName, OdString(u"hdr.exr"));
}

TEST_F(RenderEnvironmentTest, EnvironmentImageIsHandedOverOnlyWhenOn) {
  fields()->m_environmentImageFileName = u"sky.png";
  fields()->m_fogNearDistance = 3.0;
  fields()->m_fogDensityNear = 7.0;
  OdStaticRxObject<OdGiRenderEnvironmentTraitsImpl> traits;
  m_environment->applyTraits(&traits);
  // The file name is set but the switch is still off, so no texture is handed over.
  EXPECT_TRUE(traits.envTexture().isNull());
  EXPECT_EQ(traits.envDouble1(), 3.0);  // distances first, then densities
  EXPECT_EQ(traits.envDouble3(), 7.0);
  fields()->m_environmentImageEnabled = true;
  // Now the other way round: the switch is on and the name is empty. A texture with an empty file
  // name must still arrive, so the switch alone decides.
  fields()->m_environmentImageFileName = OdString();
  m_environment->applyTraits(&traits);
  auto* texture = dynamic_cast<OdGiImageFileTexture*>(traits.envTexture().get());
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->sourceFileName().isEmpty());
}

}  // namespace
