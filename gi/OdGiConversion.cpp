#include "gi/OdGiConversion.h"
#include <atomic>
#include "gi/linetypers/OdGiTextExtentsCache.h"

namespace {
// The innermost conversion of this thread: the one state a conversion keeps per thread.
thread_local OdGiConversion* t_conversion = nullptr;
std::atomic<OdUInt64> g_lastConversion{0};
}  // namespace

OdGiConversion::OdGiConversion(OdGiOmissionReport* omissions,
                               std::shared_ptr<OdMemoryBudget> budget,
                               std::shared_ptr<const OdTimeBudget> time)
    : m_outer(t_conversion),
      m_textServices(odGiRegisteredTextServices()),
      m_omissions(omissions),
      m_budget(budget ? std::make_unique<OdMemoryBudgetScope>(std::move(budget)) : nullptr),
      m_time(time ? std::make_unique<OdTimeBudgetScope>(std::move(time)) : nullptr),
      m_serial(++g_lastConversion) {
  // A conversion starts with the thread's text boxes forgotten: their keys tell drawings apart by
  // their database's address, which this drawing may have been given after an earlier one.
  if (m_outer == nullptr) odForgetTextExtents();
  t_conversion = this;
}

OdGiConversion::~OdGiConversion() { t_conversion = m_outer; }

OdGiConversion* OdGiConversion::current() { return t_conversion; }

bool OdGiConversion::firstTold(const OdString& what) {
  return m_told.emplace(what.c_str(), std::size_t(what.getLength())).second;
}
