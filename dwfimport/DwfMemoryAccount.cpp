#include "dwfimport/DwfMemoryAccount.h"
#include <algorithm>

namespace TD_DWF_IMPORT {

namespace {
// The step the account asks the budget in: small beside the least budget (256 MB).
constexpr std::uint64_t kDwfMemoryStep = std::uint64_t{1} << 20;
}  // namespace

DwfMemoryBudgetError::DwfMemoryBudgetError(std::uint64_t limit)
    : std::runtime_error(odMemoryBudgetMessage(limit)) {}

void DwfMemoryAccount::take(std::uint64_t bytes) {
  // Everything an import makes is asked for here: the conversion's time is asked beside it.
  odCheckTimeBudget();
  const std::uint64_t needed = m_taken + bytes;
  if (needed > m_claim.held()) {
    const std::uint64_t lacking = needed - m_claim.held();
    // A whole step where there is room for it, else just what is lacking: the budget's last
    // bytes are given as its first are.
    if (!m_claim.grow(std::max(lacking, kDwfMemoryStep)) && !m_claim.grow(lacking))
      throw DwfMemoryBudgetError(m_claim.limit());
  }
  m_taken = needed;
}

OdMemoryClaim DwfMemoryAccount::handOver() {
  OdMemoryClaim held = std::move(m_claim);
  m_claim = OdMemoryClaim();
  m_taken = 0;
  return held;
}

OdMemoryClaim dwfClaimMemory(std::uint64_t bytes) {
  odCheckTimeBudget();
  OdMemoryClaim claim;
  if (!claim.grow(bytes)) throw DwfMemoryBudgetError(claim.limit());
  return claim;
}

}  // namespace TD_DWF_IMPORT
