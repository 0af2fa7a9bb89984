// The table of a model's local view ids: small dense integers that index the model's per-view
// data. Views showing the same picture share one id, so they share their cached graphics.
#pragma once

#include <map>
#include <vector>
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGsViewImpl;

class OdGsBaseModelLocalIds : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsBaseModelLocalIds);

  // Forgets the view; its id is recycled once no other view holds it.
  virtual void removeView(OdGsViewImpl* view) = 0;
  // Stores the id for the view, replacing any it had.
  virtual void linkView(OdGsViewImpl* view, int id) = 0;
  // The view's id, or -1.
  virtual int findView(OdGsViewImpl* view) const = 0;
  // Registers the view and answers its id.
  virtual int addView(OdGsViewImpl* view) = 0;
  virtual int maxId() const = 0;

  static OdSmartPtr<OdGsBaseModelLocalIds> createTable();
};
using OdGsBaseModelLocalIdsPtr = OdSmartPtr<OdGsBaseModelLocalIds>;

class OdGsBaseModelLocalIdsImpl : public OdGsBaseModelLocalIds {
 public:
  void removeView(OdGsViewImpl* view) override;
  void linkView(OdGsViewImpl* view, int id) override;
  int findView(OdGsViewImpl* view) const override;
  int addView(OdGsViewImpl* view) override;
  int maxId() const override { return m_nextId == 0 ? 0 : m_nextId - 1; }

  int nextId() const { return m_nextId; }
  const std::vector<int>& freeIds() const { return m_freeIds; }

 private:
  std::vector<int> m_freeIds;
  int m_nextId = 0;
  std::map<OdGsViewImpl*, int> m_viewIds;
};

// The id a model gives the view, registering it on first use.
int odgsLocalViewId(OdGsBaseModelLocalIds& table, OdGsViewImpl* view);
// As above, but a view new to the table takes the id of its base view when that has one.
int odgsLocalViewIdLinked(OdGsBaseModelLocalIds& table, OdGsViewImpl* view, OdGsViewImpl* baseView);
