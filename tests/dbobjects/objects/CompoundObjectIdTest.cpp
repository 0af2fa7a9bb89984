// Compound object ids: a leaf reached through nested block references. The path's transform
// composes the references' transforms, database marks tell external ids apart, copies share
// until changed, and a DXF path out of order stops with what it read.
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/objects/OdDbCompoundObjectId.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/ErrorCode.h"

namespace {

class CompoundObjectIdTest : public DbNewDatabaseTest {
 protected:
  // The reference is owned by the named objects dictionary, not by a block, since the tests need
  // only its id and its transform. Passing the database lets the same helper fill a second
  // drawing.
  OdDbObjectId addReference(OdDbDatabase* db, const OdGePoint3d& at, double rotation, double scale) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setPosition(at);
    reference->setRotation(rotation);
    reference->setScaleFactors(OdGeScale3d(scale, scale, scale));
    return db->addObjectWithOwner(reference.get(), db->idOfNamedObjectsDictionary());
  }
  OdDbCompoundObjectIdPtr newId() { return OdDbCompoundObjectId::createObject(); }
};

TEST_F(CompoundObjectIdTest, PathTransformAndSimpleIds) {
  const OdDbObjectId outer = addReference(m_db.get(), OdGePoint3d(10, 0, 0), OdaPI / 2, 2.0);
  const OdDbObjectId inner = addReference(m_db.get(), OdGePoint3d(1, 2, 0), 0.0, 3.0);
  const OdDbObjectId leaf = m_db->idOfLayerTable();

  OdDbCompoundObjectIdPtr simple = newId();
  simple->setId(leaf);
  EXPECT_EQ(simple->topId(), leaf);
  EXPECT_EQ(simple->leafId(), leaf);
  EXPECT_TRUE(simple->isSimple());
  EXPECT_EQ(simple->transform(), OdGeMatrix3d());
  // An id that was never set has no entry to return, so topId fails with eInvalidIndex.
  EXPECT_EQ(codeOf([&] { newId()->topId(); }), eInvalidIndex);

  OdDbCompoundObjectIdPtr path = newId();
  path->setPathAndLeaf(leaf, {outer, inner});
  EXPECT_FALSE(path->isSimple());
  EXPECT_EQ(path->topId(), outer);
  EXPECT_EQ(path->pathWithoutLeaf(), (std::vector<OdDbObjectId>{outer, inner}));
  const OdGeMatrix3d outerXform = OdDbBlockReference::cast(outer.openObject().get())->blockTransform();
  const OdGeMatrix3d innerXform = OdDbBlockReference::cast(inner.openObject().get())->blockTransform();
  // The order of the product matters here: outer sits at (10,0,0), turned 90 degrees and scaled by
  // 2, inner at (1,2,0) scaled by 3. The origin taken through inner and then outer lands at
  // (6,2,0), but through outer first it lands at (31,2,0).
  EXPECT_EQ(path->transform(), innerXform * outerXform);
  // A path through something other than a block reference cannot be composed.
  path->setFullPath({leaf, leaf});
  // The last id of a full path is the leaf, so the first layer table stands where a reference
  // belongs. Setting such a path passes; the error comes when transform composes it.
  EXPECT_EQ(codeOf([&] { path->transform(); }), eNotThatKindOfClass);
}

TEST_F(CompoundObjectIdTest, MarksCopiesAndRemapping) {
  OdDbDatabasePtr xref = newDatabase();
  const OdDbObjectId external = addReference(xref.get(), OdGePoint3d(), 0.0, 1.0);
  const OdDbObjectId local = addReference(m_db.get(), OdGePoint3d(), 0.0, 1.0);
  OdDbCompoundObjectIdPtr path = newId();
  path->setPathAndLeaf(m_db->idOfLayerTable(), {local, external});
  // The static cast is unchecked and relies on the path just set, which has references before its
  // leaf.
  const auto& entries =
      static_cast<const OdDbImpBlockRefPathObjectId*>(path->impl())->entries();
  ASSERT_EQ(entries.size(), 3u);
  // The local reference and the layer table share m_db and so mark 1, while the reference from
  // xref gets mark 2.
  EXPECT_EQ(entries[0].databaseMark, 1);
  EXPECT_EQ(entries[1].databaseMark, 2);
  EXPECT_EQ(entries[2].databaseMark, 1);

  OdDbCompoundObjectIdPtr copy = newId();
  copy->copyFrom(*path);
  EXPECT_TRUE(copy->isEqualTo(*path));
  // remapIds returns whether an id changed. The changed copy must part from the data it shared, so
  // path still starts at local.
  EXPECT_TRUE(copy->remapIds([&](const OdDbObjectId& id) { return id == local ? external : id; }));
  EXPECT_FALSE(copy->isEqualTo(*path));
  EXPECT_EQ(path->topId(), local);
  EXPECT_EQ(copy->topId(), external);
  EXPECT_FALSE(copy->remapIds([](const OdDbObjectId& id) { return id; }));
  // Both paths hold an id from xref, so they are released before that database.
  path.release();
  copy.release();
  xref.release();
}

TEST_F(CompoundObjectIdTest, FilesKeepThePathAndDxfNeedsItsOrder) {
  const OdDbObjectId first = addReference(m_db.get(), OdGePoint3d(), 0.0, 1.0);
  OdDbCompoundObjectIdPtr path = newId();
  path->setPathAndLeaf(m_db->idOfLayerTable(), {first});

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  path->writeDwg(dwg.get());
  dwg->rewind();
  OdDbCompoundObjectIdPtr read = newId();
  read->readDwg(dwg.get());
  EXPECT_TRUE(read->isEqualTo(*path));

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  path->writeDxf(dxf.get());
  // Two leading groups come first, then 281, 280 and 332 for the reference and again for the leaf.
  EXPECT_EQ(dxf->codes(), (std::vector<int>{90, 91, 281, 280, 332, 281, 280, 332}));
  dxf->rewind();
  read = newId();
  ASSERT_EQ(read->readDxf(dxf.get()), eOk);
  EXPECT_TRUE(read->isEqualTo(*path));

  // Index 6 follows the two leading groups, the first entry's three and the second's 281. The
  // reader then meets 332 too early and keeps the first entry alone.
  dxf->groups().erase(dxf->groups().begin() + 6);  // the second entry's 280
  dxf->rewind();
  read = newId();
  EXPECT_EQ(read->readDxf(dxf.get()), eBadDxfSequence);
  EXPECT_EQ(read->fullPath(), (std::vector<OdDbObjectId>{first}));
}

}  // namespace
