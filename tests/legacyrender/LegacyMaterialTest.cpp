// Legacy materials: the "AVE_MATERIAL" record written and read, the procedural parameter blocks,
// and materials read from their holders with the links that name them.
#include <gtest/gtest.h>
#include "LegacyRenderTestEnvironment.h"
#include <vector>
#include "db/core/database/OdDbCommandContext.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "legacyrender/OdAveMaterialConversion.h"
#include "legacyrender/OdAveMaterialRecord.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "legacyrender/OdAveModuleImpl.h"
#include "legacyrender/OdAveProceduralMaterials.h"
#include "platform/kernel/OdEdCommandStack.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// Writes material records as chains of typed items, reads them back directly or through holders in
// a drawing, and compares fields, kinds and links. Damaged records are made by flattening a chain
// into a list, finding an item by a value planted in the sample material, and copying the chain
// without chosen positions. The fixture supplies a new database for each test and a way to hang a
// record on a holder. The pointers in such a list belong to the chain, which must outlive them. A
// null chain gives an empty list.
std::vector<const OdResBuf*> itemsOf(const OdResBuf* chain) {
  std::vector<const OdResBuf*> items;
  for (const OdResBuf* item = chain; item; item = item->next()) items.push_back(item);
  return items;
}

// A copy of the chain's items for which `keep` answers true, in order.
template <class Keep>
OdResBufPtr copyKeeping(const OdResBuf* chain, Keep keep) {
  // `head` owns the copied chain while `last` only points at its tail; setNext returns the item
  // just attached, which becomes the new tail. If nothing is kept, the result is null.
  OdResBufPtr head;
  OdResBuf* last = nullptr;
  std::size_t index = 0;
  for (const OdResBuf* item : itemsOf(chain)) {
    // The index advances for dropped items too, so `keep` sees positions in the original chain and
    // not in the copy.
    if (!keep(index++, item)) continue;
    OdResBufPtr copy = item->copyItem();
    last = last ? last->setNext(copy.get()) : (head = copy).get();
  }
  return head;
}

// Gives each test an empty drawing and builds holders in it. The two applications are registered
// up front because the records and links that the tests attach are filed under those names.
class LegacyMaterialTest : public LegacyRenderTestEnvironment {
 protected:
  void SetUp() override {
    LegacyRenderTestEnvironment::SetUp();
    // A failed assertion in the base SetUp returns from that function only, so it is checked here
    // before a database is made on a broken environment.
    if (HasFatalFailure()) return;
    db = newDatabase();
    for (const OdChar* app : {u"AVE_MATERIAL", u"AVE_FINISH"}) db->addRegisteredApplication(app);
  }
  void TearDown() override {
    // The database goes first, while the environment it was made in is still up; left to the
    // member's destructor it would go after the base TearDown.
    db.release();
    LegacyRenderTestEnvironment::TearDown();
  }
  // Opens the block for writing on each call. The callers use the result within one statement, so
  // it is closed again before the next call.
  OdDbBlockTableRecordPtr modelSpace() {
    return OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  }
  // A reference of "RM_SDB" in model space carrying `chain`.
  OdDbObjectId holder(const OdResBuf* chain) {
    auto table = OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
    OdDbObjectId block = table->getAt(u"RM_SDB");
    // The block is made by the first call in a test and shared by the holders that follow.
    if (block.isNull()) {
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      record->setName(u"RM_SDB");
      block = table->add(record.get());
    }
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    const OdDbObjectId id = modelSpace()->appendOdDbEntity(reference.get());
    reference->setXData(chain);
    return id;
  }

  OdDbDatabasePtr db;
};

// Gives many fields values unlike their neighbours', so that two fields read in the wrong order
// show up. The tests that cut records search for the index 1.5 and the name "brick.tga", so
// changing either here moves or loses their marks.
OdAveMaterialImpl sampleMaterial() {
  OdAveMaterialImpl m;
  m.name = u"Brick";
  m.description = u"red";
  m.flags = 0x17F;
  m.ambientColor = {0.5, 0.25, 1.0};
  m.diffuseFactor = 0.9;
  m.diffuseMap.fileName = u"brick.tga";
  m.diffuseMap.blend = 0.75;
  m.diffuseMap.uScale = 2;
  m.diffuseMap.vOffset = 0.25;
  m.diffuseMap.tilingFlag = false;
  m.diffuseMap.reciprocalScale = true;
  m.opacityMap.blend = 0.5;  // no file: an empty slot, the blend still travels
  m.transparency = 0.25;
  m.roughness = 0.3;
  m.refractionIndex = 1.5;
  m.specularMap.fileName = u"shine.tga";
  m.trailerValue = -3;
  m.trailerReals[7] = 8.5;
  m.linkedMaterialHandle = u"2F";
  return m;
}

// Uses EXPECT throughout, so one run reports each field that differs. The opacity map's file name
// is left to the caller, which checks that it is empty.
void expectSameFields(const OdAveMaterialImpl& a, const OdAveMaterialImpl& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.ambientColor, b.ambientColor);
  EXPECT_EQ(a.diffuseFactor, b.diffuseFactor);
  EXPECT_EQ(a.diffuseMap.fileName, b.diffuseMap.fileName);
  EXPECT_EQ(a.diffuseMap.blend, b.diffuseMap.blend);
  EXPECT_EQ(a.diffuseMap.uScale, b.diffuseMap.uScale);
  EXPECT_EQ(a.diffuseMap.vOffset, b.diffuseMap.vOffset);
  EXPECT_EQ(a.diffuseMap.tilingFlag, b.diffuseMap.tilingFlag);
  EXPECT_EQ(a.diffuseMap.reciprocalScale, b.diffuseMap.reciprocalScale);
  EXPECT_EQ(a.opacityMap.blend, b.opacityMap.blend);
  // The record holds opacity, so 0.25 travels as 0.75 and is subtracted again; this one field is
  // compared with a tolerance for rounding.
  EXPECT_DOUBLE_EQ(a.transparency, b.transparency);
  EXPECT_EQ(a.roughness, b.roughness);
  EXPECT_EQ(a.refractionIndex, b.refractionIndex);
  EXPECT_EQ(a.specularMap.fileName, b.specularMap.fileName);
  EXPECT_EQ(a.trailerValue, b.trailerValue);
  EXPECT_EQ(a.trailerReals, b.trailerReals);
  EXPECT_EQ(a.linkedMaterialHandle, b.linkedMaterialHandle);
}

TEST_F(LegacyMaterialTest, TheRecordIsWrittenAsItsLayoutAndReadsBack) {
  const OdResBufPtr plain = odAveWriteMaterialRecord(OdAveMaterialImpl(), nullptr);
  EXPECT_EQ(itemsOf(plain.get()).size(), 202u);
  int depth = 0;
  for (const OdResBuf* item : itemsOf(plain.get())) {
    if (item->restype() != 1002) continue;
    // An opening brace adds one and any other 1002 item takes one away. A depth below zero would
    // mean a group closed before it was opened, and the final zero means that none stays open.
    depth += item->getString() == OdString(u"{") ? 1 : -1;
    EXPECT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);

  const OdAveMaterialImpl written = sampleMaterial();
  const OdResBufPtr chain = odAveWriteMaterialRecord(written, nullptr);
  OdAveMaterialImpl read;
  OdAveProceduralData procedural;
  odAveReadMaterialRecord(chain.get(), read, procedural);
  expectSameFields(written, read);
  EXPECT_TRUE(read.opacityMap.fileName.isEmpty());
  EXPECT_TRUE(procedural.typeName.isEmpty());

  // A transparency past 1 is written as no opacity and reads back as 1.
  OdAveMaterialImpl clear;
  clear.transparency = 1.2;
  odAveReadMaterialRecord(odAveWriteMaterialRecord(clear, nullptr).get(), read, procedural);
  EXPECT_EQ(read.transparency, 1.0);
}

TEST_F(LegacyMaterialTest, RecordsCutOrVariedReadAsFarAsTheyGo) {
  // The chain stays alive for the whole test, since `items` points into it and the marks found
  // below are positions in it.
  const OdResBufPtr full = odAveWriteMaterialRecord(sampleMaterial(), nullptr);
  const std::vector<const OdResBuf*> items = itemsOf(full.get());
  const std::size_t count = items.size();
  {
    SCOPED_TRACE("cut after the trailer reals: no handle, no closing brace");
    OdAveMaterialImpl read;
    OdAveProceduralData procedural;
    const OdResBufPtr cut =
        copyKeeping(full.get(), [&](std::size_t i, auto) { return i < count - 2; });
    // The reader raises at the missing end but has filled the material on the way: the last
    // trailer real is there, the handle behind it is not.
    EXPECT_THROW(odAveReadMaterialRecord(cut.get(), read, procedural), OdError);
    EXPECT_EQ(read.trailerReals[7], 8.5);
    EXPECT_TRUE(read.linkedMaterialHandle.isEmpty());
  }
  {
    SCOPED_TRACE("without the refraction subgroup");
    // The refraction flag is the 1070 item of value 1 right before the subgroup's index 1.5.
    std::size_t flag = 0;
    // The bound i + 2 < count keeps the look ahead inside the list. Zero stands for not found,
    // which the assertion below rules out.
    for (std::size_t i = 0; i + 2 < count; ++i)
      if (items[i]->restype() == 1070 && items[i + 2]->restype() == 1040 &&
          items[i + 2]->getDouble() == 1.5)
        flag = i;
    ASSERT_GT(flag, 0u);
    // Leaves out the twelve items from flag + 1 to flag + 12 and keeps the flag itself.
    const OdResBufPtr varied =
        copyKeeping(full.get(), [&](std::size_t i, auto) { return i <= flag || i > flag + 12; });
    // The items up to the flag were copied without a gap, so its position is the same in the copy.
    // Set to 0, it tells the reader that no subgroup follows.
    const_cast<OdResBuf*>(itemsOf(varied.get())[flag])->setInt16(0);
    OdAveMaterialImpl read;
    OdAveProceduralData procedural;
    odAveReadMaterialRecord(varied.get(), read, procedural);
    // The index falls back to 1.0, not the sample's 1.5, and the handle at the end still arrives,
    // so the reader did not lose its place.
    EXPECT_EQ(read.refractionIndex, 1.0);
    EXPECT_EQ(read.linkedMaterialHandle, OdString(u"2F"));
  }
  {
    SCOPED_TRACE("a bitmap block without its flags item");
    // The diffuse bitmap's flags: the first 1070 after its file name that follows a "}" and
    // a real.
    std::size_t flags = 0, file = 0;
    for (std::size_t i = 0; i < count && file == 0; ++i)
      if (items[i]->restype() == 1000 && items[i]->getString() == OdString(u"brick.tga")) file = i;
    // The item at `file` is a 1000 string and fails the first test, so the look back begins one
    // item later and i - 2 stays inside the list.
    for (std::size_t i = file; i < count && flags == 0; ++i)
      if (items[i]->restype() == 1070 && items[i - 1]->restype() == 1040 &&
          items[i - 2]->restype() == 1002)
        flags = i;
    ASSERT_GT(flags, 0u);
    const OdResBufPtr varied =
        copyKeeping(full.get(), [&](std::size_t i, auto) { return i != flags; });
    OdAveMaterialImpl read;
    OdAveProceduralData procedural;
    odAveReadMaterialRecord(varied.get(), read, procedural);
    // Both come out true even with the flags item dropped.
    EXPECT_TRUE(read.diffuseMap.reciprocalScale);
    EXPECT_TRUE(read.diffuseMap.projectionFlag);
  }
}

TEST_F(LegacyMaterialTest, ProceduralBlocksTravelInTheDiffuseSlot) {
  OdAveGraniteMaterialImpl granite;
  OdAveProceduralData data;
  granite.writeProceduralData(data);
  ASSERT_EQ(data.bytes.size(), 200u);
  EXPECT_EQ(data.bytes[192], 1);
  EXPECT_EQ(data.bytes[196], 0);
  // The same `data` is filled by each kind in turn; the sizes of 200, 152 and 112 show that a
  // write replaces what the one before it left.
  OdAveWoodMaterialImpl wood;
  wood.writeProceduralData(data);
  ASSERT_EQ(data.bytes.size(), 152u);
  EXPECT_EQ(data.bytes[148], 1);
  OdAveMarbleMaterialImpl marble;
  marble.count = 7;
  marble.writeProceduralData(data);
  ASSERT_EQ(data.bytes.size(), 112u);
  data.bytes[68] = 0x55;  // passed over when read
  OdAveMarbleMaterialImpl back;
  back.readProceduralData(data);
  EXPECT_EQ(back.count, 7);

  // Through a holder: the record names the kind in any letter case.
  OdAveMaterialImpl base = sampleMaterial();
  granite.factors[4] = 4.5;
  granite.writeProceduralData(data);
  data.typeName = u"granite";
  const OdDbObjectId graniteHolder = holder(odAveWriteMaterialRecord(base, &data).get());
  // The first record was built before this cut, so only the records built from here on carry 199
  // bytes where granite needs 200.
  data.bytes.resize(199);  // one byte short: the standard material stays
  const OdDbObjectId shortHolder = holder(odAveWriteMaterialRecord(base, &data).get());
  // A name that belongs to no procedural kind also leaves the standard material.
  data.typeName = u"STONE";
  const OdDbObjectId stoneHolder = holder(odAveWriteMaterialRecord(base, &data).get());
  const OdAveMaterialPtr read = odAveReadMaterial(graniteHolder);
  ASSERT_EQ(read->materialKind(), OdAveMaterial::kGranite);
  EXPECT_EQ(static_cast<const OdAveGraniteMaterialImpl&>(read->impl()).factors[4], 4.5);
  EXPECT_EQ(read->name(), OdString(u"Brick"));
  EXPECT_EQ(odAveReadMaterial(shortHolder)->materialKind(), OdAveMaterial::kStandard);
  EXPECT_EQ(odAveReadMaterial(stoneHolder)->materialKind(), OdAveMaterial::kStandard);
  // The sample has "brick.tga" as its diffuse map, but the procedural block took that slot in the
  // record, so no file name comes back.
  EXPECT_TRUE(odAveReadMaterial(stoneHolder)->impl().diffuseMap.fileName.isEmpty());

  // 254 bytes go in two chunks of 127, 255 in three.
  for (const std::size_t size : {254u, 255u}) {
    data.bytes.assign(size, 7);
    const OdResBufPtr chain = odAveWriteMaterialRecord(base, &data);
    std::size_t chunks = 0;
    // The comparison counts as 1 for each binary item and 0 for the others. With 255 bytes, two
    // chunks take 254 and the third holds the last one.
    for (const OdResBuf* item : itemsOf(chain.get())) chunks += item->restype() == 1004;
    EXPECT_EQ(chunks, size == 254 ? 2u : 3u);
  }
}

TEST_F(LegacyMaterialTest, HoldersListTheirMaterialsAndLinksNameThem) {
  OdAveMaterialImpl first = sampleMaterial();
  OdAveMaterialImpl second;
  second.name = u"Glass";
  const OdDbObjectId brick = holder(odAveWriteMaterialRecord(first, nullptr).get());
  holder(odAveWriteMaterialRecord(second, nullptr).get());
  EXPECT_EQ(odAveReadMaterialHolderName(brick), OdString(u"Brick"));
  std::vector<OdRxObjectPtr> materials;
  dynamic_cast<OdAveModule*>(odrxLoadModule(kOdAveModuleName).get())
      ->collectMaterials(db.get(), materials);
  ASSERT_EQ(materials.size(), 2u);
  // The materials come in the order their holders were added, so the glass one is second.
  EXPECT_EQ(dynamic_cast<const OdAveMaterial*>(materials[1].get())->name(), OdString(u"Glass"));
  EXPECT_EQ(dynamic_cast<const OdAveMaterial*>(materials[0].get())->holderId(), brick);

  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = modelSpace()->appendOdDbEntity(line.get());
  // Hangs a link to the brick holder on the line, with the item after the brace either an integer
  // or a real. Each call replaces the link set before it, and the line must still be open for
  // writing.
  const auto link = [&](int thirdCode) {
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"AVE_FINISH"));
    head->setNext(OdResBuf::newRb(1002, OdString(u"{")).get())
        ->setNext(thirdCode == 1070 ? OdResBuf::newRb(1070, OdInt64(1)).get()
                                    : OdResBuf::newRb(1040, 1.0).get())
        ->setNext(OdResBuf::newRb(1005, OdDbHandle(brick.handle())).get());
    line->setXData(head.get());
  };
  // A real where the link has its integer makes the data no link, although the handle behind it is
  // right.
  link(1040);
  OdDbObjectId found;
  EXPECT_FALSE(odAveFinishMaterialId(lineId, found));
  link(1070);
  EXPECT_TRUE(odAveFinishMaterialId(lineId, found));
  EXPECT_EQ(found, brick);
  // The line is closed first, since removing the link opens it again through its id.
  line.release();
  odAveRemoveFinishLink(lineId);
  EXPECT_FALSE(odAveFinishMaterialId(lineId, found));
}

}  // namespace

namespace {

TEST(LegacyMaterialConversion, NamesMapsAndColoursConvertAsTheRecordSays) {
  const struct {
    const char16_t* name;
    const char16_t* converted;
    bool valid;
  } names[] = {
      {u"Wood:Oak/1", u"Wood_Oak_1", true}, {u"a`b", u"a_b", false}, {u"x=y,z'", u"x_y_z_", true}};
  for (const auto& n : names) {
    OdString name(n.name);
    // The answer and the repair are separate: the backquote is replaced like the other characters,
    // but the name is still reported as not valid.
    EXPECT_EQ(odAveMakeValidMaterialName(name), n.valid);
    EXPECT_EQ(name, OdString(n.converted));
  }

  OdAveBitmapImpl brick;
  brick.fileName = u"brick.tga";
  brick.uScale = 2;
  brick.vScale = 4;
  brick.uOffset = 0.5;
  brick.vOffset = 0.25;
  brick.reciprocalScale = true;
  brick.projectionFlag = true;
  brick.setTilingKind(1);
  const OdGiMaterialMapRecord map = odAveMapFromBitmap(&brick, false, false);
  EXPECT_EQ(map.source, OdGiMaterialMapRecord::kFile);
  EXPECT_EQ(map.fileName, OdString(u"brick.tga"));
  EXPECT_EQ(map.uTiling, 2);
  EXPECT_EQ(map.vTiling, 2);
  EXPECT_EQ(map.projection, 2);
  EXPECT_EQ(map.autoTransform, 2);
  // With reciprocal scales the point (1, 1) goes to 1/2 + 0.5 = 1.0 along u and 1/4 + 0.25 = 0.5
  // along v.
  EXPECT_EQ(map.transform * OdGePoint3d(1, 1, 0), OdGePoint3d(1.0, 0.5, 0));
  brick.uScale = 0;  // the reciprocal of nothing: the plain transform stays
  // One zero scale drops the whole transform: the offsets and the v scale, which are still set,
  // have no effect either.
  EXPECT_EQ(odAveMapFromBitmap(&brick, false, false).transform, OdGeMatrix3d());
  EXPECT_EQ(odAveMapFromBitmap(nullptr, false, false).source, OdGiMaterialMapRecord::kScene);

  EXPECT_EQ(odAveMaterialColor(0x00020202, 1.0, true).method, 0);
  // The lowest byte is red, so 0x000000FF gives red 255 and blue 0.
  const OdGiMaterialColor red = odAveMaterialColor(0x000000FF, 0.5, false);
  EXPECT_EQ(red.method, 1);
  EXPECT_EQ(red.factor, 0.5);
  EXPECT_EQ(red.color.red(), 255);
  EXPECT_EQ(red.color.blue(), 0);
}

}  // namespace

// Sets up three holders, one with a name that can be repaired, one with a name that is refused and
// one of a procedural kind, and expects the command to convert the first alone. A line linked to
// the first shows what becomes of linked objects.
TEST_F(LegacyMaterialTest, ConvertingMakesMaterialsAndMovesTheLinkedObjects) {
  OdAveMaterialImpl brick = sampleMaterial();
  brick.name = u"Wood:Oak";
  OdAveMaterialImpl quoted;
  quoted.name = u"a`b";
  const OdDbObjectId brickHolder = holder(odAveWriteMaterialRecord(brick, nullptr).get());
  holder(odAveWriteMaterialRecord(quoted, nullptr).get());
  OdAveGraniteMaterialImpl granite;
  granite.name = u"Stone";
  OdAveProceduralData data;
  granite.writeProceduralData(data);
  holder(odAveWriteMaterialRecord(granite, &data).get());

  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = modelSpace()->appendOdDbEntity(line.get());
  OdResBufPtr link = OdResBuf::newRb(1001, OdString(u"AVE_FINISH"));
  link->setNext(OdResBuf::newRb(1002, OdString(u"{")).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(1)).get())
      ->setNext(OdResBuf::newRb(1005, OdDbHandle(brickHolder.handle())).get());
  line->setXData(link.get());
  // Closes the line so that the command can open and change it.
  line.release();
  {
    // Makes sure the link is in place beforehand; without this the later check that it is gone
    // could pass on a link that never worked.
    OdDbObjectId before;
    ASSERT_TRUE(odAveFinishMaterialId(lineId, before));
    ASSERT_EQ(before, brickHolder);
  }

  OdStaticRxObject<OdDbCommandContext> context(db.get());
  ASSERT_EQ(odedRegCmds().executeCommand(u"CONVERTOLDMATERIALS", &context), eOk);
  auto materials = OdDbDictionary::cast(db->idOfMaterialDictionary(false).openObject().get());
  ASSERT_FALSE(materials.isNull());
  // The dictionary key is the repaired name, with the colon of "Wood:Oak" turned into an
  // underscore.
  const OdDbObjectId made = materials->getAt(u"Wood_Oak");
  ASSERT_FALSE(made.isNull());
  // Looked up under its repaired spelling, since a name that is not valid must not be converted
  // even under that.
  EXPECT_TRUE(materials->getAt(u"a_b").isNull());
  EXPECT_TRUE(materials->getAt(u"Stone").isNull());
  OdDbObjectId linked;
  EXPECT_FALSE(odAveFinishMaterialId(lineId, linked));
  // The link in the line's data has given way to the entity's own material id, which names the
  // converted material.
  EXPECT_EQ(OdDbEntity::cast(lineId.openObject().get())->materialId(), made);
  // The holder stays and now names the new material.
  EXPECT_EQ(odAveReadMaterial(brickHolder)->impl().linkedMaterialHandle,
            OdDbHandle(made.handle()).ascii());
}
