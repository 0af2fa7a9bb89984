// Registration of the drawing classes (the class map of fixed DWG object types) and the
// construction of their objects through the pseudo-constructors.
#include "DbDatabaseTestSupport.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbClassBinding.h"
#include "db/core/object/OdDbDrawingClassTable.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/entities/curves/OdDbMline.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/ErrorCode.h"

TEST_F(DbDatabaseTest, TextIsRegisteredAtClassMapIndexOne) {
  OdRxClassPtr text = odrxFindClass(u"AcDbText");
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text.get(), odDbDwgClassMap().registeredClass(1));
  EXPECT_EQ(text.get(), OdDbText::desc());
  EXPECT_EQ(utf8(text->dxfName()), "TEXT");
  EXPECT_EQ(utf8(text->appName()), "ObjectDBX Classes");
  int maint = -1;
  EXPECT_EQ(text->getClassVersion(&maint), 19);
  EXPECT_EQ(maint, 0);
  EXPECT_EQ(text->proxyFlags(), 0u);
  EXPECT_EQ(text->customFlags(), 387u);
  EXPECT_EQ(text->parent(), OdDbEntity::desc());
}

TEST_F(DbDatabaseTest, ClassMapLeavesTheUnusedTypesEmpty) {
  for (int type : {0, 9, 54, 55, 58, 59, 75})
    EXPECT_EQ(odDbDwgClassMap().registeredClass(type), nullptr) << type;
  EXPECT_EQ(odDbDwgClassMap().registeredClass(83), nullptr);
  EXPECT_EQ(odDbDwgClassMap().registeredClass(-1), nullptr);
  int filled = 0;
  for (int type = 0; type < OdDbDwgClassMap::kSize; ++type)
    filled += odDbDwgClassMap().registeredClass(type) != nullptr;
  EXPECT_EQ(filled, 76);
}

TEST_F(DbDatabaseTest, VersionsAndFlagsOfTheSpecialRows) {
  struct Row {
    const OdChar* name;
    int version, maint;
    OdUInt32 proxyFlags, classFlags;
  };
  const Row kRows[] = {
      {u"AcDbLayout", 22, 42, 0, 259},
      {u"AcDbPolyline", 20, 0, 32768, 387},
      {u"AcDbMlineStyle", 19, 0, 0, 259},
      {u"AcDbOle2Frame", 21, 0, 32768, 259},
      {u"AcDbLongTransaction", 22, 42, 0, 387},
      {u"AcDbPlaceHolder", 22, 42, 0, 387},
      {u"AcDbLine", 19, 0, 0, 387},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(utf8(row.name));
    OdRxClassPtr cls = odrxFindClass(row.name);
    ASSERT_FALSE(cls.isNull());
    int maint = -1;
    EXPECT_EQ(cls->getClassVersion(&maint), row.version);
    EXPECT_EQ(maint, row.maint);
    EXPECT_EQ(cls->proxyFlags(), row.proxyFlags);
    EXPECT_EQ(cls->customFlags(), row.classFlags);
  }
}

TEST_F(DbDatabaseTest, EveryDrawingClassMakesItsOwnObjects) {
  for (const OdDbDrawingClassRow& row : OdDbDrawingClassTable::kClasses) {
    SCOPED_TRACE(utf8(row.name.c_str()));
    OdRxClass* cls = odDbDwgClassMap().registeredClass(row.type);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(utf8(cls->name()), utf8(row.name.c_str()));
    EXPECT_EQ(utf8(cls->dxfName()), utf8(row.dxfName.c_str()));
    ASSERT_NE(cls->parent(), nullptr);
    EXPECT_EQ(utf8(cls->parent()->name()), utf8(row.parent.c_str()));
    // The solid model's entities are made by modeler/entities, above the database: here they
    // make nothing, and their records read as proxies.
    const OdString name(row.name.c_str());
    if (name == u"AcDb3dSolid" || name == u"AcDbRegion" || name == u"AcDbBody") {
      EXPECT_TRUE(cls->create().isNull());
      continue;
    }
    OdRxObjectPtr made = cls->create();
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->isA(), cls);
    EXPECT_EQ(made->numRefs(), 1);
    EXPECT_TRUE(made->isKindOf(OdDbObject::desc()));
    // Every object of these classes reports drawable flags 3.
    EXPECT_EQ(made->isA()->customFlags() & 0xF, 3u);
    EXPECT_TRUE(OdDbObjectPtr(made)->isNewObject());
  }
}

TEST_F(DbDatabaseTest, ClassTreeFollowsTheRegisteredParents) {
  OdRxClassPtr abstractViewTable = odrxFindClass(u"AcDbAbstractViewTable");
  ASSERT_FALSE(abstractViewTable.isNull());
  // The view tables name "AcDbSymbolTable" as parent in the registration.
  EXPECT_FALSE(odrxFindClass(u"AcDbViewTable")->isDerivedFrom(abstractViewTable.get()));
  EXPECT_TRUE(
      odrxFindClass(u"AcDbViewTable")->isDerivedFrom(odrxFindClass(u"AcDbSymbolTable").get()));
  EXPECT_TRUE(odrxFindClass(u"AcDbAttributeDefinition")->isDerivedFrom(OdDbText::desc()));
  EXPECT_TRUE(odrxFindClass(u"AcDbLine")->isDerivedFrom(OdDbCurve::desc()));
  EXPECT_TRUE(
      odrxFindClass(u"AcDbLayout")->isDerivedFrom(odrxFindClass(u"AcDbPlotSettings").get()));
}

TEST_F(DbDatabaseTest, QueryOfTheOwnClassAnswersTheObjectWithAReferenceAdded) {
  OdDbTextPtr text = OdDbText::createObject();
  ASSERT_EQ(text->numRefs(), 1);
  OdRxObject* answer = text->queryX(OdDbText::desc());
  EXPECT_EQ(answer, static_cast<OdRxObject*>(text.get()));
  EXPECT_EQ(text->numRefs(), 2);
  answer->release();
  // A class the text has no extension for goes on to the bases.
  EXPECT_EQ(text->queryX(OdDbLayerTable::desc()), nullptr);
}

TEST_F(DbDatabaseTest, BaseClassesRefuseASecondRegistrationAndASecondRemoval) {
  EXPECT_EQ(codeOf([] { OdDbEntity::rxInitClass(); }), eExtendedError);
  EXPECT_EQ(codeOf([] { OdDbDatabase::rxInitClass(); }), eExtendedError);
  EXPECT_EQ(codeOf([] { OdDbCurve::rxUninitClass(); }), eOk);
  EXPECT_EQ(codeOf([] { OdDbCurve::rxUninitClass(); }), eNotInitializedYet);
  EXPECT_EQ(OdDbCurve::desc(), nullptr);
  EXPECT_EQ(codeOf([] { OdDbCurve::rxInitClass(); }), eOk);
  EXPECT_NE(OdDbCurve::desc(), nullptr);
}

TEST_F(DbDatabaseTest, UnregisteringTheDrawingClassesClearsThemAndRegisteringRestoresThem) {
  unregisterDrawingClasses();
  EXPECT_EQ(OdDbText::desc(), nullptr);
  EXPECT_TRUE(odrxFindClass(u"AcDbText").isNull());
  EXPECT_EQ(odDbDwgClassMap().registeredClass(1), nullptr);
  EXPECT_EQ(codeOf([] { odrxCreateObject(u"AcDbLayerTable"); }), eNotInitializedYet);
  registerDrawingClasses();
  EXPECT_EQ(OdDbText::desc(), odDbDwgClassMap().registeredClass(1));
  EXPECT_FALSE(odrxCreateObject(u"AcDbLayerTable").isNull());
}

TEST_F(DbDatabaseTest, NewObjectsStartWithTheirDefaults) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  const OdDbHatchImpl* h = static_cast<OdDbHatchImpl*>(hatch->impl());
  EXPECT_EQ(h->m_patternScale, 1.0);
  EXPECT_EQ(h->m_patternAngle, 0.0);
  EXPECT_EQ(h->m_normal, OdGeVector3d::kZAxis);
  EXPECT_EQ(h->m_loopCount, 0);
  EXPECT_EQ(h->m_solidFill, 0);
  EXPECT_EQ(h->m_associative, 1);
  ASSERT_NE(h->contextDataSet(), nullptr);
  EXPECT_TRUE(h->contextDataSet()->isEmpty());

  OdDbPointPtr point = OdDbPoint::createObject();
  const OdDbPointImpl* p = static_cast<OdDbPointImpl*>(point->impl());
  EXPECT_EQ(p->m_position, OdGePoint3d::kOrigin);
  EXPECT_EQ(p->m_normal, OdGeVector3d::kZAxis);
  EXPECT_EQ(p->m_thickness, 0.0);

  OdDbMlinePtr mline = OdDbMline::createObject();
  const OdDbMlineImpl* m = static_cast<OdDbMlineImpl*>(mline->impl());
  EXPECT_EQ(m->m_scale, 1.0);
  EXPECT_EQ(m->m_justification, 1);
  EXPECT_EQ(m->m_normal, OdGeVector3d::kZAxis);
  EXPECT_TRUE(m->m_vertices.empty());

  // Every entity starts by layer, with linetype scale 1.
  EXPECT_EQ(point->colorIndex(), 256);
  EXPECT_EQ(point->lineWeight(), -1);
  EXPECT_EQ(point->linetypeScale(), 1.0);

  EXPECT_EQ(OdDbOrdinateDimension::createObject()->dimensionKind(), 6);
  EXPECT_EQ(OdDbDiametricDimension::createObject()->dimensionKind(), 3);
  EXPECT_EQ(OdDb3PointAngularDimension::createObject()->dimensionKind(), 5);

  OdDbAttributeDefinitionPtr attdef = OdDbAttributeDefinition::createObject();
  EXPECT_EQ(static_cast<OdDbAttributeDefinitionImpl*>(attdef->impl())->m_definitionFlag, 1);

  EXPECT_EQ(utf8(OdDbLayerTable::createObject()->recordDxfName()), "LAYER");
  EXPECT_EQ(utf8(OdDbLinetypeTable::createObject()->recordDxfName()), "LTYPE");
  EXPECT_EQ(utf8(OdDbSymbolTablePtr(odrxCreateObject(u"AcDbViewTable"))->recordDxfName()),
            "SYMBOL_TABLE_RECORD");
}

namespace {
OdDbExtraClassRow testRow(const OdChar* name, const OdChar* parent) {
  return OdDbExtraClassRow{OdLiteralKey::measured(name),
                           OdLiteralKey::measured(parent),
                           u"KXTEST",
                           u"Kestrix tests",
                           0,
                           0,
                           0,
                           0};
}
OdRxClass* g_boundTestClass = nullptr;
void setBoundTestClass(OdRxClass* cls) { g_boundTestClass = cls; }
}  // namespace

// A name held already refuses a class before a missing parent does, whatever holds it; only a
// free name with its parent registered enters.
TEST_F(DbDatabaseTest, ExtraClassesAreRefusedInTheOrderOfTheirChecks) {
  OdRxClassPtr proxy = OdRxObjectImpl<OdProxyClass>::createObject();
  proxy->init(nullptr, OdDbObject::desc(), nullptr, OdString(u"KxTestProxied"), OdString(),
              OdString(), 0, 0, 0, 0, 0);
  odrxClassDictionary()->putAt(u"KxTestProxied", proxy.get());
  const struct {
    const OdChar* name;
    const OdChar* parent;
    OdResult expected;
  } cases[] = {
      {u"KxTestFree", u"KxTestNoSuchParent", eNotInitializedYet},
      {u"AcDbText", u"KxTestNoSuchParent", eExtendedError},
      {u"AcDbText", u"AcDbEntity", eExtendedError},
      {u"KxTestProxied", u"AcDbObject", eExtendedError},
      {u"KxTestProxied", u"KxTestNoSuchParent", eExtendedError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8() + " under " + OdString(c.parent).toUtf8());
    EXPECT_EQ(codeOf([&] { odDbRegisterExtraClass(testRow(c.name, c.parent)); }), c.expected);
  }
  EXPECT_EQ(odrxFindClass(u"KxTestProxied").get(), proxy.get());
  EXPECT_EQ(odrxFindClass(u"AcDbText").get(), OdDbText::desc());
  EXPECT_TRUE(odrxFindClass(u"KxTestFree").isNull());
  odrxClassDictionary()->remove(u"KxTestProxied");
}

// A parent or a bound class found by name is the one the name gives now: a class taken out and
// registered again, or replaced in the class dictionary, is not answered by its old descriptor.
TEST_F(DbDatabaseTest, ClassesFoundByNameFollowTheirReplacement) {
  odDbRegisterExtraClass(testRow(u"KxTestBase", u"AcDbObject"));
  odDbRegisterExtraClass(testRow(u"KxTestChild", u"KxTestBase"));
  OdRxClassPtr child = odrxFindClass(u"KxTestChild");
  ASSERT_FALSE(child.isNull());
  EXPECT_EQ(child->parent(), odrxFindClass(u"KxTestBase").get());
  EXPECT_EQ(child->parent()->parent(), OdDbObject::desc());

  odDbUnregisterExtraClass(u"KxTestChild");
  odDbUnregisterExtraClass(u"KxTestBase");
  odDbRegisterExtraClass(testRow(u"KxTestBase", u"AcDbEntity"));
  odDbRegisterExtraClass(testRow(u"KxTestChild", u"KxTestBase"));
  OdRxClassPtr base = odrxFindClass(u"KxTestBase");
  EXPECT_EQ(odrxFindClass(u"KxTestChild")->parent(), base.get());
  EXPECT_EQ(base->parent(), OdDbEntity::desc());

  // Replaced behind the registration's back.
  OdRxClassPtr replacement = OdRxObjectImpl<OdRxClass>::createObject();
  replacement->init(nullptr, OdDbObject::desc(), nullptr, OdString(u"KxTestBase"), OdString(),
                    OdString(), 0, 0, 0, 0, 0);
  odrxClassDictionary()->putAt(u"KxTestBase", replacement.get());
  EXPECT_EQ(odDbFindRegisteredClass(u"KxTestBase"), replacement.get());
  odDbBindClass(u"KxTestBase", &setBoundTestClass, nullptr);
  EXPECT_EQ(g_boundTestClass, replacement.get());
  // Case ignored, as the class dictionary ignores it.
  EXPECT_EQ(odDbFindRegisteredClass(u"kxtestbase"), replacement.get());

  odDbBindClass(u"KxTestBase", nullptr, nullptr);
  odDbUnregisterExtraClass(u"KxTestChild");
  odrxClassDictionary()->remove(u"KxTestBase");
  EXPECT_EQ(odDbFindRegisteredClass(u"KxTestBase"), nullptr);
}
