// A stop-watch over the steady clock, for the timed update modes of the graphics devices.
#pragma once

#include <chrono>

#include "platform/kernel/OdTypes.h"

class OdPerfTimer {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts (or restarts) counting; the time counted so far is dropped.
  void start() {
    m_start = Clock::now();
    m_elapsed = Clock::duration::zero();
    m_running = true;
  }
  // Stops counting; the counted time stays readable.
  void stop() {
    if (m_running) m_elapsed = Clock::now() - m_start;
    m_running = false;
  }
  bool isRunning() const { return m_running; }

  // Time counted between start and stop (or until now while running).
  double countedSec() const { return std::chrono::duration<double>(counted()).count(); }
  double countedMSec() const { return std::chrono::duration<double, std::milli>(counted()).count(); }
  OdInt64 countedMicroSec() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(counted()).count();
  }

  // The raw counter and its ticks per second, for code that measures between two readings.
  static OdInt64 counter() { return Clock::now().time_since_epoch().count(); }
  static OdInt64 frequency() {
    return static_cast<OdInt64>(Clock::period::den) / static_cast<OdInt64>(Clock::period::num);
  }

 private:
  Clock::duration counted() const { return m_running ? Clock::now() - m_start : m_elapsed; }

  Clock::time_point m_start{};
  Clock::duration m_elapsed{};
  bool m_running = false;
};
