#include "modeler/entities/OdDbMaterialResolver.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/OdDbDictionary.h"

OdDbMaterialResolver::OdDbMaterialResolver(OdDbDatabase* contextDatabase,
                                           OdDbDatabase* entityDatabase,
                                           OdDbModelerGeometryImpl& entity)
    : m_contextDatabase(contextDatabase),
      m_entityDatabase(entityDatabase),
      m_modeler(entity.modeler()),
      m_materialMap(entity.materialMap()) {
  if (!m_modeler.isNull()) m_modeler->setMaterialResolver(this);
}

OdDbMaterialResolver::~OdDbMaterialResolver() {
  if (!m_modeler.isNull()) m_modeler->setMaterialResolver(nullptr);
}

OdResult OdDbMaterialResolver::resolve(OdUInt64 materialValue, OdDbStub*& materialId) {
  OdDbObjectId id;
  for (const OdDbModelerGeometryImpl::MaterialKey& entry : m_materialMap)
    if (entry.key == materialValue && !entry.material.isNull()) {
      id = entry.material;
      break;
    }
  if (id.isNull() && m_entityDatabase) id = m_entityDatabase->getOdDbObjectId(materialValue);
  if (id.isNull()) return eKeyNotFound;
  OdDbObjectPtr object = id.openObject();
  if (object.isNull()) return eNullEntityPointer;
  const OdDbMaterial* material = dynamic_cast<const OdDbMaterial*>(object.get());
  if (!material) return eWrongObjectType;
  if (m_entityDatabase != m_contextDatabase && m_contextDatabase) {
    // A material of an attached drawing: the host drawing's material of that name stands in.
    const OdDbObjectId dictionaryId = m_contextDatabase->idOfMaterialDictionary(false);
    if (!dictionaryId.isNull()) {
      OdDbObjectPtr dictionaryObject = dictionaryId.openObject();
      if (!dictionaryObject.isNull()) {
        const OdDbDictionary* dictionary =
            dynamic_cast<const OdDbDictionary*>(dictionaryObject.get());
        if (!dictionary)
          odThrowNotThatKindOfClass(dictionaryObject->isA(), OdDbDictionary::desc());
        const OdDbObjectId host = dictionary->getAt(material->name());
        if (!host.isNull()) id = host;
      }
    }
  }
  materialId = id.stub();
  return eOk;
}
