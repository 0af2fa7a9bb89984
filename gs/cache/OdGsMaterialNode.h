// The cache node of a material: what the material sets for shading, read once and handed to the
// vectorizer whenever its current material becomes this one, and per view setting a slot that a
// renderer may keep its own data in. The model's material cache lists the nodes.
#pragma once

#include <map>
#include "gi/materials/OdGiMaterialTraits.h"
#include "gs/cache/OdGsNode.h"
#include "platform/kernel/OdRxObject.h"

class OdGsBaseVectorizer;

class OdGsMaterialNode : public OdGsNode {
 public:
  // What a renderer keeps for one view setting; no renderer of this system keeps anything.
  struct DeviceEntry {
    OdUInt32 value1 = 1;
    OdRxObjectPtr rendererData;
    OdUInt32 value2 = 1;
    OdUInt32 value3 = 0;
  };

  OdGsMaterialNode(OdGsBaseModel* model, const OdGiDrawable* drawable);

  int nodeKind() const override { return kMaterialNode; }
  // With a view nothing; without one the material is read again at its next use.
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  // Hands the material to the context's vectorizer as its current one.
  void display(OdGsDisplayContext& ctx) override;
  void pushTo(OdGsBaseVectorizer& vectorizer) const;

  // Reads the material unless what the node holds is current.
  void updateMaterial(OdGsBaseVectorizer& vectorizer);
  DeviceEntry& deviceDataFor(OdGsBaseVectorizer& vectorizer);

  const OdGiMaterialTraitsData& materialData() const { return m_data; }
  // The texture maps the material handed over with its traits (kept for the cache file).
  const OdGiMaterialTraitsMaps& materialMaps() const { return m_maps; }
  bool traitsCurrent() const { return m_traitsCurrent; }
  bool usedSinceRefresh() const { return m_usedSinceRefresh; }
  std::size_t deviceEntryCount() const { return m_deviceData.size(); }

  OdGsMaterialNode* previousMaterial() const { return m_previous; }
  OdGsMaterialNode* nextMaterial() const { return m_next; }
  void linkMaterial(OdGsMaterialNode* previous, OdGsMaterialNode* next) {
    m_previous = previous;
    m_next = next;
  }

  // ---- the graphics cache file (gs/cache/filer/) ----
  bool saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;

 private:
  OdGiMaterialTraitsData m_data;
  OdGiMaterialTraitsMaps m_maps;
  bool m_traitsCurrent = false;
  bool m_usedSinceRefresh = false;
  std::map<OdUInt32, DeviceEntry> m_deviceData;
  OdGsMaterialNode* m_previous = nullptr;
  OdGsMaterialNode* m_next = nullptr;
};

// The materials a model has used, most recently made first, and the one in use.
class OdGsMaterialCache {
 public:
  explicit OdGsMaterialCache(OdGsBaseModel& model) : m_model(model) {}
  OdGsMaterialCache(const OdGsMaterialCache&) = delete;
  OdGsMaterialCache& operator=(const OdGsMaterialCache&) = delete;

  OdGsMaterialNode* findNode(OdDbStub* materialId) const;
  // Makes the material current (made and read on first use; read again when invalidated, unless
  // `keepIfCached`) and returns its node; null, the current node unchanged, for a material that
  // cannot be opened.
  OdGsMaterialNode* setCurrentMaterial(OdGsBaseVectorizer& vectorizer, OdDbStub* materialId,
                                       bool keepIfCached);
  bool removeNode(OdDbStub* materialId);
  bool removeNode(OdGsMaterialNode* node);
  void invalidateAll();

  OdGsMaterialNode* firstNode() const { return m_first; }
  OdGsMaterialNode* currentNode() const { return m_current; }
  int nodeCount() const { return m_count; }
  // A node a cache file load made joins the list at its end.
  void adoptLoadedNode(OdGsMaterialNode* node);

 private:
  OdGsBaseModel& m_model;
  OdGsMaterialNode* m_first = nullptr;
  OdGsMaterialNode* m_current = nullptr;
  int m_count = 0;
};
