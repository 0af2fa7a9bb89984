// The list merge of a nested list (a block's contents) while a parallel regeneration runs: as
// the list is merged, every batch of as many multithread entities as there are threads is
// published to an open run of the update context's current state, so that idle threads take up
// the block's entities while it is still being drawn. The last batch is published when the
// drawer goes: its owner lets it go before waiting for the work of its state.
#pragma once

#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/mt/OdGsMtQueueItems.h"

class OdGsUpdateContext;

class WorldDrawRegenMT : public WorldDrawRegen {
 public:
  WorldDrawRegenMT(OdGsUpdateContext& ctx, OdGsBaseModel& model, OdGsEntityNode** listHead);
  ~WorldDrawRegenMT() override;

  bool addDrawable(const OdGiDrawable* drawable) override;

 private:
  void publish(bool final);
  void resetBatch();

  OdGsUpdateContext& m_ctx;
  int m_batchLimit;  // the thread count; 0 without a parallel regeneration
  OdGsEntityNode* m_batchHead = nullptr;
  int m_sinceFlush = 0;
  int m_batchCount = 0;
  int m_batchStart = 0;
  OdGsRef<OdGsMtQueueNodesDyn> m_openList;
};
