/*
 * Stores and hands back results worked out during one picture, keyed by the stub of an entity,
 * block record or text style. Each memo links itself in front of the thread's previous one, and
 * the static lookups see only the front memo. Boxes and styles stay for repeated lookups, whereas
 * a Made object leaves with its first taker and read-back entities leave when their block is let
 * go or newer blocks need the room.
 */
#include "db/core/database/OdDbPictureMemo.h"
#include <algorithm>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObject.h"

namespace {
thread_local OdDbPictureMemo* t_innermostExtentsMemo = nullptr;
}  // namespace

OdDbPictureMemo::OdDbPictureMemo(const OdDbDatabase* database)
    : m_database(database), m_outer(t_innermostExtentsMemo) {
  t_innermostExtentsMemo = this;
}

OdDbPictureMemo::~OdDbPictureMemo() {
  // Let go while this memo still serves: an entity going back to its file asks for nothing.
  m_readBack.clear();
  // Puts the enclosing memo back in front, so memos must end on the thread that made them and in
  // reverse order of their making.
  t_innermostExtentsMemo = m_outer;
}

OdDbPictureMemo* OdDbPictureMemo::serving(const OdDbEntity& entity) {
  OdDbPictureMemo* memo = t_innermostExtentsMemo;
  // An enclosing memo is not tried when the front one belongs to another database; the caller then
  // simply gets null.
  if (!memo || entity.selfId().isNull() || entity.hostDatabase() != memo->m_database)
    return nullptr;
  return memo;
}

OdDbPictureMemo* OdDbPictureMemo::servingDrawing(const OdDbDatabase* database) {
  OdDbPictureMemo* memo = t_innermostExtentsMemo;
  return memo && database && memo->m_database == database ? memo : nullptr;
}

bool OdDbPictureMemo::find(const OdDbEntity& entity, bool& measured, OdGeExtents3d& box) const {
  const OdGeExtents3d* found = m_entries.find(entity.selfId().stub(), measured);
  if (!found) return false;
  box = *found;
  return true;
}

void OdDbPictureMemo::keep(const OdDbEntity& entity, bool measured, const OdGeExtents3d& box) {
  m_entries.keep(entity.selfId().stub(), measured, box);
}

bool OdDbPictureMemo::findBlock(const OdDbStub* record, OdResult& result,
                                OdGeExtents3d& box) const {
  const auto found = m_blocks.find(record);
  if (found == m_blocks.end()) return false;
  result = found->second.result;
  box = found->second.box;
  return true;
}

void OdDbPictureMemo::keepBlock(const OdDbStub* record, OdResult result, const OdGeExtents3d& box) {
  m_blocks.insert_or_assign(record, BlockEntry{box, result});
}

void OdDbPictureMemo::keepMade(const OdDbEntity& entity, std::unique_ptr<Made> made) {
  if (!made) return;
  // Measured before the move below empties the pointer. With 15 MiB kept, a 2 MiB object is turned
  // away because 1 MiB is left. If a lone 20 MiB object is kept, the min makes the remainder 0
  // instead of letting the unsigned subtraction wrap.
  const std::size_t bytes = made->bytes();
  // One thing alone is kept whatever its size: a huge text laid out twice costs most of all.
  if (m_madeBytes > 0 && bytes > kMadeBudget - std::min(m_madeBytes, kMadeBudget)) return;
  std::unique_ptr<Made>& slot = m_made[entity.selfId().stub()];
  // The total relies on bytes() giving the same figure here and in takeMade as when the object was
  // added.
  if (slot) m_madeBytes -= slot->bytes();
  slot = std::move(made);
  m_madeBytes += bytes;
}

std::unique_ptr<OdDbPictureMemo::Made> OdDbPictureMemo::takeMade(const OdDbEntity& entity) {
  const auto found = m_made.find(entity.selfId().stub());
  if (found == m_made.end()) return nullptr;
  std::unique_ptr<Made> made = std::move(found->second);
  m_made.erase(found);
  m_madeBytes -= made->bytes();
  return made;
}

void OdDbPictureMemo::holdReadBack(const OdDbStub* record,
                                   std::vector<OdSmartPtr<OdDbObject>> entities) {
  if (!record || entities.empty() || entities.size() > kReadBackHeld) return;
  // Keeps a record in the list at most once, which lets letGoReadBack stop at its first match.
  letGoReadBack(record);
  std::size_t drop = 0;
  // With blocks of 30, 20 and 10 held and 25 arriving, 85 exceeds 64, so the 30 go and 55 remain.
  // Blocks dropped this way keep their boxes, unlike those let go by record.
  while (drop < m_readBack.size() && m_readBackCount + entities.size() > kReadBackHeld)
    m_readBackCount -= m_readBack[drop++].entities.size();
  m_readBack.erase(m_readBack.begin(), m_readBack.begin() + std::ptrdiff_t(drop));
  m_readBackCount += entities.size();
  m_readBack.push_back(ReadBack{record, std::move(entities)});
}

void OdDbPictureMemo::letGoReadBack(const OdDbStub* record) {
  for (auto held = m_readBack.begin(); held != m_readBack.end(); ++held) {
    if (held->record != record) continue;
    // Counted before the move, which leaves the held vector without its entities.
    m_readBackCount -= held->entities.size();
    // Taken out of the list before the entities go: each one's going runs code of its own.
    std::vector<OdSmartPtr<OdDbObject>> entities = std::move(held->entities);
    m_readBack.erase(held);
    // A block whose entities were read back is one drawn once: its box is asked for no more,
    // nor those of its entities.
    m_blocks.erase(record);
    // The ids are read while the local vector still holds the entities, which it releases on
    // return.
    for (const OdSmartPtr<OdDbObject>& entity : entities)
      if (!entity.isNull()) m_entries.forget(entity->selfId().stub());
    return;
  }
}

// The pointer leads into the map: adding other styles leaves it valid, and keeping the same id
// again overwrites the style it points to.
const OdGiTextStyle* OdDbPictureMemo::textStyle(const OdDbObjectId& styleId) const {
  const auto found = m_textStyles.find(styleId.stub());
  return found == m_textStyles.end() ? nullptr : &found->second;
}

void OdDbPictureMemo::keepTextStyle(const OdDbObjectId& styleId, const OdGiTextStyle& style) {
  m_textStyles.insert_or_assign(styleId.stub(), style);
}

const OdGiTextStyle* OdDbPictureMemo::textStyleWithFonts(const OdDbObjectId& styleId) const {
  const auto found = m_textStylesWithFonts.find(styleId.stub());
  return found == m_textStylesWithFonts.end() ? nullptr : &found->second;
}

void OdDbPictureMemo::keepTextStyleWithFonts(const OdDbObjectId& styleId,
                                             const OdGiTextStyle& style) {
  m_textStylesWithFonts.insert_or_assign(styleId.stub(), style);
}
