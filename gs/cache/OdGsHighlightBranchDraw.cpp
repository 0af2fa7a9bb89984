// Drawing a drawable under its highlight branch: the vectorizer's highlight follows the branch
// down the nested drawables and across the sub-entity markers while the drawable draws. A
// branch element with neither markers nor children is highlighted whole, with all it nests.
#include "gs/GsPathBranch.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"

void OdGsBaseVectorizer::drawHighlightBranch(const OdGiDrawable& drawable,
                                             const GsPathBranch& branch) {
  const bool savedWalk = m_branchWalk, savedRoot = m_branchRootNext, savedWhole = m_branchWhole;
  const GsPathBranch* savedBranch = m_highlightBranch;
  const bool wasHighlighted = (modeFlags() & kHighlighted) != 0;
  OnScopeExit restore{[&] {
    m_branchWalk = savedWalk;
    m_branchRootNext = savedRoot;
    m_branchWhole = savedWhole;
    m_branchEntered = false;
    m_highlightBranch = savedBranch;
    setHighlightFlag(wasHighlighted);
  }};
  m_branchWalk = true;
  m_branchRootNext = true;
  m_branchWhole = false;
  m_highlightBranch = &branch;
  drawNested(&drawable);
}

bool OdGsBaseVectorizer::drawInBranch(OdUInt32 drawableFlags, const OdGiDrawable* drawable,
                                      const OdGiDrawableDesc& desc) {
  const GsPathBranch* saved = m_highlightBranch;
  const bool savedWhole = m_branchWhole;
  const bool wasHighlighted = (modeFlags() & kHighlighted) != 0;
  OnScopeExit restore{[this, saved, savedWhole, wasHighlighted] {
    m_highlightBranch = saved;
    m_branchWhole = savedWhole;
    setHighlightFlag(wasHighlighted);
  }};
  // A block drawn by an insert is no element of a path: the walk passes through it.
  const bool passThrough =
      !m_branchRootNext && (drawableFlags & OdGiDrawable::kDrawableUsesNesting);
  if (m_branchRootNext) {
    m_branchRootNext = false;
  } else if (!m_branchWhole && !passThrough) {
    m_highlightBranch = !saved           ? nullptr
                        : desc.persistId ? saved->findChild(GsPathBranch::Key::id(desc.persistId))
                                         : saved->findChild(GsPathBranch::Key::transient(drawable));
  }
  if (!m_branchWhole && !passThrough) {
    const GsPathBranch* here = m_highlightBranch;
    m_branchWhole = here && here->isEmpty();
    setHighlightFlag(m_branchWhole || (here && here->hasMarker(currentSelectionMarker())));
  }
  m_branchEntered = true;
  return drawDrawable(drawableFlags, drawable);
}

void OdGsBaseVectorizer::assignSelectionMarker(OdInt32 marker) {
  OdGiBaseVectorizerImpl::assignSelectionMarker(marker);
  if (m_branchWalk && !m_branchWhole && m_highlightBranch)
    setHighlightFlag(m_highlightBranch->hasMarker(marker));
}
