#include "db/symboltables/blocks/OdDbBlockNestingWalk.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/kernel/OdString.h"

namespace {
// One walk per thread at a time: a walk runs to its end on the thread that began it.
struct WalkState {
  int depth = 0;
  std::uint64_t work = 0;
  bool reported = false;
  std::uint64_t serial = 0;
};
thread_local WalkState t_walk;
// Never reset: a measure compares the count before and after it.
thread_local std::uint64_t t_cuts = 0;

void report(const OdDbDatabase* db, const OdString& text) {
  if (t_walk.reported) return;
  t_walk.reported = true;
  if (OdDbHostAppServices* services = db ? db->appServices() : nullptr) services->warning(text);
}
}  // namespace

OdDbBlockNestingWalk::OdDbBlockNestingWalk(const OdDbDatabase* db) : m_db(db) {
  m_outermost = t_walk.depth == 0;
  if (m_outermost) t_walk = WalkState{0, 0, false, t_walk.serial + 1};
  ++t_walk.depth;
  if (t_walk.depth > kMaxDepth) {
    m_mayEnter = false;
    ++t_cuts;
    report(m_db, OdString(u"Blocks nested deeper than 256 levels: the deeper ones are left out"));
  }
}

OdDbBlockNestingWalk::~OdDbBlockNestingWalk() { --t_walk.depth; }

bool OdDbBlockNestingWalk::spend() {
  if (++t_walk.work <= kWorkBudget) return true;
  ++t_cuts;
  report(m_db,
         OdString(u"Block nesting needs more than 50000000 entity visits: the rest is left out"));
  return false;
}

std::uint64_t OdDbBlockNestingWalk::spendUpTo(std::uint64_t count) {
  if (count == 0) return 0;
  if (t_walk.work <= kWorkBudget && count <= kWorkBudget - t_walk.work) {
    t_walk.work += count;
    return count;
  }
  // The visits that fit, then the one that found the budget spent, as spend() counts it.
  const std::uint64_t spent = t_walk.work < kWorkBudget ? kWorkBudget - t_walk.work : 0;
  t_walk.work += spent;
  spend();
  return spent;
}

std::uint64_t OdDbBlockNestingWalk::currentWalk() { return t_walk.serial; }

void OdDbBlockNestingWalk::noteCut() { ++t_cuts; }

std::uint64_t OdDbBlockNestingWalk::cutsSoFar() { return t_cuts; }
