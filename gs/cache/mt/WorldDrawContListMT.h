// The drawer through which the first thread of a parallel regeneration lists a list's entities
// while the other threads already regenerate them: each nested drawable is linked into the list,
// and every batch of as many multithread entities as there are threads is published at once, to
// an open run that waiting threads take from while it grows. At the end the run's tail is shared
// out among the threads and the single-thread entities go to the first thread.
#pragma once

#include "gs/cache/OdGsRegenDrawers.h"
#include "gs/cache/mt/OdGsMtQueueItems.h"

class OdGsContainerNode;
class OdGsMtContextImpl;

class WorldDrawContListMT : public WorldDrawDummy {
 public:
  // `dropOldRecordings`: the viewport's projection changed since the list was last drawn, so a
  // node listed again leaves its recording for the viewport behind.
  WorldDrawContListMT(OdGsBaseVectorizer& vectorizer, OdGsContainerNode& container,
                      OdGsMtContextImpl& context, int viewportId, bool dropOldRecordings);
  // The last batch is published here: the drawer goes before its thread waits for work.
  ~WorldDrawContListMT() override;

  // Lists one nested drawable.
  void take(const OdGiDrawable* drawable);

 protected:
  OdGiWorldGeometry& geometry() const override { return m_nesting; }

 private:
  void publish(bool final);
  void queueSingleThreadList();
  void resetBatch();

  class Nesting : public OdGsDroppedGeometry {
   public:
    explicit Nesting(WorldDrawContListMT& owner) : m_owner(owner) {}
    void drawNested(const OdGiDrawable* drawable) override { m_owner.take(drawable); }

   private:
    WorldDrawContListMT& m_owner;
  };

  OdGsContainerNode& m_container;
  OdGsMtContextImpl& m_context;
  int m_viewportId;
  bool m_dropOldRecordings;
  int m_batchLimit;
  OdGsEntityNode* m_batchHead = nullptr;
  int m_sinceFlush = 0;
  int m_batchCount = 0;
  int m_batchStart = 0;
  int m_singleThreadCount = 0;
  OdGsEntityNode* m_lastSeen = nullptr;
  OdGsRef<OdGsMtQueueNodesDyn> m_openList;
  mutable OdStaticRxObject<Nesting> m_nesting{*this};
};
