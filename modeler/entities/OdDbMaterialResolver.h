// OdDbMaterialResolver: turns the material keys a modeler entity's faces carry into material
// objects of the drawing being drawn. It registers itself with the entity's modeler object for
// the lifetime of one drawing call (a local object made just before the modeler draws) and
// unregisters on destruction, so the modeler never keeps a dangling resolver.
#pragma once

#include <vector>
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/render/OdMaterialResolver.h"

class OdDbDatabase;

class OdDbMaterialResolver : public OdMaterialResolver {
 public:
  // `entityDatabase`: the entity's own database, or the context's when the entity has none.
  OdDbMaterialResolver(OdDbDatabase* contextDatabase, OdDbDatabase* entityDatabase,
                       OdDbModelerGeometryImpl& entity);
  ~OdDbMaterialResolver() override;
  OdDbMaterialResolver(const OdDbMaterialResolver&) = delete;
  OdDbMaterialResolver& operator=(const OdDbMaterialResolver&) = delete;

  // The key through the entity's material map, else as a handle of the entity's database: 26
  // when it names no object, 24 when that cannot be opened, 39 when it is no material. A
  // material of another database (an attached drawing) answers as the context database's
  // material of the same name when there is one.
  OdResult resolve(OdUInt64 materialValue, OdDbStub*& materialId) override;

 private:
  OdDbDatabase* m_contextDatabase;
  OdDbDatabase* m_entityDatabase;
  OdModelerGeometryPtr m_modeler;
  std::vector<OdDbModelerGeometryImpl::MaterialKey> m_materialMap;
};
