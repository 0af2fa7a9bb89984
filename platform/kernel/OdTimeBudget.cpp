#include "platform/kernel/OdTimeBudget.h"
#include <cstdio>
#include <utility>

namespace {
// The innermost scope's budget, which the scope keeps alive: a plain pointer, so that a thread
// registers nothing for it (see OdThreadLocal.h) and a check costs one load and a clock read.
thread_local const OdTimeBudget* t_timeBudget = nullptr;
}  // namespace

OdTimeBudgetScope::OdTimeBudgetScope(std::shared_ptr<const OdTimeBudget> budget)
    : budget_(std::move(budget)), previous_(t_timeBudget) {
  t_timeBudget = budget_.get();
}

OdTimeBudgetScope::~OdTimeBudgetScope() { t_timeBudget = previous_; }

const OdTimeBudget* odTimeBudget() { return t_timeBudget; }

bool odTimeBudgetSpent() {
  const OdTimeBudget* budget = t_timeBudget;
  return budget != nullptr && budget->spent();
}

std::string odTimeBudgetMessage(std::chrono::milliseconds limit) {
  // Whole seconds as they are; a budget below a minute (tests set one) to the tenth it has.
  char seconds[32];
  const long long ms = limit.count();
  if (ms % 1000 == 0)
    std::snprintf(seconds, sizeof seconds, "%lld", ms / 1000);
  else
    std::snprintf(seconds, sizeof seconds, "%.3g", double(ms) / 1000.0);
  return std::string("Drawing stopped: the drawing takes more than ") + seconds + " s to convert";
}

std::string odTimeBudgetMessage() {
  const OdTimeBudget* budget = t_timeBudget;
  return odTimeBudgetMessage(budget != nullptr ? budget->limit() : OdTimeBudget::kDefault);
}

void odCheckTimeBudget() {
  if (odTimeBudgetSpent()) throw OdTimeBudgetError();
}
