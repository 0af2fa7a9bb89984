// Block reference data and its file forms: DWG scale encodings, repairs of bad values read from
// files, the DXF object coordinate system and the R12 elevation rule.
#include <cmath>
#include "BlockRefTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/blockrefs/OdDbBlockReferenceRecompose.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
using Trace = std::vector<std::string>;

// Gives an empty string when no named record comes back, so a wrong id shows up as a failed name
// comparison in the test.
std::string nameOfBlock(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject();
  OdDbNamedRecord* record = odDbNamedRecord(object.get());
  return record ? record->recordName().toUtf8() : std::string();
}

// A DXF INSERT body after the entity part: the subclass marker, then the groups.
OdDbMemoryDxfFilerPtr insertGroups(OdDbDatabase* db, int version = OdDb::kDHL_CURRENT) {
  // The version given here must match the read method the test calls: filers made for vAC09 go to
  // readDxfR12Fields, the others to readDxfFields.
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
  // R12 groups have no subclass markers, so for vAC09 the filer is handed back empty.
  if (version > OdDb::vAC09) filer->add(100, OdString(u"AcDbBlockReference"));
  return filer;
}
}  // namespace

TEST_F(BlockRefTest, BlockRefDwgScaleTakesTheShortestFormOfItsVersion) {
  struct Case {
    OdGeScale3d scale;
    int version;
    Trace trace;
  };
  // In the vAC15 traces the first bit tells that all three factors are equal and the second that x
  // is 1. DD:3/2 is the value 3 written against the default 2, which is the x factor. So (1,1,1)
  // costs two bits, (2,2,2) adds one double, and (2,3,4) writes x in full and then y and z against
  // it. vAC14 has no short form and writes the whole scale even when the factors are equal.
  const Case cases[] = {
      {{2, 2, 2}, OdDb::vAC15, {"B1", "B0", "RD:2"}},
      {{1, 1, 1}, OdDb::vAC15, {"B1", "B1"}},
      {{1, 3, 1}, OdDb::vAC15, {"B0", "B1", "DD:3/1", "DD:1/1"}},
      {{2, 3, 4}, OdDb::vAC15, {"B0", "B0", "RD:2", "DD:3/2", "DD:4/2"}},
      {{1, 3, 1}, OdDb::vAC14, {"S:1,3,1"}},
      {{2, 2, 2}, OdDb::vAC14, {"S:2,2,2"}},
  };
  for (const Case& c : cases) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setScaleFactors(c.scale);
    BlkRefFormsFilerPtr filer = newFormsFiler(c.version);
    ref->writeDwgFields(filer.get());
    EXPECT_EQ(filer->trace, c.trace) << c.scale.sx << "," << c.scale.sy << "," << c.scale.sz << " v" << c.version;

    // The same filer is read back, so the reader has to follow the bits just written for each
    // form.
    filer->rewind();
    OdDbBlockReferencePtr back = OdDbBlockReference::createObject();
    ASSERT_EQ(back->readDwgFields(filer.get()), eOk);
    EXPECT_TRUE(back->scaleFactors() == c.scale);
  }
}

// The normal (0,0,-1) turns x and z around, so a conversion done on only one side of the round
// trip would bring (4,5,6) back as (-4,5,-6).
TEST_F(BlockRefTest, BlockRefDwgKeepsTheWorldPositionUnderANormal) {
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setNormal(OdGeVector3d(0, 0, -1));
  ref->setPosition(OdGePoint3d(4, 5, 6));
  ref->setRotation(1.25);
  BlkRefFormsFilerPtr filer = newFormsFiler(OdDb::vAC18);
  ref->writeDwgFields(filer.get());
  filer->rewind();
  OdDbBlockReferencePtr back = OdDbBlockReference::createObject();
  ASSERT_EQ(back->readDwgFields(filer.get()), eOk);
  EXPECT_TRUE(back->position().isEqualTo(OdGePoint3d(4, 5, 6)));
  EXPECT_TRUE(back->normal().isEqualTo(OdGeVector3d(0, 0, -1)));
  EXPECT_DOUBLE_EQ(back->rotation(), 1.25);
}

TEST_F(BlockRefTest, BlockRefBadScalesFromFilesBecomeOne) {
  struct Case {
    double x, y, z;
    OdGeScale3d expected;
  };
  const double nan = std::nan("");
  // Each case has one bad component: zero, too large, not a number, or too close to zero. Only
  // that component becomes 1 and its neighbours keep their values, so (1e100,2,3) reads as
  // (1,2,3). A negative factor is valid, hence -2 stays in the last case.
  for (const Case& c : {Case{0, 1, 1, {1, 1, 1}}, Case{1e100, 2, 3, {1, 2, 3}}, Case{nan, 2, 2, {1, 2, 2}},
                        Case{-2, 1e-16, 5, {-2, 1, 5}}}) {
    BlkRefAuditLog audit;
    OdDxfLoaderController controller(&audit);
    OdDbMemoryDxfFilerPtr filer = insertGroups(m_db.get());
    // The controller has to be attached before the read, since it is the way the repair reaches
    // the audit log.
    filer->setController(&controller);
    filer->add(10, OdGePoint3d(0, 0, 0));
    filer->add(41, c.x);
    filer->add(42, c.y);
    filer->add(43, c.z);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    // A bad scale does not fail the read: the status stays eOk and the repair is told only through
    // the audit.
    ASSERT_EQ(ref->readDxfFields(filer.get()), eOk);
    EXPECT_TRUE(ref->scaleFactors() == c.expected) << c.x << " " << c.y << " " << c.z;
    ASSERT_EQ(audit.lines.size(), 1u);
    // The first 26 characters end at the opening bracket, which leaves out the printed components,
    // as they differ from case to case.
    EXPECT_EQ(audit.lines[0].substr(0, 26), "Scale has zero component (");
    EXPECT_NE(audit.lines[0].find("| Scale must have no zero components | 1.0"), std::string::npos);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.errorsFixed(), 1);
  }
}

// With no controller on the filer there is no audit to report to, and the message goes to the host
// as a warning instead.
TEST_F(BlockRefTest, BlockRefBadScaleWithoutAuditWarnsTheHost) {
  OdDbMemoryDxfFilerPtr filer = insertGroups(m_db.get());
  // Groups 42 and 43 are left out and their factors keep the default 1, which is why the warning
  // prints (0 1 1).
  filer->add(41, 0.0);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ASSERT_EQ(ref->readDxfFields(filer.get()), eOk);
  EXPECT_TRUE(ref->scaleFactors() == OdGeScale3d(1, 1, 1));
  ASSERT_EQ(m_host.warnings.size(), 1u);
  EXPECT_NE(m_host.warnings[0].find(":\nScale has zero component (0 1 1)"), std::string::npos) << m_host.warnings[0];
}

TEST_F(BlockRefTest, BlockRefSettersRefuseBadValues) {
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  // The setter throws where the file reader repairs: a caller can correct its own argument, while
  // a drawing still has to load.
  for (const OdGeScale3d& bad : {OdGeScale3d(0, 1, 1), OdGeScale3d(1, 1e99, 1), OdGeScale3d(std::nan(""), 1, 1)}) {
    try {
      ref->setScaleFactors(bad);
      ADD_FAILURE() << "accepted a bad scale";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  // A refused scale leaves the reference as it was, with none of the bad triple's components taken
  // over.
  EXPECT_TRUE(ref->scaleFactors() == OdGeScale3d(1, 1, 1));
  // Angles are kept in [0, 2*pi); what cannot be an angle becomes 0.
  const double twoPi = 2 * M_PI;
  // 7.0 wraps down to about 0.717 and -1.0 wraps up to about 5.283. At 1e16 neighbouring doubles
  // are 2 apart, so no meaningful angle is left and the result is 0, as for a value that is not a
  // number.
  for (auto [in, out] : {std::pair{7.0, 7.0 - twoPi}, {-1.0, twoPi - 1.0}, {1e16, 0.0}, {std::nan(""), 0.0}}) {
    ref->setRotation(in);
    EXPECT_NEAR(ref->rotation(), out, 1e-12) << in;
  }
}

TEST_F(BlockRefTest, BlockRefDxfPositionIsInTheObjectCoordinateSystem) {
  const OdDbObjectId block = addBlock("DOOR");
  OdDbMemoryDxfFilerPtr filer = insertGroups(m_db.get());
  filer->add(2, OdString(u"DOOR"));
  filer->add(10, OdGePoint3d(1, 2, 3));
  filer->add(50, 90.0);
  // The normal follows the point and the rotation in the groups, so the point can be converted to
  // world coordinates only once the normal is known.
  filer->add(210, OdGePoint3d(0, 0, -1));
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ASSERT_EQ(ref->readDxfFields(filer.get()), eOk);
  // For the normal (0,0,-1) the arbitrary axis rule gives the x axis (-1,0,0) and the y axis
  // (0,1,0), so (1,2,3) becomes 1*(-1,0,0) + 2*(0,1,0) + 3*(0,0,-1) = (-1,2,-3).
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(-1, 2, -3)));
  // Group 50 is in degrees and rotation() in radians. The normal changes the point but not the
  // angle.
  EXPECT_NEAR(ref->rotation(), M_PI / 2, 1e-12);
  EXPECT_EQ(ref->blockTableRecord(), block);
}

TEST_F(BlockRefTest, BlockRefDxfOutputOmitsDefaults) {
  const OdDbObjectId block = addBlock("DOOR");
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbMemoryDxfFilerPtr out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  ref->writeDxfFields(out.get());
  std::vector<int> codes = out->codes();
  std::vector<int> own(std::find(codes.begin(), codes.end(), 100) + 0, codes.end());
  // After the entity part: the marker, the name and the point, nothing at its default.
  auto marker = std::find_if(out->groups().begin(), out->groups().end(), [](const OdDbDxfGroup& g) {
    // The code is tested first because std::get throws when a group holds another type than a
    // string.
    return g.code == 100 && std::get<OdString>(g.value) == OdString(u"AcDbBlockReference");
  });
  ASSERT_NE(marker, out->groups().end());
  std::vector<int> after;
  for (auto it = marker; it != out->groups().end(); ++it) after.push_back(it->code);
  EXPECT_EQ(after, (std::vector<int>{100, 2, 10}));

  // Only x leaves its default, so group 41 is expected without 42 and 43.
  ref->setScaleFactors(OdGeScale3d(2, 1, 1));
  ref->setRotation(M_PI);
  ref->setNormal(OdGeVector3d(0, 1, 0));
  out->clear();
  ref->writeDxfFields(out.get());
  after.clear();
  bool seen = false;
  for (const OdDbDxfGroup& g : out->groups()) {
    // Once the marker is met the flag stays set, so the marker itself and all groups after it are
    // collected.
    seen = seen || (g.code == 100 && std::get<OdString>(g.value) == OdString(u"AcDbBlockReference"));
    if (seen) after.push_back(g.code);
  }
  EXPECT_EQ(after, (std::vector<int>{100, 2, 10, 41, 50, 210}));
}

TEST_F(BlockRefTest, BlockRefWithoutBlockNameCannotBeWrittenToAFile) {
  OdDbBlockReferencePtr ref = addReference(OdDbObjectId());
  for (int version : {int(OdDb::kDHL_CURRENT), int(OdDb::vAC09)}) {
    OdDbMemoryDxfFilerPtr out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    try {
      // R12 has a write method of its own, and both must refuse a reference whose block id is
      // null.
      if (version > OdDb::vAC09) ref->writeDxfFields(out.get());
      else ref->writeDxfR12Fields(out.get());
      ADD_FAILURE() << "wrote an INSERT without block name";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eEmptyRecordName);
    }
  }
}

TEST_F(BlockRefTest, BlockRefR12ElevationGivesZOnlyWithoutAnExplicitZ) {
  addBlock("B");
  struct Case {
    bool withZ;
    double z, elevation, expected;
  };
  // Without group 30 the elevation 5 becomes z, while an explicit z of 2 wins over it. In the last
  // case an elevation of 1e-11 has to compare equal to 0.
  for (const Case& c : {Case{false, 0, 5, 5}, Case{true, 2, 5, 2}, Case{false, 0, 1e-11, 0}}) {
    OdDbMemoryDxfFilerPtr filer = insertGroups(m_db.get(), OdDb::vAC09);
    filer->add(2, OdString(u"B"));
    // The coordinates go in as separate groups, because a whole point in group 10 could not leave
    // its z out.
    filer->add(10, 1.0);
    filer->add(20, 2.0);
    if (c.withZ) filer->add(30, c.z);
    filer->add(38, c.elevation);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ASSERT_EQ(ref->readDxfR12Fields(filer.get()), eOk);
    EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(1, 2, c.expected))) << ref->position().z;
  }
}

TEST_F(BlockRefTest, MInsertTakesItsArrayFromR12Groups) {
  OdDbMemoryDxfFilerPtr filer = insertGroups(m_db.get(), OdDb::vAC09);
  // Group 70 holds the columns, 71 the rows, 44 the column spacing and 45 the row spacing. All
  // four values differ, so a swapped pair would be noticed.
  filer->add(70, OdInt64(3));
  filer->add(71, OdInt64(2));
  filer->add(44, 1.5);
  filer->add(45, 2.5);
  OdDbMInsertBlockPtr minsert = OdDbMInsertBlock::createObject();
  ASSERT_EQ(minsert->readDxfR12Fields(filer.get()), eOk);
  EXPECT_EQ(minsert->columns(), 3);
  EXPECT_EQ(minsert->rows(), 2);
  EXPECT_EQ(minsert->columnSpacing(), 1.5);
  EXPECT_EQ(minsert->rowSpacing(), 2.5);
  // A plain reference reads the same groups and ignores them.
  filer->rewind();
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  EXPECT_EQ(ref->readDxfR12Fields(filer.get()), eOk);
}

TEST_F(BlockRefTest, BlockRefR12NamesAreBoundAtTheEndOfTheLoad) {
  BlkRefAuditLog audit;
  OdDxfLoaderController loader(&audit);
  // The reference is put into the database before it reads, and its id is returned, because its
  // block is bound only later, in runAll, and the tests then reopen it by that id.
  auto readInsert = [&](const char16_t* name) {
    OdDbMemoryDxfFilerPtr filer = insertGroups(m_db.get(), OdDb::vAC09);
    filer->setController(&loader);
    filer->add(2, OdString(name));
    OdDbBlockReferencePtr ref = addReference(OdDbObjectId());
    EXPECT_EQ(ref->readDxfR12Fields(filer.get()), eOk);
    return ref->selfId();
  };
  const OdDbObjectId later = readInsert(u"LATER");
  const OdDbObjectId never = readInsert(u"NEVER");
  const OdDbObjectId anonymous = readInsert(u"*U7");
  // All three names wait, even though two of them will never be defined: the read itself cannot
  // tell a missing block from one that comes later.
  EXPECT_EQ(loader.pending(), 3u);
  const OdDbObjectId laterBlock = addBlock("LATER");  // defined further down the file
  // The callback rethrows the exception being handled, so a failing step ends the test instead of
  // being passed over.
  loader.runAll([] { throw; });

  auto blockOf = [](const OdDbObjectId& refId) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refId.openObject().get());
    return ref->blockTableRecord();
  };
  EXPECT_EQ(blockOf(later), laterBlock);
  EXPECT_EQ(nameOfBlock(blockOf(never)), "NEVER");
  // Only the prefix is compared, as the anonymous block need not keep the number 7 from the file.
  EXPECT_EQ(nameOfBlock(blockOf(anonymous)).substr(0, 2), "*U");
  // LATER is bound without a message; the two lines belong to the blocks that had to be created.
  ASSERT_EQ(audit.lines.size(), 2u);
  EXPECT_EQ(audit.lines[0], "BlockTableRecord NEVER is missing | Invalid | Created");
  EXPECT_EQ(audit.errorsFixed(), 2);
}

TEST_F(BlockRefTest, BlockRefRecomposeLeavesDrawingWithoutListAlone) {
  // An unchanged next handle shows that the call added no object to the drawing.
  const OdUInt64 before = m_db->nextFreeHandle();
  odRecomposeAfterRead(m_db.get());
  EXPECT_EQ(m_db->nextFreeHandle(), before);
}

// The read walks every object again after the recomposition only when an object ran its step:
// a list that names nothing recomposable answers false.
TEST_F(BlockRefTest, BlockRefRecomposeAnswersWhetherAnObjectRanItsStep) {
  const OdDbObjectId plain = addReference(addBlock("B"))->selfId();
  struct Case {
    const char* what;
    std::vector<OdDbObjectId> listed;
    bool recomposed;
  };
  // The last case puts the layer table ahead of the reference, so an entry that cannot be
  // recomposed must not end the walk through the list.
  const Case cases[] = {
      {"an empty list", {}, false},
      {"no entity", {m_db->idOfLayerTable()}, false},
      {"nothing that opens", {OdDbObjectId()}, false},
      {"a reference", {m_db->idOfLayerTable(), plain}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdResBufPtr head = OdResBuf::newRb(90, OdInt64(1));
    OdResBuf* tail = head.get();
    for (const OdDbObjectId& id : c.listed) tail = tail->setNext(OdResBuf::newRb(330, id).get());
    OdDbXrecordPtr list = OdDbXrecord::createObject();
    list->setFromRbChain(head.get());
    OdDbDictionaryPtr named(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    named->setAt(u"ACDB_RECOMPOSE_DATA", list.get());
    // The dictionary and the list are let go before the call, so that neither is still held open
    // for write when the recomposition looks for them.
    named.release();
    list.release();
    EXPECT_EQ(odRecomposeAfterRead(m_db.get()), c.recomposed);
  }
}
