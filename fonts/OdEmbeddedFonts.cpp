// The registry of fonts held in memory, by path.
#include "fonts/OdEmbeddedFonts.h"
#include <atomic>
#include <map>
#include <mutex>

struct OdEmbeddedFontRecord {
  std::string path;
  // Shared apart from the record, so a reader that has fetched the bytes keeps them after the last
  // handle is gone.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  ~OdEmbeddedFontRecord();
};

namespace {

constexpr const char* kEmbeddedFontFolder = "/proc/kestrix-embedded-fonts/";

struct EmbeddedFontRegistry {
  std::mutex lock;
  // Weak, so that the registry itself keeps no font alive; the handles do.
  std::map<std::string, std::weak_ptr<const OdEmbeddedFontRecord>> byPath;
};

EmbeddedFontRegistry& embeddedFontRegistry() {
  static EmbeddedFontRegistry registry;
  return registry;
}

}  // namespace

// Takes the registry's lock, which is not recursive: a last handle must not be dropped while that
// lock is held.
OdEmbeddedFontRecord::~OdEmbeddedFontRecord() {
  EmbeddedFontRegistry& registry = embeddedFontRegistry();
  std::lock_guard guard(registry.lock);
  registry.byPath.erase(path);
}

OdEmbeddedFontHandle odRegisterEmbeddedFont(std::vector<std::uint8_t> bytes) {
  static std::atomic<std::uint64_t> counter{0};
  auto record = std::make_shared<OdEmbeddedFontRecord>();
  // The first font gets "1.ttf", the next "2.ttf". Numbers are not reused, so a dying record
  // erases its own entry only.
  record->path = kEmbeddedFontFolder + std::to_string(++counter) + ".ttf";
  record->bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  EmbeddedFontRegistry& registry = embeddedFontRegistry();
  std::lock_guard guard(registry.lock);
  registry.byPath[record->path] = record;
  return record;
}

const std::string& odEmbeddedFontPath(const OdEmbeddedFontHandle& font) { return font->path; }

std::shared_ptr<const std::vector<std::uint8_t>> odEmbeddedFontBytes(const std::string& path) {
  // Ordinary font paths leave here without taking the lock.
  if (path.compare(0, std::char_traits<char>::length(kEmbeddedFontFolder), kEmbeddedFontFolder) !=
      0)
    return nullptr;
  // The record is let go after the lock: were it the last holder, its end takes the lock.
  OdEmbeddedFontHandle record;
  {
    EmbeddedFontRegistry& registry = embeddedFontRegistry();
    std::lock_guard guard(registry.lock);
    const auto found = registry.byPath.find(path);
    // Gives null when the last handle has gone but its destructor still waits to erase the entry.
    if (found != registry.byPath.end()) record = found->second.lock();
  }
  return record ? record->bytes : nullptr;
}

bool odIsEmbeddedFontPath(const OdString& path) {
  return odEmbeddedFontBytes(path.toUtf8()) != nullptr;
}
