// The way from a scan that reads on a thread of its own to the sink on the calling thread: a
// ring of batches of records that the scan fills and the sink empties, in file order. The scan
// waits when every batch is full, the sink when none is; a waiting scan resumes only once half
// the ring is free again, and a waiting sink only once half the ring is full (or the scan has
// ended), so that the two threads wake each other a few times per ring and not once per batch.
// (A sink woken for every batch waited about 3,000 times in the read of a 165 MB file; each wait
// and wake costs both threads a trip through the scheduler, on a busy machine a long one.)
//
// Each batch carries what the sink sees of the scan with its records (the version and code pages
// as they stood when the scan handed the batch over, and the issues, section names, header
// variables and classes found since the batch before), so that the sink never looks at the
// scan's own state while it changes, and nothing of it is copied twice.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>
#include "platform/dxf/OdDxfFileContents.h"
#include "platform/dxf/OdDxfFileScanner.h"

struct OdDxfRecordBatch {
  // The records are [0, count); the places after them are left over and serve the next batch.
  std::vector<OdDxfRecord> records;
  std::size_t count = 0;
  OdDxfRecordSection section{};
  // Records of long texts in the batch: they give up their values when the scan takes the batch
  // back from the sink.
  bool holdsMuch = false;
  // The scan as it stood: its scalars, and the issues, section names, header variables and
  // classes it found since the batch before (its lists only grow).
  OdDxfFileContents scalars;  // the lists of this one stay empty
  std::vector<OdDxfIssue> newIssues;
  std::vector<OdString> newSectionNames;
  std::vector<OdDxfHeaderVariable> newHeader;
  std::vector<OdDxfClassRecord> newClasses;
};

class OdDxfRecordChannel {
 public:
  // What the scan's wait throws once the sink has stopped taking records.
  struct Cancelled {};

  explicit OdDxfRecordChannel(std::size_t batches);
  OdDxfRecordChannel(const OdDxfRecordChannel&) = delete;
  OdDxfRecordChannel& operator=(const OdDxfRecordChannel&) = delete;

  // The scan's side: a batch to fill (waits for one), the batch filled, the end of the scan
  // (with the error it ended with, if any).
  OdDxfRecordBatch& emptyBatch();
  void send(OdDxfRecordBatch& batch);
  void close(std::exception_ptr error);

  // The sink's side: the next filled batch (waits for one; null once the scan has ended and
  // every batch was taken), a batch given back, the sink stopping early, the scan's error.
  OdDxfRecordBatch* nextFull();
  void giveBack(OdDxfRecordBatch& batch);
  void cancel();
  std::exception_ptr error() const;

 private:
  std::deque<OdDxfRecordBatch> m_batches;
  std::size_t m_resumeAt;
  mutable std::mutex m_mutex;
  std::condition_variable m_scanWakes;
  std::condition_variable m_sinkWakes;
  std::deque<OdDxfRecordBatch*> m_empty;
  std::deque<OdDxfRecordBatch*> m_full;
  bool m_scanWaits = false;
  bool m_sinkWaits = false;
  bool m_closed = false;
  bool m_cancelled = false;
  std::exception_ptr m_error;
};
