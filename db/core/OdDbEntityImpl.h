// The entity part of an implementation record: what every drawable object carries besides the
// object part. Only the fields the object model needs so far; the entity's own issue adds the
// rest (colour object, plot style, visibility, transparency, ...).
#pragma once

#include <memory>
#include <vector>

#include "db/core/OdDbObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"

// The per-annotation-scale context data of an annotative entity (one record per scale).
class OdDbContextDataSet {
 public:
  bool isEmpty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }
  void add(OdRxObject* item) { m_items.push_back(OdRxObjectPtr(item)); }

 private:
  std::vector<OdRxObjectPtr> m_items;
};

// Colour words: the high byte is the colour method, the low 16 bits the index.
namespace OdDbColorWord {
constexpr OdUInt32 kByLayer = 0xC0000100;  // method 0xC0, index 256
constexpr OdUInt32 kByBlock = 0xC1000000;  // method 0xC1, index 0
}  // namespace OdDbColorWord

class OdDbEntityImpl : public OdDbObjectImpl {
 public:
  OdDbEntityImpl() = default;

  static OdDbEntityImpl* getImpl(const OdDbObject* entity) {
    return static_cast<OdDbEntityImpl*>(OdDbObjectImpl::getImpl(entity));
  }

  // Replaces the per-scale context data by a new, empty set.
  void setContextDataSet() { m_contextData = std::make_unique<OdDbContextDataSet>(); }
  OdDbContextDataSet* contextDataSet() const { return m_contextData.get(); }

  OdDbObjectId m_layerId;
  OdDbObjectId m_linetypeId;
  OdDbObjectId m_materialId;
  OdUInt8 m_materialKind = 0;  // 0 ByLayer, 1 ByBlock, 2 Global
  double m_linetypeScale = 1.0;
  OdUInt32 m_color = OdDbColorWord::kByLayer;
  OdInt8 m_lineweight = -1;  // ByLayer

 private:
  std::unique_ptr<OdDbContextDataSet> m_contextData;
};
