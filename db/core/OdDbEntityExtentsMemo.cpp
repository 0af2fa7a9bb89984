/*
 * Keeps extents and made objects per entity for as long as a memo object lives, so that work on
 * one drawing can reuse them. Memos nest per thread: constructing one makes it the innermost, and
 * destroying it brings back the outer one, so they must end in reverse order on the thread that
 * made them. Callers get the memo from serving() or servingDrawing() and then look up or store by
 * the entity's id.
 */
#include "db/core/OdDbEntityExtentsMemo.h"
#include "db/core/OdDbEntity.h"

namespace {
thread_local OdDbEntityExtentsMemo* t_innermostExtentsMemo = nullptr;
}  // namespace

OdDbEntityExtentsMemo::OdDbEntityExtentsMemo(const OdDbDatabase* database)
    : m_database(database), m_outer(t_innermostExtentsMemo) {
  t_innermostExtentsMemo = this;
}

OdDbEntityExtentsMemo::~OdDbEntityExtentsMemo() { t_innermostExtentsMemo = m_outer; }

OdDbEntityExtentsMemo* OdDbEntityExtentsMemo::serving(const OdDbEntity& entity) {
  OdDbEntityExtentsMemo* memo = t_innermostExtentsMemo;
  // Only the innermost memo is asked: an outer one for the entity's database is not searched.
  // Entities without an id have no key.
  if (!memo || entity.selfId().isNull() || entity.hostDatabase() != memo->m_database)
    return nullptr;
  return memo;
}

OdDbEntityExtentsMemo* OdDbEntityExtentsMemo::servingDrawing(const OdDbDatabase* database) {
  OdDbEntityExtentsMemo* memo = t_innermostExtentsMemo;
  return memo && database && memo->m_database == database ? memo : nullptr;
}

// True means an entry exists, even one kept with measured false; without an entry both outputs
// stay unchanged.
bool OdDbEntityExtentsMemo::find(const OdDbEntity& entity, bool& measured,
                                 OdGeExtents3d& box) const {
  const auto found = m_entries.find(entity.selfId().stub());
  if (found == m_entries.end()) return false;
  measured = found->second.measured;
  box = found->second.box;
  return true;
}

void OdDbEntityExtentsMemo::keep(const OdDbEntity& entity, bool measured,
                                 const OdGeExtents3d& box) {
  m_entries.insert_or_assign(entity.selfId().stub(), Entry{box, measured});
}

void OdDbEntityExtentsMemo::keepMade(const OdDbEntity& entity, std::unique_ptr<Made> made) {
  m_made.insert_or_assign(entity.selfId().stub(), std::move(made));
}

std::unique_ptr<OdDbEntityExtentsMemo::Made> OdDbEntityExtentsMemo::takeMade(
    const OdDbEntity& entity) {
  const auto found = m_made.find(entity.selfId().stub());
  if (found == m_made.end()) return nullptr;
  // Ownership moves to the caller before the slot is erased, so a second call returns null.
  std::unique_ptr<Made> made = std::move(found->second);
  m_made.erase(found);
  return made;
}
