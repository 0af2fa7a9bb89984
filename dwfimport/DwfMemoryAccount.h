// DwfMemoryAccount: what an import keeps asked of the conversion's memory budget
// (OdMemoryBudget) before it allocates. A package inflates hundreds of times (a few megabytes of
// zip hold a stream of tens of millions of lines) and every line becomes an entity of a few
// hundred bytes, so the database an import fills, the entries it inflates and the XML it parses
// grow far past the file's own size: each asks first, and past the budget the import stops with
// DwfMemoryBudgetError (the drawing fails with odMemoryBudgetMessage), never by taking the
// machine's memory from the conversions beside it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdTimeBudget.h"

namespace TD_DWF_IMPORT {

// The import needs more memory than the budget leaves; what() is odMemoryBudgetMessage.
class DwfMemoryBudgetError : public std::runtime_error {
 public:
  explicit DwfMemoryBudgetError(std::uint64_t limit);
};

// Asks the budget of the thread that made it (none: every ask is granted).
class DwfMemoryAccount {
 public:
  // Asks for `bytes` more, taking them from the budget a step at a time (a million small
  // entities make a few hundred asks); throws DwfMemoryBudgetError, holding what it held, when
  // the budget has no room for them, and OdTimeBudgetError once the conversion's time is spent.
  void take(std::uint64_t bytes);
  // What is held so far, handed over (for a caller that keeps the drawing the import filled);
  // the account starts again empty.
  OdMemoryClaim handOver();
  std::uint64_t taken() const { return m_taken; }

 private:
  OdMemoryClaim m_claim;
  std::uint64_t m_taken = 0;  // of m_claim.held(), the part asked for
};

// What the database keeps for what an import makes, as measured on imports of two hundred
// thousand of each (rounded up): a line, circle or point some 250 bytes; a polyline 100 more
// and 20 a vertex; a hatch 350 more and 30 a vertex of its loops; a multiline text 350 more
// and its contents.
inline constexpr std::uint64_t kDwfEntityBytes = 256;
inline constexpr std::uint64_t kDwfPolylineBytes = 96;    // beside an entity's
inline constexpr std::uint64_t kDwfVertexBytes = 24;      // a vertex of a polyline
inline constexpr std::uint64_t kDwfHatchBytes = 352;      // beside an entity's
inline constexpr std::uint64_t kDwfLoopVertexBytes = 32;  // a vertex of a hatch's loop
inline constexpr std::uint64_t kDwfTextBytes = 352;       // beside an entity's
inline constexpr std::uint64_t kDwfRecordBytes = 512;     // a table record, a group, a block

// The bytes an entry's or a document's content will need, asked before it is allocated and
// given back when the holder goes. Throws DwfMemoryBudgetError.
OdMemoryClaim dwfClaimMemory(std::uint64_t bytes);

}  // namespace TD_DWF_IMPORT
