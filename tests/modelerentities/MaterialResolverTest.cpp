// The material resolver: keys through the entity's material map, else as handles of the
// entity's database, and materials of an attached drawing by name in the host drawing.
#include <gtest/gtest.h>
#include "ModelerTestSupport.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/OdDbDictionary.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbMaterialResolver.h"

namespace {

// A modeler object that notes the resolver it holds.
class ResolverHoldingModeler : public OdModelerGeometry {
 public:
  OdResult readFromStream(OdStreamBuf*, OdUInt32*, int) override { return eOk; }
  OdResult writeToStream(OdStreamBuf*, OdUInt32, int) override { return eOk; }
  OdResult setMaterialResolver(OdMaterialResolver* resolver) override {
    held = resolver;
    return eOk;
  }
  OdMaterialResolver* held = nullptr;
};

class MaterialResolverTest : public ModelerTest {
 protected:
  OdDbObjectId addMaterial(OdDbDatabase* db, const char* name) {
    OdDbObjectPtr dictionaryObject = db->idOfMaterialDictionary(true).openObject(OdDb::kForWrite);
    auto* dictionary = dynamic_cast<OdDbDictionary*>(dictionaryObject.get());
    EXPECT_NE(dictionary, nullptr);
    OdSmartPtr<OdDbMaterial> material = OdDbMaterial::createObject();
    material->setName(OdString::fromUtf8(name));
    return dictionary->setAt(OdString::fromUtf8(name), material.get());
  }
  OdDbDatabasePtr newDrawing() { return m_host.newDatabase(true); }
};

TEST_F(MaterialResolverTest, KeysResolveThroughTheMapOrAsHandles) {
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId steel = addMaterial(db.get(), "Steel");
  const OdDbObjectId glass = addMaterial(db.get(), "Glass");
  OdDb3dSolidImpl entity;
  auto modeler = OdRxObjectImpl<ResolverHoldingModeler>::createObject();
  entity.setModeler(modeler);
  // The entity's map names glass under a key that is no handle at all.
  const_cast<std::vector<OdDbModelerGeometryImpl::MaterialKey>&>(entity.materialMap())
      .push_back({0x7777777777ULL, glass});
  {
    OdDbMaterialResolver resolver(db.get(), db.get(), entity);
    EXPECT_EQ(modeler->held, &resolver);
    struct Case {
      OdUInt64 key;
      OdResult result;
      OdDbStub* id;
    } cases[] = {
        {0x7777777777ULL, eOk, glass.stub()},
        {steel.handle(), eOk, steel.stub()},
        {0x7FFFFFF0ULL, eKeyNotFound, nullptr},                   // no object of that handle
        {db->idOfLayerZero().handle(), eWrongObjectType, nullptr},  // a layer is no material
    };
    for (const Case& c : cases) {
      OdDbStub* id = nullptr;
      EXPECT_EQ(resolver.resolve(c.key, id), c.result) << c.key;
      EXPECT_EQ(id, c.id) << c.key;
    }
  }
  // The drawing call is over: the modeler keeps no resolver.
  EXPECT_EQ(modeler->held, nullptr);
}

TEST_F(MaterialResolverTest, AnAttachedDrawingsMaterialAnswersByNameInTheHost) {
  OdDbDatabasePtr host = newDrawing();
  OdDbDatabasePtr attached = newDrawing();
  const OdDbObjectId hostSteel = addMaterial(host.get(), "Steel");
  const OdDbObjectId ownSteel = addMaterial(attached.get(), "Steel");
  const OdDbObjectId ownWood = addMaterial(attached.get(), "Wood");
  OdDb3dSolidImpl entity;
  entity.setModeler(OdRxObjectImpl<ResolverHoldingModeler>::createObject());
  OdDbMaterialResolver resolver(host.get(), attached.get(), entity);
  OdDbStub* id = nullptr;
  EXPECT_EQ(resolver.resolve(ownSteel.handle(), id), eOk);
  EXPECT_EQ(id, hostSteel.stub());
  // No material of that name in the host: the attached drawing's own.
  EXPECT_EQ(resolver.resolve(ownWood.handle(), id), eOk);
  EXPECT_EQ(id, ownWood.stub());
}

}  // namespace
