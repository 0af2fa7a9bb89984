// The vectorizers a test view lends to the threads of a parallel regeneration: the view itself
// first, then up to `threads - 1` vectorizers of `Lent`, made as they are first asked for and
// bound to the view.
#pragma once

#include <memory>
#include <vector>
#include "gs/OdGsBaseVectorizer.h"
#include "platform/kernel/OdRxObjectImpl.h"

template <class Lent>
class LentVectorizers {
 public:
  template <class View>
  OdGsBaseVectorizer* acquire(View* view, int threads) {
    if (!m_viewOut) {
      m_viewOut = true;
      return view;
    }
    for (Entry& entry : m_lent)
      if (!entry.out) {
        entry.out = true;
        return entry.vectorizer.get();
      }
    if (static_cast<int>(m_lent.size()) + 1 >= threads) return nullptr;
    m_lent.push_back({std::make_unique<OdStaticRxObject<Lent>>(), true});
    m_lent.back().vectorizer->bindView(view);
    return m_lent.back().vectorizer.get();
  }
  void release(const OdGsBaseVectorizer* vectorizer, const OdGsBaseVectorizer* view) {
    if (vectorizer == view) m_viewOut = false;
    for (Entry& entry : m_lent)
      if (entry.vectorizer.get() == vectorizer) entry.out = false;
  }
  template <class Visit>
  void forEach(Visit visit) const {
    for (const Entry& entry : m_lent) visit(*entry.vectorizer);
  }

 private:
  struct Entry {
    std::unique_ptr<OdStaticRxObject<Lent>> vectorizer;
    bool out;
  };
  bool m_viewOut = false;
  std::vector<Entry> m_lent;
};
