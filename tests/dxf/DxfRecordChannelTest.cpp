#include <gtest/gtest.h>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>
#include "platform/dxf/OdDxfRecordChannel.h"

// A waiting sink resumes only once half the ring is full; a scan that ends with fewer batches
// sent, or sends them slowly, must still hand every one over, in order, and then end.
TEST(DxfRecordChannel, SinkGetsEveryBatchInOrderWhateverTheScanPace) {
  struct Case {
    std::size_t batches;  // of the ring
    std::size_t sent;     // by the scan before it ends
    bool slow;            // the scan pauses before each batch
  };
  for (const Case c : {Case{8, 1, true}, Case{8, 3, true}, Case{8, 40, false}, Case{8, 40, true},
                       Case{2, 5, true}}) {
    OdDxfRecordChannel channel(c.batches);
    std::thread scan([&] {
      for (std::size_t i = 0; i < c.sent; ++i) {
        if (c.slow) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        OdDxfRecordBatch& batch = channel.emptyBatch();
        batch.count = i;  // the batch's place in the scan's order
        channel.send(batch);
      }
      channel.close(nullptr);
    });
    std::vector<std::size_t> got;
    while (OdDxfRecordBatch* batch = channel.nextFull()) {
      got.push_back(batch->count);
      channel.giveBack(*batch);
    }
    scan.join();
    ASSERT_EQ(got.size(), c.sent) << c.batches << " " << c.sent;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i);
    EXPECT_FALSE(channel.error());
  }
}
