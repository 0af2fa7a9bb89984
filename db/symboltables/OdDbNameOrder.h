// The item indices of a table or dictionary in the order of their names: a sequence addressed by
// position, like a vector.
//
// Why not a vector: a record added in the middle moved every entry after it, and a file whose
// names come in no order added nearly all of them there. A drawing of 160,000 blocks spent a
// quarter of its read moving entries, and the time grew with the square of the count. The
// entries are kept in runs of at most kMostPerRun: an insert or erase moves the entries of one
// run and the starts of the runs after it, and finding a position searches the starts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>
#include "platform/kernel/OdTypes.h"

class OdDbNameOrder {
 public:
  static constexpr std::size_t kMostPerRun = 2048;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  OdUInt32 operator[](std::size_t position) const {
    const std::size_t run = runOf(position);
    return runs_[run][position - starts_[run]];
  }
  OdUInt32& operator[](std::size_t position) {
    const std::size_t run = runOf(position);
    return runs_[run][position - starts_[run]];
  }

  // Before `position` (at most size()).
  void insert(std::size_t position, OdUInt32 item);
  void push_back(OdUInt32 item) { insert(size_, item); }
  void erase(std::size_t position);
  // Drops every entry of that value.
  void eraseValue(OdUInt32 item);
  void clear();

  std::vector<OdUInt32> toVector() const;
  void assign(const std::vector<OdUInt32>& items);

  // Sorts the entries by `less`.
  template <class Less>
  void sort(Less less) {
    std::vector<OdUInt32> all = toVector();
    std::sort(all.begin(), all.end(), less);
    assign(all);
  }

  // The first position whose entry is not `before` the key, in a sequence where every entry that
  // is comes first (std::partition_point). The probes are those of a binary search over one
  // vector, in the same order: where names changed beside the index and it is out of order, the
  // search meets what it met before.
  template <class Before>
  std::size_t partitionPoint(Before before) const {
    std::size_t first = 0, count = size_;
    while (count > 0) {
      const std::size_t half = count / 2;
      if (before((*this)[first + half])) {
        first += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    return first;
  }

  // Forward iteration, in order.
  template <class Runs, class Entry>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OdUInt32;
    using difference_type = std::ptrdiff_t;
    using pointer = Entry*;
    using reference = Entry&;
    Iterator() = default;
    Iterator(Runs* runs, std::size_t run, std::size_t at) : runs_(runs), run_(run), at_(at) {}
    reference operator*() const { return (*runs_)[run_][at_]; }
    Iterator& operator++() {
      if (++at_ == (*runs_)[run_].size()) ++run_, at_ = 0;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return run_ == other.run_ && at_ == other.at_; }

   private:
    Runs* runs_ = nullptr;
    std::size_t run_ = 0, at_ = 0;
  };
  using iterator = Iterator<std::vector<std::vector<OdUInt32>>, OdUInt32>;
  using const_iterator = Iterator<const std::vector<std::vector<OdUInt32>>, const OdUInt32>;

  iterator begin() { return iterator(&runs_, 0, 0); }
  iterator end() { return iterator(&runs_, runs_.size(), 0); }
  const_iterator begin() const { return const_iterator(&runs_, 0, 0); }
  const_iterator end() const { return const_iterator(&runs_, runs_.size(), 0); }

 private:
  // The run that holds `position` (below size()).
  std::size_t runOf(std::size_t position) const {
    return std::size_t(std::upper_bound(starts_.begin(), starts_.end(), position) -
                       starts_.begin()) -
           1;
  }
  void renumberFrom(std::size_t run);

  // No run is empty; starts_[k] is the position of runs_[k]'s first entry.
  std::vector<std::vector<OdUInt32>> runs_;
  std::vector<std::size_t> starts_;
  std::size_t size_ = 0;
};
