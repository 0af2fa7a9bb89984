// The device's update manager: the queues of one composite update, and the two admission lists
// that alternate between updates (one holds what the last update admitted, the other receives
// what this one admits).
#pragma once

#include <map>
#include <vector>
#include "gs/OdGsUpdateManager.h"

class OdGsUpdateManagerBase : public OdGsUpdateManager {
 public:
  struct QueueEntry {
    OdUInt32 viewportId = 0;
    OdGsNode* node = nullptr;  // borrowed
    Element* element = nullptr;
    OdUInt64 memory = 0;
    float priority = 0.0f;
  };

  // How much an entity counts on the view's screen: large and near the middle of the device
  // first; -1 when it lies off the view, 0 for invalid extents.
  static float screenPriority(const OdGsViewImpl& view, const OdGeExtents3d& worldExtents);

  OdGsUpdateManagerSettings getSettings() const override;
  void setSettings(const OdGsUpdateManagerSettings& settings) override;
  void queueElement(OdUInt32 viewportId, OdGsNode* node, Element* element, OdUInt64 memory,
                    const OdGsViewImpl& view, const OdGeExtents3d& worldExtents,
                    bool noPriority) override;
  void queueElementUnprioritized(OdUInt32 viewportId, OdGsNode* node, Element* element) override;
  void setCallback(Callback callback) override { m_callback = callback; }
  void update() override;
  void reset() override;
  void removeElement(OdUInt32 viewportId, OdGsNode* node, Element* element) override;

  OdUInt64 queuedMemory() const { return m_queuedMemory; }
  OdUInt64 admittedMemory() const { return m_admittedMemory; }

 private:
  using Admission = std::vector<QueueEntry>;
  // Highest priority first; equal priorities in the order they came.
  using Queue = std::multimap<float, QueueEntry, std::greater<float>>;

  Admission& previousAdmission() { return m_firstIsPrevious ? m_admittedFirst : m_admittedSecond; }
  Admission& currentAdmission() { return m_firstIsPrevious ? m_admittedSecond : m_admittedFirst; }
  void tell(int code, const QueueEntry& entry) const;
  void admit(QueueEntry& entry, Admission& into);
  // Takes an entry out of the priority queue without telling anyone.
  void dropQueued(Queue::iterator at);
  void updateAll();
  void updateMemoryLimited();

  OdGsUpdateManagerSettings m_settings;
  Callback m_callback = nullptr;
  Queue m_queued;
  Admission m_admittedFirst;
  Admission m_admittedSecond;
  bool m_firstIsPrevious = true;
  std::vector<QueueEntry> m_unprioritized;
  OdUInt64 m_queuedMemory = 0;
  OdUInt64 m_admittedMemory = 0;
};
