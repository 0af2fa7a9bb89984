// Entities that depend on another object hear when it changes: a dimension and a tolerance frame
// from their dimension style, a table from its table style (each is marked modified, so its
// graphics are made again), a leader from its note (it follows the moved note). Nothing is heard
// while the drawing is read, nor from a style the entity does not use.
#include <functional>
#include "../core/DbDatabaseTestSupport.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/objects/OdDbEvalWatchers.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"

namespace {

// Counts the times the watching entity is closed modified.
class ModifiedCount : public OdDbObjectReactor {
 public:
  void modified(const OdDbObject*) override { ++count; }
  int count = 0;
};

class EvalWatchersTest : public DbNewDatabaseTest {
 protected:
  OdDbObjectId add(OdDbObject* object, const OdDbObjectId& owner) {
    return m_db->addObjectWithOwner(object, owner);
  }
  // The watching entity in model space, registered with the watched object as the files keep it.
  OdDbObjectId watch(OdDbEntity* entity, const OdDbObjectId& watched) {
    const OdDbObjectId id = add(entity, m_db->idOfModelSpaceBlock());
    watched.openObject(OdDb::kForWrite)->attachPersistentReactorId(id);
    entity->addTransientReactor(&m_heard);
    return id;
  }
  OdDbObjectId newDimStyle() {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    return add(style.get(), m_db->idOfDimStyleTable());
  }

  OdStaticRxObject<ModifiedCount> m_heard;
};

TEST_F(EvalWatchersTest, StyleChangesMarkDimensionsFramesAndTablesModified) {
  struct Case {
    const char* what;
    std::function<OdDbEntityPtr(const OdDbObjectId& style)> watcher;
    std::function<OdDbObjectId()> style;
    std::function<void(OdDbObject* style)> change;
  };
  auto changeDimScale = [](OdDbObject* style) {
    OdDbDimStyleTableRecord::cast(style)->storeDimscale(3.0);
  };
  const Case cases[] = {
      {"dimension",
       [](const OdDbObjectId& style) {
         OdDbRotatedDimensionPtr dimension = OdDbRotatedDimension::createObject();
         OdDbDimensionImpl::getImpl(dimension.get())->m_dimStyleId = style;
         return OdDbEntityPtr(dimension.get());
       },
       [&] { return newDimStyle(); }, changeDimScale},
      {"tolerance frame",
       [](const OdDbObjectId& style) {
         OdDbFcfPtr frame = OdDbFcf::createObject();
         frame->setDimensionStyle(style);
         return OdDbEntityPtr(frame.get());
       },
       [&] { return newDimStyle(); }, changeDimScale},
      {"table",
       [](const OdDbObjectId& style) {
         OdDbTablePtr table = OdDbTable::createObject();
         table->setTableStyle(style);
         return OdDbEntityPtr(table.get());
       },
       [&] {
         OdDbTableStylePtr style = OdDbTableStyle::createObject();
         return add(style.get(), m_db->idOfTableStyleDictionary());
       },
       [](OdDbObject* style) { OdDbTableStyle::cast(style)->setTextHeightOfRows(0.5, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OdDbObjectId style = c.style();
    const OdDbObjectId other = c.style();
    OdDbEntityPtr entity = c.watcher(style);
    const OdDbObjectId id = watch(entity.get(), style);
    other.openObject(OdDb::kForWrite)->attachPersistentReactorId(id);
    entity.release();
    m_heard.count = 0;

    c.change(other.openObject(OdDb::kForWrite).get());
    EXPECT_EQ(m_heard.count, 0) << "a style the entity does not use";
    c.change(style.openObject(OdDb::kForWrite).get());
    EXPECT_EQ(m_heard.count, 1);
    m_db->setBeingLoaded(true, 33, 0);
    c.change(style.openObject(OdDb::kForWrite).get());
    m_db->setBeingLoaded(false, 33, 0);
    EXPECT_EQ(m_heard.count, 1) << "not while the drawing is read";
    id.openObject(OdDb::kForWrite)->removeTransientReactor(&m_heard);
  }
}

// A moved note reaches its leader, which follows it (opened for write, so its graphics are made
// again); an erased note is not followed but let go of.
TEST_F(EvalWatchersTest, LeaderHearsItsNoteUnlessTheNoteIsErased) {
  OdDbMTextPtr note = OdDbMText::createObject();
  note->setContents(u"Note");
  note->setLocation(OdGePoint3d(10, 5, 0));
  const OdDbObjectId noteId = add(note.get(), m_db->idOfModelSpaceBlock());
  note.release();
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  leader->appendVertex(OdGePoint3d(0, 0, 0));
  leader->appendVertex(OdGePoint3d(10, 5, 0));
  OdDbLeaderImpl* impl = OdDbLeaderImpl::getImpl(leader.get());
  impl->m_annotationId = noteId;
  impl->m_annotationKind = OdDbLeaderImpl::kMText;
  const OdDbObjectId leaderId = watch(leader.get(), noteId);
  leader.release();

  OdDbMTextPtr moved = OdDbMText::cast(noteId.openObject(OdDb::kForWrite).get());
  moved->setLocation(OdGePoint3d(20, 15, 0));
  moved.release();
  EXPECT_GE(m_heard.count, 1);
  OdGePoint3d followed;
  {
    OdDbObjectPtr seen = leaderId.openObject();
    followed = OdDbLeader::cast(seen.get())->vertexAt(1);
  }
  noteId.openObject(OdDb::kForWrite)->setErasedState(true);
  // Erased, the note is let go of, not followed.
  {
    OdDbObjectPtr seen = leaderId.openObject();
    const OdDbLeader* after = OdDbLeader::cast(seen.get()).get();
    EXPECT_TRUE(after->annotationObjId().isNull());
    EXPECT_EQ(after->vertexAt(1), followed);
  }
  leaderId.openObject(OdDb::kForWrite)->removeTransientReactor(&m_heard);
}

TEST_F(EvalWatchersTest, AWatcherOfAnotherClassIsRefused) {
  OdDbLinePtr line = OdDbLine::createObject();
  OdStaticRxObject<OdDbDimensionWatcherPE> dimensions;
  OdStaticRxObject<OdDbTableWatcherPE> tables;
  EXPECT_THROW(dimensions.watchedObjectModified(line.get(), nullptr), OdError);
  EXPECT_THROW(tables.watchedObjectModified(line.get(), nullptr), OdError);
}

}  // namespace
