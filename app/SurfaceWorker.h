// The painting of a raster picture: the drawing routines hand each primitive and clip change
// here, and it is applied to the surface either at once, on the calling thread, or - once a
// conversion that runs alone has painted enough to pay for a thread - in the same order on a
// parked helper thread (OdHelperThreads), while the calling thread goes on walking the drawing.
// One thread applies every queued operation in the order given, with the same calls as the
// calling thread would make, so the pixels are the same either way. A helper woken from its
// park is placed on an idle core at once, where a thread made beside the busy calling thread
// would wait for its core for milliseconds. When no helper has started by the time the calling
// thread would wait for one (every helper busy, one usable core), the calling thread takes the
// queued operations back, applies them itself and paints the rest at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "devices/ExConverterRoutines.h"
#include "devices/ExSurfacePainter.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/RasterSurface.h"
#include "platform/kernel/OdHelperThreads.h"

// Whether a conversion may paint its raster picture on a thread of its own.
enum class SurfaceThreadUse {
  // When the conversion runs alone (no batch converting other drawings beside it, more than
  // one core to use) and only once it has painted enough points to pay for the thread.
  WhenAlone,
  // Never: every operation is applied at once (a test's one-thread path).
  Never,
  // From the first operation, whatever the cores (a test's threaded path).
  Always,
};

class SurfaceWorker {
 public:
  // Points painted at once before the thread starts: a small drawing never starts it.
  static constexpr std::size_t kStartAfterPoints = 20000;

  // `savedClips` is the converter's clip stack: clip pushes and pops are operations too, so
  // only the thread applying them touches it until drain() returns or the worker ends.
  // `threadAllowed` false applies every operation at once; `startAfterPoints` 0 starts the
  // thread with the first operation. `coresToSpare`, when given, is asked each time the points
  // would pay for the thread: while it answers false the operations are applied at once and it
  // is asked again after as many points more (a batch's worker gets cores as the other workers
  // run out of drawings).
  SurfaceWorker(kx::gfx::RasterSurface& surface, std::vector<kx::gfx::ClipRegion>& savedClips,
                bool threadAllowed, std::size_t startAfterPoints = kStartAfterPoints,
                std::function<bool()> coresToSpare = {});
  // Applies what was handed over, then ends the thread; anything it carried is dropped (the
  // conversion that ends without a drain has failed already).
  ~SurfaceWorker();
  SurfaceWorker(const SurfaceWorker&) = delete;
  SurfaceWorker& operator=(const SurfaceWorker&) = delete;

  // The operations, each with what it needs copied. A primitive the surface cannot draw is
  // lost alone (as the device loses a primitive whose routine fails): on the calling thread
  // its error reaches the routine's caller, on the worker it is counted for takeLost().
  void polyline(int height, const kx::gfx::Pen& pen, std::span<const DevicePoint> points);
  // A run of polylines (`counts` checked against `points` by the caller): with a thin pen the
  // whole run at once, each alone when that fails or the pen is wide.
  void polylines(int height, const kx::gfx::Pen& pen, std::span<const DevicePoint> points,
                 std::span<const int> counts);
  void extrudedPolyline(int height, const kx::gfx::Pen& pen, std::span<const DevicePoint> points,
                        const DevicePoint& extrusion);
  void polygonOutline(int height, const kx::gfx::Pen& pen, std::span<const DevicePoint> points);
  void fill(kx::gfx::Argb colour, std::span<const kx::gfx::PointI> pixels,
            ExSurfacePainter::FillEdges edges);
  // Triangles, three corners each, filled as fill() fills each alone (no outline).
  void fillTriangles(kx::gfx::Argb colour, std::span<const kx::gfx::PointI> corners);
  // A background mask: the polygon filled, no outline.
  void mask(kx::gfx::Argb colour, std::span<const kx::gfx::PointI> pixels);
  // Clip push (the surface's clip onto savedClips), narrowing, and pop (the innermost saved
  // clip back, or the whole surface when none is saved). An error of a clip change fails the
  // drawing: on the worker it is carried, raised by the next clip change or drain.
  void saveClip();
  void intersectClip(kx::gfx::Path path);
  void restoreClip();

  // Waits until everything handed over is on the surface; raises the error the worker carried
  // (again at every later clip change and drain: the drawing has failed).
  // The surface and the clip stack are then the caller's until the next operation.
  void drain();
  // Primitives lost after they were queued, where no routine's caller hears of them: how many
  // and the first one's reason.
  struct Lost {
    std::size_t count = 0;
    std::string reason;
    void add(std::size_t more, std::string why) {
      if (count == 0) reason = std::move(why);
      count += more;
    }
  };
  // Those lost since the last call; asked once drain() returned, so that the conversion counts
  // them as it counts the ones lost at once.
  Lost takeLost();
  // Whether operations were queued for a helper (tests).
  bool threaded() const { return offered_; }

 private:
  enum class OperationKind : unsigned char {
    Polyline,
    Polylines,
    ExtrudedPolyline,
    PolygonOutline,
    Fill,
    FillTriangles,
    Mask,
    SaveClip,
    IntersectClip,
    RestoreClip,
  };
  // 32 bytes: a batch holds at most twice its weight, so its places fit 32 bits.
  struct Operation {
    OperationKind kind = OperationKind::Polyline;
    ExSurfacePainter::FillEdges fillEdges = ExSurfacePainter::FillEdges::kNone;
    int height = 0;
    kx::gfx::Pen pen;
    std::uint32_t first = 0;  // into points (an extrusion follows its polyline's), pixels or paths
    std::uint32_t size = 0;
    std::uint32_t countsFirst = 0;
    std::uint32_t countsSize = 0;
  };
  // Points copied as bytes into storage of their own: a DevicePoint is plain numbers, which
  // memcpy brings to life; a vector would first set each to its default, point by point.
  class CopiedPoints {
   public:
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void clear() { size_ = 0; }
    // Appends the points; answers where they begin.
    std::uint32_t append(std::span<const DevicePoint> points) {
      if (points.size() > capacity_ - size_) grow(points.size());
      const std::size_t first = size_;
      // Most primitives are a few points: copied in line, the rest by memcpy.
      if (points.size() <= 8)
        std::uninitialized_copy(points.begin(), points.end(), data_.get() + first);
      else
        std::memcpy(data_.get() + first, points.data(), points.size_bytes());
      size_ += points.size();
      return static_cast<std::uint32_t>(first);
    }
    std::span<const DevicePoint> at(std::size_t first, std::size_t count) const {
      return {data_.get() + first, count};
    }

   private:
    void grow(std::size_t more);
    struct Release {
      void operator()(DevicePoint* points) const { ::operator delete(points); }
    };
    std::unique_ptr<DevicePoint, Release> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
  };
  // Operations queued together, and the points they draw.
  struct Batch {
    std::vector<Operation> operations;
    CopiedPoints points;
    std::vector<int> counts;
    std::vector<kx::gfx::PointI> pixels;
    std::vector<kx::gfx::Path> paths;
    std::size_t weight() const { return points.size() + pixels.size() + operations.size(); }
    void clear();
  };

  // Counts the points; starts the thread when they pay for it. True: queue the operation;
  // false: paint it at once (no thread, or a primitive too large to copy).
  bool queueing(std::size_t points);
  bool start();
  static Operation drawing(OperationKind kind, int height, const kx::gfx::Pen& pen);
  // Into the batch being filled, handed over once it is full.
  void queue(const Operation& operation);
  void queuePoints(Operation operation, std::span<const DevicePoint> points);
  void queuePixels(Operation operation, std::span<const kx::gfx::PointI> pixels);
  void handOver();
  // Waits until the worker has applied everything handed over (the thread has started).
  void settle();
  // With the lock held: when no helper has started, keeps any from starting and applies the
  // queued batches here (true); the caller then ends the offer and paints at once.
  bool takeBackUnlessStarted(std::unique_lock<std::mutex>& lock);
  // Ends the offer once the painting was taken back (the lock not held).
  void endTakenBack();
  void raiseCarried();
  // The helper's loop.
  void run();
  // With the lock held: takes the oldest queued batch and applies it without the lock.
  void applyOldest(std::unique_lock<std::mutex>& lock);
  void apply(const Batch& batch, Lost& lost);
  void applyOne(const Operation& operation, const Batch& batch);

  kx::gfx::RasterSurface& surface_;
  std::vector<kx::gfx::ClipRegion>& savedClips_;
  bool threadAllowed_;
  std::size_t startAfterPoints_;
  std::function<bool()> coresToSpare_;
  std::size_t pointsSeen_ = 0;
  std::unique_ptr<Batch> filling_;
  bool offered_ = false;   // the painting was offered to a helper
  bool queueing_ = false;  // offered and not taken back: operations are queued

  std::mutex mutex_;
  std::condition_variable workWaiting_;  // the worker waits for batches
  std::condition_variable workDone_;     // the caller waits for room or for the drain
  std::deque<std::unique_ptr<Batch>> queued_;
  std::vector<std::unique_ptr<Batch>> spare_;
  bool applying_ = false;
  bool stopping_ = false;
  bool helperStarted_ = false;
  bool takenBack_ = false;
  std::exception_ptr carried_;
  Lost lost_;  // under the lock
  std::atomic<bool> failed_{false};
  std::optional<OdHelperThreads> helper_;  // last: joined in the destructor before the rest goes
};
