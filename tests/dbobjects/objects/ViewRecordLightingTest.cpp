// A view record's sun (attached to a record in a drawing, owned by it; refused outside one) and
// its tone operator, kept in the record's extension dictionary, and what the record hands to the
// viewport traits of a view drawn through it.
#include <gtest/gtest.h>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbSun.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

class ViewRecordLighting : public DbNewDatabaseTest {
 protected:
  OdDbViewportTableRecordPtr activeRecord() {
    OdDbObjectPtr table = m_db->idOfViewportTable().openObject(OdDb::kForRead);
    const OdDbObjectId id = OdDbViewportTable::cast(table.get())->activeRecordId();
    return OdDbViewportTableRecord::cast(id.openObject(OdDb::kForWrite).get());
  }
};

TEST_F(ViewRecordLighting, ASunAttachedToARecordIsOwnedByIt) {
  OdDbObjectPtr table = m_db->idOfViewportTable().openObject(OdDb::kForRead);
  const OdDbObjectId activeId = OdDbViewportTable::cast(table.get())->activeRecordId();
  ASSERT_FALSE(activeId.isNull());
  OdDbViewportTableRecordPtr active =
      OdDbViewportTableRecord::cast(activeId.openObject(OdDb::kForWrite).get());
  OdDbSunPtr sun = OdDbSun::createObject();
  const OdDbObjectId sunId = active->attachSunObject(sun.get());
  EXPECT_FALSE(sunId.isNull());
  EXPECT_EQ(active->sunObjectId(), sunId);
  EXPECT_EQ(sun->owningObjectId(), activeId);

  OdDbViewportTableRecordPtr loose = OdDbViewportTableRecord::createObject();
  OdDbSunPtr other = OdDbSun::createObject();
  try {
    loose->attachSunObject(other.get());
    ADD_FAILURE() << "a record outside a drawing took a sun";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNoDatabase);
  }
  EXPECT_TRUE(loose->sunObjectId().isNull());
}

TEST_F(ViewRecordLighting, TheToneOperatorComesBackFromTheRecordsXrecords) {
  OdDbViewportTableRecordPtr active = activeRecord();
  ASSERT_FALSE(active.isNull());
  OdStaticRxObject<OdGiToneOperatorParameters> defaults, read;
  read.setBrightness(10.0);
  active->toneOperatorParameters(read);  // none kept: the defaults
  EXPECT_TRUE(read == defaults);

  OdStaticRxObject<OdGiPhotographicExposureParameters> wanted;
  wanted.setFirstSwitch(false);
  wanted.setThirdSwitch(true);
  wanted.setReferenceColor(OdCmEntityColor(10, 20, 30));
  wanted.setSecondLevel(30.0);
  wanted.setThirdLevel(2.0);
  wanted.setModeCode(1);
  wanted.setExposure(10.0);
  wanted.setColorTemperature(5000.0);
  active->setToneOperatorParameters(wanted);
  OdStaticRxObject<OdGiPhotographicExposureParameters> back;
  active->toneOperatorParameters(back);
  EXPECT_TRUE(back == wanted);
  OdDbObjectPtr xdict = active->xdictionaryId().openObject(OdDb::kForRead);
  ASSERT_FALSE(xdict.isNull());
  EXPECT_FALSE(OdDbDictionary::cast(xdict.get())->getAt(u"ADSK_XREC_TONE_OPERATOR_INFO").isNull());

  // A plain set kept: a photographic caller gets its plain part, its exposure left as it was.
  OdStaticRxObject<OdGiToneOperatorParameters> plain;
  plain.setSecondLevel(40.0);
  OdDbViewportTableRecordPtr other = OdDbViewportTableRecord::createObject();
  other->setName(u"OTHER");
  OdDbObjectPtr table = m_db->idOfViewportTable().openObject(OdDb::kForWrite);
  OdDbViewportTable::cast(table.get())->add(other.get());
  other->setToneOperatorParameters(plain);
  OdStaticRxObject<OdGiPhotographicExposureParameters> partly;
  partly.setExposure(3.0);
  other->toneOperatorParameters(partly);
  EXPECT_EQ(partly.secondLevel(), 40.0);
  EXPECT_EQ(partly.exposure(), 3.0);
}

TEST_F(ViewRecordLighting, TheRecordHandsItsViewSettingsToViewportTraits) {
  OdDbViewportTableRecordPtr active = activeRecord();
  ASSERT_FALSE(active.isNull());
  // Any resident objects stand for the style, background, environment and settings: the step
  // passes ids on, it does not open them as such.
  OdDbObjectPtr named = m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  auto* dictionary = OdDbDictionary::cast(named.get()).get();
  const OdDbObjectId environment =
      dictionary->setAt(u"ACAD_RENDER_ENVIRONMENT", OdDbDictionary::createObject().get());
  const OdDbObjectId settings =
      dictionary->setAt(u"ACAD_RENDER_ACTIVE_SETTINGS", OdDbDictionary::createObject().get());
  named.release();
  active->setVisualStyle(environment);
  active->setBackground(settings);
  active->setDefaultLightingOn(true);
  active->setDefaultLightingType(2);
  active->setBrightness(0.25);
  active->setContrast(0.75);
  OdCmColor ambient;
  ambient.assignRgb(10, 20, 30);
  active->setAmbientLightColor(ambient);
  OdStaticRxObject<OdGiPhotographicExposureParameters> tone;
  tone.setExposure(7.0);
  active->setToneOperatorParameters(tone);

  OdStaticRxObject<OdGiViewportTraitsImpl> traits;
  EXPECT_EQ(active->applyTraitsImpl(&traits), 0u);
  EXPECT_EQ(traits.currentVisualStyle(), environment.stub());
  EXPECT_EQ(traits.backgroundId(), settings.stub());
  EXPECT_TRUE(traits.isDefaultLightingOn());
  EXPECT_EQ(traits.defaultLightingType(), 2);
  EXPECT_EQ(traits.brightness(), 0.25);
  EXPECT_EQ(traits.contrast(), 0.75);
  EXPECT_EQ(traits.ambientLightColor().blue(), 30);
  EXPECT_EQ(traits.renderEnvironmentId(), environment.stub());
  EXPECT_EQ(traits.renderSettingsId(), settings.stub());
  OdStaticRxObject<OdGiPhotographicExposureParameters> handed;
  traits.toneOperatorParameters(handed);
  EXPECT_EQ(handed.exposure(), 7.0) << "the photographic set kept reaches the traits whole";

  // Default lighting off: the type is not handed on, and a record without lighting kept hands
  // the plain default tone operator.
  OdDbViewportTableRecordPtr plain = OdDbViewportTableRecord::createObject();
  plain->setName(u"PLAIN");
  OdDbObjectPtr table = m_db->idOfViewportTable().openObject(OdDb::kForWrite);
  OdDbViewportTable::cast(table.get())->add(plain.get());
  plain->setDefaultLightingOn(false);
  plain->setDefaultLightingType(3);
  OdStaticRxObject<OdGiViewportTraitsImpl> other;
  other.setDefaultLightingType(5);
  plain->applyTraitsImpl(&other);
  EXPECT_FALSE(other.isDefaultLightingOn());
  EXPECT_EQ(other.defaultLightingType(), 5);
  EXPECT_EQ(other.currentVisualStyle(), nullptr) << "no style kept, none handed";
  EXPECT_EQ(other.backgroundId(), nullptr);
  OdStaticRxObject<OdGiToneOperatorParameters> defaults, plainTone;
  other.toneOperatorParameters(plainTone);
  EXPECT_TRUE(plainTone == defaults);
}

}  // namespace
