// Saving legacy materials into a drawing: the holder block and its attribute definitions, the
// holder's record and attributes, the refusals, and the saved holder read back after its
// records went through the DWG and DXF filers.
#include <gtest/gtest.h>
#include "LegacyRenderTestEnvironment.h"
#include <vector>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "legacyrender/OdAveMaterialHolder.h"
#include "legacyrender/OdAveMaterialRecord.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "legacyrender/OdAveProceduralMaterials.h"
#include "legacyrender/OdAveXData.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// Saves materials of each kind into new drawings and compares what the drawing then holds with
// what was saved. The comparison goes through two flattened views: the list of record items a
// material writes, and the "TAG=text" lines of a holder's attributes. A save leaves the holder's
// id in the material, and a later save without a database goes back to that holder, so the order
// of saves within a test matters. The refusal tests check the error code first and then that the
// drawing still holds what it held before.
class LegacyMaterialSaveTest : public LegacyRenderTestEnvironment {
 protected:

};

// The record a material writes: two materials are equal when they write the same items.
std::vector<OdResBuf::Value> recordValues(const OdAveMaterial& material) {
  OdAveProceduralData procedural;
  const bool kind = material.materialKind() != OdAveMaterial::kStandard;
  // Only the procedural kinds have a parameter block; for a standard material the writer gets a
  // null pointer instead of an empty block.
  if (kind) material.impl().writeProceduralData(procedural);
  std::vector<OdResBuf::Value> values;
  const OdResBufPtr chain = odAveWriteMaterialRecord(material.impl(), kind ? &procedural : nullptr);
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    // The item's code goes in ahead of its value, so two records with equal values under different
    // codes still compare unequal.
    values.push_back(OdInt64(item->restype()));
    values.push_back(item->value());
  }
  return values;
}

// Gives one "TAG=text" string per attribute in the order the holder lists them. The tests index
// the result by position, so that order is part of what they check.
std::vector<OdString> attributeTexts(const OdDbObjectId& holderId) {
  std::vector<OdString> texts;
  const auto holder = odAveOpenAs<OdDbBlockReference>(holderId);
  for (const OdDbObjectId& id : holder->attributeIds()) {
    const auto attribute = odAveOpenAs<OdDbAttribute>(id);
    texts.push_back(attribute->fetchTag() + u"=" + attribute->fetchTextString());
  }
  return texts;
}

// One material to save, with the label that names it in a failure trace.
struct Sample {
  const char* what;
  OdAveMaterialPtr material;
};

// Builds new materials on each call, so a holder id or a change left by one format's run does not
// reach the next.
std::vector<Sample> samples() {
  std::vector<Sample> out;
  OdAveMaterialPtr brick = OdAveMaterial::createObject();
  brick->impl().name = u"Brick";
  out.push_back({"standard with defaults", brick});

  OdAveMaterialPtr rich = OdAveMaterial::createObject();
  OdAveMaterialImpl& r = rich->impl();
  r.name = u"Wood:Oak/1";  // the conversion repairs it; the record keeps it as written
  r.description = u"varnished";
  r.diffuseColor = {0.5, 0.25, 1.0};
  r.ambientFactor = 0.125;
  r.diffuseMap.fileName = u"oak.tga";
  r.diffuseMap.uScale = 2.0;
  r.diffuseMap.reciprocalScale = true;
  rich->reflectionMap().fileName = u"sky.tga";
  r.transparency = 0.25;
  r.linkedMaterialHandle = u"2F";
  out.push_back({"standard with maps, a name needing repair", rich});

  OdAveMaterialPtr granite = OdAveGraniteMaterial::createObject();
  granite->impl().name = u"Granite";
  // impl() gives the base type; the cast holds because the object was created as granite just
  // above.
  static_cast<OdAveGraniteMaterialImpl&>(granite->impl()).factors[2] = 0.375;
  out.push_back({"granite", granite});
  OdAveMaterialPtr marble = OdAveMarbleMaterial::createObject();
  marble->impl().name = u"Marble";
  static_cast<OdAveMarbleMaterialImpl&>(marble->impl()).count = 7;
  out.push_back({"marble", marble});
  OdAveMaterialPtr wood = OdAveWoodMaterial::createObject();
  wood->impl().name = u"Wood";
  static_cast<OdAveWoodMaterialImpl&>(wood->impl()).colors[1] = {0.1, 0.2, 0.3};
  out.push_back({"wood", wood});

  // Longer than the 255 characters of the oldest text items, and beyond ASCII.
  OdAveMaterialPtr longName = OdAveMaterial::createObject();
  // 300 letters and one accented character make 301, so both the length and the encoding are put
  // to the test.
  longName->impl().name = OdString(std::u16string(300, u'x').c_str()) + u"\u00e9";
  out.push_back({"long name", longName});
  return out;
}

TEST_F(LegacyMaterialSaveTest, ANewMaterialGetsTheBlockAHolderAndItsAttributes) {
  OdDbDatabasePtr db = newDatabase();
  OdAveMaterialPtr brick = OdAveMaterial::createObject();
  brick->impl().name = u"Brick";
  // The second argument asks for a particular handle, which the new holder must then carry.
  ASSERT_EQ(brick->saveToDrawing(db.get(), OdDbHandle(0x4A0)), eOk);
  const OdDbObjectId holderId = brick->holderId();
  EXPECT_EQ(OdUInt64(holderId.handle()), 0x4A0u);

  OdDbObjectIdArray holders;
  odAveCollectMaterialHolders(db.get(), holders);
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0], holderId);
  const auto holder = odAveOpenAs<OdDbBlockReference>(holderId);
  EXPECT_EQ(holder->owningObjectId(), db->idOfModelSpaceBlock());
  EXPECT_EQ(holder->position(), OdGePoint3d::kOrigin);
  // Adding a name gives false when it is registered already, so these checks show that the save
  // registered the three applications itself.
  for (const OdChar* app : {u"AVE_ENTITY_MATERIAL", u"AVE_GLOBAL", u"AVE_RENDER"})
    EXPECT_FALSE(db->addRegisteredApplication(OdString(app)));

  // The block: the 23 invisible definitions, by layer, on layer 0, centred.
  const auto block = odAveOpenAs<OdDbBlockTableRecord>(holder->blockTableRecord());
  std::vector<OdString> tags;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    const auto definition = odAveOpenAs<OdDbAttributeDefinition>(it->objectId());
    tags.push_back(definition->fetchTag());
    EXPECT_TRUE(definition->fetchInvisible());
    EXPECT_EQ(definition->colorIndex(), 256);
    EXPECT_EQ(definition->layerId(), db->idOfLayerZero());
    EXPECT_EQ(definition->fetchHorizontalMode(), 1);
    EXPECT_DOUBLE_EQ(definition->fetchHeight(), 0.2);
  }
  ASSERT_EQ(tags.size(), 23u);
  EXPECT_EQ(tags.front(), OdString(u"NAME"));
  EXPECT_EQ(tags.back(), OdString(u"TCCOORD"));

  // The attributes: the three the material fills, the others from their definitions.
  const std::vector<OdString> texts = attributeTexts(holderId);
  // One attribute for each definition in the block, in the same order: index 0 is NAME and index
  // 22 is TCCOORD, matching the first and last tags above.
  ASSERT_EQ(texts.size(), 23u);
  EXPECT_EQ(texts[0], OdString(u"NAME=Brick"));
  // A material whose diffuse colour was never set writes -1 for each component; the second save
  // below sets one and gets 1.0000,0.5000,0.0000 here.
  EXPECT_EQ(texts[2], OdString(u"COLOR=-1.0000,-1.0000,-1.0000"));
  EXPECT_EQ(texts[4], OdString(u"SURFACE=(\"nullsurf\" \"\")"));
  EXPECT_EQ(texts[5], OdString(u"SURF1=(11 \"Ka\" \"0.70\")(11 \"Kd\" \"1.00\")(11 \"Ks\" \"0.20\")"
                               u"(11 \"roughness\" \"0.50\")"));
  EXPECT_EQ(texts[22], OdString(u"TCCOORD=0.0 0.0 1.0 0.0 0.0 1.0 1.0 1.0"));

  // Saved again with other values, it rewrites the same holder.
  brick->impl().diffuseColor = {1.0, 0.5, 0.0};
  brick->impl().roughness = 0.125;
  // Without a database the save goes to the holder the material already has. A material that has
  // none is refused with eNoDatabase, as a later test shows.
  ASSERT_EQ(brick->saveToDrawing(nullptr), eOk);
  EXPECT_EQ(brick->holderId(), holderId);
  odAveCollectMaterialHolders(db.get(), holders);
  // The same array is passed a second time, so a count of 1 also means the collector replaces its
  // contents and does not add to them.
  EXPECT_EQ(holders.size(), 1u);
  EXPECT_EQ(attributeTexts(holderId)[2], OdString(u"COLOR=1.0000,0.5000,0.0000"));
  EXPECT_EQ(recordValues(*odAveReadMaterial(holderId)), recordValues(*brick));
}

// Writes every object of the holder through a file filer of the format and reads it back into
// the same object, its record and attribute texts taken away in between: what comes back is
// what the filer carried.
void roundTrip(const OdDbObjectId& holderId, bool dwg, int version) {
  // The ids are gathered before anything is opened for writing; the holder comes first, then its
  // attributes, and each object travels through a filer of its own.
  std::vector<OdDbObjectId> ids = {holderId};
  const std::vector<OdDbObjectId> attributes =
      odAveOpenAs<OdDbBlockReference>(holderId)->attributeIds();
  ids.insert(ids.end(), attributes.begin(), attributes.end());
  OdDbDatabase* db = holderId.databaseOfStub();
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.safeOpenObject(OdDb::kForWrite);
    if (dwg) {
      auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, db);
      object->writeDwgRecord(filer.get());
      // A chain of the application name alone holds no items for it, so the record is gone before
      // the read and cannot pass for one the filer brought back.
      object->setXData(OdResBuf::newRb(1001, OdString(odave::kMaterialApp)).get());
      // The holder itself fails this cast, so only the attributes have their text emptied.
      if (auto* attribute = dynamic_cast<OdDbAttribute*>(object.get()))
        attribute->storeTextString(u"");
      filer->rewind();
      // A failed assertion here leaves only this helper; the calling test goes on to its own
      // comparisons.
      ASSERT_EQ(object->readDwgRecord(filer.get()), eOk);
    } else {
      auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
      // The object is written from a read-only opening, so the write opening is given up first and
      // taken again afterwards for the read.
      object.release();
      id.safeOpenObject()->writeDxfRecord(filer.get());
      object = id.safeOpenObject(OdDb::kForWrite);
      object->setXData(OdResBuf::newRb(1001, OdString(odave::kMaterialApp)).get());
      if (auto* attribute = dynamic_cast<OdDbAttribute*>(object.get()))
        attribute->storeTextString(u"");
      filer->rewind();
      // readDxfRecord starts at the item after the first, so one item is taken off beforehand.
      filer->nextItem();
      ASSERT_EQ(object->readDxfRecord(filer.get()), eOk);
    }
  }
}

TEST_F(LegacyMaterialSaveTest, SavedMaterialsReadBackEqualThroughDwgAndDxf) {
  const struct {
    const char* what;
    bool dwg;
    int version;
  } formats[] = {{"DWG 2004", true, OdDb::vAC18},
                 {"DWG 2018", true, OdDb::vAC32},
                 {"DXF 2000", false, OdDb::vAC15},
                 {"DXF 2018", false, OdDb::vAC32}};
  // Four formats and six samples give 24 round trips, each in a database of its own.
  for (const auto& format : formats) {
    for (const Sample& sample : samples()) {
      SCOPED_TRACE(std::string(format.what) + ", " + sample.what);
      OdDbDatabasePtr db = newDatabase();
      OdAveMaterial& material = *sample.material;
      // With no holder id the save makes a new holder in this database and does not look for an
      // earlier one.
      material.impl().holderId = OdDbObjectId();
      ASSERT_EQ(material.saveToDrawing(db.get()), eOk);
      const OdDbObjectId holderId = material.holderId();
      // Taken before the round trip, while the texts are still those the save wrote, to be
      // compared with what the filers bring back.
      const std::vector<OdString> texts = attributeTexts(holderId);
      roundTrip(holderId, format.dwg, format.version);
      const OdAveMaterialPtr read = odAveReadMaterial(holderId);
      ASSERT_FALSE(read.isNull());
      EXPECT_EQ(read->materialKind(), material.materialKind());
      EXPECT_EQ(read->holderId(), holderId);
      EXPECT_EQ(recordValues(*read), recordValues(material));
      EXPECT_EQ(attributeTexts(holderId), texts);
      // The attribute carries the name unrepaired, so the sample "Wood:Oak/1" must show up here
      // with its colon and slash.
      EXPECT_EQ(texts[0], OdString(u"NAME=") + material.name());
    }
  }
}

TEST_F(LegacyMaterialSaveTest, SavingRefusesWhatItCannotKeepAndWritesNothing) {
  OdDbDatabasePtr db = newDatabase();
  OdAveMaterialPtr material = OdAveMaterial::createObject();
  material->impl().name = u"Brick";
  // The material has neither a holder nor a database given, so the save has nowhere to go.
  EXPECT_EQ(material->saveToDrawing(nullptr), eNoDatabase);

  OdAveMaterialPtr unnamed = OdAveMaterial::createObject();
  EXPECT_EQ(unnamed->saveToDrawing(db.get()), eInvalidKey);
  // Too large for the holder's data: the drawing gets neither a block nor a holder.
  OdAveMaterialPtr huge = OdAveMaterial::createObject();
  huge->impl().name = OdString(std::u16string(9000, u'n').c_str());
  EXPECT_EQ(huge->saveToDrawing(db.get()), eInvalidInput);
  EXPECT_TRUE(huge->holderId().isNull());

  // The handle asked for belongs to the model space block already.
  EXPECT_EQ(material->saveToDrawing(db.get(), OdDbHandle(db->idOfModelSpaceBlock().handle())),
            eHandleExists);
  // Three saves into this database have been refused by now, and none may have left the holder
  // block behind.
  EXPECT_TRUE(odAveOpenAs<OdDbBlockTable>(db->idOfBlockTable())->getAt(u"RM_SDB").isNull());
  ASSERT_EQ(material->saveToDrawing(db.get()), eOk);
  OdAveMaterialPtr other = OdAveMaterial::createObject();
  // Differs from the saved "Brick" in letter case only, which still counts as the same name.
  other->impl().name = u"BRICK";
  EXPECT_EQ(other->saveToDrawing(db.get()), eInvalidKey);
  OdDbObjectIdArray holders;
  odAveCollectMaterialHolders(db.get(), holders);
  EXPECT_EQ(holders.size(), 1u);

  // A material of one drawing saved into another gets a holder there.
  OdDbDatabasePtr second = newDatabase();
  OdAveMaterialPtr read = odAveReadMaterial(material->holderId());
  // The material read has a holder in the first drawing, but the database given here decides, so
  // it gets a new one and its holder id moves there.
  ASSERT_EQ(read->saveToDrawing(second.get()), eOk);
  EXPECT_EQ(read->holderId().databaseOfStub(), second.get());
  EXPECT_NE(read->holderId(), material->holderId());

  // An oversized record for a holder that has one keeps the old record.
  read->impl().name = huge->name();
  EXPECT_EQ(read->saveToDrawing(nullptr), eInvalidInput);
  EXPECT_EQ(odAveReadMaterialHolderName(read->holderId()), OdString(u"Brick"));
}

TEST_F(LegacyMaterialSaveTest, DamagedHoldersAreWrittenOrRefusedWhole) {
  OdDbDatabasePtr db = newDatabase();
  // A holder without attributes (and without a record) takes the record alone.
  const OdDbObjectId bare = odAveCreateMaterialHolder(db.get(), OdDbHandle());
  for (const OdDbObjectId& id : odAveOpenAs<OdDbBlockReference>(bare)->attributeIds())
    odAveOpenAs<OdDbAttribute>(id, OdDb::kForWrite)->setErasedState(true);
  OdAveMaterialPtr material = OdAveMaterial::createObject();
  material->impl().name = u"Bare";
  // Setting the id by hand points the save, which gets no database, at the stripped holder.
  material->impl().holderId = bare;
  ASSERT_EQ(material->saveToDrawing(nullptr), eOk);
  EXPECT_EQ(odAveReadMaterialHolderName(bare), OdString(u"Bare"));

  // A holder id that names no block reference.
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
          ->appendOdDbEntity(line.get());
  // The line is closed before the save opens it through its id.
  line.release();
  material->impl().name = u"Line";
  material->impl().holderId = lineId;
  EXPECT_EQ(material->saveToDrawing(nullptr), eInvalidInput);

  // A holder whose attribute list names a line, as a damaged DWG record can: the save raises
  // and the holder keeps its record.
  OdAveMaterialPtr brick = OdAveMaterial::createObject();
  brick->impl().name = u"Brick";
  ASSERT_EQ(brick->saveToDrawing(db.get()), eOk);
  {
    OdDbObjectPtr holder = brick->holderId().safeOpenObject(OdDb::kForWrite);
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
    holder->writeDwgRecord(filer.get());
    // Puts the line's id in place of the first attribute's among the recorded values. The kind is
    // tested first because std::get throws on a value that holds another type.
    for (auto& item : filer->log().editableItems())
      if (item.kind == OdDbDwgValueLog::Kind::kHardOwnershipId &&
          std::get<OdDbObjectId>(item.value) ==
              OdDbBlockReference::cast(holder.get())->attributeIds().front())
        item.value = lineId;
    filer->rewind();
    ASSERT_EQ(holder->readDwgRecord(filer.get()), eOk);
  }
  // The new name makes the outcome visible: if the failed save had touched the record, the last
  // check would read "Renamed" and not "Brick".
  brick->impl().name = u"Renamed";
  try {
    brick->saveToDrawing(nullptr);
    // Reached only when the save returns normally, whatever code it gives; this case must end in
    // an exception.
    ADD_FAILURE() << "no error raised";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNotThatKindOfClass);
  }
  EXPECT_EQ(odAveReadMaterialHolderName(brick->holderId()), OdString(u"Brick"));
}

}  // namespace
