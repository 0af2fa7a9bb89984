// The cache node of a multiple insert: its block drawn as a grid of cells. Where the vectorizer
// can play cached contents under another placement and no clip boundary is in force, the
// contents and attributes are kept once, for the first cell, and every cell shows them again
// with its offset; the grid is learnt from the transforms the drawable sets for its cells.
// Otherwise (each cell may be clipped differently, or recordings cannot be placed again) every
// cell keeps contents and attributes of its own.
#pragma once

#include <deque>
#include <memory>
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsWorldDrawBlockRef.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGsMInsertBlockNode : public OdGsBlockReferenceNode {
 public:
  struct Cell {
    OdGsReferenceImplPtr impl;
    OdGsEntityNode* firstAttribute = nullptr;
  };

  using OdGsBlockReferenceNode::OdGsBlockReferenceNode;
  ~OdGsMInsertBlockNode() override;

  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void forgetViewport(int viewportId) override;
  void releaseChildren() override;
  bool saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;
  bool afterLoad(OdGsFiler& filer) override;
  void releaseContents() override;
  bool isMInsert() const override { return true; }
  OdGsBlockReferenceNodeImpl* contentsOfDrawing(std::size_t drawing) const override;
  OdGsEntityNode* firstContentNode() const override;
  OdGsEntityNode* firstAttributeNode() const override;
  void regenerateContents(OdGsUpdateContext& ctx, const OdGiDrawable& block,
                          int cellIndex) override;

  // ---- what the drawing of the cells leaves ----
  bool hasCells() const { return m_cells != nullptr; }
  // The first cell's contents serve the grid; cells of their own each keep theirs.
  std::size_t contentsDrawingCount() const override { return hasCells() ? cellCount() : 1; }
  std::size_t cellCount() const { return m_cells ? m_cells->size() : 0; }
  const Cell& cell(std::size_t index) const { return m_cells->at(index); }
  // The cell's entry, appended (with an empty list) when the index lies beyond the cells.
  Cell& cellEntry(std::size_t index);
  void releaseCells();
  // Drops the cells past the first `count` (the grid shrank).
  void trimCells(std::size_t count);
  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  double columnSpacing() const { return m_columnSpacing; }
  double rowSpacing() const { return m_rowSpacing; }
  const OdGeMatrix3d& firstTransform() const { return m_firstTransform; }
  const OdGeMatrix3d& cellTransform() const { return m_cellTransform; }
  void setGridLayout(const OdGeMatrix3d& cellTransform, int columns, int rows, double columnSpacing,
                     double rowSpacing);
  // Set by the drawing before the first cell: each cell keeps contents of its own.
  void setDrawingCells(bool cells) { m_drawingCells = cells; }

 protected:
  bool needsDrawing(int viewportId) const override;
  std::unique_ptr<WorldDrawBlockRef> makeWorldDraw(OdGsUpdateContext& ctx,
                                                   const OdGiDrawable& reference) override;
  void displayContents(OdGsDisplayContext& ctx) override;
  void displayAttributes(OdGsDisplayContext& ctx, const Drawing& drawing) override;

 private:
  void deleteCellAttributes();

  // A deque: the attribute cursor holds a cell's list head while later cells are appended.
  std::unique_ptr<std::deque<Cell>> m_cells;
  OdGeMatrix3d m_firstTransform;
  OdGeMatrix3d m_cellTransform;
  int m_columns = 0;
  int m_rows = 0;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
  bool m_drawingCells = false;
};

// The world draw of a multiple insert: learns the grid from the cell transforms, draws the
// block once (or once a cell when the cells keep their own contents), and takes the first
// cell's attributes (or every cell's).
class WorldDrawMInsert : public WorldDrawBlockRef {
 public:
  WorldDrawMInsert(OdGsUpdateContext& ctx, OdGsMInsertBlockNode& node,
                   const OdGiDrawable& reference);

  void onModelTransform(const OdGeMatrix3d& xform) override;
  void drawNested(const OdGiDrawable* drawable) override;
  void openAttributesSegment() override;
  void finish(OdGsBlockReferenceNode::Drawing& drawing) override;

 protected:
  void takeAttribute(const OdGiDrawable* attribute) override;

 private:
  void finishGridLayout();

  OdGsMInsertBlockNode& m_minsert;
  double m_spanX = 0.0;
  double m_spanY = 0.0;
  int m_columnCount = 0;
  bool m_clipped = false;
  bool m_firstRow = false;
  bool m_seenNested = false;
  OdGeMatrix3d m_recordedTransform;
  OdDbStub* m_firstAttributeId = nullptr;
  bool m_seenAttribute = false;
  int m_attributeCell = 0;
  int m_contentCells = 0;
};
