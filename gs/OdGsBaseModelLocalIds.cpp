// Handing out, finding and recycling the local view ids of a model.
#include "gs/OdGsBaseModelLocalIds.h"
#include <algorithm>
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsBaseModelLocalIds, OdRxObject)

OdSmartPtr<OdGsBaseModelLocalIds> OdGsBaseModelLocalIds::createTable() {
  return OdRxObjectImpl<OdGsBaseModelLocalIdsImpl, OdGsBaseModelLocalIds>::createObject();
}

int OdGsBaseModelLocalIdsImpl::findView(OdGsViewImpl* view) const {
  const auto found = m_viewIds.find(view);
  return found == m_viewIds.end() ? -1 : found->second;
}

int OdGsBaseModelLocalIdsImpl::addView(OdGsViewImpl* view) {
  int id = -1;
  for (const auto& [stored, storedId] : m_viewIds) {
    if (stored->isSameViewAs(view) || view->isSameViewAs(stored)) {
      id = storedId;
      break;
    }
  }
  if (id < 0) {
    if (!m_freeIds.empty()) {
      id = m_freeIds.back();
      m_freeIds.pop_back();
    } else {
      id = m_nextId++;
    }
  }
  // Registering a view twice would list the table twice in the view: the stored id is kept.
  const auto [at, inserted] = m_viewIds.emplace(view, id);
  if (!inserted) return at->second;
  view->addLocalIdTable(this);
  return id;
}

void OdGsBaseModelLocalIdsImpl::linkView(OdGsViewImpl* view, int id) { m_viewIds[view] = id; }

void OdGsBaseModelLocalIdsImpl::removeView(OdGsViewImpl* view) {
  const auto found = m_viewIds.find(view);
  if (found == m_viewIds.end()) return;
  const int id = found->second;
  const auto holders = std::count_if(m_viewIds.begin(), m_viewIds.end(),
                                     [id](const auto& entry) { return entry.second == id; });
  m_viewIds.erase(found);
  if (holders != 1) return;
  if (id + 1 == m_nextId)
    --m_nextId;
  else
    m_freeIds.push_back(id);
}

int odgsLocalViewId(OdGsBaseModelLocalIds& table, OdGsViewImpl* view) {
  const int id = table.findView(view);
  return id >= 0 ? id : table.addView(view);
}

int odgsLocalViewIdLinked(OdGsBaseModelLocalIds& table, OdGsViewImpl* view,
                          OdGsViewImpl* baseView) {
  const int baseId = baseView ? table.findView(baseView) : -1;
  if (baseId < 0) return odgsLocalViewId(table, view);
  const int own = table.findView(view);
  if (own >= 0) return own;
  // The linked view is not listed by the table in the view's own list: a dying view must still
  // be forgotten, so it is registered there too.
  table.linkView(view, baseId);
  view->addLocalIdTable(&table);
  return baseId;
}
