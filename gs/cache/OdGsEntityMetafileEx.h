// An entity's recording while its device holds an update manager: the recording itself, and the
// flags byte the manager keeps for it. The manager forgets the element when the recording goes.
#pragma once

#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gs/OdGsUpdateManager.h"
#include "gs/cache/OdGsEntityNode.h"

class OdGsEntityNode::MetafileEx : public OdGiGeometryMetafile {
 public:
  MetafileEx(OdGiGeometryMetafilePtr recording, OdGsUpdateManagerPtr manager, int viewportId,
             OdGsNode* node)
      : m_recording(std::move(recording)),
        m_manager(std::move(manager)),
        m_viewportId(viewportId),
        m_node(node) {}
  ~MetafileEx() override {
    m_manager->removeElement(static_cast<OdUInt32>(m_viewportId), m_node, &m_element);
  }

  OdGsUpdateManager::Element& element() { return m_element; }
  const OdGiGeometryMetafile& recording() const { return *m_recording; }

  Record* firstRecord() const override { return m_recording->firstRecord(); }
  void playAll(OdGiConveyorGeometry& destination, OdGiConveyorContext& context) const override {
    m_recording->playAll(destination, context);
  }
  OdUInt64 memoryUsage() const override { return m_recording->memoryUsage(); }

 private:
  OdGiGeometryMetafilePtr m_recording;
  OdGsUpdateManagerPtr m_manager;
  int m_viewportId;
  OdGsNode* m_node;  // the owner of the recording
  OdGsUpdateManager::Element m_element;
};
