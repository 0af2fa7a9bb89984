#include "gs/cache/OdGsMInsertBlockNode.h"
#include <algorithm>
#include <cmath>
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
constexpr double kMInsertGridTolerance = 1e-10;
}  // namespace

OdGsMInsertBlockNode::~OdGsMInsertBlockNode() { releaseCells(); }

// ---- cells -----------------------------------------------------------------------------------

OdGsMInsertBlockNode::Cell& OdGsMInsertBlockNode::cellEntry(std::size_t index) {
  if (!m_cells) m_cells = std::make_unique<std::deque<Cell>>();
  while (m_cells->size() <= index)
    m_cells->push_back({OdRxObjectImpl<OdGsReferenceImpl>::createObject(baseModel()), nullptr});
  return (*m_cells)[index];
}

void OdGsMInsertBlockNode::deleteCellAttributes() {
  if (!m_cells) return;
  for (Cell& each : *m_cells) {
    OdGsEntityNode* first = each.firstAttribute;
    each.firstAttribute = nullptr;
    deleteAttributesFrom(first);
  }
}

void OdGsMInsertBlockNode::releaseCells() {
  if (!m_cells) return;
  deleteCellAttributes();
  for (Cell& each : *m_cells) each.impl->releaseNodes();
  m_cells.reset();
}

void OdGsMInsertBlockNode::trimCells(std::size_t count) {
  if (!m_cells) return;
  while (m_cells->size() > count) {
    Cell& last = m_cells->back();
    deleteAttributesFrom(last.firstAttribute);
    last.impl->releaseNodes();
    m_cells->pop_back();
  }
}

void OdGsMInsertBlockNode::setGridLayout(const OdGeMatrix3d& cellTransform, int columns, int rows,
                                         double columnSpacing, double rowSpacing) {
  m_cellTransform = cellTransform;
  m_columns = columns;
  m_rows = rows;
  m_columnSpacing = columnSpacing;
  m_rowSpacing = rowSpacing;
}

OdGsEntityNode* OdGsMInsertBlockNode::firstContentNode() const {
  if (!m_cells) return OdGsBlockReferenceNode::firstContentNode();
  return m_cells->empty() ? nullptr : m_cells->front().impl->firstNode();
}

OdGsEntityNode* OdGsMInsertBlockNode::firstAttributeNode() const {
  if (!m_cells) return OdGsBlockReferenceNode::firstAttributeNode();
  return m_cells->empty() ? nullptr : m_cells->front().firstAttribute;
}

bool OdGsMInsertBlockNode::needsDrawing(int viewportId) const {
  if (OdGsBlockReferenceNode::needsDrawing(viewportId)) return true;
  if (!m_cells) return false;
  for (const Cell& each : *m_cells)
    if (!listRecordedFor(each.firstAttribute, viewportId) ||
        !listRecordedFor(each.impl->firstNode(), viewportId))
      return true;
  return false;
}

// ---- invalidation ----------------------------------------------------------------------------

void OdGsMInsertBlockNode::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view,
                                      OdUInt32 mask) {
  // As the insert's own: nothing destroyed here; each cell's parts keep what the change does
  // not reach, and a cell whose recordings went has the insert drawn again.
  if (m_cells) {
    for (Cell& each : *m_cells) {
      for (OdGsEntityNode* attribute = each.firstAttribute; attribute;
           attribute = attribute->nextEntity())
        attribute->invalidate(nullptr, view, mask);
      each.impl->invalidate(nullptr, view, mask);
    }
  }
  OdGsBlockReferenceNode::invalidate(parent, view, mask);
}

void OdGsMInsertBlockNode::forgetViewport(int viewportId) {
  if (m_cells) {
    for (Cell& each : *m_cells) {
      for (OdGsEntityNode* attribute = each.firstAttribute; attribute;
           attribute = attribute->nextEntity())
        attribute->forgetViewport(viewportId);
      each.impl->forgetViewport(viewportId);
    }
  }
  OdGsBlockReferenceNode::forgetViewport(viewportId);
}

void OdGsMInsertBlockNode::releaseChildren() {
  if (m_cells) {
    deleteCellAttributes();
    for (Cell& each : *m_cells) each.impl->releaseForBlockChange();
  }
  OdGsBlockReferenceNode::releaseChildren();
}

void OdGsMInsertBlockNode::releaseContents() {
  if (m_cells) {
    deleteCellAttributes();
    for (Cell& each : *m_cells) each.impl->releaseNodes();
  }
  OdGsBlockReferenceNode::releaseContents();
}

// ---- regeneration ----------------------------------------------------------------------------

std::unique_ptr<WorldDrawBlockRef> OdGsMInsertBlockNode::makeWorldDraw(
    OdGsUpdateContext& ctx, const OdGiDrawable& reference) {
  return std::make_unique<WorldDrawMInsert>(ctx, *this, reference);
}

void OdGsMInsertBlockNode::regenerateContents(OdGsUpdateContext& ctx, const OdGiDrawable& block,
                                              int cellIndex) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (cellIndex <= 0) {
    m_firstTransform = vectorizer.modelToWorldMatrix();
    if (!m_drawingCells) {
      // One copy for the whole grid.
      releaseCells();
      OdGsBlockReferenceNode::regenerateContents(ctx, block, 0);
      return;
    }
    // The cells keep their own: the grid's single copy is of no use.
    if (!m_impl.isNull() && !m_impl->releaseNodes()) m_impl = nullptr;
  }
  setFlags(kRefClipped, vectorizer.isClipping());
  if (vectorizer.regenAborted()) return;
  cellEntry(static_cast<std::size_t>(std::max(cellIndex, 0)))
      .impl->update(ctx, blockNode(), &block);
}

// ---- display ---------------------------------------------------------------------------------

void OdGsMInsertBlockNode::displayContents(OdGsDisplayContext& ctx) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (m_cells) {
    for (Cell& each : *m_cells) {
      if (vectorizer.regenAborted()) return;
      if (each.impl->firstNode()) each.impl->display(ctx, (flags() & kHighlightedWhole) != 0);
      displayAttributeList(ctx, each.firstAttribute, nullptr);
    }
    return;
  }
  const int columns = std::max(m_columns, 1);
  const int rows = std::max(m_rows, 1);
  const OdGeMatrix3d& first = m_firstTransform;
  OdGeMatrix3d toFirst;
  const bool repeats = (columns > 1 || rows > 1) && first.inverse(toFirst, 1e-10);
  if (!repeats) {
    OdGsBlockReferenceNode::displayContents(ctx);
    displayAttributeList(ctx, firstAttribute(), nullptr);
    return;
  }
  // The first cell's contents and attributes, played again at every cell's offset.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (vectorizer.regenAborted()) return;
      const OdGeMatrix3d offset = OdGeMatrix3d::translation(
          OdGeVector3d(column * m_columnSpacing, row * m_rowSpacing, 0.0));
      vectorizer.pushCacheTransform(first * offset * toFirst, OdGsBaseVectorizer::kCacheCell);
      OnScopeExit pop{[&vectorizer] { vectorizer.popCacheTransform(); }};
      OdGsBlockReferenceNode::displayContents(ctx);
      displayAttributeList(ctx, firstAttribute(), nullptr);
    }
  }
}

void OdGsMInsertBlockNode::displayAttributes(OdGsDisplayContext& ctx, const Drawing& drawing) {
  // The attributes went with the contents, cell by cell: only those recorded in place remain.
  displayAttributeList(ctx, nullptr, &drawing);
}

// ---- the world draw --------------------------------------------------------------------------

WorldDrawMInsert::WorldDrawMInsert(OdGsUpdateContext& ctx, OdGsMInsertBlockNode& node,
                                   const OdGiDrawable& reference)
    : WorldDrawBlockRef(ctx, node, reference), m_minsert(node) {
  m_nestedCount = -1;
}

void WorldDrawMInsert::onModelTransform(const OdGeMatrix3d& xform) {
  if (m_state & kAttributes) return;
  if (m_nestedCount < 0) {
    // The drawable's first transform places the whole grid.
    m_recordedTransform = xform;
    m_firstRow = true;
    m_nestedCount = 0;
    return;
  }
  const OdGeVector3d shift = xform.translation();
  const bool yZero = std::fabs(shift.y) <= kMInsertGridTolerance;
  if (!yZero && std::fabs(shift.x) <= kMInsertGridTolerance) {
    m_firstRow = false;
    m_spanY = shift.y;
  }
  if (yZero && m_firstRow) {
    ++m_columnCount;
    m_spanX = shift.x;
  }
}

void WorldDrawMInsert::drawNested(const OdGiDrawable* drawable) {
  if (!drawable) return;
  if ((m_state & kAttributes) || isAttribute(*drawable)) {
    WorldDrawBlockRef::drawNested(drawable);
    return;
  }
  if (m_nestedCount < 0) m_nestedCount = 0;
  if (!m_seenNested) {
    m_seenNested = true;
    OdGsBaseVectorizer& v = vectorizer();
    m_clipped = v.isClipping() || !v.playsCachedContentsPlaced();
    m_minsert.setDrawingCells(m_clipped);
    WorldDrawBlockRef::drawNested(drawable);
    m_columnCount = std::max(m_columnCount, 1);
    return;
  }
  // Without cells of their own, a later cell shows the first one's contents again.
  if (!m_clipped) {
    ++m_nestedCount;
    return;
  }
  WorldDrawBlockRef::drawNested(drawable);
}

void WorldDrawMInsert::openAttributesSegment() {
  if (m_state & kAttributes) return;
  finishGridLayout();
  m_contentCells = std::max(m_nestedCount, 0);
  m_nestedCount = 0;
  WorldDrawBlockRef::openAttributesSegment();
  if (m_clipped) {
    m_node.endAttributes();
    m_node.beginAttributes(&m_minsert.cellEntry(0).firstAttribute);
    m_attributeCell = 0;
  }
}

void WorldDrawMInsert::takeAttribute(const OdGiDrawable* attribute) {
  OdDbStub* id = attribute ? attribute->objectIdOf() : nullptr;
  if (!m_seenAttribute) {
    m_seenAttribute = true;
    m_firstAttributeId = id;
  } else if (id && id == m_firstAttributeId) {
    // The next cell's attributes begin.
    if (!m_clipped) {
      m_state |= kSkipRest;
      return;
    }
    ++m_attributeCell;
    m_node.endAttributes();
    m_node.beginAttributes(
        &m_minsert.cellEntry(static_cast<std::size_t>(m_attributeCell)).firstAttribute);
  }
  WorldDrawBlockRef::takeAttribute(attribute);
}

void WorldDrawMInsert::finish(OdGsBlockReferenceNode::Drawing& drawing) {
  WorldDrawBlockRef::finish(drawing);
  if (!(m_state & kAttributes)) m_contentCells = std::max(m_nestedCount, 0);
  finishGridLayout();
  if (m_clipped) {
    const int cells = std::max(m_contentCells, m_seenAttribute ? m_attributeCell + 1 : 0);
    m_minsert.trimCells(static_cast<std::size_t>(cells));
  }
}

void WorldDrawMInsert::finishGridLayout() {
  if (m_columnCount == 0) return;
  const int rows = std::max(m_nestedCount, 0) / m_columnCount;
  const double columnSpacing = m_columnCount >= 2 ? m_spanX / (m_columnCount - 1) : 0.0;
  const double rowSpacing = rows >= 2 ? m_spanY / (rows - 1) : 0.0;
  m_minsert.setGridLayout(m_recordedTransform, m_columnCount, rows, columnSpacing, rowSpacing);
  m_columnCount = 0;
}
