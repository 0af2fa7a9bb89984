/*
 * Attaches overrules to class descriptors and searches them for an object. The search copies the
 * chains of one kind from the object's class up through its parents, so an overrule on the class
 * itself comes before one on an ancestor, and the first that accepts the object wins.
 */
#include "platform/kernel/OdRxOverrule.h"
#include <atomic>
#include <vector>
#include "platform/kernel/OdRxOverruleCount.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxOverrule, OdRxObject)

namespace {
std::atomic<bool> g_overruling{false};
}

bool OdRxOverrule::addOverrule(OdRxClass* cls, OdRxOverrule* overrule, int kind, bool atEnd) {
  return cls && cls->addOverrule(kind, overrule, atEnd);
}

bool OdRxOverrule::removeOverrule(OdRxClass* cls, OdRxOverrule* overrule, int kind) {
  return cls && cls->removeOverrule(kind, overrule);
}

void OdRxOverrule::setIsOverruling(bool on) { g_overruling.store(on); }

bool OdRxOverrule::isOverruling() { return g_overruling.load(); }

OdRxOverrule* OdRxOverrule::findApplicable(const OdRxObject* subject, int kind) {
  if (!subject || !isOverruling() || !odRxAnyOverruleAttached()) return nullptr;
  std::vector<OdSmartPtr<OdRxOverrule>> chain;
  int depth = 0;
  for (const OdRxClass* cls = subject->isA(); cls && depth < 4096; cls = cls->parent(), ++depth) {
    std::vector<OdSmartPtr<OdRxOverrule>> own = cls->overrules(kind);
    chain.insert(chain.end(), own.begin(), own.end());
  }
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (chain[i]->isApplicable(subject)) {
      // The follower is linked without being asked whether it applies, and it may come from an
      // ancestor's chain.
      chain[i]->setNext(i + 1 < chain.size() ? chain[i + 1].get() : nullptr);
      return chain[i].get();  // the class's chain keeps it alive
    }
  }
  return nullptr;
}
