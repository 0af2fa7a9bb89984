// Built-in database classes made by class name: each registered class makes an object of its
// own class hanging below the right parent, and answers protocol queries for itself, through its
// parents, and through the protocol extensions of its class.
#include "DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "platform/kernel/OdRxClass.h"

namespace {
class ClassDescTest : public DbDatabaseTest {};

// A protocol class with one extension object, for the extension branch of the query.
class KxProtocol : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(KxProtocol);
  void addRef() override {}
  void release() override {}
};
ODRX_NO_CONS_DEFINE_MEMBERS(KxProtocol, OdRxObject)
}  // namespace

TEST_F(ClassDescTest, BuiltInClassesAreMadeByNameBelowTheirParents) {
  struct Case {
    const char16_t* name;
    const char16_t* parent;
  };
  const Case cases[] = {
      {u"AcDbPolygonMesh", u"AcDbEntity"},
      {u"AcDbPolygonMeshVertex", u"AcDbVertex"},
      {u"AcDbPolyline", u"AcDbCurve"},
      {u"AcDbRadialDimension", u"AcDbDimension"},
      {u"AcDbRay", u"AcDbCurve"},
      {u"AcDbRegAppTable", u"AcDbSymbolTable"},
      {u"AcDbRegAppTableRecord", u"AcDbSymbolTableRecord"},
      {u"AcDbRotatedDimension", u"AcDbDimension"},
      {u"AcDbSequenceEnd", u"AcDbEntity"},
      {u"AcDbShape", u"AcDbEntity"},
      {u"AcDbSolid", u"AcDbEntity"},
      {u"AcDbSpline", u"AcDbCurve"},
      {u"AcDbText", u"AcDbEntity"},
      {u"AcDbTextStyleTable", u"AcDbSymbolTable"},
      {u"AcDbTextStyleTableRecord", u"AcDbSymbolTableRecord"},
      {u"AcDbTrace", u"AcDbEntity"},
      {u"AcDbUCSTable", u"AcDbSymbolTable"},
      {u"AcDbUCSTableRecord", u"AcDbSymbolTableRecord"},
      {u"AcDbViewportTable", u"AcDbSymbolTable"},
      {u"AcDbViewportTableRecord", u"AcDbAbstractViewTableRecord"},
      {u"AcDbViewTable", u"AcDbSymbolTable"},
      {u"AcDbViewTableRecord", u"AcDbAbstractViewTableRecord"},
      {u"AcDbVXTable", u"AcDbSymbolTable"},
      {u"AcDbVXTableRecord", u"AcDbSymbolTableRecord"},
      {u"AcDbXline", u"AcDbCurve"},
      {u"AcDbXrecord", u"AcDbObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(OdString(c.name)));
    OdRxClassPtr cls = odrxFindClass(OdString(c.name));
    ASSERT_FALSE(cls.isNull());
    ASSERT_NE(cls->parent(), nullptr);
    EXPECT_EQ(utf8(cls->parent()->name()), utf8(OdString(c.parent)));

    OdRxObjectPtr made = odrxCreateObject(OdString(c.name));
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->isA(), cls.get());
    EXPECT_EQ(made->numRefs(), 1) << "the caller holds the only reference";
    // The query answers the object itself for its own class and for its parent.
    OdRxObject* self = made->queryX(cls.get());
    EXPECT_EQ(self, made.get());
    if (self) self->release();
    OdRxObject* asParent = made->queryX(cls->parent());
    EXPECT_EQ(asParent, made.get());
    if (asParent) asParent->release();
  }
}

TEST_F(ClassDescTest, RayQueryFallsBackThroughCurveAndExtensions) {
  OdRxObjectPtr ray = odrxCreateObject(OdString(u"AcDbRay"));
  ASSERT_FALSE(ray.isNull());
  OdRxObject* curve = ray->queryX(OdDbCurve::desc());
  EXPECT_EQ(curve, ray.get());
  if (curve) curve->release();

  KxProtocol::rxInitClass();
  EXPECT_EQ(ray->queryX(KxProtocol::desc()), nullptr) << "an unrelated class without extension";
  static OdStaticRxObject<KxProtocol> extension;
  ray->isA()->addX(KxProtocol::desc(), &extension);
  EXPECT_EQ(ray->queryX(KxProtocol::desc()), &extension);
  ray->isA()->delX(KxProtocol::desc());
  KxProtocol::rxUninitClass();
}
