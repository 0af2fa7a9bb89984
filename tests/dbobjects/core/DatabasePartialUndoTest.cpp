// The database's own undo records: TEXTSTYLE and TEXTSIZE kept in step with the current style's
// last height used, the UCS groups recorded and put back five values at once, and the replay of
// the records no variable setter writes (version pair, USERS1..USERS5 and BINDTYPE, editor
// notices, the current annotation scale, the bracket around a layout switch, dimension variables
// by group code, the long transaction, the external-reference state of a block, the id map of an
// external reference and the names of its symbols, the undo machinery's
// bookkeeping, opcodes of no record).
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/database/OdDbDimVarsUndo.h"
#include "db/core/database/OdDbSummaryInfoUndo.h"
#include "db/core/database/OdDbUndoBookkeeping.h"
#include "db/core/database/OdDbXrefBlockStateUndo.h"
#include "db/core/database/OdDbXrefMapUndo.h"
#include "db/core/database/OdDbXrefSymbolNamesUndo.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/object/OdDbIdMapping.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class EditorHeard : public OdEditorReactor {
 public:
  std::vector<std::string> heard;
  void sysVarWillChange(OdDbDatabase*, const OdString& name) override {
    heard.push_back("will " + name.toUtf8());
  }
  void sysVarChanged(OdDbDatabase*, const OdString& name) override {
    heard.push_back("changed " + name.toUtf8());
  }
};

class SwitchHeard : public OdDbLayoutManagerReactor {
 public:
  std::vector<std::string> heard;
  void layoutSwitched(const OdString& name, const OdDbObjectId&) override {
    heard.push_back(name.toUtf8());
  }
};

class DatabasePartialUndo : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    db = newDatabase();
    db->addReactor(&reactor);
  }
  void TearDown() override {
    db->removeReactor(&reactor);
    db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbObjectId newTextStyle(const char16_t* name, double lastHeight, double fixedHeight = 0.0) {
    OdDbObjectPtr table = db->idOfTextStyleTable().openObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString(name));
    style->setLastHeightUsed(lastHeight);
    style->setTextSize(fixedHeight);
    return OdDbSymbolTable::cast(table.get())->add(style.get());
  }
  OdDbTextStyleTableRecordPtr style(const OdDbObjectId& id) {
    return OdDbTextStyleTableRecordPtr(id.openObject());
  }
  // A record as the database writes them: class tag, opcode, then what `write` adds.
  template <class Write>
  OdDbMemoryDwgFilerPtr record(OdInt16 opcode, Write&& write, OdRxClass* cls = nullptr) {
    OdDbMemoryDwgFilerPtr r =
        OdDbMemoryDwgFiler::createObject(OdDb::kUndoFiler, OdDb::kDHL_CURRENT, db.get());
    r->wrClass(cls ? cls : OdDbDatabase::desc());
    r->wrInt16(opcode);
    write(r.get());
    r->rewind();
    return r;
  }
  bool refused(const std::function<void()>& action) {
    try {
      action();
    } catch (const OdError& error) {
      return error.code() == eInvalidInput;
    }
    return false;
  }

  OdDbDatabasePtr db;
  HeaderNoticeReactor reactor;
};

TEST_F(DatabasePartialUndo, TextStyleBringsItsLastHeightSilently) {
  const OdDbObjectId notes = newTextStyle(u"Notes", 0.35, 1.0);
  // Refused: no style, a layer, whatever the stored style is.
  EXPECT_TRUE(refused([&] { db->setTEXTSTYLE(OdDbObjectId()); }));
  EXPECT_TRUE(refused([&] { db->setTEXTSTYLE(db->idOfLayerZero()); }));
  EXPECT_TRUE(reactor.heard.empty());

  odDbBeginUndoStep(db.get());
  db->setTEXTSTYLE(notes);
  EXPECT_EQ(db->getTEXTSTYLE(), notes);
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 0.35);
  // Only TEXTSTYLE is told; the undo puts back the style, TEXTSIZE following the old style.
  EXPECT_EQ(reactor.heard, (std::vector<std::string>{"will TEXTSTYLE", "changed TEXTSTYLE"}));
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_EQ(db->getTEXTSTYLE(), db->idOfStandardTextStyle());
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 0.2);

  // The stored style again: nothing told, and TEXTSIZE keeps a value apart from the style's.
  db->setTEXTSIZE(0.7);
  {
    OdDbTextStyleTableRecordPtr standard(db->idOfStandardTextStyle().openObject(OdDb::kForWrite));
    standard->setLastHeightUsed(0.4);
  }
  reactor.heard.clear();
  db->setTEXTSTYLE(db->idOfStandardTextStyle());
  EXPECT_TRUE(reactor.heard.empty());
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 0.7);
}

TEST_F(DatabasePartialUndo, TextSizeGoesIntoTheCurrentStyle) {
  const OdDbObjectId notes = newTextStyle(u"Notes", 0.35, 1.0);
  db->setTEXTSTYLE(notes);
  struct Case {
    double height;
    bool refusedHeight;
    double stored;  // TEXTSIZE afterwards
  } cases[] = {
      {0.0, true, 0.35},
      {-1.0, true, 0.35},
      {2.5, false, 2.5},
      {2.5 + 5e-11, false, 2.5},
      {2.5 + 2e-10, false, 2.5 + 2e-10},
      {std::nan(""), false, 2.5 + 2e-10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(refused([&] { db->setTEXTSIZE(c.height); }), c.refusedHeight);
    EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), c.stored);
    EXPECT_DOUBLE_EQ(style(notes)->lastHeightUsed(), c.stored);
    EXPECT_DOUBLE_EQ(style(notes)->textSize(), 1.0);  // the fixed height stays
  }
  // By name the same protocol runs.
  db->writeVariableByName(u"TEXTSIZE", OdResBuf::newRb(5001, 3.0).get());
  EXPECT_DOUBLE_EQ(style(notes)->lastHeightUsed(), 3.0);
}

// An undone TEXTSIZE change goes back into the style as well; a recorded 0 is taken while the
// database is being undone.
TEST_F(DatabasePartialUndo, UndoneTextSizeSkipsTheCheckAndReachesTheStyle) {
  const OdDbObjectId notes = newTextStyle(u"Notes", 0.35);
  db->setTEXTSTYLE(notes);
  odDbBeginUndoStep(db.get());
  db->setTEXTSIZE(4.0);
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 0.35);
  EXPECT_DOUBLE_EQ(style(notes)->lastHeightUsed(), 0.35);
  odDbRedoLastStep(db.get());
  EXPECT_DOUBLE_EQ(style(notes)->lastHeightUsed(), 4.0);

  odDbApplyHeaderUndoRecord(db.get(), record(10, [](OdDbDwgFiler* f) { f->wrDouble(0.0); }).get());
  EXPECT_EQ(db->getTEXTSIZE(), 0.0);
  EXPECT_FALSE(db->isUndoing());
}

TEST_F(DatabasePartialUndo, UcsGroupsAreUndoneFiveValuesAtOnce) {
  odDbBeginUndoStep(db.get());
  // Axes are stored as given, neither unit nor perpendicular.
  EXPECT_TRUE(db->setUCSVariable(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 0, 0), OdGeVector3d(1, 1, 0),
                                 OdDbObjectId(), 4));
  EXPECT_TRUE(db->setPUCSVariable(OdGePoint3d(7, 8, 9), OdGeVector3d(0, 1, 0),
                                  OdGeVector3d(-1, 0, 0), OdDbObjectId(), 0));
  EXPECT_EQ(reactor.heard,
            (std::vector<std::string>{"will UCS", "changed UCS", "will PUCS", "changed PUCS"}));
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(0, 0, 0));
  odDbBeginUndoStep(db.get());

  odDbUndoLastStep(db.get());
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(1, 0, 0));
  EXPECT_EQ(db->getUCSYDIR(), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(db->getUCSORTHOVIEW(), 0);
  const OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(impl->m_header.pucsorg, OdGePoint3d(0, 0, 0));
  EXPECT_EQ(impl->m_header.pucsxdir, OdGeVector3d(1, 0, 0));

  odDbRedoLastStep(db.get());
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getUCSYDIR(), OdGeVector3d(1, 1, 0));
  EXPECT_EQ(db->getUCSORTHOVIEW(), 4);
  EXPECT_EQ(impl->m_header.pucsorg, OdGePoint3d(7, 8, 9));

  // A paper-space record leaves model space alone.
  odDbApplyHeaderUndoRecord(db.get(), record(8, [](OdDbDwgFiler* f) {
                                        f->wrPoint3d(OdGePoint3d(5, 5, 5));
                                        f->wrVector3d(OdGeVector3d(1, 0, 0));
                                        f->wrVector3d(OdGeVector3d(0, 1, 0));
                                        f->wrHardPointerId(OdDbObjectId());
                                        f->wrInt16(0);
                                      }).get());
  EXPECT_EQ(impl->m_header.pucsorg, OdGePoint3d(5, 5, 5));
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(1, 2, 3));
}

// The records no variable setter writes, and the ones replayed as nothing.
TEST_F(DatabasePartialUndo, RecordsOfTheDatabaseItself) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db.get());
  auto apply = [&](const OdDbMemoryDwgFilerPtr& r) {
    odDbApplyHeaderUndoRecord(db.get(), r.get());
  };

  apply(record(1, [](OdDbDwgFiler* f) {
    f->wrInt16(23);
    f->wrInt16(9);
  }));
  int maintenance = 0;
  EXPECT_EQ(db->fileVersionAlt(&maintenance), 23);
  EXPECT_EQ(maintenance, 9);

  apply(record(329, [](OdDbDwgFiler* f) { f->wrString(OdString(u"third")); }));
  apply(record(332, [](OdDbDwgFiler* f) { f->wrInt16(1); }));
  EXPECT_EQ(impl->m_userStrings[2], u"third");
  EXPECT_EQ(impl->m_bindType, 1);

  // Opcodes of no record read nothing; the object part refuses a record of another class.
  const OdDbHeaderValues before = impl->m_header;
  for (OdInt16 opcode : {OdInt16(300), OdInt16(-6), OdInt16(413)})
    apply(record(opcode, [](OdDbDwgFiler* f) { f->wrDouble(1.0); }));
  EXPECT_EQ(impl->m_header.ltscale, before.ltscale);
  OdDbMemoryDwgFilerPtr other = record(
      29, [](OdDbDwgFiler* f) { f->wrDouble(7.0); }, OdDbObject::desc());
  other->rdClass();
  EXPECT_EQ(db->applyPartialUndo(other.get(), OdDbEntity::desc()), eNotThatKindOfClass);
  EXPECT_EQ(db->getLTSCALE(), before.ltscale);

  // A scale the drawing no longer has comes back as none.
  apply(record(139, [](OdDbDwgFiler* f) { f->wrString(OdString(u"1:7777")); }));
  EXPECT_TRUE(impl->m_currentAnnotationScale.isNull());
  apply(record(139, [](OdDbDwgFiler* f) { f->wrString(OdString(u"1:2")); }));
  ASSERT_FALSE(impl->m_currentAnnotationScale.isNull());
  EXPECT_EQ(OdDbAnnotationScalePtr(impl->m_currentAnnotationScale)->name(), u"1:2");
}

// Editor notices recorded around a change come back in the order an undo needs; with no editor
// object nothing is read.
TEST_F(DatabasePartialUndo, EditorNoticesAreRepeated) {
  OdRxObjectPtr editor = OdRxObjectImpl<EditorHeard>::createObject();
  odrxEvent()->addReactor(static_cast<OdRxEventReactor*>(editor.get()));
  odDbBeginUndoStep(db.get());
  odRecordSysVarEventUndo(db.get(), OdString(u"CTAB"), true);
  db->writeVariableByName(u"USERS2", OdResBuf::newRb(5005, OdString(u"new")).get());
  odRecordSysVarEventUndo(db.get(), OdString(u"CTAB"), false);
  odDbBeginUndoStep(db.get());
  auto* heard = static_cast<EditorHeard*>(editor.get());
  heard->heard.clear();
  odDbUndoLastStep(db.get());
  odrxEvent()->removeReactor(static_cast<OdRxEventReactor*>(editor.get()));
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"will CTAB", "changed CTAB"}));
  EXPECT_EQ(db->readVariableByName(u"USERS2")->getString(), u"");
}

// The summary information set as one change: an undo gives back the texts and custom entries it
// replaced, a redo the new ones.
TEST_F(DatabasePartialUndo, SummaryInfoComesBackWhole) {
  OdDbDatabaseSummaryInfo first;
  first.setTitle(u"Plan");
  first.setHyperlinkBase(u"http://example.org/");
  first.addCustomEntry(u"Client", u"Town");
  first.addCustomEntry(u"Client", u"County");  // a key may come twice
  odDbSetSummaryInfo(db.get(), first);
  OdDbDatabaseSummaryInfo second;
  second.setAuthor(u"Drafter");
  odDbBeginUndoStep(db.get());
  odDbSetSummaryInfo(db.get(), second);
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  const OdDbDatabaseSummaryInfo& back = db->summaryInfo();
  EXPECT_EQ(back.getTitle(), u"Plan");
  EXPECT_EQ(back.getAuthor(), u"");
  EXPECT_EQ(back.getHyperlinkBase(), u"http://example.org/");
  EXPECT_EQ(back.customEntries(), first.customEntries());
  odDbRedoLastStep(db.get());
  EXPECT_EQ(db->summaryInfo().getAuthor(), u"Drafter");
  EXPECT_EQ(db->summaryInfo().getTitle(), u"");
  EXPECT_TRUE(db->summaryInfo().customEntries().empty());

  // A damaged record's count is refused, the information left as it was.
  const OdDbMemoryDwgFilerPtr damaged = record(14, [](OdDbDwgFiler* f) {
    for (int i = 0; i < 8; ++i) f->wrString(OdString(u"x"));
    f->wrInt32(-1);
  });
  EXPECT_THROW(odDbApplyHeaderUndoRecord(db.get(), damaged.get()), OdError);
  EXPECT_EQ(db->summaryInfo().getAuthor(), u"Drafter");
}

// The bracket around a layout switch: its undo tells the layout manager's reactors the first
// layout is current and leaves the closing bracket, whose replay tells nobody.
TEST_F(DatabasePartialUndo, LayoutSwitchBracketTellsOnTheOpeningSide) {
  const OdDbObjectId model = odDbLayoutManager()->findLayoutNamed(db.get(), u"Model");
  const OdDbObjectId sheet = odDbLayoutManager()->findLayoutNamed(db.get(), u"Layout1");
  ASSERT_FALSE(model.isNull() || sheet.isNull());
  OdSmartPtr<SwitchHeard> switches = OdRxObjectImpl<SwitchHeard>::createObject();
  odDbLayoutManager()->addReactor(switches.get());
  odDbBeginUndoStep(db.get());
  odRecordLayoutSwitchBracket(db.get(), true, model, sheet);
  odDbBeginUndoStep(db.get());
  EXPECT_TRUE(switches->heard.empty());
  odDbUndoLastStep(db.get());
  EXPECT_EQ(switches->heard, (std::vector<std::string>{"Model"}));
  odDbRedoLastStep(db.get());  // the closing bracket: nobody told
  EXPECT_EQ(switches->heard.size(), 1u);
  odDbUndoLastStep(db.get());
  EXPECT_EQ(switches->heard, (std::vector<std::string>{"Model", "Model"}));
  // A record naming no layout opens nothing and raises.
  EXPECT_THROW(odDbApplyHeaderUndoRecord(db.get(), record(3,
                                                          [&](OdDbDwgFiler* f) {
                                                            f->wrSoftPointerId(db->idOfLayerZero());
                                                            f->wrSoftPointerId(sheet);
                                                          })
                                                       .get()),
               OdError);
  odDbLayoutManager()->removeReactor(switches.get());
}

TEST_F(DatabasePartialUndo, DimensionVariablesByGroupCodeComeBackTogether) {
  auto dims = [&]() -> const OdDimensionInfo& { return db->dimensionVariables(); };
  auto chain = [](std::vector<OdResBufPtr> items) {
    for (std::size_t i = 1; i < items.size(); ++i) items[i - 1]->setNext(items[i].get());
    return items.front();
  };
  odDbBeginUndoStep(db.get());
  odDbSetDimVarsByGroupCode(
      db.get(), chain({OdResBuf::newRb(40, 2.5), OdResBuf::newRb(271, OdInt64(6)),
                       OdResBuf::newRb(176, OdInt64(1)), OdResBuf::newRb(3, OdString(u"<> mm"))})
                    .get());
  EXPECT_TRUE(reactor.heard.empty());  // stored as given, told to nobody
  EXPECT_DOUBLE_EQ(dims().dimscale, 2.5);
  EXPECT_EQ(dims().dimdec, 6);
  EXPECT_EQ(dims().dimclrd.colorIndex(), 1);
  EXPECT_EQ(dims().dimpost, u"<> mm");
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_DOUBLE_EQ(dims().dimscale, 1.0);
  EXPECT_EQ(dims().dimdec, 4);
  EXPECT_TRUE(dims().dimclrd.colorIndex() == 0);
  EXPECT_EQ(dims().dimpost, u"");
  odDbRedoLastStep(db.get());
  EXPECT_DOUBLE_EQ(dims().dimscale, 2.5);
  EXPECT_EQ(dims().dimclrd.colorIndex(), 1);
  EXPECT_EQ(dims().dimpost, u"<> mm");

  // A code of no variable, or a value of another kind, changes nothing.
  const struct {
    OdResBufPtr bad;
    OdResult error;
  } refusals[] = {{OdResBuf::newRb(9999, OdInt64(1)), eInvalidInput},
                  {OdResBuf::newRb(40, OdString(u"2")), eInvalidResBuf},
                  {OdResBuf::newRb(342, 1.0), eInvalidResBuf}};
  for (const auto& refusal : refusals) {
    OdResBufPtr items = chain({OdResBuf::newRb(40, 9.0), refusal.bad});
    try {
      odDbSetDimVarsByGroupCode(db.get(), items.get());
      ADD_FAILURE() << "taken";
    } catch (const OdError& error) {
      EXPECT_EQ(error.code(), refusal.error);
    }
    EXPECT_DOUBLE_EQ(dims().dimscale, 2.5);
  }
}

TEST_F(DatabasePartialUndo, LongTransactionIdIsUndone) {
  const OdDbObjectId transaction = db->idOfLayerZero();
  odDbBeginUndoStep(db.get());
  db->setCurrentLongTransactionId(transaction);
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_TRUE(db->currentLongTransactionId().isNull());
  odDbRedoLastStep(db.get());
  EXPECT_EQ(db->currentLongTransactionId(), transaction);
}

// Marks and group boundaries replay into their opposites, so that a redo runs back through them;
// the end of a run makes the next position and group opening pass.
TEST_F(DatabasePartialUndo, BookkeepingRecordsReplayIntoTheirOpposites) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db.get());
  constexpr OdUInt32 kGroup = OdDbDatabaseImpl::kUndoGroupOpen;
  constexpr OdUInt32 kBookkeeping = OdDbDatabaseImpl::kUndoBookkeeping;
  constexpr OdUInt32 kEnd = OdDbDatabaseImpl::kUndoEndReplayed;

  odDbBeginUndoStep(db.get());
  odDbRecordUndoGroupBoundary(db.get(), true);
  EXPECT_EQ(impl->m_undoFlags & kGroup, kGroup);
  odDbBeginUndoStep(db.get());
  impl->m_undoFlags |= kBookkeeping;
  odDbUndoLastStep(db.get());  // -2: the group closed, -5 left for redo
  EXPECT_EQ(impl->m_undoFlags & (kGroup | kBookkeeping), 0u);
  odDbRedoLastStep(db.get());  // -5: opened again
  EXPECT_EQ(impl->m_undoFlags & kGroup, kGroup);
  odDbUndoLastStep(db.get());
  EXPECT_EQ(impl->m_undoFlags & kGroup, 0u);

  odDbBeginUndoStep(db.get());
  odDbRecordUndoMark(db.get());
  odDbBeginUndoStep(db.get());
  impl->m_undoFlags |= kBookkeeping;
  odDbUndoLastStep(db.get());  // -3: bookkeeping cleared, -4 left for redo
  EXPECT_EQ(impl->m_undoFlags & kBookkeeping, 0u);
  odDbRedoLastStep(db.get());  // -4: the mark again
  impl->m_undoFlags |= kBookkeeping;
  odDbUndoLastStep(db.get());
  EXPECT_EQ(impl->m_undoFlags & kBookkeeping, 0u);

  // After the end of a run: a position is not read, a mark keeps the bookkeeping flag, and the
  // next group opening only forgets the end.
  auto apply = [&](const OdDbMemoryDwgFilerPtr& r) {
    odDbApplyHeaderUndoRecord(db.get(), r.get());
  };
  auto bare = [](OdDbDwgFiler*) {};
  apply(record(-1, bare));
  EXPECT_EQ(impl->m_undoFlags & kEnd, kEnd);
  apply(record(0, bare));
  impl->m_undoFlags |= kBookkeeping | kGroup;
  apply(record(-3, bare));
  EXPECT_EQ(impl->m_undoFlags & kBookkeeping, kBookkeeping);
  apply(record(-2, bare));
  EXPECT_EQ(impl->m_undoFlags & (kEnd | kGroup), kGroup);
  apply(record(-2, bare));
  EXPECT_EQ(impl->m_undoFlags & (kGroup | kBookkeeping), 0u);
  // Positions are read and passed: nothing else changes.
  const OdDbHeaderValues before = impl->m_header;
  apply(record(0, [](OdDbDwgFiler* f) { f->wrInt32(77); }));
  apply(record(16, [](OdDbDwgFiler* f) {
    for (OdInt32 position : {1, 2, 3}) f->wrInt32(position);
  }));
  EXPECT_EQ(impl->m_header.ltscale, before.ltscale);
}

// The id map of a drawing loaded as an external reference: dropping it is undone with every pair,
// and a map set is undone by dropping it.
TEST_F(DatabasePartialUndo, XrefIdMapComesBackWithItsPairs) {
  OdDbDatabasePtr host = newDatabase();
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db.get());
  auto map = std::make_shared<OdDbIdMapping>(db.get(), host.get());
  map->setXrefBlockId(host->idOfModelSpaceBlock());
  map->setDeepCloneContext(OdDbIdMapping::kDcXrefLoad);
  map->assign({db->idOfLayerZero(), host->idOfLayerZero(), true, false});
  map->assign({db->idOfContinuousLinetype(), OdDbObjectId(), false, true});
  impl->setXrefIdMapping(map);

  auto same = [&] {
    const std::shared_ptr<OdDbIdMapping>& back = impl->m_xrefIdMapping;
    if (!back) return false;
    const std::vector<OdDbIdPair> pairs = back->pairs();
    return back->origDb() == db.get() && back->destDb() == host.get() &&
           back->xrefBlockId() == host->idOfModelSpaceBlock() &&
           back->deepCloneContext() == OdDbIdMapping::kDcXrefLoad && pairs.size() == 2 &&
           pairs[0].key == db->idOfLayerZero() && pairs[0].value == host->idOfLayerZero() &&
           pairs[0].cloned && !pairs[0].ownerTranslated && pairs[1].value.isNull() &&
           impl->m_xrefHostBlockId == host->idOfModelSpaceBlock();
  };
  odDbBeginUndoStep(db.get());
  odDbDropXrefIdMap(db.get());
  EXPECT_FALSE(impl->m_xrefIdMapping);
  EXPECT_TRUE(impl->m_xrefHostBlockId.isNull());
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_TRUE(same());
  odDbRedoLastStep(db.get());
  EXPECT_FALSE(impl->m_xrefIdMapping);
  odDbUndoLastStep(db.get());
  EXPECT_TRUE(same());

  // A map set and recorded as set: its undo drops it, its redo gives it back.
  impl->setXrefIdMapping(nullptr);
  odDbBeginUndoStep(db.get());
  impl->setXrefIdMapping(map);
  odRecordXrefMapDropUndo(db.get());
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_FALSE(impl->m_xrefIdMapping);
  odDbRedoLastStep(db.get());
  EXPECT_TRUE(same());
  impl->setXrefIdMapping(nullptr);
}

// An external drawing's symbols renamed and marked as dependent (as a bind or load does) get their
// names and marks back on undo, and again on redo; the layout blocks are left alone.
TEST_F(DatabasePartialUndo, XrefSymbolNamesComeBack) {
  OdDbDatabasePtr external = newDatabase();
  OdDbObjectId walls;
  {
    OdDbSymbolTablePtr layers(external->idOfLayerTable().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Walls");
    walls = layers->add(layer.get());
  }
  auto named = [](const OdDbObjectId& id) {
    OdDbObjectPtr object = id.openObject();
    OdDbNamedRecord* record = odDbNamedRecord(object.get());
    return record->recordName().toUtf8() + (record->isXrefDependentRecord() ? " dependent" : "");
  };
  odDbBeginUndoStep(db.get());
  odRecordXrefSymbolNamesUndo(db.get(), external.get());
  {
    OdDbObjectPtr object = walls.openObject(OdDb::kForWrite);
    odDbNamedRecord(object.get())->setXrefDependentRecord(true);
    odDbNamedRecord(object.get())->setRecordName(u"PLAN|Walls");
  }
  EXPECT_EQ(named(walls), "PLAN|Walls dependent");
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_EQ(named(walls), "Walls");
  EXPECT_EQ(walls.openObject()->owningObjectId(), db->idOfLayerTable());
  EXPECT_EQ(named(external->idOfModelSpaceBlock()), "*Model_Space");
  EXPECT_EQ(external->idOfModelSpaceBlock().openObject()->owningObjectId(),
            external->idOfBlockTable());
  odDbRedoLastStep(db.get());
  EXPECT_EQ(named(walls), "PLAN|Walls dependent");

  // A record written for tables that have changed since is refused.
  EXPECT_THROW(
      odDbApplyHeaderUndoRecord(db.get(), record(15,
                                                 [&](OdDbDwgFiler* f) {
                                                   f->wrSoftPointerId(external->idOfBlockTable());
                                                   f->wrInt32(99);
                                                 })
                                              .get()),
      OdError);
}

// A block record let go of its external drawing (a reload that failed): the undo gives it back its
// load state and drawing, held meanwhile by the undo step, and the drawing its id map.
TEST_F(DatabasePartialUndo, XrefBlockStateComesBackWithItsDrawing) {
  OdDbObjectId blockId;
  {
    OdDbSymbolTablePtr blocks(db->idOfBlockTable().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"PLAN");
    blockId = blocks->add(block.get());
  }
  OdDbDatabase* external = nullptr;
  {
    OdDbDatabasePtr loaded = newDatabase();
    external = loaded.get();
    auto map = std::make_shared<OdDbIdMapping>(external, db.get());
    map->setXrefBlockId(blockId);
    map->assign({external->idOfLayerZero(), db->idOfLayerZero(), true, true});
    OdDbDatabaseImpl::getImpl(external)->setXrefIdMapping(map);
    OdDbBlockTableRecordPtr block(blockId.openObject(OdDb::kForWrite));
    OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
    impl->setFlags(OdDbBlockTableRecordImpl::kExternalReference);
    impl->setXrefDatabase(external);  // the record's reference keeps it
  }
  auto state = [&] {
    OdDbBlockTableRecordPtr block(blockId.openObject());
    const OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
    return std::to_string(impl->flags()) + " " + std::to_string(impl->m_secondFlags) +
           (impl->heldXrefDatabase() == external ? " held" : " none");
  };
  const std::string loadedState = state();

  odDbBeginUndoStep(db.get());
  odRecordBlockXrefStateUndo(db.get(), blockId);
  {
    OdDbBlockTableRecordPtr block(blockId.openObject(OdDb::kForWrite));
    OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
    // The unloaded mark is a filed field: the block's own undo puts it back.
    block->setUnloaded(true);
    impl->m_secondFlags |= OdDbBlockTableRecordImpl::kXrefLoadFailed;
    OdDbDatabaseImpl::getImpl(external)->setXrefIdMapping(nullptr);
    impl->setXrefDatabase(nullptr);  // only the undo step holds the drawing now
  }
  const std::string unloadedState = state();
  EXPECT_NE(unloadedState, loadedState);
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_EQ(state(), loadedState);
  const OdDbDatabaseImpl* externalImpl = OdDbDatabaseImpl::getImpl(external);
  ASSERT_TRUE(externalImpl->m_xrefIdMapping);
  EXPECT_EQ(externalImpl->m_xrefIdMapping->destinationOf(external->idOfLayerZero()),
            db->idOfLayerZero());
  EXPECT_EQ(externalImpl->m_xrefHostBlockId, blockId);
  odDbRedoLastStep(db.get());
  EXPECT_EQ(state(), unloadedState);
  odDbUndoLastStep(db.get());
  EXPECT_EQ(state(), loadedState);
  // A record naming no block record is refused.
  EXPECT_THROW(odRecordBlockXrefStateUndo(db.get(), db->idOfLayerZero()), OdError);
}

}  // namespace
