#include "db/symboltables/OdDbNameOrder.h"

void OdDbNameOrder::insert(std::size_t position, OdUInt32 item) {
  position = std::min(position, size_);
  if (runs_.empty()) {
    runs_.emplace_back().push_back(item);
    starts_.push_back(0);
    size_ = 1;
    return;
  }
  // At the end of a run rather than at the start of the next: the end of the last run is where
  // an entry after all others goes.
  std::size_t run = position == size_ ? runs_.size() - 1 : runOf(position);
  if (run > 0 && position == starts_[run]) --run;
  std::vector<OdUInt32>& into = runs_[run];
  into.insert(into.begin() + std::ptrdiff_t(position - starts_[run]), item);
  ++size_;
  if (into.size() > kMostPerRun) {
    // Split in halves, so that entries added in order fill the second half before it splits.
    std::vector<OdUInt32> upper(into.begin() + std::ptrdiff_t(into.size() / 2), into.end());
    into.resize(into.size() / 2);
    runs_.insert(runs_.begin() + std::ptrdiff_t(run + 1), std::move(upper));
    starts_.insert(starts_.begin() + std::ptrdiff_t(run + 1), 0);
  }
  renumberFrom(run + 1);
}

void OdDbNameOrder::erase(std::size_t position) {
  if (position >= size_) return;
  const std::size_t run = runOf(position);
  std::vector<OdUInt32>& from = runs_[run];
  from.erase(from.begin() + std::ptrdiff_t(position - starts_[run]));
  --size_;
  if (from.empty()) {
    runs_.erase(runs_.begin() + std::ptrdiff_t(run));
    starts_.erase(starts_.begin() + std::ptrdiff_t(run));
  }
  renumberFrom(run);
}

void OdDbNameOrder::eraseValue(OdUInt32 item) {
  std::vector<OdUInt32> all = toVector();
  const auto kept = std::remove(all.begin(), all.end(), item);
  if (kept == all.end()) return;
  all.erase(kept, all.end());
  assign(all);
}

void OdDbNameOrder::clear() {
  runs_.clear();
  starts_.clear();
  size_ = 0;
}

std::vector<OdUInt32> OdDbNameOrder::toVector() const {
  std::vector<OdUInt32> all;
  all.reserve(size_);
  for (const std::vector<OdUInt32>& run : runs_) all.insert(all.end(), run.begin(), run.end());
  return all;
}

void OdDbNameOrder::assign(const std::vector<OdUInt32>& items) {
  clear();
  // Half-full runs: room for inserts before the first split.
  constexpr std::size_t kPerRun = kMostPerRun / 2;
  for (std::size_t at = 0; at < items.size(); at += kPerRun) {
    const std::size_t count = std::min(kPerRun, items.size() - at);
    runs_.emplace_back(items.begin() + std::ptrdiff_t(at),
                       items.begin() + std::ptrdiff_t(at + count));
    starts_.push_back(at);
  }
  size_ = items.size();
}

void OdDbNameOrder::renumberFrom(std::size_t run) {
  for (std::size_t k = run; k < runs_.size(); ++k)
    starts_[k] = k == 0 ? 0 : starts_[k - 1] + runs_[k - 1].size();
}
