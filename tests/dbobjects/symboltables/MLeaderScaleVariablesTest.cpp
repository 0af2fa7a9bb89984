// CMLEADERSTYLE sets MLEADERSCALE from the style it makes current (0 for an annotative one), the
// current style named again included; MLEADERSCALE stays 0 under an annotative style; CANNOSCALE
// is refused while paper space itself is current.
#include <gtest/gtest.h>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/kernel/OdError.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

class MLeaderScaleVariables : public DbNewDatabaseTest {
 protected:
  OdDbObjectId addStyle(const char16_t* name, double scale, bool annotative) {
    OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
    style->setDefaultsFromDatabase(m_db.get());
    style->storeScale(scale);
    style->storeAnnotative(annotative);
    return style->addToDatabase(m_db.get(), OdString(name));
  }
  void setStyle(const OdDbObjectId& id) {
    m_db->writeVariableByName(OdString(u"CMLEADERSTYLE"), OdResBuf::newRb(5006, id).get());
  }
  double scale() {
    return std::get<double>(m_db->readVariableByName(OdString(u"MLEADERSCALE"))->value());
  }
  // "ok", or the error setting MLEADERSCALE raises.
  std::string setScale(double value) {
    try {
      m_db->writeVariableByName(OdString(u"MLEADERSCALE"), OdResBuf::newRb(5001, value).get());
    } catch (const OdError& error) {
      return error.description().toUtf8();
    }
    return "ok";
  }
};

TEST_F(MLeaderScaleVariables, TheStyleSetsTheScaleAndAnAnnotativeOneHoldsItAtZero) {
  const OdDbObjectId plain = addStyle(u"PLAIN", 2.5, false);
  const OdDbObjectId annotative = addStyle(u"ANNO", 4.0, true);
  setStyle(plain);
  EXPECT_EQ(scale(), 2.5);
  EXPECT_EQ(setScale(4.0), "ok");
  setStyle(plain);  // the same style again: the scale follows it all the same
  EXPECT_EQ(scale(), 2.5);
  setStyle(annotative);
  EXPECT_EQ(scale(), 0.0);
  const struct {
    double value;
    bool taken;
  } cases[] = {{0.0, true}, {1.0, false}, {-1.0, false}, {1e-9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string result = setScale(c.value);
    EXPECT_EQ(result == "ok", c.taken) << result;
    EXPECT_EQ(scale(), 0.0);
  }
  setStyle(plain);
  EXPECT_EQ(scale(), 2.5);
  EXPECT_EQ(setScale(-1.0) == "ok", false);
}

TEST_F(MLeaderScaleVariables, OneUndoPutsBackTheStyleAndTheScaleItSet) {
  const OdDbObjectId before = m_db->getCMLEADERSTYLE();
  const double scaleBefore = scale();
  const OdDbObjectId annotative = addStyle(u"ANNO", 4.0, true);
  odDbBeginUndoStep(m_db.get());
  setStyle(annotative);
  ASSERT_EQ(scale(), 0.0);
  odDbUndoLastStep(m_db.get());
  EXPECT_EQ(m_db->getCMLEADERSTYLE(), before);
  EXPECT_EQ(scale(), scaleBefore);
  odDbRedoLastStep(m_db.get());
  EXPECT_EQ(m_db->getCMLEADERSTYLE(), annotative);
  EXPECT_EQ(scale(), 0.0);
}

// A new drawing's sheet shows no floating viewport: paper space itself is current there, and
// the drawing's scale stays.
TEST_F(MLeaderScaleVariables, AScaleIsRefusedWhilePaperSpaceItselfIsCurrent) {
  OdRxObjectPtr scale = m_db->getCANNOSCALE();
  ASSERT_FALSE(scale.isNull());
  m_db->setTILEMODE(false);
  EXPECT_THROW(m_db->setCANNOSCALE(scale.get()), OdError);
  m_db->setTILEMODE(true);
  EXPECT_NO_THROW(m_db->setCANNOSCALE(scale.get()));
}

}  // namespace
