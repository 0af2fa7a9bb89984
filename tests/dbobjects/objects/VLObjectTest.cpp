// The LISP application object: its text and values come back through DWG and DXF as stored, an
// empty text drops the values, and an unknown value kind in DWG asks to be kept as a proxy.
#include <algorithm>
#include <string>

#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/OdVLObject.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

class VLObjectTest : public DbNewDatabaseTest {
 protected:
  OdVLObjectPtr resident(const std::string& text) {
    OdVLObjectPtr object = OdVLObject::createObject();
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    OdVLObjectImpl* impl = OdVLObjectImpl::getImpl(object.get());
    impl->m_text = text;
    impl->m_values.emplace_back(2.5);
    OdValue id;
    id.setObjectId(m_db->idOfLayerTable());
    impl->m_values.push_back(id);
    impl->m_values.emplace_back(OdString(u"not stored"));
    return object;
  }
};

void expectValues(const OdVLObject* object, double real, const OdDbObjectId& id) {
  const std::vector<OdValue>& values = OdVLObjectImpl::getImpl(object)->m_values;
  ASSERT_EQ(values.size(), 3u);
  double got = -1.0;
  OdDbObjectId gotId;
  EXPECT_TRUE(values[0].getDouble(got));
  EXPECT_EQ(got, real);
  EXPECT_TRUE(values[1].getObjectId(gotId));
  EXPECT_EQ(gotId, id);
  EXPECT_TRUE(values[2].getDouble(got));  // another kind was written as 0.0
  EXPECT_EQ(got, 0.0);
}

TEST_F(VLObjectTest, DwgKeepsTextAndValuesAndRefusesUnknownKinds) {
  std::string text(300, 'x');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char(i * 7 + 1);
  OdVLObjectPtr object = resident(text);
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  object->writeDwgFields(dwg.get());
  dwg->rewind();
  OdVLObjectPtr read = resident("old");
  ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(OdVLObjectImpl::getImpl(read.get())->m_text, text);
  expectValues(read.get(), 2.5, m_db->idOfLayerTable());

  // Empty text: the two leading words alone, the values are gone.
  dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  resident("")->writeDwgFields(dwg.get());
  dwg->rewind();
  ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
  EXPECT_TRUE(OdVLObjectImpl::getImpl(read.get())->m_values.empty());
  EXPECT_TRUE(OdVLObjectImpl::getImpl(read.get())->m_text.empty());

  dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  read->OdDbObject::writeDwgFields(dwg.get());
  dwg->wrInt32(-64512);
  dwg->wrInt32(3);
  dwg->wrInt32(1);
  dwg->wrInt8(3);
  dwg->rewind();
  EXPECT_EQ(read->readDwgFields(dwg.get()), eMakeMeProxy);
}

TEST_F(VLObjectTest, DxfTakesValuesInGroupOrder) {
  OdVLObjectPtr object = resident("abc");
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  object->writeDxfFields(dxf.get());
  // Move 92 and 300 after the values: the values keep their order.
  std::vector<OdDbDxfGroup>& groups = dxf->groups();
  auto count = std::find_if(groups.begin(), groups.end(), [](auto& g) { return g.code == 92; });
  ASSERT_NE(count, groups.end());
  const OdDbDxfGroup moved = *count;
  groups.erase(count);
  groups.insert(groups.end(), moved);
  dxf->rewind();
  OdVLObjectPtr read = resident("old");
  ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(OdVLObjectImpl::getImpl(read.get())->m_text, "abc");
  expectValues(read.get(), 2.5, m_db->idOfLayerTable());

  // Empty text: 90 and 91 only; without the marker the read is refused.
  dxf->clear();
  resident("")->writeDxfFields(dxf.get());
  EXPECT_EQ(dxf->codes().back(), 91);
  dxf->groups().erase(std::find_if(dxf->groups().begin(), dxf->groups().end(), [](auto& g) {
    return g.code == 100 && std::get<OdString>(g.value) == OdString(u"vlo_VL");
  }));
  dxf->rewind();
  EXPECT_EQ(read->readDxfFields(dxf.get()), eBadDxfSequence);
}

}  // namespace
