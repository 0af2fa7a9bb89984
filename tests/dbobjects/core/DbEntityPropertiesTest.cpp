// The common properties of an entity: defaults in a database, the checks of the setters (a refused
// call changes nothing), the lineweight table and the write check.
#include <functional>
#include <limits>
#include "DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

// Pins the property interface of an entity through OdDbLine objects, some added to the model space
// block of a fresh database and some left loose. Checks go through the getters and, where these
// cannot show how a value is stored, through the OdDbEntityImpl record behind the entity. Setters
// refuse in two ways, by throwing an OdError or by returning an OdResult; codeOf turns the thrown
// kind into a code so that both can be compared alike.
TEST_F(DbDatabaseTest, NewEntityInDatabaseReadsTheDatabaseDefaults) {
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());

  EXPECT_EQ(line->layerId(), db->idOfLayerZero());
  EXPECT_EQ(utf8(line->layerName()), "0");
  EXPECT_EQ(line->linetypeId(), db->idOfByLayerLinetype());
  EXPECT_TRUE(line->entityColor().isByLayer());
  // Colour index 256 and lineweight -1 are both the "by layer" value of their property, in line
  // with the by-layer linetype above.
  EXPECT_EQ(line->colorIndex(), 256);
  EXPECT_EQ(line->lineweight(), -1);
  EXPECT_EQ(line->linetypeScale(), 1.0);
  EXPECT_EQ(line->plotStyleNameType(), 0);
  EXPECT_EQ(line->transparency(), 0u);
  EXPECT_EQ(line->visibility(), 0);
  EXPECT_TRUE(line->castsShadows());
  EXPECT_TRUE(line->receivesShadows());
  // The resolved references are kept in the record: nothing is looked up again.
  EXPECT_EQ(OdDbEntityImpl::getImpl(line.get())->m_layerId, db->idOfLayerZero());

  // Without a database the references stay null.
  OdDbLinePtr loose = OdDbLine::createObject();
  EXPECT_TRUE(loose->layerId().isNull());
  EXPECT_TRUE(loose->linetypeId().isNull());
}

// The nine pairs cover both ends of the plain weights, 0 at index 0 and 211 at index 23, and the
// three special negative values at 29 to 31. Each pair must map exactly in both directions.
TEST_F(DbDatabaseTest, LineweightTableBothWays) {
  struct Case {
    int lineweight;
    unsigned index;
  };
  const Case cases[] = {{0, 0},    {5, 1},   {25, 7},  {53, 12}, {106, 18},
                        {211, 23}, {-1, 29}, {-2, 30}, {-3, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lineweight);
    EXPECT_EQ(odDbEntityIndexOfLineweight(c.lineweight), c.index);
    EXPECT_EQ(odDbEntityLineweightOfIndex(c.index), c.lineweight);
  }
  // Values that are no lineweight, just outside the table's range and far beyond it.
  for (int stray : {17, -4, 212, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    EXPECT_EQ(odDbEntityIndexOfLineweight(stray), 255) << stray;
  // Indices outside the pairs above still get an answer: 26, between the plain and the special
  // ones, reads as 0, while 28, 32 and 255 read as by layer. The way back is therefore lossy: 17
  // gives 255, and 255 gives -1.
  EXPECT_EQ(odDbEntityLineweightOfIndex(26), 0);
  EXPECT_EQ(odDbEntityLineweightOfIndex(28), -1);
  EXPECT_EQ(odDbEntityLineweightOfIndex(32), -1);
  EXPECT_EQ(odDbEntityLineweightOfIndex(255), -1);
}

// Starts from values that are not the defaults, colour 3 and lineweight 50, because a setter that
// fell back to the default on refusal would go unnoticed otherwise.
TEST_F(DbDatabaseTest, RefusedSettersLeaveTheEntityUnchanged) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setColorIndex(3);
  line->setLineweight(50);
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(line.get());
  // Taken after the two accepted setters, so it holds their marks already. A refused call may
  // neither add a mark nor clear one.
  const OdUInt8 marks = record->m_setMarks;

  struct Case {
    const char* what;
    std::function<OdResult()> call;
    OdResult expected;
  };
  // The lambdas run in the loop below, not here, and all work on the same line, so a change made
  // by one case would also show in the later ones. Index 258 is one past 257, the index for no
  // colour.
  const Case cases[] = {
      {"colour index 258", [&] { return codeOf([&] { line->setColorIndex(258); }); },
       eInvalidInput},
      {"lineweight 17", [&] { return codeOf([&] { line->setLineweight(17); }); }, eInvalidInput},
      {"plot style type 4", [&] { return line->setPlotStyleNameType(4); }, eInvalidInput},
      {"visual style index 3", [&] { return line->setVisualStyleId(OdDbObjectId(), 3); },
       eInvalidIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.expected);
    EXPECT_EQ(line->colorIndex(), 3);
    EXPECT_EQ(line->lineweight(), 50);
    EXPECT_EQ(line->visibility(), 0);
    EXPECT_EQ(line->plotStyleNameType(), 0);
    EXPECT_EQ(record->m_setMarks, marks);
  }
}

// All setters run on one line in sequence, since m_setMarks is compared once, as the union of the
// marks collected up to that point.
TEST_F(DbDatabaseTest, SettersStoreAndMarkWhatWasGiven) {
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(line.get());
  EXPECT_EQ(record->m_setMarks, 0);

  // Indices 0, 256 and 257 are by block, by layer and none.
  line->setColorIndex(0);
  EXPECT_TRUE(line->entityColor().isByBlock());
  line->setColorIndex(257);
  EXPECT_TRUE(line->entityColor().isNone());
  OdCmColor rgb;
  rgb.assignRgb(10, 20, 30);
  line->setColor(rgb);
  EXPECT_EQ(line->color().color(), rgb.color());
  line->setTransparency(0x020000FFu);
  line->setLinetypeScale(-2.0);  // no range check: the audit repairs it
  line->setLineweight(-2);
  ASSERT_EQ(line->setPlotStyleNameType(3, db->idOfLayerZero()), eOk);
  OdDbObjectId plotStyle;
  EXPECT_EQ(line->plotStyleNameType(&plotStyle), 3);
  EXPECT_EQ(plotStyle, db->idOfLayerZero());
  // The plot style id is kept only for type 3.
  ASSERT_EQ(line->setPlotStyleNameType(1, db->idOfLayerZero()), eOk);
  EXPECT_EQ(line->plotStyleNameType(&plotStyle), 1);
  // The variable still held the id of layer zero from the type 3 read, so the getter has to
  // overwrite it with null and not just leave it alone.
  EXPECT_TRUE(plotStyle.isNull());

  EXPECT_EQ(line->transparency(), 0x020000FFu);
  EXPECT_EQ(line->linetypeScale(), -2.0);
  EXPECT_EQ(line->lineweight(), -2);
  // Compares the whole value, so a mark too many fails as well as a missing one. The index and RGB
  // setters share the one colour mark.
  EXPECT_EQ(record->m_setMarks, OdDbEntityImpl::kColorSet | OdDbEntityImpl::kTransparencySet |
                                    OdDbEntityImpl::kLinetypeScaleSet |
                                    OdDbEntityImpl::kLineweightSet | OdDbEntityImpl::kPlotStyleSet);

  // The material kind follows the id; a property id gives a loose entity its database.
  line->setMaterialId(db->idOfLayerZero());
  // Layer zero serves as any id of the database; the kind depends on whether the id is null, 3 for
  // a set id and 0 for a null one.
  EXPECT_EQ(line->materialKind(), 3);
  EXPECT_EQ(line->hostDatabase(), db.get());
  line->setMaterialId(OdDbObjectId());
  EXPECT_EQ(line->materialKind(), 0);

  line->setVisibility(1);
  line->setCastsShadows(false);
  EXPECT_EQ(line->visibility(), 1);
  EXPECT_FALSE(line->castsShadows());
  EXPECT_TRUE(line->receivesShadows());
  // Shadows are stored inverted: switching casting off sets a bit. The exact comparison also shows
  // that receiving shadows, still on, has no bit set.
  EXPECT_EQ(record->m_flags, OdDbEntityImpl::kInvisible | OdDbEntityImpl::kNoCastShadows);

  // Copying the properties carries marks, colour, lineweight and flags.
  OdDbLinePtr copy = OdDbLine::createObject();
  copy->setPropertiesFrom(line.get());
  EXPECT_EQ(copy->color().color(), rgb.color());
  EXPECT_EQ(copy->lineweight(), -2);
  EXPECT_EQ(copy->visibility(), 1);
  EXPECT_EQ(OdDbEntityImpl::getImpl(copy.get())->m_setMarks, record->m_setMarks);
}

// The same setters work on a new line in the other tests, so downgradeToRead() alone accounts for
// the refusals here. Reading the colour at the end must still work, and 256 shows that index 1 was
// not stored.
TEST_F(DbDatabaseTest, EntitySettersNeedTheEntityOpenForWrite) {
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());
  line->downgradeToRead();
  EXPECT_EQ(codeOf([&] { line->setColorIndex(1); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { line->setLineweight(25); }), eNotOpenForWrite);
  EXPECT_EQ(codeOf([&] { line->setLayerId(db->idOfLayerZero()); }), eNotOpenForWrite);
  EXPECT_EQ(line->colorIndex(), 256);
}

TEST_F(DbDatabaseTest, SetLayerIdAnswersHiddenLayerUnlessAllowed) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectId hidden;
  {
    // The inner block drops the write-open table and layer before the line refers to the layer by
    // its id.
    OdDbObjectPtr table = db->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setRecordName(u"*Hidden");  // as a file names it: the public setter refuses "*"
    hidden = OdDbLayerTable::cast(table.get())->add(layer.get());
  }
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(line->setLayerId(hidden), eHiddenLayerNotAllowed);
  EXPECT_TRUE(line->layerId().isNull());
  // The refusal has to come before the line adopts a database, or db would show up here.
  EXPECT_EQ(line->hostDatabase(), nullptr);
  // Allowed: stored, and the loose entity adopts the layer's database.
  EXPECT_EQ(line->setLayerId(hidden, true, true), eOk);
  EXPECT_EQ(line->layerId(), hidden);
  EXPECT_EQ(line->hostDatabase(), db.get());
  EXPECT_EQ(utf8(line->layerName()), "*Hidden");
}
