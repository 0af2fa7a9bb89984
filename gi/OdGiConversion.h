// The state of one conversion, set once when it starts: the text services (found in the
// kernel's service dictionary then, not at every text), the report of what its pictures leave
// out, its memory budget and its identity, under which the font table keeps the fonts the
// conversion found. It is in force on the thread that made it until it ends, and conversions
// nest (a drawing converted inside another's conversion has its own). The converter's drawing
// context answers conversion() with it, so the drawables tell the report through the context
// they are drawn with; code that has no context at hand (the text layout of the database)
// reaches the thread's conversion through odGiTextServices().
#pragma once

#include <memory>
#include <set>
#include <string>
#include "gi/OdGiTextServices.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdTimeBudget.h"

class OdGiOmissionReport;

class OdGiConversion {
 public:
  // `omissions` (may be null: nothing is told) outlives the conversion. With a budget, it is
  // the thread's (odMemoryBudget) while the conversion lives, and so is the time budget
  // (odTimeBudget).
  explicit OdGiConversion(OdGiOmissionReport* omissions = nullptr,
                          std::shared_ptr<OdMemoryBudget> budget = nullptr,
                          std::shared_ptr<const OdTimeBudget> time = nullptr);
  ~OdGiConversion();
  OdGiConversion(const OdGiConversion&) = delete;
  OdGiConversion& operator=(const OdGiConversion&) = delete;

  // The innermost conversion of this thread; null outside every conversion.
  static OdGiConversion* current();

  // The text services registered when the conversion started, or null.
  OdGiTextServices* textServices() const { return m_textServices.get(); }
  OdGiOmissionReport* omissionReport() const { return m_omissions; }
  // Unique in the process for its whole run (never 0): another conversion, before, after or
  // beside this one, has another.
  OdUInt64 serial() const { return m_serial; }
  // True the first time the conversion is asked about `what`: what is said once a conversion
  // (a font substituted) is said again by the next one, as by a conversion in a process of its
  // own.
  bool firstTold(const OdString& what);

 private:
  OdGiConversion* m_outer;
  OdGiTextServicesPtr m_textServices;
  OdGiOmissionReport* m_omissions;
  std::unique_ptr<OdMemoryBudgetScope> m_budget;
  std::unique_ptr<OdTimeBudgetScope> m_time;
  OdUInt64 m_serial;
  std::set<std::u16string> m_told;
};
