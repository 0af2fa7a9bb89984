// The cores this process may run on: those of its CPU affinity (a `taskset` or a container's
// cpuset narrows them), else the machine's. Work split over threads asks this rather than the
// machine's count, so that a process held to one core runs one thread at a time.
//
// A thread that shares the cores with others doing like work (a batch converting a drawing on
// every core) says how many of them its work may keep busy with an OdWorkThreadLimit; what
// splits its work over helper threads (reading a drawing ahead, compressing a picture in
// pieces) asks odWorkThreads(), so that the helpers never outnumber the cores.
#pragma once

// At least 1.
unsigned odUsableCores();

// The threads work on this thread may keep busy, its own included: what the innermost
// OdWorkThreadLimit of this thread allows, at most odUsableCores(); at least 1.
unsigned odWorkThreads();

// While one lives, work on the thread that made it keeps at most `threads` threads busy (at
// least 1).
class OdWorkThreadLimit {
 public:
  explicit OdWorkThreadLimit(unsigned threads);
  ~OdWorkThreadLimit();
  OdWorkThreadLimit(const OdWorkThreadLimit&) = delete;
  OdWorkThreadLimit& operator=(const OdWorkThreadLimit&) = delete;

 private:
  unsigned previous_;
};
