// The entity part's repairs that a DXF load can only make once every object is read: a named
// colour whose colour object comes later in the file, and a layer the file names but never
// defines. Both hold their database, since the loader runs them after its filer is gone.
#pragma once

#include <vector>
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDatabase;

// Refers the entity to the colour object of its names key ("book$colour"), made when missing,
// when that object's colour equals the entity's colour.
class ColorNameDxfLoadResolver : public DxfLoadResolver {
 public:
  void set(OdDbDatabase* database, const OdDbObjectId& entityId, const OdString& namesKey) {
    m_database = database;
    m_entityId = entityId;
    m_key = namesKey;
  }
  void resolve(OdDbDxfFiler* filer) override;

 private:
  OdDbDatabase* m_database = nullptr;
  OdDbObjectId m_entityId;
  OdString m_key;
};

// Gives the entity the linetype of that name once the load has made the linetype table and its
// standard records, or ByLayer when the name is still missing (reported to the audit).
class MissingLinetypeReferenceResolver : public DxfLoadResolver {
 public:
  void set(OdDbDatabase* database, const OdDbObjectId& entityId, const OdString& linetypeName,
           OdDbAuditInfo* auditInfo) {
    m_database = database;
    m_entityId = entityId;
    m_linetypeName = linetypeName;
    m_auditInfo = auditInfo;
  }
  void resolve(OdDbDxfFiler* filer) override;

 private:
  OdDbDatabase* m_database = nullptr;
  OdDbObjectId m_entityId;
  OdString m_linetypeName;
  OdDbAuditInfo* m_auditInfo = nullptr;  // the read's, which outlives its resolvers
};

// Puts the entities on the layer of that name, creating the layer when the file never defined it.
// One resolver serves every entity of a load that names the same missing layer: a file without
// a LAYER table names its layers entity by entity, a million times over.
class MissingLayerReferenceResolver : public DxfLoadResolver {
 public:
  void set(OdDbDatabase* database, const OdDbObjectId& entityId, const OdString& layerName) {
    m_database = database;
    m_entityIds.assign(1, entityId);
    m_layerName = layerName;
  }
  // Another entity naming the same layer; false once the resolver has run (a new one is needed).
  bool addEntity(const OdDbObjectId& entityId) {
    if (m_resolved) return false;
    m_entityIds.push_back(entityId);
    return true;
  }
  void resolve(OdDbDxfFiler* filer) override;

 private:
  OdDbDatabase* m_database = nullptr;
  std::vector<OdDbObjectId> m_entityIds;
  OdString m_layerName;
  bool m_resolved = false;
};
