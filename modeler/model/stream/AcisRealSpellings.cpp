#include "modeler/model/stream/AcisRealSpellings.h"
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace ACIS {
namespace {

// Whether the writer spells the value as the text does (AUXStreamOutTextOD::writeDouble): a
// whole number small for the model's resolution as an integer, as "%lld" spells it (no sign but
// '-', no leading zero, not "-0"), any other value as "%.*g" with the model's digits, which
// to_chars at that precision spells alike.
bool spelledAsWritten(double value, std::string_view text, double integerFactor, int digits) {
  char own[64];
  std::to_chars_result written{};
  if (value == std::floor(value) && std::fabs(value) * integerFactor < 1.0 &&
      std::fabs(value) <= 2147483647.0)
    written = std::to_chars(own, own + sizeof own, std::int64_t(value));
  else
    written = std::to_chars(own, own + sizeof own, value, std::chars_format::general, digits);
  return written.ec == std::errc() && text == std::string_view(own, std::size_t(written.ptr - own));
}

constexpr int kFirstSlotBits = 6;

}  // namespace

void AcisRealSpellings::addNew(std::uint64_t bits, std::string_view spelling) {
  // A real token is at most a few hundred bytes; a text past 4 GB (a model that large is refused
  // long before) keeps no more spellings rather than wrap the offsets.
  if (m_text.size() + spelling.size() > std::numeric_limits<std::uint32_t>::max()) return;
  m_entries.push_back({bits, std::uint32_t(m_text.size()), std::uint32_t(spelling.size())});
  m_text.append(spelling);
  if (m_entries.size() * 2 > m_slots.size()) {
    // The first value, or past half full: a table twice the size (64 slots at first) of every
    // entry, this one included.
    const int slotBits = m_slots.empty() ? kFirstSlotBits : 65 - m_shift;
    m_slots.assign(std::size_t(1) << slotBits, Slot{0, 0});
    m_shift = 64 - slotBits;
    for (std::size_t e = 0; e < m_entries.size(); ++e) place(e);
    return;
  }
  place(m_entries.size() - 1);
}

void AcisRealSpellings::place(std::size_t entry) {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = slotOf(m_entries[entry].bits);
  while (m_slots[slot].entry != 0) slot = (slot + 1) & mask;
  m_slots[slot] = Slot{m_entries[entry].bits, std::uint32_t(entry + 1)};
}

void AcisRealSpellings::finish(double integerFactor, int digits) {
  // Assigned a new vector, not "= {}", which would empty the table and keep its storage.
  m_slots = std::vector<Slot>();
  m_shift = 64;
  std::sort(m_entries.begin(), m_entries.end(),
            [](const Entry& a, const Entry& b) { return a.bits < b.bits; });
  const auto last = std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
    return spelledAsWritten(std::bit_cast<double>(entry.bits),
                            std::string_view(m_text).substr(entry.offset, entry.length),
                            integerFactor, digits);
  });
  std::vector<Entry> kept(m_entries.begin(), last);
  std::string text;
  std::size_t length = 0;
  for (const Entry& entry : kept) length += entry.length;
  text.reserve(length);
  for (Entry& entry : kept) {
    const std::uint32_t offset = std::uint32_t(text.size());
    text.append(m_text, entry.offset, entry.length);
    entry.offset = offset;
  }
  m_entries = std::move(kept);
  // Swapped, not moved: a text short enough to sit in the string itself (or empty, as nearly
  // always) would be copied into the read's whole buffer, which would stay.
  m_text.swap(text);
}

std::optional<std::string_view> AcisRealSpellings::find(std::uint64_t bits) const {
  const auto at =
      std::lower_bound(m_entries.begin(), m_entries.end(), bits,
                       [](const Entry& entry, std::uint64_t b) { return entry.bits < b; });
  if (at == m_entries.end() || at->bits != bits) return std::nullopt;
  return std::string_view(m_text).substr(at->offset, at->length);
}

void AcisRealSpellings::clear() {
  m_entries = std::vector<Entry>();
  std::string().swap(m_text);
  m_slots = std::vector<Slot>();
  m_shift = 64;
}

}  // namespace ACIS
