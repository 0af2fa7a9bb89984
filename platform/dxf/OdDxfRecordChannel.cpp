/*
 * Passes pointers to a fixed set of batches between two queues under one mutex: emptyBatch and
 * send move a batch from empty to full, nextFull and giveBack bring it back. Between those calls a
 * batch is in neither queue and belongs to the side that took it.
 */
#include "platform/dxf/OdDxfRecordChannel.h"
#include <algorithm>

// At least two batches, so that m_resumeAt is never 0, which would end a wait with nothing in the
// queue. Five batches give 2.
OdDxfRecordChannel::OdDxfRecordChannel(std::size_t batches)
    : m_batches(std::max<std::size_t>(batches, 2)), m_resumeAt(m_batches.size() / 2) {
  for (OdDxfRecordBatch& batch : m_batches) m_empty.push_back(&batch);
}

OdDxfRecordBatch& OdDxfRecordChannel::emptyBatch() {
  std::unique_lock lock(m_mutex);
  if (m_empty.empty() && !m_cancelled) {
    m_scanWaits = true;
    m_scanWakes.wait(lock, [this] { return m_cancelled || m_empty.size() >= m_resumeAt; });
    m_scanWaits = false;
  }
  if (m_cancelled) throw Cancelled{};
  OdDxfRecordBatch* batch = m_empty.front();
  m_empty.pop_front();
  return *batch;
}

void OdDxfRecordChannel::send(OdDxfRecordBatch& batch) {
  bool wake = false;
  {
    const std::lock_guard lock(m_mutex);
    m_full.push_back(&batch);
    wake = m_sinkWaits && m_full.size() >= m_resumeAt;
  }
  if (wake) m_sinkWakes.notify_one();
}

void OdDxfRecordChannel::close(std::exception_ptr error) {
  {
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_error = std::move(error);
  }
  // Wakes the sink even below m_resumeAt, since no further batch will come.
  m_sinkWakes.notify_one();
}

OdDxfRecordBatch* OdDxfRecordChannel::nextFull() {
  std::unique_lock lock(m_mutex);
  if (m_full.empty() && !m_closed) {
    m_sinkWaits = true;
    m_sinkWakes.wait(lock, [this] { return m_closed || m_full.size() >= m_resumeAt; });
    m_sinkWaits = false;
  }
  // Batches still queued at the close are handed out before the null.
  if (m_full.empty()) return nullptr;
  OdDxfRecordBatch* batch = m_full.front();
  m_full.pop_front();
  return batch;
}

void OdDxfRecordChannel::giveBack(OdDxfRecordBatch& batch) {
  bool wake = false;
  {
    const std::lock_guard lock(m_mutex);
    m_empty.push_back(&batch);
    wake = m_scanWaits && m_empty.size() >= m_resumeAt;
  }
  if (wake) m_scanWakes.notify_one();
}

void OdDxfRecordChannel::cancel() {
  {
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
  }
  m_scanWakes.notify_one();
}

std::exception_ptr OdDxfRecordChannel::error() const {
  const std::lock_guard lock(m_mutex);
  return m_error;
}
