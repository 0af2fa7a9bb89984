// The ids of a database's standard objects with their caches, the checks of the object-valued
// header variables, their name conversions, and the child dimension styles.
#include <cmath>
#include "DbDatabaseTestSupport.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/header/OdDbIdVariableCheck.h"
#include "db/core/values/OdDbValueConversions.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbDimStyleTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

namespace {
void eraseObject(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForWrite);
  ASSERT_EQ(object->setErasedState(true), eOk);
}

OdDbObjectId standardRootEntry(OdDbDatabase* db, const OdChar* key) {
  return OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject())->getAt(key);
}
}  // namespace

TEST_F(DbDatabaseTest, AnErasedCachedLayerZeroIsLookedUpAgain) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId layerZero = db->idOfLayerZero();
  // Layer "0" refuses an erase through the API; a damaged file can still leave it erased.
  {
    OdDbObjectPtr object = layerZero.openObject(OdDb::kForWrite);
    EXPECT_EQ(object->setErasedState(true), eCannotBeErased);
  }
  layerZero.stub()->setFlags(OdDbStubFlags::kErased);
  EXPECT_TRUE(db->idOfLayerZero().isNull());
}

TEST_F(DbDatabaseTest, ErasedDictionaryEntriesAreKeptOrReplacedAsEachGetterSays) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId tableStyles = db->idOfTableStyleDictionary(false);
  const OdDbObjectId layouts = db->idOfLayoutDictionary(false);
  eraseObject(tableStyles);
  eraseObject(layouts);
  // The table-style getter creates only when the entry is absent: the erased one is answered.
  EXPECT_EQ(db->idOfTableStyleDictionary(true), tableStyles);
  // The layout getter replaces a null or erased entry by a new dictionary.
  const OdDbObjectId newLayouts = db->idOfLayoutDictionary(true);
  EXPECT_NE(newLayouts, layouts);
  EXPECT_FALSE(newLayouts.isErased());
  EXPECT_EQ(standardRootEntry(db, u"ACAD_LAYOUT"), newLayouts);
}

TEST_F(DbDatabaseTest, AnEmptyScaleListIsReplacedByTheDefaultScales) {
  OdDbDatabasePtr db = newDatabase();
  {
    OdDbDictionaryPtr root =
        OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    root->setAt(u"ACAD_SCALELIST", OdDbDictionary::createObject().get());
  }
  const OdDbObjectId empty = standardRootEntry(db, u"ACAD_SCALELIST");
  OdDbDatabaseImpl::getImpl(db)->m_caches[OdDbDatabaseImpl::kScaleListDict] = OdDbObjectId();
  EXPECT_EQ(db->idOfScaleListDictionary(false), empty);
  const OdDbObjectId filled = db->idOfScaleListDictionary(true);
  EXPECT_NE(filled, empty);
  EXPECT_EQ(OdDbDictionaryPtr(filled.openObject())->numEntries(), 33u);
}

TEST_F(DbDatabaseTest, MissingStandardDictionariesAreMadeOnDemand) {
  OdDbDatabasePtr db = newDatabase();
  EXPECT_TRUE(db->idOfColorDictionary(false).isNull());
  const OdDbObjectId colors = db->idOfColorDictionary(true);
  EXPECT_EQ(standardRootEntry(db, u"ACAD_COLOR"), colors);
  EXPECT_EQ(db->idOfColorDictionary(false), colors);
  // The plot style names come back with "Normal" as their default entry.
  eraseObject(db->idOfPlotStyleNameDictionary(false));
  OdDbDictionaryWithDefaultPtr names =
      OdDbDictionaryWithDefaultPtr(db->idOfPlotStyleNameDictionary(true).openObject());
  EXPECT_FALSE(names->getAt(u"Normal").isNull());
  EXPECT_EQ(names->defaultId(), names->getAt(u"Normal"));
  // "Defpoints" is made once.
  const OdDbObjectId defpoints = db->idOfDefpointsLayer(true);
  EXPECT_EQ(nameOf(defpoints), "Defpoints");
  EXPECT_EQ(db->idOfDefpointsLayer(true), defpoints);
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->m_undoSuppression, 0);
}

TEST_F(DbDatabaseTest, ObjectValuedVariablesAcceptOnlyTheirContainersRecords) {
  OdDbDatabasePtr db = newDatabase();
  auto invalid = [](auto&& action) {
    try {
      action();
    } catch (const OdError_InvalidSysvarValue&) {
      return true;
    }
    return false;
  };
  EXPECT_TRUE(invalid([&] { db->setCLAYER(OdDbObjectId()); }));
  EXPECT_TRUE(invalid([&] { db->setCLAYER(db->idOfStandardTextStyle()); }));
  EXPECT_TRUE(invalid([&] { db->setTEXTSTYLE(db->idOfLayerZero()); }));
  EXPECT_TRUE(invalid([&] { db->setDIMSTYLE(OdDbObjectId()); }));
  EXPECT_TRUE(invalid([&] { db->setCMLSTYLE(db->getCTABLESTYLE()); }));
  EXPECT_TRUE(invalid([&] { db->setCTABLESTYLE(db->getCMLSTYLE()); }));
  EXPECT_EQ(db->getCLAYER(), db->idOfLayerZero());  // a refused value changes nothing
  EXPECT_FALSE(invalid([&] { db->setDIMTXSTY(OdDbObjectId()); }));
  EXPECT_FALSE(invalid([&] { db->setCLAYER(db->idOfDefpointsLayer(true)); }));
  EXPECT_EQ(nameOf(db->getCLAYER()), "Defpoints");
}

TEST_F(DbDatabaseTest, IdVariablesAreCheckedAgainstTheirContainers) {
  OdDbDatabasePtr db = newDatabase();
  auto passes = [&](const OdChar* name, const OdDbObjectId& id, OdDbDatabase* in) {
    try {
      odCheckIdVariable(odIdVariableCheck{OdString(name), in, id});
    } catch (const OdError_InvalidSysvarValue& error) {
      EXPECT_NE(std::string(error.description().toUtf8()).find(OdString(name).toUtf8()),
                std::string::npos);
      return false;
    }
    return true;
  };
  EXPECT_FALSE(passes(u"CLAYER", OdDbObjectId(), db));
  EXPECT_TRUE(passes(u"DIMLAYER", OdDbObjectId(), db));
  EXPECT_TRUE(passes(u"DIMLAYER", db->idOfLayerZero(), nullptr));  // the id's own database
  EXPECT_FALSE(passes(u"DIMLTYPE", db->idOfLayerZero(), db));
  EXPECT_TRUE(passes(u"DIMBLK", db->idOfModelSpaceBlock(), db));
  EXPECT_FALSE(passes(u"CEPSNID", db->idOfPlotStyleNameDictionary(false), db));
  EXPECT_TRUE(passes(u"CMATERIAL", OdDbObjectId(), db));
  EXPECT_FALSE(passes(u"CVIEWDETAILSTYLE", OdDbObjectId(), db));
  EXPECT_FALSE(passes(u"CMLEADERSTYLE", db->getCTABLESTYLE(), db));
  EXPECT_FALSE(passes(u"TEXTSTYLE", OdDbObjectId(), nullptr));  // no database at all
  // A record of another database does not pass.
  OdDbDatabasePtr other = newDatabase();
  EXPECT_FALSE(passes(u"CLAYER", other->idOfLayerZero(), db));
  EXPECT_THROW(odCheckIdVariable(odIdVariableCheck{OdString(u"NOSUCHVAR"), db, OdDbObjectId()}),
               OdError);
}

TEST_F(DbDatabaseTest, MultilineStyleAndAnnotationScaleNamesResolve) {
  OdDbDatabasePtr db = newDatabase();
  OdResBufPtr buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"Standard"));
  odMlineStyleNameIdConversion(db, buffer, OdDbConversion::kNameToId);
  EXPECT_EQ(buffer->getObjectId(), db->getCMLSTYLE());
  odMlineStyleNameIdConversion(db, buffer, OdDbConversion::kIdToName);
  EXPECT_EQ(utf8(buffer->getString()), "Standard");
  // An unknown multiline style name is the null id, without error.
  buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"Nope"));
  odMlineStyleNameIdConversion(db, buffer, OdDbConversion::kNameToId);
  EXPECT_TRUE(buffer->getObjectId().isNull());

  odSetCANNOSCALEByName(db, OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"1:50")));
  EXPECT_EQ(utf8(OdDbAnnotationScale::cast(db->getCANNOSCALE().get())->name()), "1:50");
  EXPECT_THROW(
      odSetCANNOSCALEByName(db, OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"1:3"))),
      OdError_InvalidSysvarValue);
  EXPECT_EQ(utf8(OdDbAnnotationScale::cast(db->getCANNOSCALE().get())->name()), "1:50");
  odSetCANNOSCALEByName(nullptr, nullptr);  // no database: nothing
}

// A drawing's own current scale is named by CANNOSCALE of its variable dictionary.
TEST_F(DbDatabaseTest, ModelAnnotationScaleIsTheOneTheVariableDictionaryNames) {
  OdDbDatabasePtr db = newDatabase();
  {
    OdDbDictionaryPtr nod =
        OdDbDictionary::cast(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite).get());
    OdDbDictionaryPtr variables = OdDbDictionary::createObject();
    nod->setAt(u"AcDbVariableDictionary", variables.get());
    OdDbDictionaryVarPtr scale = OdDbDictionaryVar::createObject();
    scale->setValue(u"1:2");
    variables->setAt(u"CANNOSCALE", scale.get());
  }
  OdDbDatabaseImpl::getImpl(db.get())->m_currentAnnotationScale =
      OdRxObjectPtr();  // as after a read
  EXPECT_EQ(utf8(OdDbAnnotationScale::cast(db->modelAnnotationScale().get())->name()), "1:2");
}

TEST_F(DbDatabaseTest, NamesAndIdsConvertBothWays) {
  OdDbDatabasePtr db = newDatabase();
  OdResBufPtr buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"0"));
  odNameIdConversion(db->idOfLayerTable(), buffer, OdDbConversion::kNameToId);
  EXPECT_EQ(buffer->restype(), OdDbConversion::kIdType);
  EXPECT_EQ(buffer->getObjectId(), db->idOfLayerZero());
  odNameIdConversion(db->idOfLayerTable(), buffer, OdDbConversion::kIdToName);
  EXPECT_EQ(buffer->restype(), OdDbConversion::kNameType);
  EXPECT_EQ(utf8(buffer->getString()), "0");

  // DIMLAYER's "." is the null id and back.
  buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"."));
  odNameIdConversion(db->idOfLayerTable(), buffer, OdDbConversion::kNameToId, u".");
  EXPECT_TRUE(buffer->getObjectId().isNull());
  odNameIdConversion(db->idOfLayerTable(), buffer, OdDbConversion::kIdToName, u".");
  EXPECT_EQ(utf8(buffer->getString()), ".");

  buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"NoSuchLayer"));
  EXPECT_EQ(
      codeOf([&] { odNameIdConversion(db->idOfLayerTable(), buffer, OdDbConversion::kNameToId); }),
      eInvalidInput);

  // Arrowhead blocks lose one leading underscore when shown.
  for (const auto& [blockName, shown] : {std::pair{u"_Dot", "Dot"}, std::pair{u"__X", "__X"}}) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(blockName);
    OdDbObjectId id;
    {
      OdDbSymbolTablePtr table =
          OdDbSymbolTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite));
      id = table->add(block.get());
    }
    OdResBufPtr rb = OdResBuf::newRb(OdDbConversion::kIdType, id);
    odBlockNameIdConversion(db->idOfBlockTable(), rb, OdDbConversion::kIdToName);
    EXPECT_EQ(utf8(rb->getString()), shown);
  }

  // Style dictionaries: an unknown name passes only when it is the default name.
  const OdDbObjectId tableStyles = db->idOfTableStyleDictionary(true);
  buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"Other"));
  EXPECT_EQ(codeOf([&] {
              odStyleDictionaryNameIdConversion(tableStyles, buffer, OdDbConversion::kNameToId,
                                                u"Standard");
            }),
            eInvalidInput);
  buffer = OdResBuf::newRb(OdDbConversion::kNameType, OdString(u"Standard"));
  odStyleDictionaryNameIdConversion(tableStyles, buffer, OdDbConversion::kNameToId, u"Standard");
  EXPECT_EQ(buffer->getObjectId(), db->getCTABLESTYLE());
  // A missing detail view style shows as the default name of the measurement.
  buffer = OdResBuf::newRb(OdDbConversion::kIdType, OdDbObjectId());
  odStyleDictionaryNameIdConversion(db->idOfDetailViewStyleDictionary(true), buffer,
                                    OdDbConversion::kIdToName, u"Imperial24");
  EXPECT_EQ(utf8(buffer->getString()), "Imperial24");
}

TEST(DbValueChecksTest, AnglesAreNormalisedAndScalesBounded) {
  struct Case {
    double in, out;
    bool ok;
  };
  const double twoPi = 6.283185307179586;
  for (const Case& c :
       {Case{7.0, 7.0 - twoPi, true}, Case{-1.0, twoPi - 1.0, true}, Case{1e16, 0.0, false},
        Case{1.0, 1.0, true}, Case{std::nan(""), 0.0, false}}) {
    double angle = c.in;
    EXPECT_EQ(odNormalizeAngle(angle), c.ok) << c.in;
    EXPECT_NEAR(angle, c.out, 1e-12) << c.in;
  }
  EXPECT_FALSE(odIsValidScale3d(OdGeScale3d(1, 0, 1)));
  EXPECT_FALSE(odIsValidScale3d(OdGeScale3d(1, 1, 1e99)));
  EXPECT_FALSE(odIsValidScale3d(OdGeScale3d(std::nan(""), 1, 1)));
  EXPECT_TRUE(odIsValidScale3d(OdGeScale3d(-2, 1e-14, 3)));
}

TEST_F(DbDatabaseTest, ADimensionClassFindsItsChildStyleBySuffix) {
  OdDbDatabasePtr db = newDatabase(true, 0);
  const OdDbObjectId standard = db->getDIMSTYLE();
  EXPECT_TRUE(db->childDimensionStyleId(standard, OdDbRadialDimension::desc()).isNull());
  OdDbObjectId child;
  {
    OdDbDimStyleTableRecordPtr record = OdDbDimStyleTableRecord::createObject();
    record->setName(u"Standard$4");
    OdDbSymbolTablePtr table =
        OdDbSymbolTablePtr(db->idOfDimStyleTable().openObject(OdDb::kForWrite));
    child = table->add(record.get());
  }
  EXPECT_EQ(db->childDimensionStyleId(standard, OdDbRadialDimension::desc()), child);
  EXPECT_TRUE(db->childDimensionStyleId(standard, OdDbRotatedDimension::desc()).isNull());
  // A class outside the suffix table has no child style.
  EXPECT_TRUE(db->childDimensionStyleId(standard, OdDbLine::desc()).isNull());
  // Another kind of record is refused.
  EXPECT_THROW(db->childDimensionStyleId(db->idOfLayerZero(), OdDbRadialDimension::desc()),
               OdError_NotThatKindOfClass);
}

// The default styles by name: "ISO-25" for a metric drawing; once found, an id keeps answering
// even when the drawing's measurement changes.
TEST_F(DbDatabaseTest, DefaultStylesByNameAreKeptOnceFound) {
  const auto nameOf = [](const OdDbObjectId& id) {
    OdDbObjectPtr record = id.openReferencedOrThrow(OdDb::kForRead);
    return odDbNamedRecord(record.get())->recordName();
  };
  OdDbDatabasePtr metric = newDatabase(true, 1);
  const OdDbObjectId iso = odStandardDimStyleId(metric.get());
  EXPECT_EQ(nameOf(iso), OdString(u"ISO-25"));
  metric->setMEASUREMENT(0);
  EXPECT_EQ(odStandardDimStyleId(metric.get()), iso);

  OdDbDatabasePtr imperial = newDatabase(true, 0);
  EXPECT_EQ(nameOf(odStandardDimStyleId(imperial.get())), OdString(u"Standard"));
  const OdDbObjectId text = odStandardTextStyleId(imperial.get());
  EXPECT_EQ(nameOf(text), OdString(u"Standard"));
  EXPECT_EQ(odStandardTextStyleId(imperial.get()), text);
  EXPECT_FALSE(odStandardMlineStyleId(imperial.get()).isNull());
}

// The material and visual style dictionaries are made on demand with their default content, and
// a cached id that went erased is looked up again.
TEST_F(DbDatabaseTest, MaterialAndVisualStyleDictionariesAreMadeOnDemand) {
  struct Case {
    const OdChar* key;
    OdDbObjectId (OdDbDatabase::*getter)(bool);
    const OdChar* defaultEntry;
  };
  for (const Case& c :
       {Case{u"ACAD_MATERIAL", &OdDbDatabase::idOfMaterialDictionary, u"Global"},
        Case{u"ACAD_VISUALSTYLE", &OdDbDatabase::idOfVisualStyleDictionary, u"Realistic"}}) {
    SCOPED_TRACE(OdString(c.key).toUtf8());
    OdDbDatabasePtr db = newDatabase();
    const OdDbObjectId old = ((*db).*c.getter)(false);
    ASSERT_FALSE(old.isNull());
    eraseObject(old);
    // Without creation the erased entry is answered and nothing is made.
    EXPECT_EQ(((*db).*c.getter)(false), old);
    EXPECT_EQ(standardRootEntry(db, c.key), old);
    const OdDbObjectId made = ((*db).*c.getter)(true);
    ASSERT_NE(made, old);
    EXPECT_EQ(standardRootEntry(db, c.key), made);
    EXPECT_FALSE(OdDbDictionaryPtr(made.openObject())->getAt(c.defaultEntry).isNull());
    EXPECT_EQ(((*db).*c.getter)(false), made);
  }
}

TEST_F(DbDatabaseTest, TheSectionManagerIsFoundButNeverMade) {
  OdDbDatabasePtr db = newDatabase();
  EXPECT_TRUE(db->idOfSectionManager().isNull());
  EXPECT_TRUE(standardRootEntry(db, u"ACAD_SECTION_MANAGER").isNull());
  OdDbObjectId placed;
  {
    OdDbDictionaryPtr root =
        OdDbDictionaryPtr(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    placed = root->setAt(u"ACAD_SECTION_MANAGER", OdDbDictionary::createObject().get());
  }
  EXPECT_EQ(db->idOfSectionManager(), placed);
}

TEST_F(DbDatabaseTest, DimensionVariablesAreCopiedIntoAStyleWithItsUndo) {
  OdDbDatabasePtr db = newDatabase();
  db->dimensionVariables().dimscale = 2.5;
  db->dimensionVariables().dimclrd.setColorIndex(3);
  // A record on its own, as the dimension code fills one.
  OdDbDimStyleTableRecordPtr loose = OdDbDimStyleTableRecord::createObject();
  db->copyDimVarsTo(loose.get());
  EXPECT_DOUBLE_EQ(loose->fetchDimscale(), 2.5);
  EXPECT_EQ(loose->fetchDimclrd().colorIndex(), 3);
  // A resident record is changed inside the undo step and put back by its undo.
  const OdDbObjectId standard = db->idOfStandardDimStyle();
  odDbBeginUndoStep(db.get());
  db->copyDimVarsTo(OdDbDimStyleTableRecordPtr(standard.openObject(OdDb::kForWrite)).get());
  EXPECT_DOUBLE_EQ(OdDbDimStyleTableRecordPtr(standard.openObject())->fetchDimscale(), 2.5);
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_DOUBLE_EQ(OdDbDimStyleTableRecordPtr(standard.openObject())->fetchDimscale(), 1.0);
  // Only a dimension style takes them; a record opened for read is refused by its write check.
  OdDbDictionaryPtr other = OdDbDictionary::createObject();
  EXPECT_THROW(db->copyDimVarsTo(other.get()), OdError_NotThatKindOfClass);
  EXPECT_EQ(int(codeOf([&] {
              db->copyDimVarsTo(OdDbDimStyleTableRecordPtr(standard.openObject()).get());
            })),
            62);
}

// CANNOSCALE and the current context of "ACDB_ANNOTATIONSCALES" (which linetypes under MSLTSCALE
// follow) are one value.
TEST_F(DbDatabaseTest, TheCurrentAnnotationScaleIsCurrentInItsCollection) {
  OdDbDatabasePtr db = newDatabase();
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db.get());
  ASSERT_FALSE(scales.isNull());
  db->idOfScaleListDictionary(true);
  OdDbAnnotationScalePtr half = scales->getScale(u"1:2");
  ASSERT_FALSE(half.isNull());
  db->setCANNOSCALE(half.get());
  EXPECT_EQ(scales->currentScale(), half);
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(db)->currentAnnotationScale(), OdRxObjectPtr(half.get()));
  // Made current again after the collection was pointed elsewhere: the held one stays.
  scales->setCurrentScale(scales->getScale(u"1:1").get());
  OdDbDatabaseImpl::getImpl(db)->setCurrentAnnotationScale(OdRxObjectPtr(half.get()));
  EXPECT_EQ(scales->currentScale(), half);
  // Something that is no scale changes neither, and nothing is told.
  HeaderNoticeReactor reactor;
  db->addReactor(&reactor);
  OdDbDictionaryPtr other = OdDbDictionary::createObject();
  EXPECT_THROW(db->setCANNOSCALE(other.get()), OdError_NotThatKindOfClass);
  db->removeReactor(&reactor);
  EXPECT_TRUE(reactor.heard.empty());
  EXPECT_EQ(scales->currentScale(), half);
  EXPECT_EQ(db->getCANNOSCALE(), OdRxObjectPtr(half.get()));
}
