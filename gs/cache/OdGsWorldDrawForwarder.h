// The base of the world draws the cache hands a drawable instead of the vectorizer (the
// regeneration drawers, an insert's recording draw): whatever the drawable asks about the
// drawing in progress is answered by the vectorizer of the regeneration, so the drawable draws
// exactly as it would into the vectorizer itself.
#pragma once

#include "gi/OdGiCommonDraw.h"

class OdGsBaseVectorizer;

// `Draws` are the draw interfaces the derived world draw offers (the world draw, and the
// viewport draw too where it has one); every common-draw query of each is answered here once.
template <class... Draws>
class WorldDrawForwarder : public Draws... {
 public:
  explicit WorldDrawForwarder(OdGsBaseVectorizer& vectorizer) : m_vectorizer(vectorizer) {}
  WorldDrawForwarder(const WorldDrawForwarder&) = delete;
  WorldDrawForwarder& operator=(const WorldDrawForwarder&) = delete;

  // Lives on its caller's stack for one draw.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  OdGiRegenType regenerationKind() const override;
  bool regenAborted() const override;
  OdGiSubEntityTraits& entityTraits() const override;
  OdGiGeometry& plainGeometry() const override { return this->worldGeometry(); }
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType type, const OdGePoint3d& point) const override;
  OdUInt32 isolineCount() const override;
  OdGiContext* drawContext() const override;
  const OdGiDrawableDesc* currentDrawablePath() const override;

 protected:
  OdGsBaseVectorizer& vectorizer() const { return m_vectorizer; }

 private:
  OdGsBaseVectorizer& m_vectorizer;
};

extern template class WorldDrawForwarder<OdGiWorldDraw>;
extern template class WorldDrawForwarder<OdGiWorldDraw, OdGiViewportDraw>;

// A world draw that is a viewport draw too: the viewport questions go to the vectorizer as well.
class WorldDrawVpDraw : public WorldDrawForwarder<OdGiWorldDraw, OdGiViewportDraw> {
 public:
  using WorldDrawForwarder::WorldDrawForwarder;

  OdGiViewport& viewportInfo() const override;
  OdUInt32 drawSequence() const override;
  bool idStillValid(OdUInt32 viewportId) const override;
  OdDbStub* viewportEntityId() const override;
};
