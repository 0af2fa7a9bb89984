#include "gi/linetypers/OdGiTextExtentsCache.h"
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

constexpr OdUInt32 kFnvBasis = 2166136261u;
constexpr OdUInt32 kFnvPrime = 16777619u;

OdUInt32 fnv(OdUInt32 hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

// A whole unit a step: the hash lives only in memory, and every text passes here.
OdUInt32 fnvUnits(OdUInt32 hash, const OdChar* units, OdInt32 count) {
  for (OdInt32 i = 0; i < count; ++i) hash = (hash ^ OdUInt32(units[i])) * kFnvPrime;
  return hash;
}

OdUInt32 fnvWord(OdUInt32 hash, OdUInt32 word) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
      static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
  return fnv(hash, bytes, 4);
}

// The style's own bits that can change a box; strike-through does not.
constexpr OdUInt16 kKeyedStyleFlags = 0x0DFF;

// Bold, italic, character set and pitch and family, read from the descriptor word as
// typefaceInfo gives them, without copying the typeface name for every measuring.
OdUInt32 packedTypefaceAttributes(const OdGiTextStyle& style) {
  const OdUInt32 word = style.typefaceDescriptor();
  const bool bold = (word & 0x2000000u) != 0, italic = (word & 0x1000000u) != 0;
  const OdUInt32 charset = (word >> 8) & 0xFF, pitchAndFamily = word & 0xFF;
  return (bold ? 0x1u : 0u) | (italic ? 0x2u : 0u) | (charset << 8) | (pitchAndFamily << 16);
}

// The map points at the keys its recency list holds (list nodes never move), so an entry keeps
// one key, not two.
struct TextExtentsKeyPointerHash {
  std::size_t operator()(const TextExtentsKey* key) const { return key->hash(); }
};
struct TextExtentsKeyPointerEqual {
  // The same key when an entry is dropped: no comparison.
  bool operator()(const TextExtentsKey* a, const TextExtentsKey* b) const {
    return a == b || *a == *b;
  }
};

// One bounded cache: a map into a recency list, most recent at the front.
class TextExtentsCache {
 public:
  explicit TextExtentsCache(std::size_t capacity) : m_capacity(capacity) {
    m_map.max_load_factor(1.0f);
  }

  bool lookup(const TextExtentsKey& key, TextExtents& extents) {
    const auto found = m_map.find(&key);
    if (found == m_map.end()) return false;
    m_recency.splice(m_recency.begin(), m_recency, found->second);
    extents = found->second->second;
    return true;
  }

  void store(const TextExtentsKey& key, const TextExtents& extents) {
    if (m_map.count(&key)) return;
    if (m_map.size() >= m_capacity && !m_recency.empty()) {
      reuseLeastRecent(key, extents);
      return;
    }
    // The entry is made in place and then takes its own copies: no key is copied twice.
    m_recency.emplace_front(key, extents);
    try {
      m_recency.front().first.ownText();
      m_map.emplace(&m_recency.front().first, m_recency.begin());
    } catch (...) {
      m_recency.pop_front();
      throw;
    }
    while (m_map.size() > m_capacity) {
      m_map.erase(&m_recency.back().first);
      m_recency.pop_back();
    }
  }

  std::size_t size() const { return m_map.size(); }

  void clear() {
    m_map.clear();
    m_recency.clear();
  }

 private:
  // A full cache forgets its least recent entry for the new one: the entry's list and map nodes
  // and the room of its text take the new key, so that a store allocates nothing.
  void reuseLeastRecent(const TextExtentsKey& key, const TextExtents& extents) {
    auto node = m_map.extract(&m_recency.back().first);
    m_recency.splice(m_recency.begin(), m_recency, std::prev(m_recency.end()));
    auto& entry = m_recency.front();
    try {
      entry.first = key;
      entry.first.ownText();
    } catch (...) {
      m_recency.pop_front();
      throw;
    }
    entry.second = extents;
    node.key() = &entry.first;
    node.mapped() = m_recency.begin();
    m_map.insert(std::move(node));
  }

  using Recency = std::list<std::pair<TextExtentsKey, TextExtents>>;
  std::size_t m_capacity;
  Recency m_recency;
  std::unordered_map<const TextExtentsKey*, Recency::iterator, TextExtentsKeyPointerHash,
                     TextExtentsKeyPointerEqual>
      m_map;
};

constexpr std::size_t kThreadCapacity = 2000;
constexpr std::size_t kSharedCapacity = 1000;

struct Registry {
  // Ordered by thread id from the largest to the smallest.
  std::vector<std::pair<unsigned, std::unique_ptr<TextExtentsCache>>> threadCaches;
  std::vector<std::unique_ptr<TextExtentsCache>> spareCaches;
  OdMutex lock;
  // Held by the registry until the first thread registers; then by that thread.
  std::unique_ptr<TextExtentsCache> mainCache = std::make_unique<TextExtentsCache>(kThreadCapacity);
  TextExtentsCache* main = mainCache.get();
  // The thread that first used the unlocked cache (0 while none has). Conversions may run on
  // threads the kernel's counter never hears of: only this one thread ever takes it unlocked.
  std::atomic<unsigned> mainOwner{0};
  TextExtentsCache shared{kSharedCapacity};
  OdMutex sharedLock;
};

// Guards creation and release of the registry itself.
std::mutex& registryGuard() {
  static std::mutex guard;
  return guard;
}
std::unique_ptr<Registry>& registrySlot() {
  static std::unique_ptr<Registry> slot;
  return slot;
}

std::atomic<Registry*> g_registry{nullptr};

// Lookups on one thread take no lock once the registry exists.
Registry& registry() {
  if (Registry* existing = g_registry.load(std::memory_order_acquire)) return *existing;
  std::lock_guard<std::mutex> hold(registryGuard());
  auto& slot = registrySlot();
  if (!slot) {
    slot = std::make_unique<Registry>();
    g_registry.store(slot.get(), std::memory_order_release);
  }
  return *slot;
}

template <class Operation>
auto withChosenCache(Operation operation) {
  Registry& reg = registry();
  const unsigned id = odTextCacheThreadId();
  if (odThreadsCounter().count() < 2) {
    // The owner is read first: once a thread owns the cache, its every lookup is a plain load
    // rather than a locked exchange.
    unsigned owner = reg.mainOwner.load(std::memory_order_acquire);
    if (owner == 0 && reg.mainOwner.compare_exchange_strong(owner, id, std::memory_order_acq_rel))
      owner = id;
    if (owner == id) return operation(*reg.main);
  }
  TextExtentsCache* own = nullptr;
  {
    OdMutexAutoLock hold(reg.lock);
    for (auto& [threadId, cache] : reg.threadCaches)
      if (threadId == id) own = cache.get();
  }
  if (own) return operation(*own);
  OdMutexAutoLock hold(reg.sharedLock);
  return operation(reg.shared);
}

}  // namespace

TextExtentsKey::TextExtentsKey(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                               OdUInt32 flags, const void* context, const void* measurer)
    : TextExtentsKey(Borrow{}, style, text, length, flags, context, measurer) {
  ownNames();
  if (length >= 0 && isCacheable()) ownText();
}

TextExtentsKey TextExtentsKey::borrowing(const OdGiTextStyle& style, const OdChar* text,
                                         OdInt32 length, OdUInt32 flags, const void* context,
                                         const void* measurer) {
  return TextExtentsKey(Borrow{}, style, text, length, flags, context, measurer);
}

TextExtentsKey::TextExtentsKey(Borrow, const OdGiTextStyle& style, const OdChar* text,
                               OdInt32 length, OdUInt32 flags, const void* context,
                               const void* measurer)
    : m_typefaceAttributes(packedTypefaceAttributes(style)),
      m_names{&style.fontFileName(), &style.typeface(), &style.bigFontFileName(),
              &style.styleName()},
      m_context(context),
      m_measurer(measurer) {
  m_numbers.textSize = style.textSize();
  m_numbers.xScale = style.xScale();
  m_numbers.obliqueAngle = style.obliquingAngle();
  m_numbers.tracking = style.trackingPercent();
  m_numbers.fixedPitch = style.isFixedPitch() ? style.fixedPitch() : 0.0;
  m_numbers.flags = flags;
  m_numbers.styleFlags = OdUInt16(style.flags() & kKeyedStyleFlags);
  m_codePage = style.codePage();
  static const OdChar kEmpty[1] = {0};
  if (!text) text = kEmpty, length = 0;
  m_text = text;
  if (length < 0) {
    while (text[m_length]) ++m_length;
  } else {
    // Never reads past `length` units: callers may hand in a slice of a longer buffer.
    while (m_length < length && text[m_length]) ++m_length;
  }
  computeHash();
}

TextExtentsKey::TextExtentsKey(const TextExtentsKey& other) { *this = other; }

TextExtentsKey& TextExtentsKey::operator=(const TextExtentsKey& other) {
  if (this == &other) return *this;
  m_hash = other.m_hash;
  m_length = other.m_length;
  m_typefaceAttributes = other.m_typefaceAttributes;
  for (int i = 0; i < kNameCount; ++i) {
    m_ownNames[i] = other.m_ownNames[i];
    m_names[i] = other.m_names[i] == &other.m_ownNames[i] ? &m_ownNames[i] : other.m_names[i];
  }
  if (other.m_text == other.m_ownText.c_str())
    m_ownText.assign(other.m_ownText);
  else
    m_ownText.clear();
  m_context = other.m_context;
  m_measurer = other.m_measurer;
  m_codePage = other.m_codePage;
  m_numbers = other.m_numbers;
  // A copy never points into the other key's storage.
  m_text = other.m_text == other.m_ownText.c_str() ? m_ownText.c_str() : other.m_text;
  return *this;
}

void TextExtentsKey::ownNames() {
  for (int i = 0; i < kNameCount; ++i) {
    if (m_names[i] == &m_ownNames[i]) continue;
    m_ownNames[i] = *m_names[i];
    m_names[i] = &m_ownNames[i];
  }
}

void TextExtentsKey::ownText() {
  ownNames();
  if (m_text == m_ownText.c_str() && m_ownText.size() == std::size_t(m_length)) return;
  m_ownText.assign(m_text, std::size_t(m_length));
  m_text = m_ownText.c_str();
}

void TextExtentsKey::computeHash() {
  // The style's part (the numbers, the font names) is most of what is hashed, and text comes in
  // runs of one style: a thread keeps the last style's part, known again by the names' very
  // storage (shared by the copies of a style) and the numbers. A part taken for a string
  // whose storage was reused would only make a lookup miss: keys compare in full.
  struct StylePart {
    const OdChar* fontFileName = nullptr;
    const OdChar* typeface = nullptr;
    OdInt32 fontFileNameLength = -1, typefaceLength = -1;
    OdUInt32 typefaceAttributes = 0;
    Numbers numbers;
    OdUInt32 hash = 0;
  };
  thread_local StylePart last;
  const OdString& fontFileNameText = *m_names[kFontFileName];
  const OdString& typefaceText = *m_names[kTypeface];
  const OdChar* fontFileName = fontFileNameText.c_str();
  const OdChar* typeface = typefaceText.c_str();
  if (last.fontFileName != fontFileName || last.typeface != typeface ||
      last.fontFileNameLength != fontFileNameText.getLength() ||
      last.typefaceLength != typefaceText.getLength() ||
      last.typefaceAttributes != m_typefaceAttributes ||
      std::memcmp(&last.numbers, &m_numbers, sizeof(m_numbers)) != 0) {
    OdUInt32 hash = fnv(kFnvBasis, &m_numbers, sizeof(m_numbers));
    hash = fnvUnits(hash, fontFileName, fontFileNameText.getLength());
    hash = fnvUnits(hash, typeface, typefaceText.getLength());
    hash = fnvWord(hash, m_typefaceAttributes);
    last = StylePart{fontFileName,
                     typeface,
                     fontFileNameText.getLength(),
                     typefaceText.getLength(),
                     m_typefaceAttributes,
                     m_numbers,
                     hash};
  }
  m_hash = fnvUnits(last.hash, m_text, m_length);
}

bool TextExtentsKey::operator==(const TextExtentsKey& other) const {
  // Keys of one style share the storage of its names: the same storage is the same text.
  auto same = [&](Name name) {
    const OdString& a = *m_names[name];
    const OdString& b = *other.m_names[name];
    return a.c_str() == b.c_str() || a == b;
  };
  return m_hash == other.m_hash && m_typefaceAttributes == other.m_typefaceAttributes &&
         m_length == other.m_length && std::equal(m_text, m_text + m_length, other.m_text) &&
         same(kBigFontFileName) && same(kStyleName) && same(kFontFileName) && same(kTypeface) &&
         m_context == other.m_context && m_measurer == other.m_measurer &&
         m_codePage == other.m_codePage &&
         std::memcmp(&m_numbers, &other.m_numbers, sizeof(m_numbers)) == 0;
}

bool odLookupTextExtents(const TextExtentsKey& key, TextExtents& extents) {
  if (!key.isCacheable()) return false;
  return withChosenCache([&](TextExtentsCache& cache) { return cache.lookup(key, extents); });
}

void odStoreTextExtents(const TextExtentsKey& key, const TextExtents& extents) {
  if (!key.isCacheable()) return;
  withChosenCache([&](TextExtentsCache& cache) { cache.store(key, extents); });
}

void odForgetTextExtents() {
  withChosenCache([](TextExtentsCache& cache) { cache.clear(); });
}

void odRegisterTextCacheThreads(unsigned count, const unsigned* threadIds) {
  if (!threadIds) return;
  Registry& reg = registry();
  OdMutexAutoLock hold(reg.lock);
  if (reg.threadCaches.empty() && reg.spareCaches.empty() && reg.mainCache)
    reg.spareCaches.push_back(std::move(reg.mainCache));
  for (unsigned i = 0; i < count; ++i) {
    const unsigned id = threadIds[i];
    auto place = std::find_if(reg.threadCaches.begin(), reg.threadCaches.end(),
                              [id](const auto& entry) { return entry.first <= id; });
    if (place != reg.threadCaches.end() && place->first == id) continue;
    std::unique_ptr<TextExtentsCache> cache;
    if (!reg.spareCaches.empty()) {
      cache = std::move(reg.spareCaches.back());
      reg.spareCaches.pop_back();
    } else {
      cache = std::make_unique<TextExtentsCache>(kThreadCapacity);
    }
    reg.threadCaches.emplace(place, id, std::move(cache));
  }
}

void odUnregisterTextCacheThreads(unsigned count, const unsigned* threadIds) {
  if (!threadIds) return;
  Registry& reg = registry();
  OdMutexAutoLock hold(reg.lock);
  for (unsigned i = 0; i < count; ++i) {
    const auto found =
        std::find_if(reg.threadCaches.begin(), reg.threadCaches.end(),
                     [id = threadIds[i]](const auto& entry) { return entry.first == id; });
    if (found == reg.threadCaches.end()) continue;
    reg.spareCaches.push_back(std::move(found->second));
    reg.threadCaches.erase(found);
  }
}

void odCreateTextExtentsCaches() { registry(); }

void odReleaseTextExtentsCaches() {
  std::lock_guard<std::mutex> hold(registryGuard());
  g_registry.store(nullptr, std::memory_order_release);
  registrySlot().reset();
}

unsigned odTextCacheThreadId() {
  thread_local const unsigned id = unsigned(::syscall(SYS_gettid));
  return id;
}
