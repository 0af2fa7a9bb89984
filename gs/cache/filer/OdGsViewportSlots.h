// Per-viewport data in the cache file (an entity's recordings, a list's aware flags) stands at
// the place of its view among the device's views, as the view records do, not at the model's
// local viewport id: local ids are handed out in the order views first ask for them, which
// another run (the device a file is read into) need not repeat.
#pragma once

#include <vector>

class OdGsBaseModel;

class OdGsViewportSlots {
 public:
  // The views of the device of the model's first view that show the model; a view without a
  // local id in the model gets one, as its first regeneration would give it.
  explicit OdGsViewportSlots(const OdGsBaseModel& model);
  // One slot per view of the device.
  int slotCount() const { return static_cast<int>(m_localIds.size()); }
  // The model's local id of the view at `slot`; -1 when that view does not show the model.
  int localIdOf(int slot) const;

 private:
  std::vector<int> m_localIds;
};
