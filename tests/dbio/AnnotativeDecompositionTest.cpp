// Annotative objects saved for a version without annotation scaling and read back: a multiline
// text and a reference of an annotative block with an attribute, each with records for 1:1, 1:2
// and 1:4 (tests/app/data/annotative_three_scales.dxf, current scale 1:2). Saved at R2007 under
// SAVEFIDELITY each becomes a reference of a block of three copies on "0 @ n" layers, listed in
// "ACDB_RECOMPOSE_DATA"; read back each is the object it was, with the same records.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "db/entities/blockrefs/OdDbAnnotativeDecomposition.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/dbio/AnnotativeRecordsSupport.h"

namespace annotative_decomposition {

constexpr OdUInt64 kText = 0x100;
constexpr OdUInt64 kReference = 0x110;

using annotative_records::openHandle;

std::string threeScalesDrawing() {
  return annotative_records::appDataDrawing("annotative_three_scales.dxf");
}

std::string nameOf(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (const OdDbNamedRecord* record = odDbNamedRecord(object.get()))
    return record->recordName().toUtf8();
  if (const OdDbScaleEntry* scale = odDbScaleEntry(object.get()))
    return scale->scaleEntryName().toUtf8();
  return "?";
}

// A group's value as text (ids by name).
std::string groupText(const OdDbDxfGroup& group) {
  return annotative_records::dxfGroupText(group, nameOf);
}

// The object's filed per-scale records as text, in order: each record's class and groups from
// its "AcDbObjectContextData" marker on, the scale by name, the record version left out (a file
// before 2010 keeps version 3).
std::vector<std::string> scaleData(const OdDbObject* object) {
  std::vector<std::string> texts;
  for (const OdDbAnnotScaleObjectContextDataPtr& record :
       odDbFiledContextRecords(object, OdString(u"ACDB_ANNOTATIONSCALES"))) {
    OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(
        OdDb::kFileFiler, OdDb::kDHL_CURRENT, record->hostDatabase());
    record->writeDxfFields(dxf.get());
    std::string text = record->isA()->name().toUtf8();
    bool started = false, versionSkipped = false;
    for (const OdDbDxfGroup& group : dxf->groups()) {
      if (group.code == 100 && groupText(group) == "AcDbObjectContextData") started = true;
      if (!started) continue;
      if (group.code == 70 && !versionSkipped) {
        versionSkipped = true;
        continue;
      }
      text += " | " + std::to_string(group.code) + " " + groupText(group);
    }
    texts.push_back(text);
  }
  return texts;
}

// The scale data of the text, the reference and the reference's attributes.
struct Annotative {
  std::vector<std::string> text, reference;
  std::vector<std::vector<std::string>> attributes;
  bool operator==(const Annotative&) const = default;
};

Annotative annotativeData(OdDbDatabase* db) {
  Annotative data;
  data.text = scaleData(openHandle(db, kText).get());
  OdDbObjectPtr object = openHandle(db, kReference);
  data.reference = scaleData(object.get());
  if (const OdDbBlockReference* ref = OdDbBlockReference::cast(object.get()).get())
    for (const OdDbObjectId& id : ref->attributeIds())
      data.attributes.push_back(scaleData(id.openObject(OdDb::kForRead).get()));
  return data;
}

std::vector<std::string> blockEntityLayers(const OdDbObjectId& blockId) {
  std::vector<std::string> layers;
  OdDbObjectPtr object = blockId.openObject(OdDb::kForRead);
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
  if (!block) return layers;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
    layers.push_back(entity.isNull() ? "?" : nameOf(entity->layerId()));
  }
  return layers;
}

// Model space's entities by kind, without the block's own markers (a file before 2010 writes
// them for the spaces, a newer one may leave them out).
std::vector<std::pair<std::string, std::size_t>> modelSpaceEntities(OdDbDatabase* db) {
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (const auto& count : kxdump::modelSpaceCounts(db))
    if (count.first != "BLOCK" && count.first != "ENDBLK") counts.push_back(count);
  return counts;
}

std::vector<OdUInt64> recomposeList(OdDbDatabase* db) {
  std::vector<OdUInt64> handles;
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(root.get());
  if (dictionary.isNull()) return handles;
  OdDbXrecordPtr list =
      OdDbXrecord::cast(dictionary->openEntryByName(u"ACDB_RECOMPOSE_DATA").get());
  if (list.isNull()) return handles;
  for (OdResBufPtr item = list->rbChain(); !item.isNull(); item = item->next())
    if (item->restype() == 330) handles.push_back(OdUInt64(item->getObjectId().handle()));
  return handles;
}

TEST(AnnotativeDecomposition, SavedAtR2007EachObjectIsABlockOfOneCopyAScale) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  const std::string saved = kxdump::writeDxf(db, OdDb::vAC21);
  EXPECT_NE(saved.find("ACDB_RECOMPOSE_DATA"), std::string::npos);

  for (const auto& [handle, application] : {std::pair{kText, "AcadAnnotativeMTextDecomposition"},
                                            std::pair{kReference, "AcadAnnotativeDecomposition"}}) {
    SCOPED_TRACE(handle);
    // The reference stands under the object's handle, in model space.
    OdDbObjectPtr object = openHandle(db, handle);
    const OdDbBlockReference* ref = OdDbBlockReference::cast(object.get()).get();
    ASSERT_NE(ref, nullptr);
    EXPECT_TRUE(ref->isA() == OdDbBlockReference::desc());
    EXPECT_FALSE(ref->xdataForApplication(OdString::fromUtf8(application)).isNull());
    EXPECT_TRUE(ref->xdataForApplication(u"AcadAnnotative").isNull());
    EXPECT_TRUE(scaleData(ref).empty());
    EXPECT_EQ(ref->owningObjectId(), db->idOfModelSpaceBlock());
    EXPECT_EQ(nameOf(ref->blockTableRecord()).substr(0, 2), "*U");
    EXPECT_EQ(blockEntityLayers(ref->blockTableRecord()),
              (std::vector<std::string>{"0 @ 1", "0 @ 2", "0 @ 4"}));
    // Each copy keeps its scale's record alone, as the default, and is no longer annotative.
    OdDbObjectPtr blockObject = ref->blockTableRecord().openObject(OdDb::kForRead);
    const std::vector<std::string> scales = {"1:1", "1:2", "1:4"};
    std::size_t n = 0;
    for (OdDbBlockEntityIteratorPtr it =
             OdDbBlockTableRecord::cast(blockObject.get())->newIterator();
         !it->done(); it->step(), ++n) {
      OdDbObjectPtr copy = it->entity();
      EXPECT_TRUE(copy->xdataForApplication(u"AcadAnnotative").isNull());
      const std::vector<std::string> records = scaleData(copy.get());
      ASSERT_EQ(records.size(), 1u);
      EXPECT_NE(records[0].find("290 1 | 100 AcDbAnnotScaleObjectContextData | 340 " + scales[n]),
                std::string::npos)
          << records[0];
    }
  }
  // The copies at 1:2 and 1:4 are what the objects show there: the text twice and four times as
  // high at its records' places, the reference twice and four times as large, its attribute
  // above the post's top.
  OdDbObjectPtr textRef = openHandle(db, kText);
  OdDbObjectPtr textBlock =
      OdDbBlockReference::cast(textRef.get())->blockTableRecord().openObject(OdDb::kForRead);
  std::vector<std::pair<double, double>> texts;
  for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(textBlock.get())->newIterator();
       !it->done(); it->step()) {
    OdDbMTextPtr text = OdDbMText::cast(it->entity().get());
    ASSERT_FALSE(text.isNull());
    texts.emplace_back(text->location().y, text->textHeight());
  }
  EXPECT_EQ(texts, (std::vector<std::pair<double, double>>{{0, 2.5}, {10, 5}, {30, 10}}));

  EXPECT_EQ(recomposeList(db), (std::vector<OdUInt64>{kText, kReference}));
}

TEST(AnnotativeDecomposition, ReadBackTheObjectsHaveTheirRecordsAgain) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  const Annotative original = annotativeData(read.db.get());
  ASSERT_EQ(original.text.size(), 3u);
  ASSERT_EQ(original.reference.size(), 3u);
  ASSERT_EQ(original.attributes.size(), 1u);
  ASSERT_EQ(original.attributes[0].size(), 3u);
  const auto counts = modelSpaceEntities(read.db.get());

  kxdump::ReadResult back = kxdump::readBytes(kernel, kxdump::writeDxf(read.db.get(), OdDb::vAC21));
  ASSERT_TRUE(back.db) << back.recoverError;
  EXPECT_FALSE(back.recovered);
  OdDbDatabase* db = back.db.get();
  EXPECT_EQ(annotativeData(db), original);
  EXPECT_EQ(modelSpaceEntities(db), counts);
  // Both stand on their layer again, the text annotative and as it is at 1:1.
  OdDbObjectPtr textObject = openHandle(db, kText);
  OdDbMTextPtr text = OdDbMText::cast(textObject.get());
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(nameOf(text->layerId()), "0");
  EXPECT_FALSE(text->xdataForApplication(u"AcadAnnotative").isNull());
  EXPECT_EQ(text->location(), OdGePoint3d(0, 0, 0));
  OdDbObjectPtr refObject = openHandle(db, kReference);
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refObject.get());
  ASSERT_FALSE(ref.isNull());
  EXPECT_EQ(nameOf(ref->layerId()), "0");
  EXPECT_EQ(nameOf(ref->blockTableRecord()), "TAGGED");
  EXPECT_EQ(ref->position(), OdGePoint3d(30, 0, 0));
  EXPECT_TRUE(ref->xdataForApplication(u"AcadAnnotativeDecomposition").isNull());
  // The read consumed the list.
  EXPECT_TRUE(recomposeList(db).empty());
}

// A copy whose layer names no scale is no copy of a decomposition: the reference stays as it is.
// The 1:1 copies of both objects share the layer "0 @ 1", whose information goes.
TEST(AnnotativeDecomposition, ACopyOnALayerWithoutScaleLeavesTheReference) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  std::string saved = kxdump::writeDxf(read.db.get(), OdDb::vAC21);
  // The first per-scale layer's scale information goes.
  const std::size_t at = saved.find("ASDK_XREC_ANNO_SCALE_INFO");
  ASSERT_NE(at, std::string::npos);
  saved.replace(at, 25, "ASDK_XREC_ANNO_SCALE_GONE");
  kxdump::ReadResult back = kxdump::readBytes(kernel, saved);
  ASSERT_TRUE(back.db) << back.recoverError;
  int references = 0;
  for (OdUInt64 handle : {kText, kReference}) {
    OdDbObjectPtr object = openHandle(back.db.get(), handle);
    if (const OdDbBlockReference* ref = OdDbBlockReference::cast(object.get()).get();
        ref && blockEntityLayers(ref->blockTableRecord()).size() == 3)
      ++references;
  }
  EXPECT_EQ(references, 2);
}

// A copy with more attributes than the first is damage: that reference stays as read and the
// read says so; the text is built back all the same.
TEST(AnnotativeDecomposition, ACopyWithMoreAttributesThanTheFirstLeavesItsReference) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  kxdump::writeDxf(db, OdDb::vAC21);
  {
    OdDbObjectPtr refObject = openHandle(db, kReference);
    OdDbObjectPtr blockObject =
        OdDbBlockReference::cast(refObject.get())->blockTableRecord().openObject(OdDb::kForRead);
    OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(blockObject.get())->newIterator();
    it->step();
    it->step();
    OdDbBlockReferencePtr last = OdDbBlockReference::cast(it->entity(OdDb::kForWrite).get());
    ASSERT_FALSE(last.isNull());
    OdDbAttributePtr extra = OdDbAttribute::createObject();
    extra->storeTag(u"MORE");
    last->appendAttribute(extra.get());
  }
  kernel.host().m_warnings.clear();
  kxdump::ReadResult back = kxdump::readBytes(kernel, kxdump::writeDxf(db));
  ASSERT_TRUE(back.db) << back.recoverError;
  OdDbObjectPtr ref = openHandle(back.db.get(), kReference);
  ASSERT_FALSE(OdDbBlockReference::cast(ref.get()).isNull());
  EXPECT_EQ(nameOf(OdDbBlockReference::cast(ref.get())->blockTableRecord()).substr(0, 2), "*U");
  EXPECT_FALSE(OdDbMText::cast(openHandle(back.db.get(), kText).get()).isNull());
  bool told = false;
  for (const std::string& warning : kernel.host().m_warnings)
    told = told || warning.find("Recompose of object 110") != std::string::npos;
  EXPECT_TRUE(told);
}

// A reference whose block holds one reference a scale, each with that scale's attributes
// ("AcadAnnotativeAttributeDecomposition"): the first becomes the reference, its attribute with
// the records of all three. One entity of the block that is no reference leaves it as read.
TEST(AnnotativeDecomposition, AttributesOfPerScaleReferencesAreGatheredBack) {
  for (const bool withLine : {false, true}) {
    SCOPED_TRACE(withLine);
    kxdump::Kernel kernel;
    kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
    ASSERT_TRUE(read.db) << read.recoverError;
    OdDbDatabase* db = read.db.get();
    const Annotative original = annotativeData(db);
    kxdump::writeDxf(db, OdDb::vAC21);
    {
      OdDbObjectPtr refObject =
          db->getOdDbObjectId(OdDbHandle(kReference)).openObject(OdDb::kForWrite);
      OdDbBlockReference* ref = OdDbBlockReference::cast(refObject.get()).get();
      ASSERT_NE(ref, nullptr);
      ref->setXData(OdResBuf::newRb(1001, OdString(u"AcadAnnotativeDecomposition")).get());
      odSetAnnotativeXData(ref, u"AcadAnnotativeAttributeDecomposition");
      if (withLine) {
        OdDbObjectPtr blockObject = ref->blockTableRecord().openObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        OdDbBlockTableRecord::cast(blockObject.get())->appendOdDbEntity(line.get());
      }
    }
    kxdump::ReadResult back = kxdump::readBytes(kernel, kxdump::writeDxf(db));
    ASSERT_TRUE(back.db) << back.recoverError;
    OdDbObjectPtr refObject = openHandle(back.db.get(), kReference);
    const OdDbBlockReference* ref = OdDbBlockReference::cast(refObject.get()).get();
    ASSERT_NE(ref, nullptr);
    if (withLine) {
      EXPECT_EQ(nameOf(ref->blockTableRecord()).substr(0, 2), "*U");
      continue;
    }
    EXPECT_EQ(nameOf(ref->blockTableRecord()), "TAGGED");
    EXPECT_EQ(annotativeData(back.db.get()).attributes, original.attributes);
  }
}

std::string annotativeObjectsDrawing() {
  return annotative_records::appDataDrawing("annotative_objects.dxf");
}

// The spacing of the hatch's one pattern line: the length of its offset.
double hatchLineSpacing(const OdDbHatch* hatch) {
  const OdHatchPattern lines = hatch->hatchImpl()->m_patternLines;
  if (lines.size() != 1) return -1;
  return std::hypot(lines[0].offsetX, lines[0].offsetY);
}

// The hatch of annotative_objects.dxf (user-defined, one line, records for 1:1 and 1:2): saved
// at R2007 it is a reference of a block of two copies, lines 2 apart on "0 @ 1" and 4 apart on
// "0 @ 2", like the text, the reference and the dimension of that drawing; read back it is the
// one hatch it was, with both records.
TEST(AnnotativeDecomposition, AHatchOfTwoScalesIsABlockOfTwoCopiesAndComesBack) {
  constexpr OdUInt64 kHatch = 0x120;
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeObjectsDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  const std::vector<std::string> original = scaleData(openHandle(db, kHatch).get());
  ASSERT_EQ(original.size(), 2u);
  const auto counts = modelSpaceEntities(db);
  const std::string saved = kxdump::writeDxf(db, OdDb::vAC21);

  OdDbObjectPtr object = openHandle(db, kHatch);
  const OdDbBlockReference* ref = OdDbBlockReference::cast(object.get()).get();
  ASSERT_NE(ref, nullptr);
  EXPECT_FALSE(ref->xdataForApplication(u"AcadAnnotativeDecomposition").isNull());
  EXPECT_EQ(nameOf(ref->blockTableRecord()).substr(0, 2), "*U");
  EXPECT_EQ(blockEntityLayers(ref->blockTableRecord()),
            (std::vector<std::string>{"0 @ 1", "0 @ 2"}));
  OdDbObjectPtr blockObject = ref->blockTableRecord().openObject(OdDb::kForRead);
  std::vector<double> spacings;
  for (OdDbBlockEntityIteratorPtr it = OdDbBlockTableRecord::cast(blockObject.get())->newIterator();
       !it->done(); it->step()) {
    OdDbHatchPtr copy = OdDbHatch::cast(it->entity().get());
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(scaleData(copy.get()).size(), 1u);
    spacings.push_back(hatchLineSpacing(copy.get()));
  }
  ASSERT_EQ(spacings.size(), 2u);
  EXPECT_NEAR(spacings[0], 2, 1e-9);
  EXPECT_NEAR(spacings[1], 4, 1e-9);
  int anonymous = 0;
  for (const std::string& name : kxdump::tableRecordNames(db, "BLOCK_RECORD"))
    if (name.rfind("*U", 0) == 0) ++anonymous;
  EXPECT_EQ(anonymous, 4);
  EXPECT_EQ(recomposeList(db), (std::vector<OdUInt64>{0x100, 0x110, kHatch, 0x130}));

  kxdump::ReadResult back = kxdump::readBytes(kernel, saved);
  ASSERT_TRUE(back.db) << back.recoverError;
  EXPECT_FALSE(back.recovered);
  OdDbObjectPtr again = openHandle(back.db.get(), kHatch);
  OdDbHatchPtr hatch = OdDbHatch::cast(again.get());
  ASSERT_FALSE(hatch.isNull());
  EXPECT_EQ(nameOf(hatch->layerId()), "0");
  EXPECT_EQ(hatch->owningObjectId(), back.db->idOfModelSpaceBlock());
  EXPECT_FALSE(hatch->xdataForApplication(u"AcadAnnotative").isNull());
  EXPECT_NEAR(hatchLineSpacing(hatch.get()), 2, 1e-9);
  EXPECT_EQ(scaleData(hatch.get()), original);
  EXPECT_EQ(modelSpaceEntities(back.db.get()), counts);
  EXPECT_TRUE(recomposeList(back.db.get()).empty());
}

// A reference marked as a hatch that was not annotative ("AcadNonAnnoHatchDecomposition") is
// built back into that hatch, with its records, but not made annotative.
TEST(AnnotativeDecomposition, AHatchMarkedNotAnnotativeComesBackNotAnnotative) {
  constexpr OdUInt64 kHatch = 0x120;
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeObjectsDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  const std::vector<std::string> original = scaleData(openHandle(db, kHatch).get());
  kxdump::writeDxf(db, OdDb::vAC21);
  {
    OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(kHatch)).openObject(OdDb::kForWrite);
    OdDbBlockReference* ref = OdDbBlockReference::cast(object.get()).get();
    ASSERT_NE(ref, nullptr);
    ref->setXData(OdResBuf::newRb(1001, OdString(u"AcadAnnotativeDecomposition")).get());
    odSetAnnotativeXData(ref, u"AcadNonAnnoHatchDecomposition");
  }
  kxdump::ReadResult back = kxdump::readBytes(kernel, kxdump::writeDxf(db));
  ASSERT_TRUE(back.db) << back.recoverError;
  OdDbObjectPtr again = openHandle(back.db.get(), kHatch);
  OdDbHatchPtr hatch = OdDbHatch::cast(again.get());
  ASSERT_FALSE(hatch.isNull());
  EXPECT_TRUE(hatch->xdataForApplication(u"AcadAnnotative").isNull());
  EXPECT_EQ(scaleData(hatch.get()), original);
}

// An object of one scale needs no copies: saved, it stands on that scale's layer, listed for
// recomposition; read back it is on its own layer again with its one record.
TEST(AnnotativeDecomposition, AnObjectOfOneScaleMovesOntoItsScaleLayerAndBack) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  {
    OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(kText)).openObject(OdDb::kForWrite);
    odDbKeepOnlyScaleRecord(OdDbEntity::cast(object.get()).get(),
                            db->getOdDbObjectId(OdDbHandle(0x42)));
  }
  const std::vector<std::string> one = scaleData(openHandle(db, kText).get());
  ASSERT_EQ(one.size(), 1u);
  const std::string saved = kxdump::writeDxf(db, OdDb::vAC21);
  OdDbObjectPtr textObject = openHandle(db, kText);
  OdDbMTextPtr text = OdDbMText::cast(textObject.get());
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(nameOf(text->layerId()), "0 @ 2");
  EXPECT_EQ(text->location(), OdGePoint3d(0, 10, 0));
  EXPECT_EQ(recomposeList(db), (std::vector<OdUInt64>{kText, kReference}));

  kxdump::ReadResult back = kxdump::readBytes(kernel, saved);
  ASSERT_TRUE(back.db) << back.recoverError;
  OdDbObjectPtr again = openHandle(back.db.get(), kText);
  ASSERT_FALSE(OdDbMText::cast(again.get()).isNull());
  EXPECT_EQ(nameOf(OdDbEntity::cast(again.get())->layerId()), "0");
  EXPECT_EQ(scaleData(again.get()), one);
}

// SAVEFIDELITY 0: no copies; each object keeps what it shows at the current scale 1:2, which
// becomes its default record, and nothing is listed for recomposition.
TEST(AnnotativeDecomposition, WithoutFidelityTheObjectsKeepTheCurrentScale) {
  kxdump::Kernel kernel;
  kernel.host().setSAVEFIDELITY(0);
  kxdump::ReadResult read = kxdump::readFile(kernel, threeScalesDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  const std::string saved = kxdump::writeDxf(db, OdDb::vAC21);
  kernel.host().setSAVEFIDELITY(1);
  EXPECT_EQ(saved.find(" @ "), std::string::npos);
  EXPECT_TRUE(recomposeList(db).empty());
  OdDbObjectPtr textObject = openHandle(db, kText);
  OdDbMTextPtr text = OdDbMText::cast(textObject.get());
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text->location(), OdGePoint3d(0, 10, 0));
  const std::vector<std::string> records = scaleData(text.get());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_NE(records[1].find("290 1"), std::string::npos) << records[1];
  EXPECT_NE(records[0].find("290 0"), std::string::npos) << records[0];
}

}  // namespace annotative_decomposition
