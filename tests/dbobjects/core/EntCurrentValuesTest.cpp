// The database's current values that a new entity takes: every one comes from the header, so a
// drawing whose header differs from a new drawing's hands its own settings to new entities.
#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityCurrentValues.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"

namespace {
class EntCurrentValues : public DbNewDatabaseTest {
 protected:
  OdDbObjectId addLayer(const OdChar* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    OdDbObjectPtr table = m_db->idOfLayerTable().openObject(OdDb::kForWrite);
    return odDbRecordTable(table.get())->addRecord(layer.get());
  }
  OdDbObjectId material(const OdChar* name) {
    OdDbObjectPtr dict = m_db->idOfMaterialDictionary(false).openObject();
    return odDbEntryDictionary(dict.get())->findIdByName(OdString(name));
  }
  OdDbHeaderValues& header() { return OdDbDatabaseImpl::getImpl(m_db)->m_header; }
};
}  // namespace

TEST_F(EntCurrentValues, NewEntityTakesEveryCurrentValueOfTheHeader) {
  const OdDbObjectId layer = addLayer(u"Walls");
  const OdDbObjectId global = material(u"Global");
  ASSERT_FALSE(global.isNull());
  OdCmColor red;
  red.assignRgb(200, 16, 32);
  m_db->setCLAYER(layer);
  m_db->setCELTYPE(m_db->idOfContinuousLinetype());
  m_db->setCECOLOR(red);
  m_db->setCETRANSPARENCY(0x0200007F);
  header().cmaterial = global;
  header().celtscale = 2.5;
  header().celweight = 35;
  header().cepsntype = 3;
  header().cepsnid = layer;  // any id: the entity stores it as given
  header().cshadow = 1;      // casts, does not receive
  header().pstylemode = false;

  OdDbLinePtr line = OdDbLine::createObject();
  line->applyDatabaseCurrentProperties(m_db.get());

  EXPECT_EQ(line->layerId(), layer);
  EXPECT_EQ(line->linetypeId(), m_db->idOfContinuousLinetype());
  EXPECT_EQ(line->materialId(), global);
  EXPECT_EQ(line->entityColor().color(), red.color());
  EXPECT_EQ(line->linetypeScale(), 2.5);
  EXPECT_EQ(line->lineweight(), 35);
  OdDbObjectId plotStyle;
  EXPECT_EQ(line->plotStyleNameType(&plotStyle), 3);
  EXPECT_EQ(plotStyle, layer);
  EXPECT_TRUE(line->castsShadows());
  EXPECT_FALSE(line->receivesShadows());
  EXPECT_EQ(line->transparency(), 0x0200007Fu);
  EXPECT_FALSE(odDbEntityCurrentValues(m_db.get()).colorDependentPlotStyles);
}

TEST_F(EntCurrentValues, NewDrawingGivesTheDefaultsAndDamagedValuesFallBackToByLayer) {
  const OdDbEntityCurrentValues fresh = odDbEntityCurrentValues(m_db.get());
  EXPECT_EQ(fresh.layer, m_db->idOfLayerZero());
  EXPECT_EQ(fresh.linetype, m_db->idOfByLayerLinetype());
  EXPECT_TRUE(fresh.color.isByLayer());
  EXPECT_EQ(fresh.lineweight, -1);
  EXPECT_EQ(fresh.linetypeScale, 1.0);
  EXPECT_EQ(fresh.plotStyleType, 0);
  EXPECT_EQ(fresh.transparency, 0u);
  EXPECT_TRUE(fresh.colorDependentPlotStyles);

  // Values as a damaged file may hold them.
  header().cepsntype = 9;
  header().celweight = 17;  // not a lineweight of the table
  OdDbLinePtr line = OdDbLine::createObject();
  line->applyDatabaseCurrentProperties(m_db.get());
  EXPECT_EQ(line->plotStyleNameType(), 0);
  EXPECT_EQ(line->lineweight(), -1);
}
