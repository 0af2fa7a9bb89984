// The vectorizer's side of the update states: a thread that takes up work of a state another
// thread made is put inside the drawing that state was made in.
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsUpdateState.h"

void OdGsBaseVectorizer::restoreUpdateState(const OdGsUpdateState* state,
                                            const OdGsUpdateState* previous) {
  if (state == previous) return;
  const bool carries = state && (state->stateFlags() & OdGsUpdateState::kStateCarriesDrawing);
  // The ByBlock record is the state's own copy: it lives as long as the state, and the thread
  // leaves the state before letting it go.
  setByBlockTraits(carries ? state->byBlockTraits() : nullptr);
  resetTraitsToDefaults();
  if (carries && state->entityTraits()) traitsRecord() = *state->entityTraits();

  OdGiDrawableDesc*& head = drawableDescHead();
  if (!m_restoredPath.empty()) {
    head = m_pathBeforeRestore;
    m_restoredPath.clear();
  }
  if (carries && !state->drawingPath().empty()) {
    const auto& path = state->drawingPath();
    m_pathBeforeRestore = head;
    // Sized once: each entry points at the one before it.
    m_restoredPath.resize(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
      OdGiDrawableDesc& desc = m_restoredPath[i];
      desc.pParent = i == 0 ? head : &m_restoredPath[i - 1];
      desc.persistId = path[i].persistentId;
      desc.nDrawableFlags = path[i].drawableFlags;
      desc.nSelectionMarker = path[i].selectionMarker;
    }
    head = &m_restoredPath.back();
  }
  setModeFlags(kNestedDrawingModes, false);
  if (carries) setModeFlags(state->drawingModes(), true);
}
