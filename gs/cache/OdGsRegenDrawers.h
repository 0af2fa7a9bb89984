// The drawing objects through which a list learns which entities it holds: the list's drawable
// draws itself into one, each nested drawable becomes a cache node linked into the list in
// drawing order, and no geometry is kept. Nodes that are drawn again where they already stand
// stay in place; nodes left after the last one drawn are the ones no longer drawn.
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiEntityListing.h"
#include "gs/OdGsDroppedGeometry.h"
#include "gs/cache/OdGsWorldDrawForwarder.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdDbStub;
class OdGsBaseModel;
class OdGsBaseVectorizer;
class OdGsEntityNode;
class OdGsUpdateContext;

// Whether the node must be regenerated on the first thread of a parallel regeneration: the
// drawable's kind does not allow another thread. An insert cached by a block reference node
// goes to any thread, and hands its contents to the others (OdGsReferenceImpl::queueNodes).
bool odgsDrawnOnFirstThreadOnly(const OdGsEntityNode& node, const OdGiDrawable& drawable);

// A world draw that draws nothing and answers every drawing question as the vectorizer of the
// regeneration does.
class WorldDrawDummy : public WorldDrawForwarder<OdGiWorldDraw> {
 public:
  using WorldDrawForwarder::WorldDrawForwarder;

  OdGiWorldGeometry& worldGeometry() const override { return geometry(); }

 protected:
  virtual OdGiWorldGeometry& geometry() const { return m_dropped; }

 private:
  mutable OdStaticRxObject<OdGsDroppedGeometry> m_dropped;
};

// Merges what the drawable nests into the list whose head lies at `listHead`.
class WorldDrawRegen : public WorldDrawDummy {
 public:
  WorldDrawRegen(OdGsBaseVectorizer& vectorizer, OdGsBaseModel& model, OdGsEntityNode** listHead);

  // Links the drawable's node after the last one drawn; false when it gets no node (not an
  // entity, or a drawable this list met already).
  virtual bool addDrawable(const OdGiDrawable* drawable);

  // Nodes in the new list, and of them those that cannot be drawn on another thread.
  int count() const { return m_count; }
  int singleThreadCount() const { return m_singleThreadCount; }
  // The last node of the new list (null when nothing was drawn).
  OdGsEntityNode* tail() const { return m_tail; }
  // The first old node not drawn again: it and those after it are left for the owner.
  OdGsEntityNode* cursor() const { return m_cursor; }

 protected:
  OdGiWorldGeometry& geometry() const override { return m_nesting; }
  // The node standing for the drawable in the model, made on first need; null for no node.
  OdGsEntityNode* nodeFor(const OdGiDrawable* drawable);
  void link(OdGsEntityNode* node);
  void countIn(const OdGsEntityNode& node);
  bool cursorStandsFor(const OdGiDrawable* drawable) const;
  // Takes an old node drawn out of its place out of the old part of the list; false when it is
  // not there (it was drawn already in this pass).
  bool takeFromOldPart(OdGsEntityNode* node);

  OdGsBaseModel& m_model;
  OdGsEntityNode** m_listHead;
  OdGsEntityNode* m_cursor;
  OdGsEntityNode* m_tail = nullptr;
  int m_count = 0;
  int m_singleThreadCount = 0;

 private:
  class Nesting : public OdGsDroppedGeometry {
   public:
    explicit Nesting(WorldDrawRegen& owner) : m_owner(owner) {}
    void drawNested(const OdGiDrawable* drawable) override;

   private:
    WorldDrawRegen& m_owner;
  };
  mutable OdStaticRxObject<Nesting> m_nesting{*this};
};

// Lists by id what the drawable nests, as a list drawn without a node per entity needs it:
// the entities that would get a plain entity node, in drawing order, each measured as its node
// would be into `measured` (an entity that fails to measure adds its error to `failures`). A
// nested drawable that needs more than its id and drawing (one outside the database, a light)
// makes the listing unusable, and the list takes its nodes after all. A block may list
// entities by id alone, their measure given at once (OdGiEntityListing.h).
class WorldDrawIdList : public WorldDrawDummy, private OdGiEntityListing {
 public:
  WorldDrawIdList(OdGsBaseVectorizer& vectorizer, std::vector<OdDbStub*>& ids,
                  OdGsUpdateContext& measured, std::vector<OdError>& failures)
      : WorldDrawDummy(vectorizer), m_ids(ids), m_measured(measured), m_failures(failures) {}

  bool usable() const { return m_usable; }
  OdGiEntityListing* entityListing() const override { return const_cast<WorldDrawIdList*>(this); }

 protected:
  OdGiWorldGeometry& geometry() const override { return m_nesting; }

 private:
  bool takeNotedExtents(const OdGeExtents3d& extents) override;
  void listUnopened(OdDbStub* id) override;
  void abandon() override { m_usable = false; }

  class Nesting : public OdGsDroppedGeometry {
   public:
    explicit Nesting(WorldDrawIdList& owner) : m_owner(owner) {}
    void drawNested(const OdGiDrawable* drawable) override;

   private:
    WorldDrawIdList& m_owner;
  };
  std::vector<OdDbStub*>& m_ids;
  OdGsUpdateContext& m_measured;
  std::vector<OdError>& m_failures;
  bool m_usable = true;
  mutable OdStaticRxObject<Nesting> m_nesting{*this};
};
