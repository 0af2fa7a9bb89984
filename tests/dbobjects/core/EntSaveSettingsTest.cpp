// PROXYGRAPHICS reaches the header from both file kinds and through its setter; SAVEROUNDTRIP is
// the host services' switch, seen through a database or an object.
#include <vector>

#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "db/entities/curves/OdDbLine.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

using EntSaveSettings = DbDatabaseTest;

TEST_F(EntSaveSettings, ProxyGraphicsComesFromDxfAndDwgHeadersAndTakesOnlyZeroOrOne) {
  OdDbDatabasePtr db = newDatabase();
  EXPECT_EQ(db->getPROXYGRAPHICS(), 1);
  EXPECT_THROW(db->setPROXYGRAPHICS(2), OdError);
  EXPECT_EQ(db->getPROXYGRAPHICS(), 1);

  const std::vector<OdDxfGroup> zero = {OdDxfGroup(70, OdInt64(0))};
  ASSERT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$PROXYGRAPHICS", zero), eOk);
  EXPECT_EQ(db->getPROXYGRAPHICS(), 0);

  for (int version : {21, 33}) {
    OdDbDatabasePtr target = newDatabase();
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, target.get());
    OdDbDatabaseImpl::getImpl(db)->writeDwgHeader(filer.get());
    filer->rewind();
    ASSERT_EQ(OdDbDatabaseImpl::getImpl(target)->readDwgHeader(filer.get()), eOk);
    EXPECT_EQ(target->getPROXYGRAPHICS(), 0) << version;
  }
}

TEST_F(EntSaveSettings, SaveRoundTripFollowsTheHostServices) {
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_TRUE(odDbSaveRoundTrip(db.get()));
  EXPECT_TRUE(odDbSaveRoundTrip(line.get()));  // outside a database: the switch's default
  db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());

  m_host.setSAVEROUNDTRIP(0);
  EXPECT_FALSE(odDbSaveRoundTrip(db.get()));
  EXPECT_FALSE(odDbSaveRoundTrip(line.get()));
  m_host.setSAVEROUNDTRIP(1);
  EXPECT_TRUE(odDbSaveRoundTrip(line.get()));
  EXPECT_TRUE(odDbSaveRoundTrip(static_cast<const OdDbDatabase*>(nullptr)));

  // The entity's save step for an AC1014 DWG keeps its lineweight only while the switch is on.
  line->setLineweight(50);
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(line.get());
  m_host.setSAVEROUNDTRIP(0);
  record->convertForSaveVersion(line.get(), 0, 21);
  EXPECT_TRUE(line->xdataForApplication(OdString(u"ACAD")).isNull());
  m_host.setSAVEROUNDTRIP(1);
  record->convertForSaveVersion(line.get(), 0, 21);
  OdResBufPtr kept = line->xdataForApplication(OdString(u"ACAD"));
  ASSERT_FALSE(kept.isNull());
  ASSERT_NE(kept->next(), nullptr);
  EXPECT_EQ(kept->next()->getString(), OdString(u"RTLwPs"));
}
