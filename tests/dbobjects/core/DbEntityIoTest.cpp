// The entity part of DWG and DXF records: owner mode, colours by version, the in-memory form,
// DXF defaults left out, layers repaired after a DXF load, the R12 paper-space flag, properties
// by name and the database's current values.
#include "DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityCurrentValues.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbcore/DwgRecordReading.h"

namespace {
using Kind = OdDbDwgValueLog::Kind;

// Fixture for the tests below. The helpers all work on m_db, so an id obtained from one of them
// can be given to any other.
class EntityIoTest : public DbNewDatabaseTest {
 protected:
  // The owner may be any object, not just a block: some tests give another line as owner to get an
  // entity that lies in neither space directly.
  OdDbLinePtr lineIn(const OdDbObjectId& owner) {
    OdDbLinePtr line = OdDbLine::createObject();
    m_db->addObjectWithOwner(line.get(), owner);
    return line;
  }
  // Leaves the new layer in the table only. It becomes neither the current layer nor the layer of
  // any entity until a test sets it.
  OdDbObjectId addLayer(const OdString& name) {
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    return OdDbLayerTable::cast(table.get())->add(layer.get());
  }
  // Gives a null id when no layer has the name. The tests of missing layers rely on that instead
  // of an error.
  OdDbObjectId layerNamed(const OdString& name) {
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject();
    return odDbRecordTable(table.get())->recordId(name);
  }
  // The version decides which items a record holds and in what order, so positions found in the
  // log of one version do not carry over to another.
  OdDbMemoryDwgFilerPtr dwgFiler(int version) {
    return OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
  }
};

// Item `index` of a recorded DWG log as (kind, integer value).
std::pair<Kind, OdInt64> itemAt(const OdDbMemoryDwgFiler* filer, std::size_t index) {
  // at() throws when the record is shorter than expected, so a missing item fails the test instead
  // of reading past the log.
  const auto& item = const_cast<OdDbMemoryDwgFiler*>(filer)->log().items().at(index);
  // Ids and doubles are not held as OdInt64 and come back with the number 0. For those items only
  // the kind says anything.
  const OdInt64* number = std::get_if<OdInt64>(&item.value);
  return {item.kind, number ? *number : 0};
}

// Keeps the value text of each audit message so that a test can compare it. The using declaration
// keeps the other printError overloads visible, which the override would otherwise hide.
class AuditValueLog : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  std::vector<std::string> values;
  void printError(const OdString&, const OdString& value, const OdString&,
                  const OdString&) override {
    values.push_back(value.toUtf8());
  }
};
// Passed to a filer with setController, it lets the reading code find the audit log. auditInfo()
// is const but must hand out a writable object, hence the cast.
class EntityIoAuditController : public OdDbFilerController {
 public:
  AuditValueLog audit;
  OdDbAuditInfo* auditInfo() const override { return const_cast<AuditValueLog*>(&audit); }
};
}  // namespace

// Two bools open the record and stand for the owner: 1, 0 for model space and 0, 1 for paper
// space. In those cases no owner id is needed, because the reader can find the block itself.
TEST_F(EntityIoTest, ModelSpaceEntityInAC1018StartsWithOwnerModeAndNoOwner) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  auto filer = dwgFiler(OdDb::vAC18);
  line->writeDwgFields(filer.get());
  EXPECT_EQ(itemAt(filer.get(), 0), std::make_pair(Kind::kBool, OdInt64(1)));
  EXPECT_EQ(itemAt(filer.get(), 1), std::make_pair(Kind::kBool, OdInt64(0)));
  // Straight on with the reactor count: the owner is not written.
  EXPECT_EQ(itemAt(filer.get(), 2).first, Kind::kInt32);

  // Paper space sets the second bool; any other owner writes the whole object part.
  OdDbLinePtr paper = lineIn(m_db->idOfPaperSpaceBlock());
  auto paperFiler = dwgFiler(OdDb::vAC18);
  paper->writeDwgFields(paperFiler.get());
  EXPECT_EQ(itemAt(paperFiler.get(), 0), std::make_pair(Kind::kBool, OdInt64(0)));
  EXPECT_EQ(itemAt(paperFiler.get(), 1), std::make_pair(Kind::kBool, OdInt64(1)));

  // A line owned by a line lies directly in neither space, so item 2 is now the owner's id, where
  // the two records above go straight on with the reactor count.
  OdDbLinePtr nested = lineIn(line->selfId());
  auto nestedFiler = dwgFiler(OdDb::vAC18);
  nested->writeDwgFields(nestedFiler.get());
  EXPECT_EQ(itemAt(nestedFiler.get(), 2).first, Kind::kSoftPointerId);

  // Reading the paper-space record back moves the reader to paper space.
  OdDbLinePtr copy = lineIn(m_db->idOfModelSpaceBlock());
  paperFiler->rewind();
  ASSERT_EQ(copy->readDwgFields(paperFiler.get()), eOk);
  EXPECT_EQ(copy->owningObjectId(), m_db->idOfPaperSpaceBlock());
}

TEST_F(EntityIoTest, DwgFieldsRoundTripByVersion) {
  const OdDbObjectId walls = addLayer(u"Walls");
  struct Case {
    int version;
    bool keepsTrueColor, keepsTransparency, keepsLineweight, keepsShadows;
  };
  // Each row tells what survives at that version. Lineweight is kept from vAC15, true colour and
  // transparency from vAC18, and shadows from vAC21. What is not listed here, such as layer,
  // linetype, scale and visibility, must survive in all of them.
  const Case cases[] = {{OdDb::vAC14, false, false, false, false},
                        {OdDb::vAC15, false, false, true, false},
                        {OdDb::vAC18, true, true, true, false},
                        {OdDb::vAC21, true, true, true, true},
                        {OdDb::vAC32, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
    line->setLayer(walls);
    // Every property gets a value other than the one a new line has, so a property the version
    // drops shows up as a difference in the copy.
    OdCmColor rgb;
    rgb.assignRgb(10, 20, 30);
    line->setColor(rgb);
    line->setTransparency(0x020000FF);
    line->setLineweight(50);
    line->setLinetypeScale(2.5);
    line->setVisibility(1);
    line->setCastsShadows(false);
    line->setLinetypeId(m_db->idOfContinuousLinetype());

    auto filer = dwgFiler(c.version);
    line->writeDwgFields(filer.get());
    filer->rewind();
    OdDbLinePtr copy = lineIn(m_db->idOfModelSpaceBlock());
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
    // Equal values alone would not prove the layouts agree: a reader that stops early leaves items
    // behind, and whatever a derived class read next would then be out of step.
    EXPECT_EQ(filer->tell(), filer->log().size()) << "reader and writer read the same items";

    EXPECT_EQ(copy->layerId(), walls);
    EXPECT_EQ(copy->linetypeId(), m_db->idOfContinuousLinetype());
    EXPECT_EQ(copy->linetypeScale(), 2.5);
    EXPECT_EQ(copy->visibility(), 1);
    // Comparing with the flag checks both directions. At vAC14 the colour words must differ, so a
    // version that wrongly carried the RGB value would fail too.
    EXPECT_EQ(copy->colorWord() == line->colorWord(), c.keepsTrueColor);
    // Without true colour the record still holds an index, and it must be the one the original
    // reports for its RGB value.
    if (!c.keepsTrueColor) {
      EXPECT_EQ(copy->colorIndex(), line->colorIndex());
    }
    EXPECT_EQ(copy->transparency() == 0x020000FFu, c.keepsTransparency);
    EXPECT_EQ(copy->lineweight() == 50, c.keepsLineweight);
    // The line was set to cast no shadows. A version without the shadow item leaves the copy
    // casting them, so the negated value equals keepsShadows.
    EXPECT_EQ(!copy->castsShadows(), c.keepsShadows);
    // A read marks every property as set, even those the version does not carry. Current database
    // values therefore cannot later replace what came from a file.
    EXPECT_EQ(OdDbEntityImpl::getImpl(copy.get())->m_setMarks, OdDbEntityImpl::kAllReadMarks);
  }
}

// A drawing's reader takes the codes after the layer of a plain entity (none naming an object
// by handle, visible) from one word, and every other entity code by code: both read what was
// written, each code at its place (linetype, material, shadows, plot style, lineweight). The
// object part's codes likewise, with or without an extension dictionary.
TEST_F(EntityIoTest, DrawingReaderTakesPlainAndOtherEntityCodesAsWritten) {
  // dictionary comes last and has a default, so only the row that wants an extension dictionary
  // has to name it.
  struct Case {
    const char* what;
    OdDbObjectId linetype;
    int lineweight;
    bool casts, receives;
    OdInt8 plotStyle;
    int visibility;
    bool dictionary = false;
  };
  // Only the first and last rows fit the short way. Each other row departs from it by a linetype
  // given by id, by visibility or by the plain codes' values, and thus shows whether a code has
  // landed in its neighbour's place.
  const Case cases[] = {
      {"plain", m_db->idOfByLayerLinetype(), -1, true, true, 0, 0},
      {"continuous, 0.50 mm, casts none", m_db->idOfContinuousLinetype(), 50, false, true, 0, 0},
      {"by block, receives none", m_db->idOfByBlockLinetype(), -2, true, false, 1, 0},
      {"plot style default, 2.11 mm", m_db->idOfByLayerLinetype(), 211, false, false, 2, 0},
      {"invisible", m_db->idOfContinuousLinetype(), 35, true, true, 0, 1},
      {"with a dictionary", m_db->idOfByLayerLinetype(), -1, true, true, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
    line->setLinetypeId(c.linetype);
    line->setLineweight(c.lineweight);
    line->setCastsShadows(c.casts);
    line->setReceivesShadows(c.receives);
    // The type alone, as a drawing of colour-dependent plot styles keeps it too.
    OdDbEntityImpl::getImpl(line.get())->m_plotStyleNameType = c.plotStyle;
    line->setVisibility(c.visibility);
    line->setStartPointValue(OdGePoint3d(1, 2, 0));
    if (c.dictionary) line->createExtensionDictionary();
    // This is the real bit stream writer, not the in-memory log used above: the short way through
    // the codes exists only for a drawing's own reader.
    OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC32);
    w.setDatabase(m_db.get());
    line->writeDwgFields(&w);

    // Turns the handles in the written record back into ids of m_db, so the ids read can be
    // compared directly with those of the original line.
    OdDbHandleIds ids(m_db.get());
    OdStaticRxObject<OdDwgFileStream> r;
    readWrittenRecord(r, w, m_db.get(), ids);
    OdDbLinePtr copy = lineIn(m_db->idOfModelSpaceBlock());
    ASSERT_EQ(copy->readDwgFields(&r), eOk);
    EXPECT_EQ(copy->linetypeId(), c.linetype);
    EXPECT_EQ(copy->lineweight(), c.lineweight);
    EXPECT_EQ(copy->castsShadows(), c.casts);
    EXPECT_EQ(copy->receivesShadows(), c.receives);
    EXPECT_EQ(OdDbEntityImpl::getImpl(copy.get())->m_plotStyleNameType, c.plotStyle);
    EXPECT_EQ(copy->visibility(), c.visibility);
    // The start point belongs to the line's own part, after the entity codes. It comes out right
    // only if the reader stopped at exactly the right bit.
    EXPECT_EQ(copy->startPointValue(), OdGePoint3d(1, 2, 0));
    // The expected id is taken from the original, where it is null unless the row asked for a
    // dictionary. The check on dictionary.isNull() then makes sure the row really tested what it
    // says.
    const OdDbObjectId dictionary = OdDbObjectImpl::getImpl(line.get())->rare().m_xDictionaryId;
    EXPECT_EQ(OdDbObjectImpl::getImpl(copy.get())->rare().m_xDictionaryId, dictionary);
    EXPECT_EQ(dictionary.isNull(), !c.dictionary);
    // Every code taken, none twice: the record's data ends within its last byte.
    EXPECT_LT(r.main().bitsLeft(), 8u);
  }
}

// Each code after the layer that names an object by handle sends the reader the code by code
// way, which reads the id; a plain record read into an entity that held such ids clears them.
// (Any loaded object stands for the named one: the read checks no kind.)
TEST_F(EntityIoTest, DrawingReaderTakesEachCodeNamingAnObjectAndClearsHeldIds) {
  const OdDbObjectId named = layerNamed(u"0");
  const auto write = [&](OdDbLine* line, OdStaticRxObject<OdDwgFileStreamWriter>& w) {
    w.setDatabase(m_db.get());
    line->writeDwgFields(&w);
  };
  // The ASSERT in here ends only the lambda, not the test, and it is allowed because the lambda
  // returns nothing.
  const auto readInto = [&](OdDbLine* copy, const OdStaticRxObject<OdDwgFileStreamWriter>& w) {
    OdDbHandleIds ids(m_db.get());
    OdStaticRxObject<OdDwgFileStream> r;
    readWrittenRecord(r, w, m_db.get(), ids);
    ASSERT_EQ(copy->readDwgFields(&r), eOk);
    EXPECT_LT(r.main().bitsLeft(), 8u);
  };
  enum Field { kLinetype, kMaterial, kPlotStyle, kVisualStyle };
  // One field is set per round, so a failure names the code that was read wrongly.
  for (const Field field : {kLinetype, kMaterial, kPlotStyle, kVisualStyle}) {
    SCOPED_TRACE(int(field));
    OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
    OdDbEntityImpl* impl = OdDbEntityImpl::getImpl(line.get());
    switch (field) {
      case kLinetype:
        // Stored in the field itself, because the id is that of a layer and not of a linetype.
        impl->m_linetypeId = named;
        break;
      case kMaterial:
        line->setMaterialId(named);
        break;
      case kPlotStyle:
        // The id goes with type 3. The types 0, 1 and 2 in the test above are written without one,
        // so both fields have to be set together.
        impl->m_plotStyleNameType = 3;
        impl->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, named);
        break;
      case kVisualStyle:
        impl->storeVisualStyleId(0, named);
        break;
    }
    OdStaticRxObject<OdDwgFileStreamWriter> w(OdDb::vAC32);
    write(line.get(), w);
    OdDbLinePtr copy = lineIn(m_db->idOfModelSpaceBlock());
    readInto(copy.get(), w);
    const OdDbEntityImpl* back = OdDbEntityImpl::getImpl(copy.get());
    // Each of the four comparisons expects true for the chosen field and false for the others. An
    // id read into the wrong field therefore fails twice, once where it is missing and once where
    // it turned up.
    EXPECT_EQ(back->m_linetypeId == named, field == kLinetype);
    EXPECT_EQ(back->entityRare().m_materialId == named, field == kMaterial);
    EXPECT_EQ(back->entityRare().m_plotStyleNameId == named, field == kPlotStyle);
    EXPECT_EQ(back->entityRare().m_visualStyleIds[0] == named, field == kVisualStyle);

    // Read again from a plain record, the ids the copy held are gone.
    OdDbLinePtr plain = lineIn(m_db->idOfModelSpaceBlock());
    OdStaticRxObject<OdDwgFileStreamWriter> plainWriter(OdDb::vAC32);
    write(plain.get(), plainWriter);
    // The same copy is read into a second time on purpose. The short way has to reset the ids, or
    // an entity read twice would keep references that its record no longer names.
    readInto(copy.get(), plainWriter);
    EXPECT_TRUE(back->entityRare().m_materialId.isNull());
    EXPECT_TRUE(back->entityRare().m_plotStyleNameId.isNull());
    EXPECT_TRUE(back->entityRare().m_visualStyleIds[0].isNull());
    // The type has to go back with the id: type 3 left behind beside a null id would promise a
    // plot style that is not there.
    EXPECT_EQ(back->m_plotStyleNameType, 0);
  }
}

TEST_F(EntityIoTest, BookColorInAC1018WritesFlagsAndPointerWithoutRgb) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  OdCmColor rgb;
  rgb.assignRgb(1, 2, 3);
  line->setColor(rgb);
  // Any live object stands for the colour object here: the writer looks only at the reference.
  OdDbEntityImpl::getImpl(line.get())->storeRareId(&OdDbEntityRareFields::m_colorObjectId, m_db->idOfLayerZero());
  auto filer = dwgFiler(OdDb::vAC18);
  line->writeDwgFields(filer.get());

  const auto& items = filer->log().items();
  std::size_t at = 0;
  // The colour follows the linetype scale's predecessor: find the 16-bit word with 0xC000.
  for (; at < items.size(); ++at)
    if (items[at].kind == Kind::kInt16) break;
  // Stops the test if no 16-bit item was found, because at would then be the size of the log and
  // the accesses below would run past its end.
  ASSERT_LT(at + 1, items.size());
  // The log holds the word as a signed 64-bit number, in which a word with its top bit set may be
  // negative. -16384, for instance, becomes 0xC000 under the mask.
  const OdInt64 word = std::get<OdInt64>(items[at].value) & 0xFFFF;
  EXPECT_EQ(word & 0xC000, 0xC000);
  EXPECT_EQ(items[at + 1].kind, Kind::kHardPointerId);
  // A double straight after the pointer shows that nothing lies between them, although the line
  // has an RGB colour that would be written if there were no colour object.
  EXPECT_EQ(items[at + 2].kind, Kind::kDouble) << "no RGB word between pointer and linetype scale";
}

TEST_F(EntityIoTest, LinksOfAC1015AreConsumedByTheFirstWrite) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  OdDbLinePtr before = lineIn(m_db->idOfModelSpaceBlock());
  OdDbLinePtr after = lineIn(m_db->idOfModelSpaceBlock());
  // Neighbours one handle below and above: no pointers needed.
  const OdUInt64 handle = line->handleRef();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(line.get());
  // The links are looked up by handle, one below and one above the line's own. Such neighbours can
  // be implied by a single bool instead of two pointers.
  record->entityRareForWrite().m_links = std::make_unique<OdDbEntityLinks>(
      OdDbEntityLinks{m_db->getOdDbObjectId(handle - 1), m_db->getOdDbObjectId(handle + 1)});
  // If either handle named no object, the record would be written another way and the checks below
  // would say nothing about neighbours.
  ASSERT_FALSE(record->entityRare().m_links->previous.isNull());
  ASSERT_FALSE(record->entityRare().m_links->next.isNull());

  // Writes the line, then gives the position of the first bool from item 4 on that does not follow
  // another bool. Each call is a real write and so uses up the links. When nothing matches it
  // returns the log's size, and itemAt then throws.
  auto countAfterLinks = [&](OdDbMemoryDwgFiler* filer) {
    line->writeDwgFields(filer);
    // Owner mode (2), reactor count, xdictionary, layer, linetype bool: the links bool follows.
    const auto& items = filer->log().items();
    for (std::size_t i = 4; i < items.size(); ++i)
      if (items[i].kind == Kind::kBool && items[i - 1].kind != Kind::kBool) return i;
    return items.size();
  };
  auto first = dwgFiler(OdDb::vAC15);
  const std::size_t at = countAfterLinks(first.get());
  // The value 1 says that the neighbours follow from the handles, so no pointers are written.
  EXPECT_EQ(itemAt(first.get(), at), std::make_pair(Kind::kBool, OdInt64(1)));
  EXPECT_EQ(itemAt(first.get(), at + 1).first, Kind::kInt16) << "colour follows at once";
  // The links hold for one save only. Kept longer, they could name neighbours that have since been
  // moved or erased.
  EXPECT_FALSE(record->entityRare().m_links);

  auto second = dwgFiler(OdDb::vAC15);
  const std::size_t again = countAfterLinks(second.get());
  // With the links gone the same line writes 0, and pointers follow where the colour stood in the
  // first record.
  EXPECT_EQ(itemAt(second.get(), again), std::make_pair(Kind::kBool, OdInt64(0)));
  EXPECT_EQ(itemAt(second.get(), again + 1).first, Kind::kSoftPointerId);
}

TEST_F(EntityIoTest, UnloadableLayerReadFromDwgIsReportedAndReadsAsLayerZero) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  auto filer = dwgFiler(OdDb::vAC18);
  line->writeDwgFields(filer.get());
  // Replace the layer pointer (the first hard pointer after the colour's scale) by a null id.
  auto& items = const_cast<std::vector<OdDbDwgValueLog::Item>&>(filer->log().items());
  // Starts at 1 because each step looks at the item before. Only the value is replaced; the kind
  // stays, so the reader still meets the item it expects.
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].kind == Kind::kHardPointerId && items[i - 1].kind == Kind::kDouble) {
      items[i].value = OdDbObjectId();
      break;
    }
  }
  EntityIoAuditController controller;
  // Must be set before the read, since the bad layer is both reported and replaced while the
  // record is being read.
  controller.audit.setFixErrors(true);
  filer->setController(&controller);
  // Writing left the filer at its end, so the read has to be sent back to the first item.
  filer->rewind();
  OdDbLinePtr copy = lineIn(m_db->idOfModelSpaceBlock());
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  ASSERT_EQ(controller.audit.values.size(), 1u);
  // rfind with position 0 matches only at the start of the text. The rest of the message is left
  // open because it depends on the id.
  EXPECT_EQ(controller.audit.values[0].rfind("Layer Id ", 0), 0u);
  EXPECT_EQ(controller.audit.numErrors(), 1);
  EXPECT_EQ(copy->layerId(), m_db->idOfLayerZero());
}

TEST_F(EntityIoTest, InMemoryCopyCarriesEveryProperty) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  line->setLayer(addLayer(u"Copied"));
  line->setColorIndex(5);
  line->setLineweight(13);
  line->setTransparency(0x02000010);
  line->setReceivesShadows(false);
  OdDbEntityImpl::getImpl(line.get())->entityRareForWrite().m_graphicsData = {1, 2, 3};

  // The copy is in no database when it is filled, so the layer id has to come across as it stands,
  // with no lookup by name.
  OdDbLinePtr copy = OdDbLine::createObject();
  copy->copyFrom(line.get());
  EXPECT_EQ(copy->layerId(), line->layerId());
  EXPECT_EQ(copy->colorIndex(), 5);
  EXPECT_EQ(copy->lineweight(), 13);
  EXPECT_EQ(copy->transparency(), 0x02000010u);
  EXPECT_FALSE(copy->receivesShadows());
  // The copy takes the source's marks, not all of them as a read from file does. Properties nobody
  // set on the source can still be filled from the database later.
  EXPECT_EQ(OdDbEntityImpl::getImpl(copy.get())->m_setMarks,
            OdDbEntityImpl::getImpl(line.get())->m_setMarks);
  EXPECT_EQ(OdDbEntityImpl::getImpl(copy.get())->entityRare().m_graphicsData, (std::vector<OdUInt8>{1, 2, 3}));
}

TEST_F(EntityIoTest, AllDefaultDxfEntityWritesOnlyMarkerAndLayer) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  line->writeDxfFields(filer.get());
  std::vector<int> codes = filer->codes();
  // The first 100 opens the entity part. Groups before it belong to the object part and are not
  // looked at here.
  const auto marker = std::find(codes.begin(), codes.end(), 100);
  ASSERT_NE(marker, codes.end());
  // The entity part ends where the line's own subclass begins.
  const auto own = std::find(marker + 1, codes.end(), 100);
  // The layer is written even at its default, while every other property is left out.
  EXPECT_EQ(std::vector<int>(marker, own), (std::vector<int>{100, 8}));
  // codes and groups run in parallel, so the group just before own is the layer. If own is at 4,
  // this reads group 3.
  EXPECT_EQ(utf8(std::get<OdString>(filer->groups()[std::size_t(own - codes.begin()) - 1].value)),
            "0");
}

TEST_F(EntityIoTest, DxfFieldsRoundTrip) {
  OdDbLinePtr line = lineIn(m_db->idOfPaperSpaceBlock());
  line->setLayer(addLayer(u"Dxf"));
  line->setLinetypeId(m_db->idOfByBlockLinetype());
  OdCmColor rgb;
  rgb.assignRgb(200, 100, 50);
  line->setColor(rgb);
  line->setTransparency(0x02000040);
  line->setLineweight(35);
  line->setLinetypeScale(0.5);
  line->setVisibility(1);
  line->setCastsShadows(false);

  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  line->writeDxfFields(filer.get());
  const std::vector<int> codes = filer->codes();
  // Each property set above differs from its default, so its group must be present, and 67 is
  // there because the line lies in paper space.
  for (int code : {67, 8, 6, 62, 420, 440, 60, 48, 370, 284})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;

  filer->rewind();
  // The copy starts in model space, so finding it in paper space afterwards shows that the read
  // moved it.
  OdDbLinePtr copy = lineIn(m_db->idOfModelSpaceBlock());
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(copy->owningObjectId(), m_db->idOfPaperSpaceBlock());
  EXPECT_EQ(copy->layerId(), line->layerId());
  EXPECT_EQ(copy->linetypeId(), m_db->idOfByBlockLinetype());
  EXPECT_EQ(copy->colorWord(), line->colorWord());
  EXPECT_EQ(copy->transparency(), 0x02000040u);
  EXPECT_EQ(copy->lineweight(), 35);
  EXPECT_EQ(copy->linetypeScale(), 0.5);
  EXPECT_EQ(copy->visibility(), 1);
  EXPECT_FALSE(copy->castsShadows());

  // Versions before AC1500 name the special linetypes in capitals.
  auto old = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC14, m_db.get());
  line->writeDxfFields(old.get());
  bool found = false;
  // found is overwritten at every group 6, so the last one decides. It stays false if the linetype
  // was left out altogether.
  for (const OdDbDxfGroup& group : old->groups())
    if (group.code == 6) found = utf8(std::get<OdString>(group.value)) == "BYBLOCK";
  EXPECT_TRUE(found);
}

TEST_F(EntityIoTest, DxfColorNoneReadsAsByLayer) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  // Starts from an index other than 256, so the result can only come from the group read below.
  line->setColorIndex(3);
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  filer->add(100, OdString(u"AcDbEntity"));
  filer->add(62, OdInt64(257));
  ASSERT_EQ(line->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(line->colorIndex(), 256);
}

TEST_F(EntityIoTest, DxfLayerNamesTrimmedOrCreatedAfterLoad) {
  addLayer(u"Walls");
  struct Case {
    const char16_t* written;
    const char* expectedLayer;
  };
  // The second row has blanks around the name of an existing layer and must find it without making
  // a new one. Only the third row names a layer that does not exist.
  const Case cases[] = {{u"Walls", "Walls"}, {u"  Walls ", "Walls"}, {u"Doors", "Doors"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedLayer);
    OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    OdDxfLoaderController loader;
    filer->setController(&loader);
    filer->add(100, OdString(u"AcDbEntity"));
    filer->add(8, OdString(c.written));
    ASSERT_EQ(line->readDxfFields(filer.get()), eOk);
    // The line is let go before the delayed work runs, since that work may need to open the line
    // to give it its layer.
    line.release();
    // A missing layer waits for the end of the load.
    const bool missing = layerNamed(c.written).isNull() &&
                         layerNamed(OdString(c.written).trimLeft().trimRight()).isNull();
    EXPECT_EQ(loader.pending(), missing ? 1u : 0u);
    // The handler throws the current exception again, so a failure in the delayed work fails the
    // test instead of being swallowed.
    loader.runAll([] { throw; });
  }
  const OdDbObjectId created = layerNamed(u"Doors");
  ASSERT_FALSE(created.isNull());
  EXPECT_EQ(nameOf(created), "Doors");
}

// During a load, the entities naming one missing layer wait on one resolver: a file without a
// LAYER table names its layers entity by entity.
TEST_F(EntityIoTest, MissingLayerOfManyEntitiesResolvedOncePerName) {
  // Resolvers are shared by name while the database is marked as loading, so the mark has to be
  // set before the first entity is read.
  m_db->setBeingLoaded(true, OdDb::vAC32, 1);
  OdDxfLoaderController loader;
  const char16_t* const written[] = {u"Doors", u"Windows", u"Doors", u"Doors"};
  std::vector<OdDbObjectId> lines;
  for (const char16_t* name : written) {
    OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    // Each entity has its own filer but all share one loader, which is where the waiting resolvers
    // are kept.
    filer->setController(&loader);
    filer->add(100, OdString(u"AcDbEntity"));
    filer->add(8, OdString(name));
    ASSERT_EQ(line->readDxfFields(filer.get()), eOk);
    lines.push_back(line->selfId());
  }
  // Four entities name two layers, so two resolvers wait. One per entity would give 4.
  EXPECT_EQ(loader.pending(), 2u);
  loader.runAll([] { throw; });
  m_db->setBeingLoaded(false);
  const OdDbObjectId doors = layerNamed(u"Doors");
  const OdDbObjectId windows = layerNamed(u"Windows");
  ASSERT_FALSE(doors.isNull());
  ASSERT_FALSE(windows.isNull());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    OdDbObjectPtr line = lines[i].openObject();
    // Only the entity at index 1 named Windows. The others must all have got the one Doors layer,
    // including those that joined a resolver already waiting.
    EXPECT_EQ(OdDbEntity::cast(line.get())->layerId(), i == 1 ? windows : doors) << i;
  }
}

TEST_F(EntityIoTest, MissingLayerWithoutLoaderIsCreatedAtOnce) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  // With no controller there is no end of load to wait for, so the layer has to exist as soon as
  // the read returns.
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  filer->add(100, OdString(u"AcDbEntity"));
  filer->add(8, OdString(u"Fresh"));
  ASSERT_EQ(line->readDxfFields(filer.get()), eOk);
  EXPECT_FALSE(layerNamed(u"Fresh").isNull());
}

TEST_F(EntityIoTest, UnknownDxfLinetypeBecomesByLayerWithAuditLine) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  EntityIoAuditController controller;
  filer->setController(&controller);
  filer->add(100, OdString(u"AcDbEntity"));
  // Unlike a missing layer, a missing linetype is not created: its dash pattern cannot be known
  // from the name, so ByLayer takes its place and the name survives only in the audit message.
  filer->add(6, OdString(u"NoSuchType"));
  ASSERT_EQ(line->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(line->linetypeId(), m_db->idOfByLayerLinetype());
  ASSERT_EQ(controller.audit.values.size(), 1u);
  EXPECT_EQ(controller.audit.values[0], "LineType name \"NoSuchType\"");
}

TEST_F(EntityIoTest, R12PaperSpaceFlagFollowsTheOwnerChain) {
  struct Case {
    const char* what;
    OdDbObjectId top;
    bool flagged;
  };
  const Case cases[] = {{"paper space", m_db->idOfPaperSpaceBlock(), true},
                        {"model space", m_db->idOfModelSpaceBlock(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An attribute-like entity owned by an entity of the space.
    OdDbLinePtr holder = lineIn(c.top);
    // The direct owner is a line, so the writer has to go on up to the block to learn which space
    // this is.
    OdDbLinePtr owned = lineIn(holder->selfId());
    // A colour other than the default makes sure that group 62 is written at all.
    owned->setColorIndex(1);
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
    owned->writeDxfR12Fields(filer.get());
    const std::vector<int> codes = filer->codes();
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 67) != codes.end(), c.flagged);
    // The colour closes the entity part, before the line's first point.
    const auto point = std::find(codes.begin(), codes.end(), 10);
    // Keeps point - 1 within the list.
    ASSERT_NE(point, codes.begin());
    EXPECT_EQ(*(point - 1), 62);
  }
}

TEST_F(EntityIoTest, PropertiesByName) {
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  const OdDbObjectId walls = addLayer(u"Walls");
  EXPECT_EQ(line->setLayerByName(u"Walls"), eOk);
  EXPECT_EQ(line->layerId(), walls);
  // A failed lookup must leave the layer as it was, which the next check confirms.
  EXPECT_EQ(line->setLayerByName(u"Nowhere"), eKeyNotFound);
  EXPECT_EQ(line->layerId(), walls);

  line->setLinetypeByName(u"Continuous");
  EXPECT_EQ(line->linetypeId(), m_db->idOfContinuousLinetype());
  EXPECT_EQ(utf8(line->linetypeName()), "Continuous");
  // An unknown linetype name throws, where an unknown layer name only returns a code. A try block
  // is used because EXPECT_THROW checks the type of the error but not its code.
  try {
    line->setLinetypeByName(u"Nowhere");
    ADD_FAILURE() << "no throw";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidSymbolTableName);
  }

  OdDbLinePtr loose = OdDbLine::createObject();
  // Names are looked up in the tables of the entity's database, and a line not yet added has none.
  EXPECT_EQ(loose->setLayerByName(u"0"), eNoDatabase);
  EXPECT_THROW(loose->setPlotStyleNameByName(u"Normal"), OdError);

  // A new drawing uses colour-dependent plot styles.
  ASSERT_TRUE(odDbEntityCurrentValues(m_db.get()).colorDependentPlotStyles);
  EXPECT_EQ(line->setPlotStyleNameByName(u"ByLayer"), ePlotStyleInColorDependentMode);
  // With a null id the text comes from the colour index alone: 0 gives ByBlock, 300, beyond the
  // plain colours, gives ByLayer, and 7 gives Color_7.
  EXPECT_EQ(utf8(odPlotStyleNameText(m_db.get(), OdDbObjectId(), 0)), "ByBlock");
  EXPECT_EQ(utf8(odPlotStyleNameText(m_db.get(), OdDbObjectId(), 300)), "ByLayer");
  EXPECT_EQ(utf8(odPlotStyleNameText(m_db.get(), OdDbObjectId(), 7)), "Color_7");
}

TEST_F(EntityIoTest, DatabaseCurrentValuesFillOnlyWhatWasNotGiven) {
  OdDbLinePtr loose = OdDbLine::createObject();
  EXPECT_THROW(loose->applyDatabaseCurrentProperties(nullptr), OdError);

  OdDbDatabasePtr other = newDatabase();
  OdDbLinePtr line = lineIn(m_db->idOfModelSpaceBlock());
  try {
    // An entity already in a database takes current values from that one only. Ids from another
    // would point into the wrong drawing.
    line->applyDatabaseCurrentProperties(other.get());
    ADD_FAILURE() << "no throw";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eWrongDatabase);
  }

  const OdDbObjectId current = addLayer(u"Current");
  m_db->setCLAYER(current);
  loose->setColorIndex(4);
  loose->setVisibility(1);
  loose->applyDatabaseCurrentProperties(m_db.get());
  EXPECT_EQ(loose->layerId(), current);
  EXPECT_EQ(loose->colorIndex(), 4) << "the colour was given";
  // Visibility does not follow the rule for given values: it was set to 1 above and is still put
  // back to 0.
  EXPECT_EQ(loose->visibility(), 0);
  EXPECT_EQ(loose->lineweight(), -1);

  // An entity read from a file has every mark: only null references change.
  OdDbLinePtr read = OdDbLine::createObject();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(read.get());
  // Set by hand to stand for a finished read. With every mark present, the colour and lineweight
  // below count as given although no setter was called.
  record->m_setMarks = OdDbEntityImpl::kAllReadMarks;
  record->m_color = 0xC3000002;
  // The field holds a place in the list of lineweights, not the weight itself: place 3 is read
  // back as 13 below.
  record->m_lineweightIndex = 3;
  read->applyDatabaseCurrentProperties(m_db.get());
  EXPECT_EQ(read->colorIndex(), 2);
  EXPECT_EQ(read->lineweight(), 13);
  // The layer was marked as given too, but its id is null, and an entity cannot do without a
  // layer, so the current one is filled in.
  EXPECT_EQ(read->layerId(), current);
}
