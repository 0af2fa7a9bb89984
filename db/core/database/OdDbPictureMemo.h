// What one picture of a drawing works out once and asks for again, kept on the thread that
// makes the picture while the memo lives: the extents of entities whose measuring drew text or
// went through many primitives or points (a surface's wires, a sampled spline), the extents of
// blocks, what an entity's measuring made for its display (a multiline text's
// layout), the drawing's standard text style and the styles its text style records give.
//
// A picture of a drawing measures the same entities twice: once to zoom to the drawing's
// extents and again when the graphics system makes each entity's node. Measuring text lays it
// out glyph by glyph, and measuring a surface draws its wires, so the second measuring costs as
// much as the first: their fast extents are kept, so that measuring them again is a lookup. A
// line or a short polyline measures again in less than the look-up, and is not kept.
//
// The owner promises that the drawing does not change while the memo lives (a conversion
// between reading the drawing and saving its picture). Entities are known by their ids: only
// database-resident entities of the memo's drawing are kept. Memos nest: the innermost one on a
// thread is the one that serves.
//
// A block's extents are kept by its record: the zoom measures every block the drawing inserts,
// and the display asks again for each reference's box and for each block it may leave out as
// smaller than a pixel. The block record keeps only what its walk measured with nothing cut
// short.
//
// What an entity made while it was measured and its display would make again the same way can
// be kept too, until the display takes it.
//
// The display measures a block to see whether it is smaller than a pixel and then draws it at
// once: the entities the measuring read back from their file are held until the draw has taken
// them, so that they are not read back a second time (a few blocks' worth at a time).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>
#include "db/core/object/OdDbStubBoxTable.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbDatabase;
class OdDbEntity;
class OdDbObject;
class OdDbStub;

class OdDbPictureMemo {
 public:
  explicit OdDbPictureMemo(const OdDbDatabase* database);
  ~OdDbPictureMemo();
  OdDbPictureMemo(const OdDbPictureMemo&) = delete;
  OdDbPictureMemo& operator=(const OdDbPictureMemo&) = delete;

  // The memo serving `entity` on this thread, or null when none does.
  static OdDbPictureMemo* serving(const OdDbEntity& entity);

  // What the entity's measuring gave (whether it measured anything, and the box), when kept.
  bool find(const OdDbEntity& entity, bool& measured, OdGeExtents3d& box) const;
  void keep(const OdDbEntity& entity, bool measured, const OdGeExtents3d& box);
  // Forgets what was kept for the entity (a block's, once the block is measured).
  void forget(const OdDbStub* entity) { m_entries.forget(entity); }
  std::size_t size() const { return m_entries.size(); }

  // A block record's extents and their result code, when kept.
  bool findBlock(const OdDbStub* record, OdResult& result, OdGeExtents3d& box) const;
  void keepBlock(const OdDbStub* record, OdResult result, const OdGeExtents3d& box);
  std::size_t blockCount() const { return m_blocks.size(); }

  // Something an entity's measuring made for its display; the entity's class knows what.
  class Made {
   public:
    virtual ~Made() = default;
    // About the memory it holds.
    virtual std::size_t bytes() const = 0;
  };
  // Kept while what is kept stays within the budget, or when nothing else is kept: a drawing of
  // many texts would otherwise hold all of them from the zoom to their display, and that much
  // memory costs more time than making them again. Beyond it the display makes its own. A
  // multiline note of two lines keeps about a kilobyte: the budget holds some 15,000 of them.
  static constexpr std::size_t kMadeBudget = std::size_t(16) << 20;
  void keepMade(const OdDbEntity& entity, std::unique_ptr<Made> made);
  // What was kept for the entity, handed over (null when nothing is kept): taken once.
  std::unique_ptr<Made> takeMade(const OdDbEntity& entity);
  std::size_t madeCount() const { return m_made.size(); }

  // The entities of a block record its measuring read back from their file, held for its draw;
  // the oldest blocks' are let go beyond kReadBackHeld entities. A block of more is not held.
  static constexpr std::size_t kReadBackHeld = 64;
  void holdReadBack(const OdDbStub* record, std::vector<OdSmartPtr<OdDbObject>> entities);
  // The block's draw is done: what was held for it goes (back to its file when unchanged), and
  // its box and those of its entities with it, as a block whose entities stay in their file is
  // drawn once.
  void letGoReadBack(const OdDbStub* record);
  std::size_t readBackHeld() const { return m_readBackCount; }

  // The memo serving `database` on this thread, or null when none does.
  static OdDbPictureMemo* servingDrawing(const OdDbDatabase* database);
  // The drawing's standard text style as found last (null until kept): every text without a
  // style of its own asks for it, and finding it walks the style table's records.
  OdDbObjectId standardTextStyle() const { return OdDbObjectId(m_standardTextStyle); }
  void keepStandardTextStyle(const OdDbObjectId& id) { m_standardTextStyle = id.stub(); }
  // The style a text style record gives text to draw with, as made last (null until kept): every
  // text makes its style's at every draw, opening the record and reading its extended data.
  const OdGiTextStyle* textStyle(const OdDbObjectId& styleId) const;
  void keepTextStyle(const OdDbObjectId& styleId, const OdGiTextStyle& style);
  // The same style as drawn: with the fonts loaded for it at its first draw, or without when
  // that load was not kept (null until kept).
  const OdGiTextStyle* textStyleWithFonts(const OdDbObjectId& styleId) const;
  void keepTextStyleWithFonts(const OdDbObjectId& styleId, const OdGiTextStyle& style);

  // The layer records frozen in the drawing, sorted, as the block records' measuring found
  // them for this picture (null until kept): what lies on them is not drawn, and the zoom
  // leaves it out too.
  const std::vector<const OdDbStub*>* frozenLayers() const {
    return m_frozenLayers ? &*m_frozenLayers : nullptr;
  }
  void keepFrozenLayers(std::vector<const OdDbStub*> layers) { m_frozenLayers = std::move(layers); }

 private:
  struct BlockEntry {
    OdGeExtents3d box;
    OdResult result = eOk;
  };
  const OdDbDatabase* m_database;
  OdDbPictureMemo* m_outer;
  // Whether each entity's measuring measured anything is the box's mark.
  OdDbStubBoxTable m_entries;
  std::unordered_map<const OdDbStub*, BlockEntry> m_blocks;
  std::unordered_map<const OdDbStub*, std::unique_ptr<Made>> m_made;
  std::size_t m_madeBytes = 0;
  OdDbStub* m_standardTextStyle = nullptr;
  std::unordered_map<const OdDbStub*, OdGiTextStyle> m_textStyles;
  std::unordered_map<const OdDbStub*, OdGiTextStyle> m_textStylesWithFonts;
  struct ReadBack {
    const OdDbStub* record = nullptr;
    std::vector<OdSmartPtr<OdDbObject>> entities;
  };
  std::vector<ReadBack> m_readBack;  // the oldest first
  std::optional<std::vector<const OdDbStub*>> m_frozenLayers;
  std::size_t m_readBackCount = 0;
};
