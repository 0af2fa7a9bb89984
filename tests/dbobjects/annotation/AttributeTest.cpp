// Attributes and attribute definitions: what the display mode shows, which text a definition
// draws where it stands, their DWG, DXF and R12 fields, and attributes made from definitions.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/OdDbAttribute.h"
#include "db/annotation/OdDbAttributeCodes.h"
#include "db/annotation/OdDbAttributeDefinition.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/tables/OdDbBlockTable.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "gi/OdGiContext.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/RecordingGeometry.h"

namespace {

class DatabaseContext : public OdStaticRxObject<OdGiContext> {
 public:
  explicit DatabaseContext(OdDbDatabase* db) : m_db(db) {}
  OdRxObject* database() const override { return m_db; }

 private:
  OdDbDatabase* m_db;
};

class CoreAttribute : public AnnotationDbTest {
 protected:
  void SetUp() override {
    AnnotationDbTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_insert.release();
    m_db.release();
    AnnotationDbTest::TearDown();
  }

  void setAttMode(OdInt16 mode) { OdDbDatabaseImpl::getImpl(m_db.get())->m_header.attmode = mode; }

  OdDbBlockTableRecordPtr openBlock(const OdDbObjectId& id) {
    return OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite).get());
  }
  // A new ordinary block "B", open for write.
  OdDbBlockTableRecordPtr newBlock() {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"B");
    OdDbBlockTablePtr table =
        OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    table->add(block.get());
    return block;
  }
  // An attribute goes to a block reference in model space; a definition into `block`.
  template <class T>
  OdSmartPtr<T> inBlock(OdDbBlockTableRecord* block) {
    OdSmartPtr<T> entity = T::createObject();
    entity->applyDatabaseCurrentProperties(m_db.get());
    if (T::desc() == OdDbAttribute::desc()) {
      if (m_insert.isNull()) {
        m_insert = OdDbBlockReference::createObject();
        m_insert->applyDatabaseCurrentProperties(m_db.get());
        openBlock(m_db->idOfModelSpaceBlock())->appendOdDbEntity(m_insert.get());
      }
      m_insert->appendAttribute(entity.get());
    } else {
      block->appendOdDbEntity(entity.get());
    }
    entity->storeTextString(u"value");
    entity->storeTag(u"TAG");
    entity->storeHeight(1.0);
    return entity;
  }

  // The strings drawn in the world pass.
  std::vector<std::string> drawn(const OdDbEntity* entity) {
    KxDrawLog log;
    KxRecordingWorldDraw worldDraw(log);
    DatabaseContext context(m_db.get());
    worldDraw.setContext(&context);
    entity->drawInWorld(&worldDraw);
    std::vector<std::string> out;
    for (const std::string& line : log.only({"drawText"})) {
      const std::size_t open = line.find('"'), close = line.rfind('"');
      out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
  }

  OdDbDatabasePtr m_db;
  OdDbBlockReferencePtr m_insert;
};

using Strings = std::vector<std::string>;

TEST_F(CoreAttribute, TheDisplayModeDecidesWhichAttributesShow) {
  OdDbAttributePtr visible = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  OdDbAttributePtr hidden = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  hidden->storeInvisible(true);
  struct Case {
    OdInt16 mode;
    Strings visible, hidden;
  };
  const Case cases[] = {{0, {}, {}}, {1, {"value"}, {}}, {2, {"value"}, {"value"}}};
  for (const Case& c : cases) {
    setAttMode(c.mode);
    EXPECT_EQ(drawn(visible.get()), c.visible) << "ATTMODE " << c.mode;
    EXPECT_EQ(drawn(hidden.get()), c.hidden) << "ATTMODE " << c.mode;
  }
}

TEST_F(CoreAttribute, ADefinitionShowsItsTagInASpaceAndOnlyConstantValuesInABlock) {
  OdDbAttributeDefinitionPtr spaced =
      inBlock<OdDbAttributeDefinition>(openBlock(m_db->idOfModelSpaceBlock()).get());
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr variable = inBlock<OdDbAttributeDefinition>(block.get());
  OdDbAttributeDefinitionPtr constant = inBlock<OdDbAttributeDefinition>(block.get());
  constant->storeConstant(true);
  OdDbAttributeDefinitionPtr hiddenConstant = inBlock<OdDbAttributeDefinition>(block.get());
  hiddenConstant->storeConstant(true);
  hiddenConstant->storeInvisible(true);

  EXPECT_EQ(drawn(spaced.get()), Strings{"TAG"});
  EXPECT_EQ(drawn(variable.get()), Strings{});
  EXPECT_EQ(drawn(constant.get()), Strings{"value"});
  EXPECT_EQ(drawn(hiddenConstant.get()), Strings{});
  setAttMode(2);
  EXPECT_EQ(drawn(hiddenConstant.get()), Strings{"value"});
  setAttMode(0);
  EXPECT_EQ(drawn(constant.get()), Strings{});
  EXPECT_EQ(drawn(spaced.get()), Strings{"TAG"});

  // The traits hide what a block does not show, so that nothing else draws it either.
  KxDrawLog log;
  KxRecordingTraits traits(log);
  EXPECT_EQ(variable->applyTraits(&traits) & 0x10, 0x10u);
  EXPECT_EQ(spaced->applyTraits(&traits) & 0x10, 0u);
}

TEST_F(CoreAttribute, DwgFieldsRoundTripWithTheKindByteOfTheNewestFiles) {
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(space.get());
  definition->storePrompt(u"Your value?");
  definition->storeInvisible(true);
  static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(definition.get()))->m_fieldLength = 12;
  for (int version : {int(OdDb::vAC32), int(OdDb::vAC27), int(OdDb::vAC18), int(OdDb::vAC15)}) {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, version, m_db.get());
    definition->writeDwgFields(filer.get());
    filer->rewind();
    OdDbAttributeDefinitionPtr copy = inBlock<OdDbAttributeDefinition>(space.get());
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk) << version;
    EXPECT_EQ(copy->fetchTag(), OdString(u"TAG")) << version;
    EXPECT_EQ(copy->fetchPrompt(), OdString(u"Your value?")) << version;
    EXPECT_EQ(copy->fetchTextString(), OdString(u"value")) << version;
    EXPECT_TRUE(copy->fetchInvisible()) << version;
    EXPECT_EQ(copy->fetchFieldLength(), 12) << version;
  }

  // A multi-line attribute of the newest files holds a multiline text this reader cannot take
  // apart: it is refused, not read from the wrong place.
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(space.get());
  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
  attribute->OdDbText::writeDwgFields(filer.get());
  filer->wrUInt8(0);  // record version
  filer->wrUInt8(2);  // multi-line
  filer->rewind();
  OdDbAttributePtr copy = inBlock<OdDbAttribute>(space.get());
  EXPECT_EQ(copy->readDwgFields(filer.get()), eNotImplementedYet);
}

TEST_F(CoreAttribute, DxfGroup71MeansGenerationFlagsBeforeTheNewestVersionAndTheKindSince) {
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  for (int version : {int(OdDb::vAC27), int(OdDb::vAC32)}) {
    OdDbMemoryDxfFilerPtr filer =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    filer->wrString(2, u"T2");
    filer->wrInt16(71, 2);
    filer->wrInt16(72, 1);
    filer->wrInt16(74, 3);
    filer->wrInt16(280, 1);
    filer->rewind();
    record->m_generationFlags = 0;
    record->m_horizontalMode = 0;
    record->m_attributeKind = 1;
    record->readDxfAttributeGroups(attribute.get(), filer.get(), false);
    EXPECT_EQ(attribute->fetchTag(), OdString(u"T2"));
    EXPECT_EQ(attribute->fetchVerticalMode(), 3);
    EXPECT_TRUE(attribute->isPositionLocked());
    if (version == OdDb::vAC27) {
      EXPECT_TRUE(attribute->fetchBackward());
      EXPECT_EQ(attribute->fetchHorizontalMode(), 1);
    } else {
      EXPECT_EQ(record->m_attributeKind, 2);
      EXPECT_FALSE(attribute->fetchBackward());
      EXPECT_EQ(attribute->fetchHorizontalMode(), 0);
    }
  }
}

TEST_F(CoreAttribute, R12RecordsTakeElevationAndHeightByTheirRules) {
  struct Case {
    const char* what;
    bool definition;
    std::vector<std::pair<int, double>> groups;
    double elevation, height;
  };
  const double textSize = m_db->getTEXTSIZE();
  const Case cases[] = {
      {"30 without 31", true, {{30, 5.0}, {40, 1.0}}, 5.0, 1.0},
      {"38 without 30", true, {{38, 2.0}, {40, 1.0}}, 2.0, 1.0},
      {"38 of rounding noise", true, {{38, 1e-12}, {40, 1.0}}, 0.0, 1.0},
      {"31 after 30", true, {{30, 5.0}, {31, 7.0}, {40, 1.0}}, 7.0, 1.0},
      {"a definition keeps height 0", true, {{40, 0.0}}, 0.0, 0.0},
      {"an attribute takes TEXTSIZE", false, {{40, 0.0}}, 0.0, textSize},
  };
  OdDbBlockTableRecordPtr space = openBlock(m_db->idOfModelSpaceBlock());
  for (const Case& c : cases) {
    OdDbMemoryDxfFilerPtr filer =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
    filer->wrString(2, u"R12TAG");
    for (const auto& [code, value] : c.groups) filer->wrDouble(code, value);
    filer->rewind();
    OdDbEntityPtr entity;
    if (c.definition)
      entity = inBlock<OdDbAttributeDefinition>(space.get());
    else
      entity = inBlock<OdDbAttribute>(space.get());
    ASSERT_EQ(entity->readDxfR12Fields(filer.get()), eOk) << c.what;
    auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(entity.get()));
    EXPECT_EQ(record->m_tag, OdString(u"R12TAG")) << c.what;
    EXPECT_EQ(record->elevation(), c.elevation) << c.what;
    EXPECT_EQ(record->m_height, c.height) << c.what;
  }
}

TEST_F(CoreAttribute, AnAttributeMadeFromADefinitionTakesItsRecordAndTheBlockTransform) {
  OdDbBlockTableRecordPtr block = newBlock();
  OdDbAttributeDefinitionPtr definition = inBlock<OdDbAttributeDefinition>(block.get());
  definition->storePrompt(u"ask");
  definition->storeInvisible(true);
  definition->storePosition(OdGePoint3d(1, 2, 0));
  OdDbAttributePtr attribute = inBlock<OdDbAttribute>(openBlock(m_db->idOfModelSpaceBlock()).get());
  attribute->storeTag(u"");
  OdGeMatrix3d place;
  place.setToTranslation(OdGeVector3d(10, 0, 0));
  place = place * OdGeMatrix3d().setToScaling(2.0);
  attribute->initFromDefinition(definition.get(), place);
  EXPECT_EQ(attribute->fetchTag(), OdString(u"TAG"));
  EXPECT_TRUE(attribute->fetchInvisible());
  EXPECT_EQ(attribute->fetchTextString(), OdString(u"value"));
  EXPECT_DOUBLE_EQ(attribute->fetchHeight(), 2.0);
  const OdGePoint3d position = attribute->fetchPosition();
  EXPECT_DOUBLE_EQ(position.x, 12.0);
  EXPECT_DOUBLE_EQ(position.y, 4.0);
}

}  // namespace

namespace {

TEST(AttributeCodes, AttachmentFollowsTheTextModes) {
  const int expected[4][4] = {{1, 7, 4, 1}, {1, 8, 5, 2}, {1, 9, 6, 3}, {1, 1, 1, 1}};
  for (int h = 0; h < 4; ++h)
    for (int v = 0; v < 4; ++v)
      EXPECT_EQ(odMTextAttachmentFromTextModes(h, v), expected[h][v]) << h << "," << v;
}

TEST(AttributeCodes, SingleLineAndMultilineCodesConvert) {
  struct Case {
    const OdChar* from;
    const OdChar* to;
  };
  const Case toMText[] = {
      {u"a%%Ub%%Uc", u"a{\\Lb}c"},
      {u"%%Oover%%O", u"{\\Oover}"},
      {u"%%u stays", u"%%u stays"},
      {u"100%%%", u"100%%%"},
  };
  for (const Case& c : toMText)
    EXPECT_EQ(odSingleLineToMTextCodes(c.from), OdString(c.to)) << OdString(c.from).toUtf8();
  const Case toSingle[] = {
      {u"{\\Lab}c", u"%%Uabc"},
      {u"{\\C1;red}", u"red"},
      {u"one\\Ptwo", u"one\\Ptwo"},
      {u"5%", u"5%%%"},
      {u"x{\\S1/2;}y", u"x\\P1\\P2\\Py"},
      {u"\\H", u"H"},  // no argument end: only the backslash goes
  };
  for (const Case& c : toSingle)
    EXPECT_EQ(odMTextToSingleLineCodes(c.from), OdString(c.to)) << OdString(c.from).toUtf8();
}

}  // namespace
