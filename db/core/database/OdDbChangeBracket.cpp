// The database's brackets of changes that belong together, told to its reactors.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectReactor.h"

namespace {

// A reactor removed by another's call in the same round is not called.
template <class Send>
void toChangeBracketReactors(OdDbDatabase* database, Send&& send) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(database);
  // This is a reference, so it shows removals as they happen, while the loop walks a copy that
  // calls to addReactor or removeReactor cannot disturb. With A, B and C listed, if A removes B
  // and adds D, then A and C are called and D waits for the next round.
  const OdArray<OdDbDatabaseReactor*>& live = impl->m_reactors;
  const OdArray<OdDbDatabaseReactor*> snapshot = live;
  for (OdDbDatabaseReactor* reactor : snapshot)
    if (live.contains(reactor)) send(reactor);
}

}  // namespace

void OdDbDatabase::beginChangeBracket() {
  // The depth changes before the notices, so a reactor asking for it reads 1 when the outermost
  // bracket opens and 0 when it closes.
  ++OdDbDatabaseImpl::getImpl(this)->m_changeBracketDepth;
  toChangeBracketReactors(this, [this](OdDbDatabaseReactor* r) { r->changeBracketOpened(this); });
}

void OdDbDatabase::endChangeBracket() {
  int& depth = OdDbDatabaseImpl::getImpl(this)->m_changeBracketDepth;
  if (depth <= 0) return;
  --depth;
  toChangeBracketReactors(this, [this](OdDbDatabaseReactor* r) { r->changeBracketClosed(this); });
}

void OdDbDatabase::abortChangeBracket() {
  int& depth = OdDbDatabaseImpl::getImpl(this)->m_changeBracketDepth;
  if (depth <= 0) return;
  // Nothing is rolled back here; aborting differs from ending only in the notice sent.
  --depth;
  toChangeBracketReactors(this, [this](OdDbDatabaseReactor* r) { r->changeBracketAborted(this); });
}

int OdDbDatabase::changeBracketDepth() const {
  return OdDbDatabaseImpl::getImpl(this)->m_changeBracketDepth;
}
