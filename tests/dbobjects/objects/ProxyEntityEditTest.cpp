// Moving a proxy entity rewrites its graphics through the matrix and keeps the matrix for its
// real class; exploding makes the simple entities its graphics describe.
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/entity/OdGrDataSaver.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyEntityData.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Checks how a proxy entity reacts to edits by comparing three things: the status returned, the
// stored graphics bytes and the matrix kept in the extension dictionary. Each test builds a proxy
// around a one-line drawing and transforms it. Accepted edits are read back through the dictionary
// and through explode, refused ones are compared with a byte copy taken beforehand.
class ProxyEntityEditTest : public DbNewDatabaseTest {
 protected:
  // A proxy in model space whose graphics are one line from the origin to (1,0,0), standing
  // for a class with these proxy flags.
  OdDbProxyEntityPtr proxyWithLine(OdUInt32 proxyFlags, bool resident = true) {
    auto cls = OdRxObjectImpl<OdProxyClass>::createObject();
    cls->init(nullptr, OdDbEntity::desc(), nullptr, u"KxWall", u"KX_WALL", u"Kx", 0, 27, 0,
              proxyFlags, 0);
    // The fixture holds its own reference, so the class stays alive until the fixture is
    // destroyed, after the proxy pointers local to the tests are gone.
    m_classes.push_back(OdRxClassPtr(cls.get()));
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::cast(odDbCreateProxyFor(cls.get(), true).get());
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPointValue(OdGePoint3d(1, 0, 0));
    odSaveProxyGraphics(line.get(), OdDbEntityImpl::getImpl(proxy.get())->entityRareForWrite().m_graphicsData,
                        OdDb::vAC32);
    if (resident) m_db->addObjectWithOwner(proxy.get(), m_db->idOfModelSpaceBlock());
    return proxy;
  }
  static OdGeMatrix3d keptTransform(const OdDbProxyEntity* proxy) {
    OdDbDictionaryPtr xdict = proxy->xdictionaryId().openObject();
    // Identity also stands for nothing kept, so a test must expect some other matrix to prove that
    // a record exists.
    if (xdict.isNull()) return OdGeMatrix3d::kIdentity;
    OdDbProxyEntityDataPtr data =
        OdDbProxyEntityData::cast(xdict->getAt(u"ACAD_PROXY_DATA").openObject().get());
    return data.isNull() ? OdGeMatrix3d::kIdentity : data->transform();
  }
  static std::pair<OdGePoint3d, OdGePoint3d> explodedLine(const OdDbProxyEntity* proxy) {
    OdRxObjectPtrArray pieces;
    EXPECT_EQ(proxy->explode(pieces), eOk);
    EXPECT_EQ(pieces.size(), 1u);
    // EXPECT_EQ does not stop the function, so an empty array or a piece of another type must be
    // caught before the pointer is used.
    OdDbLinePtr line = pieces.empty() ? OdDbLinePtr() : OdDbLine::cast(pieces[0].get());
    if (line.isNull()) return {};
    return {line->startPointValue(), line->endPointValue()};
  }
  std::vector<OdRxClassPtr> m_classes;
};

TEST_F(ProxyEntityEditTest, TransformRewritesGraphicsAndComposesTheKeptMatrix) {
  OdDbProxyEntityPtr proxy = proxyWithLine(0x2);
  const OdGeMatrix3d scale = OdGeMatrix3d::scaling(2.0);
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
  ASSERT_EQ(proxy->transformBy(scale), eOk);
  EXPECT_TRUE(keptTransform(proxy.get()).isEqualTo(scale));
  ASSERT_EQ(proxy->transformBy(move), eOk);
  // The new matrix goes on the right of the kept one. The order matters: of the two possible
  // products one has the translation (0,5,0), the other (0,10,0).
  EXPECT_TRUE(keptTransform(proxy.get()).isEqualTo(scale * move));

  const auto [start, end] = explodedLine(proxy.get());
  // Scaling by 2 turns the line into (0,0,0)-(2,0,0), and the move then adds 5 to both y values.
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(0, 5, 0))) << start.x << " " << start.y;
  EXPECT_TRUE(end.isEqualTo(OdGePoint3d(2, 5, 0))) << end.x << " " << end.y;
}

TEST_F(ProxyEntityEditTest, RefusedTransformsChangeNothing) {
  struct Case {
    const char* what;
    OdUInt32 flags;
    bool resident;
    OdGeMatrix3d xform;
    OdResult result;
  };
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(2, 1, 1));
  for (const Case& c :
       {Case{"class forbids it", 0, true, OdGeMatrix3d::scaling(2.0), eNotAllowedForThisProxy},
        Case{"non-uniform", 0x2, true, stretch, eCannotScaleNonUniformly},
        Case{"no database", 0x2, false, OdGeMatrix3d::scaling(2.0), eNotInDatabase}}) {
    SCOPED_TRACE(c.what);
    OdDbProxyEntityPtr proxy = proxyWithLine(c.flags, c.resident);
    const std::vector<OdUInt8> before = OdDbEntityImpl::getImpl(proxy.get())->entityRare().m_graphicsData;
    EXPECT_EQ(proxy->transformBy(c.xform), c.result);
    EXPECT_EQ(OdDbEntityImpl::getImpl(proxy.get())->entityRare().m_graphicsData.bytes(), before);
    // An accepted transform stores its matrix in an extension dictionary, so a null id shows that
    // the refusal left none behind.
    EXPECT_TRUE(proxy->xdictionaryId().isNull());
  }
}

}  // namespace
