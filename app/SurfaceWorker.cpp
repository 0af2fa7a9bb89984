#include "app/SurfaceWorker.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include "devices/ExSurfacePainter.h"

using kx::gfx::PointI;

namespace {

// Batches handed over once they hold this many points (a point is 24 bytes): with those
// queued, the one being applied and the one being filled, the points in flight stay near
// 0.8 MB however large the drawing. Batches of 32,768 points held 3 MB of a drawing of solids
// and started the painter a batch later, for no fewer handovers that showed.
constexpr std::size_t kSurfaceBatchWeight = 8192;
constexpr std::size_t kSurfaceBatchesQueued = 2;
// A batch that grew far past its weight (one huge primitive) is not kept for reuse.
constexpr std::size_t kSurfaceBatchKeptCapacity = 4 * kSurfaceBatchWeight;

// The reason of a primitive's error as the device tells it.
std::string reasonOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "drawing it failed";
}

// What each operation does to the surface, the same on either thread.
void paintPolylineRun(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
                      std::span<const DevicePoint> points, std::span<const int> counts) {
  // With a thin pen the whole run at once: what stops it (the clip, memory, a point without a
  // pixel) stops it before any pixel is written, and then each polyline is drawn alone, lost
  // alone when it cannot be drawn; those lost are told once the rest are drawn.
  if (!(pen.width > 1.0f)) {
    try {
      ExSurfacePainter::polylines(surface, height, pen, points, counts);
      return;
    } catch (...) {
    }
  }
  int lost = 0;
  std::string reason;
  std::size_t first = 0;
  for (const int count : counts) {
    const auto piece = points.subspan(first, static_cast<std::size_t>(count));
    first += piece.size();
    try {
      ExSurfacePainter::polyline(surface, height, pen, piece);
    } catch (...) {
      if (lost++ == 0) reason = reasonOf(std::current_exception());
    }
  }
  if (lost > 0) throw PolylinesNotDrawn(reason, lost);
}

void paintSaveClip(kx::gfx::RasterSurface& surface, std::vector<kx::gfx::ClipRegion>& saved) {
  saved.push_back(surface.clip());
}

void paintRestoreClip(kx::gfx::RasterSurface& surface, std::vector<kx::gfx::ClipRegion>& saved) {
  // Each pop restores the clip of its push, so the outer viewport's clip survives the end of
  // an inner one; an unmatched pop opens the whole picture.
  if (saved.empty()) {
    surface.resetClip();
  } else {
    surface.setClip(saved.back());
    saved.pop_back();
  }
}

}  // namespace

void SurfaceWorker::Batch::clear() {
  operations.clear();
  points.clear();
  counts.clear();
  pixels.clear();
  paths.clear();
}

void SurfaceWorker::CopiedPoints::grow(std::size_t more) {
  // A batch is given its whole weight at once: no copying while it fills.
  const std::size_t capacity = std::max({size_ + more, 2 * capacity_, kSurfaceBatchWeight + 1024});
  std::unique_ptr<DevicePoint, Release> grown(
      static_cast<DevicePoint*>(::operator new(capacity * sizeof(DevicePoint))));
  if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * sizeof(DevicePoint));
  data_ = std::move(grown);
  capacity_ = capacity;
}

SurfaceWorker::SurfaceWorker(kx::gfx::RasterSurface& surface,
                             std::vector<kx::gfx::ClipRegion>& savedClips, bool threadAllowed,
                             std::size_t startAfterPoints, std::function<bool()> coresToSpare)
    : surface_(surface),
      savedClips_(savedClips),
      threadAllowed_(threadAllowed),
      startAfterPoints_(startAfterPoints),
      coresToSpare_(std::move(coresToSpare)) {}

SurfaceWorker::~SurfaceWorker() {
  if (!queueing_) return;
  {
    std::unique_lock lock(mutex_);
    if (filling_ && !filling_->operations.empty()) queued_.push_back(std::move(filling_));
    stopping_ = true;
    takeBackUnlessStarted(lock);
  }
  workWaiting_.notify_one();
  helper_.reset();
}

// ---- The calling thread ----

bool SurfaceWorker::queueing(std::size_t points) {
  if (points > kSurfaceBatchWeight) {
    // A primitive larger than a batch is painted here once the worker has caught up: a copy
    // of it would double the memory its points take.
    if (queueing_) settle();
    return false;
  }
  if (queueing_) return true;
  if (!threadAllowed_) return false;
  pointsSeen_ += points;
  if (pointsSeen_ < startAfterPoints_) return false;
  if (coresToSpare_ && !coresToSpare_()) {
    pointsSeen_ = 0;
    return false;
  }
  return start();
}

bool SurfaceWorker::start() {
  // An offer the system cannot take leaves the painting on this thread.
  threadAllowed_ = false;
  filling_ = std::make_unique<Batch>();
  try {
    // What was applied at once so far is seen by the helper: the offer passes through the
    // parked set's lock before the helper runs.
    helper_.emplace(1u, [this](unsigned) { run(); });
  } catch (const std::system_error&) {
    filling_.reset();
    return false;
  }
  offered_ = true;
  queueing_ = true;
  return true;
}

SurfaceWorker::Operation SurfaceWorker::drawing(OperationKind kind, int height,
                                                const kx::gfx::Pen& pen) {
  Operation operation;
  operation.kind = kind;
  operation.height = height;
  operation.pen = pen;
  return operation;
}

void SurfaceWorker::queue(const Operation& operation) {
  // The operation goes in last, once what it reads is copied: an allocation that fails on the
  // way leaves no operation pointing past its points.
  filling_->operations.push_back(operation);
  if (filling_->weight() >= kSurfaceBatchWeight) handOver();
}

void SurfaceWorker::queuePoints(Operation operation, std::span<const DevicePoint> points) {
  operation.size = static_cast<std::uint32_t>(points.size());
  operation.first = filling_->points.append(points);
  queue(operation);
}

void SurfaceWorker::queuePixels(Operation operation, std::span<const PointI> pixels) {
  std::vector<PointI>& copies = filling_->pixels;
  operation.first = static_cast<std::uint32_t>(copies.size());
  operation.size = static_cast<std::uint32_t>(pixels.size());
  copies.insert(copies.end(), pixels.begin(), pixels.end());
  queue(operation);
}

void SurfaceWorker::handOver() {
  std::unique_lock lock(mutex_);
  if (queued_.size() >= kSurfaceBatchesQueued && !helperStarted_) {
    // No helper to wait for: this thread paints.
    queued_.push_back(std::move(filling_));
    takeBackUnlessStarted(lock);
    lock.unlock();
    return endTakenBack();
  }
  workDone_.wait(lock, [this] { return queued_.size() < kSurfaceBatchesQueued; });
  std::unique_ptr<Batch> next;
  if (!spare_.empty()) {
    next = std::move(spare_.back());
    spare_.pop_back();
  } else {
    next = std::make_unique<Batch>();
  }
  queued_.push_back(std::move(filling_));
  filling_ = std::move(next);
  lock.unlock();
  workWaiting_.notify_one();
}

void SurfaceWorker::raiseCarried() {
  if (!failed_.load(std::memory_order_acquire)) return;
  // Kept: the drawing fails whoever catches it first (a raster image's drain is inside the
  // device's guard of one primitive).
  std::exception_ptr error;
  {
    std::lock_guard lock(mutex_);
    error = carried_;
  }
  std::rethrow_exception(error);
}

void SurfaceWorker::settle() {
  if (!filling_->operations.empty()) handOver();
  if (!queueing_) return;
  std::unique_lock lock(mutex_);
  if (takeBackUnlessStarted(lock)) {
    lock.unlock();
    return endTakenBack();
  }
  workDone_.wait(lock, [this] { return queued_.empty() && !applying_; });
}

bool SurfaceWorker::takeBackUnlessStarted(std::unique_lock<std::mutex>& lock) {
  if (helperStarted_) return false;
  takenBack_ = true;
  while (!queued_.empty()) applyOldest(lock);
  return true;
}

void SurfaceWorker::endTakenBack() {
  queueing_ = false;
  filling_.reset();
  // A helper that starts now sees the painting taken back and leaves at once.
  helper_.reset();
}

void SurfaceWorker::drain() {
  if (!offered_) return;
  if (queueing_) settle();
  raiseCarried();
}

SurfaceWorker::Lost SurfaceWorker::takeLost() {
  std::lock_guard lock(mutex_);
  return std::exchange(lost_, Lost{});
}

void SurfaceWorker::polyline(int height, const kx::gfx::Pen& pen,
                             std::span<const DevicePoint> points) {
  if (!queueing(points.size())) return ExSurfacePainter::polyline(surface_, height, pen, points);
  queuePoints(drawing(OperationKind::Polyline, height, pen), points);
}

void SurfaceWorker::polylines(int height, const kx::gfx::Pen& pen,
                              std::span<const DevicePoint> points, std::span<const int> counts) {
  if (!queueing(points.size())) return paintPolylineRun(surface_, height, pen, points, counts);
  std::vector<int>& copies = filling_->counts;
  Operation operation = drawing(OperationKind::Polylines, height, pen);
  operation.countsFirst = static_cast<std::uint32_t>(copies.size());
  operation.countsSize = static_cast<std::uint32_t>(counts.size());
  copies.insert(copies.end(), counts.begin(), counts.end());
  queuePoints(operation, points);
}

void SurfaceWorker::extrudedPolyline(int height, const kx::gfx::Pen& pen,
                                     std::span<const DevicePoint> points,
                                     const DevicePoint& extrusion) {
  if (!queueing(2 * points.size()))
    return ExSurfacePainter::extrudedPolyline(surface_, height, pen, points, extrusion);
  Operation operation = drawing(OperationKind::ExtrudedPolyline, height, pen);
  operation.size = static_cast<std::uint32_t>(points.size());
  operation.first = filling_->points.append(points);
  filling_->points.append(std::span<const DevicePoint>(&extrusion, 1));
  queue(operation);
}

void SurfaceWorker::polygonOutline(int height, const kx::gfx::Pen& pen,
                                   std::span<const DevicePoint> points) {
  if (!queueing(points.size()))
    return ExSurfacePainter::polygonOutline(surface_, height, pen, points);
  queuePoints(drawing(OperationKind::PolygonOutline, height, pen), points);
}

void SurfaceWorker::fill(kx::gfx::Argb colour, std::span<const PointI> pixels,
                         ExSurfacePainter::FillEdges edges) {
  if (!queueing(pixels.size())) return ExSurfacePainter::fill(surface_, colour, pixels, edges);
  Operation operation = drawing(OperationKind::Fill, 0, kx::gfx::Pen{colour, 1.0f});
  operation.fillEdges = edges;
  queuePixels(operation, pixels);
}

void SurfaceWorker::fillTriangles(kx::gfx::Argb colour, std::span<const PointI> corners) {
  if (!queueing(corners.size())) return surface_.fillTriangles(colour, corners);
  queuePixels(drawing(OperationKind::FillTriangles, 0, kx::gfx::Pen{colour, 1.0f}), corners);
}

void SurfaceWorker::mask(kx::gfx::Argb colour, std::span<const PointI> pixels) {
  if (!queueing(pixels.size())) return surface_.fillPolygon(colour, pixels);
  queuePixels(drawing(OperationKind::Mask, 0, kx::gfx::Pen{colour, 1.0f}), pixels);
}

void SurfaceWorker::saveClip() {
  raiseCarried();
  if (!queueing(0)) return paintSaveClip(surface_, savedClips_);
  queue(drawing(OperationKind::SaveClip, 0, {}));
}

void SurfaceWorker::intersectClip(kx::gfx::Path path) {
  raiseCarried();
  if (!queueing(0)) return surface_.intersectClip(path);
  std::vector<kx::gfx::Path>& paths = filling_->paths;
  Operation operation = drawing(OperationKind::IntersectClip, 0, {});
  operation.first = static_cast<std::uint32_t>(paths.size());
  paths.push_back(std::move(path));
  queue(operation);
}

void SurfaceWorker::restoreClip() {
  raiseCarried();
  if (!queueing(0)) return paintRestoreClip(surface_, savedClips_);
  queue(drawing(OperationKind::RestoreClip, 0, {}));
}

// ---- The worker ----

void SurfaceWorker::run() {
  std::unique_lock lock(mutex_);
  if (takenBack_) return;
  helperStarted_ = true;
  for (;;) {
    workWaiting_.wait(lock, [this] { return !queued_.empty() || stopping_; });
    if (queued_.empty()) return;
    applyOldest(lock);
  }
}

void SurfaceWorker::applyOldest(std::unique_lock<std::mutex>& lock) {
  std::unique_ptr<Batch> batch = std::move(queued_.front());
  queued_.pop_front();
  applying_ = true;
  lock.unlock();
  // Room for the next batch while this one is applied.
  workDone_.notify_all();
  std::exception_ptr error;
  Lost lost;
  // After a clip change failed the drawing is failing: nothing more is painted.
  if (!failed_.load(std::memory_order_relaxed)) {
    try {
      apply(*batch, lost);
    } catch (...) {
      error = std::current_exception();
    }
  }
  batch->clear();
  const bool keep = batch->points.capacity() <= kSurfaceBatchKeptCapacity &&
                    batch->pixels.capacity() <= kSurfaceBatchKeptCapacity;
  lock.lock();
  if (error) {
    carried_ = error;
    failed_.store(true, std::memory_order_release);
  }
  if (lost.count > 0) lost_.add(lost.count, std::move(lost.reason));
  if (keep && spare_.size() < kSurfaceBatchesQueued) spare_.push_back(std::move(batch));
  applying_ = false;
  workDone_.notify_all();
}

void SurfaceWorker::apply(const Batch& batch, Lost& lost) {
  for (const Operation& operation : batch.operations) {
    switch (operation.kind) {
      case OperationKind::SaveClip:
        paintSaveClip(surface_, savedClips_);
        break;
      case OperationKind::IntersectClip:
        surface_.intersectClip(batch.paths[operation.first]);
        break;
      case OperationKind::RestoreClip:
        paintRestoreClip(surface_, savedClips_);
        break;
      default:
        // A primitive that cannot be drawn is lost alone, and counted, as the device loses and
        // counts it when the routine fails on the calling thread.
        try {
          applyOne(operation, batch);
        } catch (const PolylinesNotDrawn& e) {
          lost.add(static_cast<std::size_t>(e.lost), e.what());
        } catch (...) {
          lost.add(1, reasonOf(std::current_exception()));
        }
    }
  }
}

void SurfaceWorker::applyOne(const Operation& operation, const Batch& batch) {
  const auto points = [&] { return batch.points.at(operation.first, operation.size); };
  const auto pixels = [&] {
    return std::span<const PointI>(batch.pixels).subspan(operation.first, operation.size);
  };
  switch (operation.kind) {
    case OperationKind::Polyline:
      ExSurfacePainter::polyline(surface_, operation.height, operation.pen, points());
      break;
    case OperationKind::Polylines:
      paintPolylineRun(
          surface_, operation.height, operation.pen, points(),
          std::span<const int>(batch.counts).subspan(operation.countsFirst, operation.countsSize));
      break;
    case OperationKind::ExtrudedPolyline:
      ExSurfacePainter::extrudedPolyline(surface_, operation.height, operation.pen, points(),
                                         batch.points.at(operation.first + operation.size, 1)[0]);
      break;
    case OperationKind::PolygonOutline:
      ExSurfacePainter::polygonOutline(surface_, operation.height, operation.pen, points());
      break;
    case OperationKind::Fill:
      ExSurfacePainter::fill(surface_, operation.pen.colour, pixels(), operation.fillEdges);
      break;
    case OperationKind::FillTriangles:
      surface_.fillTriangles(operation.pen.colour, pixels());
      break;
    case OperationKind::Mask:
      surface_.fillPolygon(operation.pen.colour, pixels());
      break;
    default:
      break;
  }
}
