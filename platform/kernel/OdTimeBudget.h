// The wall-clock time one conversion may take: a drawing that would take longer (a fill of a
// million points, thousands of large pictures) fails alone with its reason, and the batch goes
// on. A conversion makes an OdTimeBudget as it starts and holds an OdTimeBudgetScope on its
// thread while it runs; the long loops that count their steps against the limits of hostile
// drawings (the drawing steps of a pass, the memory an import asks for) ask odTimeBudgetSpent()
// beside them, so every loop bounded by steps is bounded by the time as well.
#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

class OdTimeBudget {
 public:
  // Starts now and is spent `limit` after.
  explicit OdTimeBudget(std::chrono::milliseconds limit)
      : limit_(limit), deadline_(std::chrono::steady_clock::now() + limit) {}

  // The time of one conversion unless its caller sets another.
  static constexpr std::chrono::milliseconds kDefault{std::chrono::seconds(60)};

  bool spent() const { return std::chrono::steady_clock::now() >= deadline_; }
  std::chrono::milliseconds limit() const { return limit_; }

 private:
  std::chrono::milliseconds limit_;
  std::chrono::steady_clock::time_point deadline_;
};

// While one lives, the thread that made it converts within `budget` (null: without a bound).
// Scopes nest; the innermost is in force.
class OdTimeBudgetScope {
 public:
  explicit OdTimeBudgetScope(std::shared_ptr<const OdTimeBudget> budget);
  ~OdTimeBudgetScope();
  OdTimeBudgetScope(const OdTimeBudgetScope&) = delete;
  OdTimeBudgetScope& operator=(const OdTimeBudgetScope&) = delete;

 private:
  std::shared_ptr<const OdTimeBudget> budget_;
  const OdTimeBudget* previous_;
};

// The budget of the conversion running on this thread, or null.
const OdTimeBudget* odTimeBudget();

// Whether the conversion running on this thread has spent its time (never outside one). A
// reading of the clock: callers in tight loops ask every so many steps.
bool odTimeBudgetSpent();

// Why a conversion stopped at a budget of `limit`: "Drawing stopped: the drawing takes more
// than 60 s to convert".
std::string odTimeBudgetMessage(std::chrono::milliseconds limit);
// The same for the budget of this thread's conversion (the default's when there is none).
std::string odTimeBudgetMessage();

// A conversion past its time, thrown where stopping at once is the way out (an import); what()
// is odTimeBudgetMessage.
class OdTimeBudgetError : public std::runtime_error {
 public:
  OdTimeBudgetError() : std::runtime_error(odTimeBudgetMessage()) {}
};

// Throws OdTimeBudgetError when odTimeBudgetSpent().
void odCheckTimeBudget();
