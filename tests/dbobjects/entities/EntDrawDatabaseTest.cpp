// A drawing made through the API: a database with its default content, the header's current
// values changed, and a few entities (one taking the current values, one with its own colour and
// layer, a block reference) appended to model space. Drawing model space through a recording
// geometry hands each entity's traits over in the fixed order, nested entities of the block
// inside the reference's transform.
#include <algorithm>
#include <string>
#include <vector>
#include "BlockRefTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/RecordingGeometry.h"

namespace {
class EntDrawDatabase : public BlockRefTest {
 protected:
  OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
    return block->appendOdDbEntity(entity);
  }
  OdDbObjectId addLayer(const OdChar* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    return odDbRecordTable(table.get())->addRecord(layer.get());
  }
};

// The log between one "drawNested begin" at depth 1 and its "drawNested end", the markers
// excluded; nested levels inside stay in the slice.
std::vector<std::vector<std::string>> topLevelDrawings(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> drawings;
  int depth = 0;
  for (const std::string& line : lines) {
    if (line == "drawNested end" && --depth == 0) continue;
    if (depth > 0) drawings.back().push_back(line);
    if (line == "drawNested begin" && depth++ == 0) drawings.emplace_back();
  }
  return drawings;
}

std::vector<std::string> traitsOf(const std::vector<std::string>& drawing) {
  std::vector<std::string> traits;
  for (const std::string& line : drawing) {
    if (line == "drawNested begin") break;  // the traits of nested entities are theirs
    if (line.rfind("assign", 0) == 0) traits.push_back(line);
  }
  return traits;
}
}  // namespace

TEST_F(EntDrawDatabase, EntitiesMadeThroughTheApiDrawWithTheirTraitsInOrder) {
  // Current values that differ from a new drawing's.
  OdCmColor red;
  red.setColorIndex(1);
  m_db->setCECOLOR(red);
  ASSERT_EQ(kxSetHeaderVariable(m_db, u"$CELWEIGHT", 370, OdInt64(50)), eOk);
  ASSERT_EQ(kxSetHeaderVariable(m_db, u"$CELTSCALE", 40, 2.0), eOk);
  const OdDbObjectId walls = addLayer(u"Walls");

  OdDbLinePtr line = OdDbLine::createObject();
  line->applyDatabaseCurrentProperties(m_db.get());
  append(m_db->idOfModelSpaceBlock(), line.get());

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setColorIndex(3);
  ASSERT_EQ(circle->setLayerId(walls), eOk);
  circle->applyDatabaseCurrentProperties(m_db.get());
  append(m_db->idOfModelSpaceBlock(), circle.get());

  const OdDbObjectId box = addBlock("BOX");
  OdDbLinePtr inBox = OdDbLine::createObject();
  inBox->setColorIndex(0);  // by block
  append(box, inBox.get());
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->applyDatabaseCurrentProperties(m_db.get());
  append(m_db->idOfModelSpaceBlock(), ref.get());
  ref->setBlockTableRecord(box);
  ref->setPosition(OdGePoint3d(10, 0, 0));

  KxDrawLog log;
  log.nameId(m_db->idOfLayerZero().stub(), "layer0");
  log.nameId(walls.stub(), "walls");
  log.nameId(m_db->idOfByLayerLinetype().stub(), "byLayer");
  log.nameId(line->resolvedMaterialId().stub(), "byLayerMaterial");
  KxRecordingWorldDraw draw(log);
  OdDbObjectPtr modelSpace = m_db->idOfModelSpaceBlock().openObject();
  modelSpace->drawInWorld(&draw);

  const auto drawings = topLevelDrawings(log.lines);
  ASSERT_EQ(drawings.size(), 3u);
  EXPECT_EQ(traitsOf(drawings[0]),
            (std::vector<std::string>{
                "assignLayer layer0", "assignTrueColor 0xC3000001", "assignLineType byLayer",
                "assignLineTypeScale 2", "assignMaterial byLayerMaterial", "assignMapper null",
                "assignShadowFlags 0", "assignLineWeight 50", "assignThickness 0",
                "assignTransparency 0x0", "assignPlotStyleName 0 null"}));
  // The circle keeps its own colour and layer and takes the rest from the header.
  EXPECT_EQ(traitsOf(drawings[1]),
            (std::vector<std::string>{
                "assignLayer walls", "assignTrueColor 0xC3000003", "assignLineType byLayer",
                "assignLineTypeScale 2", "assignMaterial byLayerMaterial", "assignMapper null",
                "assignShadowFlags 0", "assignLineWeight 50", "assignThickness 0",
                "assignTransparency 0x0", "assignPlotStyleName 0 null"}));
  // Each draws its own primitive after its traits.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(std::find(drawings[i].begin(), drawings[i].end(), "nestedFlags 0x1"),
              drawings[i].end());
  }
  EXPECT_EQ(drawings[0].back().rfind("drawPolyline 2", 0), 0u);
  EXPECT_EQ(drawings[1].back().rfind("drawCircle", 0), 0u);

  // The reference: its own traits, then the block's line drawn nested inside its transform.
  const std::vector<std::string>& reference = drawings[2];
  EXPECT_EQ(traitsOf(reference).at(1), "assignTrueColor 0xC3000001");
  std::vector<std::string> inside;
  int transforms = 0;
  bool nested = false;
  for (const std::string& entry : reference) {
    if (entry == "beginModelTransform") ++transforms;
    if (entry == "endModelTransform") --transforms;
    if (entry == "drawNested begin") {
      EXPECT_EQ(transforms, 1) << "the block's entity is drawn inside the insertion transform";
      nested = true;
      continue;
    }
    if (entry == "drawNested end") nested = false;
    if (nested && entry.rfind("assign", 0) == 0) inside.push_back(entry);
  }
  EXPECT_EQ(transforms, 0);
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside[1], "assignTrueColor 0xC1000000");
  EXPECT_EQ(inside[3], "assignLineTypeScale 1") << "made without the database's current values";
}
