/*
 * Draws a drawable through the vectorizer into an extents accumulator that the constructor joins
 * to the model-to-view output and the destructor detaches. Nested drawables come in through
 * drawNested, which bounds their depth. A declared box is drawn as a two-point line and sets
 * m_declared, which regenAborted reports.
 */
#include "gi/extents/OdGiExtCalc.h"
#include "gi/OdGiDrawable.h"

OdGiExtCalc::OdGiExtCalc() : m_accum(OdGiExtAccum::createInstance()) {
  m_accum->inputSide().attachSource(modelToViewProc().outputSide());
  modelToViewProc().attachConveyorContext(this);
  m_accum->attachConveyorContext(this);
  markAllTraitsChanged();
}

OdGiExtCalc::~OdGiExtCalc() {
  modelToViewProc().attachConveyorContext(nullptr);
  m_accum->inputSide().detachSource(modelToViewProc().outputSide());
}

bool OdGiExtCalc::regenAborted() const {
  return m_declared || limitReports().budgetExhausted || limitReports().timeSpent;
}

OdGiContext* OdGiExtCalc::attachContext(OdGiContext* context) {
  OdGiContext* stored = OdGiBaseVectorizer::attachContext(context);
  modelToViewProc().attachConveyorContext(this);
  m_accum->attachConveyorContext(this);
  return stored;
}

void OdGiExtCalc::drawNested(const OdGiDrawable* drawable) {
  if (!drawable || limitReports().budgetExhausted || limitReports().timeSpent) return;
  if (m_extDepth >= nestingLimit()) {
    noteNestingCut();
    return;
  }
  struct Depth {
    int& depth;
    bool& declared;
    ~Depth() {
      --depth;
      // Cleared on leaving too, so a nested drawable's declaration does not abort the parent that
      // goes on drawing after it.
      declared = false;
    }
  } depth{++m_extDepth, m_declared};
  m_declared = false;
  drawable->applyTraits(static_cast<OdGiSubEntityTraits*>(this));
  drawable->drawInWorld(static_cast<OdGiWorldDraw*>(this));
}

void OdGiExtCalc::declareExtents(const OdGePoint3d* extents) {
  if (!extents) return;
  drawPolyline(2, extents, nullptr, -1);
  m_declared = true;
}
