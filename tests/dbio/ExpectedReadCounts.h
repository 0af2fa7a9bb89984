// What a read of each corpus drawing left out, held against a committed list in tests/dbio/data
// so that a reader that starts (or stops) taking a class shows up as a difference someone has to
// accept. The list must match exactly both ways: a drawing that reads better than the list says
// fails as surely as one that reads worse, so stale expectations cannot linger.
//
// To regenerate a list after changing a reader, run the corpus test with KESTRIX_WRITE_EXPECTED=1:
// it writes the list into the source tree instead of comparing; review the diff before committing.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace kxtest {

struct DrawingReadCounts {
  std::size_t skipped = 0;  // objects or records that made no object
  std::size_t partly = 0;   // objects read with a problem (data left unread or repaired)
  bool needsRecover = false;
};

using ReadCountsByDrawing = std::map<std::string, DrawingReadCounts>;

// Compares `measured` with the list `fileName` below tests/dbio/data (gtest failures that name
// the drawing and both numbers), or writes it there when KESTRIX_WRITE_EXPECTED is set.
void checkReadCountsAgainstList(const std::string& fileName, const ReadCountsByDrawing& measured);

}  // namespace kxtest
