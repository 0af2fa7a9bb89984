#include "gi/linetypers/OdGiTextExtentsCache.h"
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdThreadLocal.h"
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

// The same bytes in two blocks of plain numbers, compared a word at a time in line: every lookup
// compares the style's numbers, and a call to memcmp costs more than the comparison.
template <class Numbers>
[[gnu::always_inline]] inline bool sameNumbers(const Numbers& a, const Numbers& b) {
  static_assert(sizeof(Numbers) == 6 * sizeof(std::uint64_t));
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  auto differ = [&](std::size_t word) {
    std::uint64_t u, v;
    std::memcpy(&u, x + word * 8, 8);
    std::memcpy(&v, y + word * 8, 8);
    return u ^ v;
  };
  return (differ(0) | differ(1) | differ(2) | differ(3) | differ(4) | differ(5)) == 0;
}

// The style's own bits that can change a box; strike-through does not.
constexpr OdUInt16 kKeyedStyleFlags = 0x0DFF;

// The numbers of `style` a key compares, with the measuring flags: the key's and the recent
// answers' blocks of numbers are filled alike, so that the two compare the same bytes.
template <class Numbers>
Numbers keyedNumbersOf(const OdGiTextStyle& style, OdUInt32 flags) {
  Numbers n;
  n.textSize = style.textSize();
  n.xScale = style.xScale();
  n.obliqueAngle = style.obliquingAngle();
  n.tracking = style.trackingPercent();
  n.fixedPitch = style.isFixedPitch() ? style.fixedPitch() : 0.0;
  n.flags = flags;
  n.styleFlags = OdUInt16(style.flags() & kKeyedStyleFlags);
  return n;
}

// Bold, italic, character set and pitch and family, read from the descriptor word as
// typefaceInfo gives them, without copying the typeface name for every measuring.
OdUInt32 packedTypefaceAttributes(const OdGiTextStyle& style) {
  const OdUInt32 word = style.typefaceDescriptor();
  const bool bold = (word & 0x2000000u) != 0, italic = (word & 0x1000000u) != 0;
  const OdUInt32 charset = (word >> 8) & 0xFF, pitchAndFamily = word & 0xFF;
  return (bold ? 0x1u : 0u) | (italic ? 0x2u : 0u) | (charset << 8) | (pitchAndFamily << 16);
}

// One bounded cache: its entries in one array, found through an open-addressed index of their
// hashes and chained from the most to the least recently used. A lookup reads the index, then the
// one entry whose hash matches: a node-based map would walk from bucket to node to key, a cache
// miss each, and every text drawn or measured passes here.
class TextExtentsCache {
 public:
  explicit TextExtentsCache(std::size_t capacity) : m_capacity(capacity) {}

  bool lookup(const TextExtentsKey& key, TextExtents& extents) {
    const OdUInt32 at = find(key);
    if (at == kNone) return false;
    toFront(at);
    extents = m_entries[at].extents;
    return true;
  }

  void store(const TextExtentsKey& key, const TextExtents& extents) {
    if (find(key) != kNone) return;
    if (m_slots.empty()) m_slots.assign(slotCountFor(m_capacity), Slot());
    if (m_entries.size() >= m_capacity && m_oldest != kNone) {
      reuseLeastRecent(key, extents);
      return;
    }
    // The entry is made in place and then takes its own copies: no key is copied twice.
    m_entries.emplace_back(key, extents);
    try {
      m_entries.back().key.ownText();
    } catch (...) {
      m_entries.pop_back();
      throw;
    }
    const OdUInt32 at = OdUInt32(m_entries.size() - 1);
    link(at);
    index(at);
  }

  std::size_t size() const { return m_entries.size(); }

  void clear() {
    m_entries.clear();
    std::fill(m_slots.begin(), m_slots.end(), Slot());
    m_newest = m_oldest = kNone;
  }

 private:
  static constexpr OdUInt32 kNone = 0xFFFFFFFFu;
  struct Entry {
    Entry(const TextExtentsKey& k, const TextExtents& e) : key(k), extents(e) {}
    TextExtentsKey key;
    TextExtents extents;
    OdUInt32 newer = kNone, older = kNone;
  };
  // An index slot: the entry's hash beside it, so that a probe reads no entry but the one.
  struct Slot {
    OdUInt32 hash = 0;
    OdUInt32 entry = kNone;
  };

  // At most half full: probes stay short.
  static std::size_t slotCountFor(std::size_t capacity) {
    std::size_t count = 16;
    while (count < capacity * 2) count *= 2;
    return count;
  }

  OdUInt32 find(const TextExtentsKey& key) const {
    if (m_slots.empty()) return kNone;
    const std::size_t mask = m_slots.size() - 1;
    const OdUInt32 hash = key.hash();
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot slot = m_slots[i];
      if (slot.entry == kNone) return kNone;
      if (slot.hash == hash && m_entries[slot.entry].key == key) return slot.entry;
    }
  }

  void index(OdUInt32 at) {
    const std::size_t mask = m_slots.size() - 1;
    const OdUInt32 hash = m_entries[at].key.hash();
    std::size_t i = hash & mask;
    while (m_slots[i].entry != kNone) i = (i + 1) & mask;
    m_slots[i] = Slot{hash, at};
  }

  // Takes the entry out of the index, moving the slots after it back so that every probe still
  // reaches its entry. An entry that is not indexed (one whose new key failed to copy) is left.
  void unindex(OdUInt32 at) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = m_entries[at].key.hash() & mask;
    for (;; hole = (hole + 1) & mask) {
      if (m_slots[hole].entry == kNone) return;
      if (m_slots[hole].entry == at) break;
    }
    for (std::size_t next = (hole + 1) & mask; m_slots[next].entry != kNone;
         next = (next + 1) & mask) {
      const std::size_t home = m_slots[next].hash & mask;
      // The slot may fill the hole unless its home lies after the hole, up to it (cyclically).
      const bool stays =
          hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      m_slots[hole] = m_slots[next];
      hole = next;
    }
    m_slots[hole] = Slot();
  }

  void link(OdUInt32 at) {
    Entry& entry = m_entries[at];
    entry.newer = kNone;
    entry.older = m_newest;
    if (m_newest != kNone) m_entries[m_newest].newer = at;
    m_newest = at;
    if (m_oldest == kNone) m_oldest = at;
  }

  void unlink(OdUInt32 at) {
    Entry& entry = m_entries[at];
    if (entry.newer != kNone)
      m_entries[entry.newer].older = entry.older;
    else
      m_newest = entry.older;
    if (entry.older != kNone)
      m_entries[entry.older].newer = entry.newer;
    else
      m_oldest = entry.newer;
    entry.newer = entry.older = kNone;
  }

  void toFront(OdUInt32 at) {
    if (at == m_newest) return;
    unlink(at);
    link(at);
  }

  // A full cache forgets its least recent entry for the new one: the entry and the room of its
  // text take the new key, so that a store allocates nothing.
  void reuseLeastRecent(const TextExtentsKey& key, const TextExtents& extents) {
    const OdUInt32 at = m_oldest;
    unindex(at);
    unlink(at);
    Entry& entry = m_entries[at];
    try {
      entry.key.assignOwning(key);
    } catch (...) {
      // Unindexed, it answers no lookup; as the oldest it is the next one taken.
      entry.older = kNone;
      entry.newer = m_oldest;
      if (m_oldest != kNone) m_entries[m_oldest].older = at;
      m_oldest = at;
      if (m_newest == kNone) m_newest = at;
      throw;
    }
    entry.extents = extents;
    link(at);
    index(at);
  }

  std::size_t m_capacity;
  std::vector<Entry> m_entries;
  std::vector<Slot> m_slots;
  OdUInt32 m_newest = kNone, m_oldest = kNone;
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

}  // namespace

struct OdGiOwnTextExtentsCache::Held {
  TextExtentsCache cache{kThreadCapacity};
};

namespace {
// The cache of the thread's OdGiOwnTextExtentsCache, while one lives.
thread_local OdGiOwnTextExtentsCache::Held* t_ownCache = nullptr;

template <class Operation>
auto withChosenCache(Operation operation) {
  if (OdGiOwnTextExtentsCache::Held* own = t_ownCache) return operation(own->cache);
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
  m_numbers = keyedNumbersOf<Numbers>(style, flags);
  m_codePage = style.codePage();
  static const OdChar kEmpty[1] = {0};
  if (!text) text = kEmpty, length = 0;
  m_text = text;
  // The text is hashed as its length is found: one pass over it.
  OdUInt32 hash = stylePartHash();
  OdInt32 n = 0;
  if (length < 0) {
    for (; text[n]; ++n) hash = (hash ^ OdUInt32(text[n])) * kFnvPrime;
  } else {
    // Never reads past `length` units: callers may hand in a slice of a longer buffer.
    for (; n < length && text[n]; ++n) hash = (hash ^ OdUInt32(text[n])) * kFnvPrime;
  }
  m_length = n;
  m_hash = hash;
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

TextExtentsKey::TextExtentsKey(TextExtentsKey&& other) noexcept
    : m_hash(other.m_hash),
      m_length(other.m_length),
      m_typefaceAttributes(other.m_typefaceAttributes),
      m_context(other.m_context),
      m_measurer(other.m_measurer),
      m_codePage(other.m_codePage),
      m_numbers(other.m_numbers) {
  for (int i = 0; i < kNameCount; ++i) {
    m_ownNames[i] = std::move(other.m_ownNames[i]);
    m_names[i] = other.m_names[i] == &other.m_ownNames[i] ? &m_ownNames[i] : other.m_names[i];
  }
  // A short text lives inside the string: its characters move to another address.
  const bool ownsText = other.m_text == other.m_ownText.c_str();
  m_ownText = std::move(other.m_ownText);
  m_text = ownsText ? m_ownText.c_str() : other.m_text;
  other.m_ownText.clear();
  other.m_text = other.m_ownText.c_str();
  other.m_length = 0;
}

void TextExtentsKey::assignOwning(const TextExtentsKey& other) {
  if (this == &other) {
    ownText();
    return;
  }
  m_hash = other.m_hash;
  m_typefaceAttributes = other.m_typefaceAttributes;
  m_context = other.m_context;
  m_measurer = other.m_measurer;
  m_codePage = other.m_codePage;
  m_numbers = other.m_numbers;
  for (int i = 0; i < kNameCount; ++i) {
    m_ownNames[i] = *other.m_names[i];
    m_names[i] = &m_ownNames[i];
  }
  m_ownText.assign(other.m_text, std::size_t(other.m_length));
  m_text = m_ownText.c_str();
  m_length = other.m_length;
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

namespace {
// The style's part of a key (the numbers, the font names) is most of what is hashed, and text
// comes in runs of one style: a thread keeps the last style's part, known again by the names'
// very storage (shared by the copies of a style) and the numbers. A part taken for a string
// whose storage was reused would only make a lookup miss: keys compare in full.
template <class Numbers>
struct LastStylePart {
  const OdChar* fontFileName = nullptr;
  const OdChar* typeface = nullptr;
  OdInt32 fontFileNameLength = -1, typefaceLength = -1;
  OdUInt32 typefaceAttributes = 0;
  Numbers numbers;
  OdUInt32 hash = 0;
};
}  // namespace

OdUInt32 TextExtentsKey::stylePartHash() const {
  using StylePart = LastStylePart<Numbers>;
  thread_local StylePart last;
  const OdString& fontFileNameText = *m_names[kFontFileName];
  const OdString& typefaceText = *m_names[kTypeface];
  const OdChar* fontFileName = fontFileNameText.c_str();
  const OdChar* typeface = typefaceText.c_str();
  if (last.fontFileName != fontFileName || last.typeface != typeface ||
      last.fontFileNameLength != fontFileNameText.getLength() ||
      last.typefaceLength != typefaceText.getLength() ||
      last.typefaceAttributes != m_typefaceAttributes || !sameNumbers(last.numbers, m_numbers)) {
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
  return last.hash;
}

bool TextExtentsKey::operator==(const TextExtentsKey& other) const {
  // Keys of one style share the storage of its names: the same storage is the same text.
  if (m_hash != other.m_hash || m_length != other.m_length) return false;
  // Words are a few units long: compared in line rather than through a call.
  for (OdInt32 i = 0; i < m_length; ++i)
    if (m_text[i] != other.m_text[i]) return false;
  if (!(m_typefaceAttributes == other.m_typefaceAttributes && m_context == other.m_context &&
        m_measurer == other.m_measurer && m_codePage == other.m_codePage &&
        sameNumbers(m_numbers, other.m_numbers)))
    return false;
  for (int name = 0; name < kNameCount; ++name) {
    const OdString& a = *m_names[name];
    const OdString& b = *other.m_names[name];
    if (a.c_str() != b.c_str() && !(a == b)) return false;
  }
  return true;
}

namespace {
// A style as the key sees it: its numbers, font names and attributes, and the drawing and
// services that measure with it. The names are held, so that the same storage (compared by
// address) is the same text for as long as the style is kept.
struct RecentStyle {
  struct Numbers {
    double textSize = 0.0, xScale = 0.0, obliqueAngle = 0.0, tracking = 0.0, fixedPitch = 0.0;
    OdUInt32 flags = 0;
    OdUInt16 styleFlags = 0;
    OdUInt16 zero = 0;
  };
  static_assert(sizeof(Numbers) == 48);

  OdUInt32 id = 0;  // 0 while it holds no style
  OdString names[4];
  const OdChar* nameText[4] = {};
  Numbers numbers;
  OdUInt32 typefaceAttributes = 0;
  OdInt32 codePage = 0;
  const void* context = nullptr;
  const void* measurer = nullptr;
  // The stamp of the style last found to match: a style of that stamp holds the same values.
  OdUInt64 stamp = 0;

  static Numbers numbersOf(const OdGiTextStyle& style, OdUInt32 flags) {
    return keyedNumbersOf<Numbers>(style, flags);
  }
  static const OdString& nameOf(const OdGiTextStyle& style, int i) {
    switch (i) {
      case 0:
        return style.fontFileName();
      case 1:
        return style.typeface();
      case 2:
        return style.bigFontFileName();
      default:
        return style.styleName();
    }
  }
  // What the key compares, compared alike (numbers as bytes).
  bool matches(const OdGiTextStyle& style, const Numbers& n, const void* ctx,
               const void* services) const {
    return id != 0 && context == ctx && measurer == services &&
           nameText[0] == style.fontFileName().c_str() && nameText[1] == style.typeface().c_str() &&
           nameText[2] == style.bigFontFileName().c_str() &&
           nameText[3] == style.styleName().c_str() && codePage == style.codePage() &&
           typefaceAttributes == packedTypefaceAttributes(style) && sameNumbers(numbers, n);
  }
  // The same as matches(), reading the style's numbers one by one rather than gathering them.
  bool matchesStyle(const OdGiTextStyle& style, OdUInt32 flags, const void* ctx,
                    const void* services) const {
    auto sameBits = [](double a, double b) {
      std::uint64_t u, v;
      std::memcpy(&u, &a, sizeof u);
      std::memcpy(&v, &b, sizeof v);
      return u == v;
    };
    return id != 0 && context == ctx && measurer == services &&
           nameText[0] == style.fontFileName().c_str() && nameText[1] == style.typeface().c_str() &&
           nameText[2] == style.bigFontFileName().c_str() &&
           nameText[3] == style.styleName().c_str() && numbers.flags == flags &&
           sameBits(numbers.textSize, style.textSize()) &&
           sameBits(numbers.xScale, style.xScale()) &&
           sameBits(numbers.obliqueAngle, style.obliquingAngle()) &&
           sameBits(numbers.tracking, style.trackingPercent()) &&
           sameBits(numbers.fixedPitch, style.isFixedPitch() ? style.fixedPitch() : 0.0) &&
           numbers.styleFlags == OdUInt16(style.flags() & kKeyedStyleFlags) &&
           codePage == style.codePage() && typefaceAttributes == packedTypefaceAttributes(style);
  }
  // matchesStyle(), the style's values taken as known when it carries the stamp of the last
  // style that matched: the words of one formatting, measured one after another, share one style.
  bool knows(const OdGiTextStyle& style, OdUInt32 flags, const void* ctx, const void* services) {
    if (id != 0 && stamp == style.contentStamp() && numbers.flags == flags && context == ctx &&
        measurer == services)
      return true;
    if (!matchesStyle(style, flags, ctx, services)) return false;
    stamp = style.contentStamp();
    return true;
  }
  void take(OdUInt32 newId, const OdGiTextStyle& style, const Numbers& n, const void* ctx,
            const void* services) {
    for (int i = 0; i < 4; ++i) {
      names[i] = nameOf(style, i);
      nameText[i] = names[i].c_str();
    }
    numbers = n;
    typefaceAttributes = packedTypefaceAttributes(style);
    codePage = style.codePage();
    context = ctx;
    measurer = services;
    stamp = style.contentStamp();
    id = newId;
  }
};

// One answer: the text inline, so that a lookup reads the one slot.
constexpr OdInt32 kRecentTextUnits = 24;
struct RecentSlot {
  OdUInt32 style = 0;  // the id of its style; 0 while empty
  OdUInt32 hash = 0;
  OdInt32 length = 0;
  OdChar text[kRecentTextUnits];
  TextExtents extents;
};

// The units of the text (up to `length`, or to its end when `length` is negative) hashed into
// `hash`; stops one unit past the longest text kept, so a longer text counts one unit more.
inline OdInt32 hashUnits(const OdChar* text, OdInt32 length, OdUInt32& hash) {
  const OdInt32 limit = length < 0 || length > kRecentTextUnits ? kRecentTextUnits + 1 : length;
  OdInt32 n = 0;
  for (; n < limit && text[n]; ++n) hash = (hash ^ OdUInt32(text[n])) * kFnvPrime;
  return n;
}

#if defined(__clang__)
#define KX_NOT_SPECIALISED __attribute__((noinline))
#else
#define KX_NOT_SPECIALISED __attribute__((noipa))
#endif

// A few styles and a table of answers indexed by the text's hash, a newer answer taking the slot
// of an older one.
class RecentTexts {
 public:
  static constexpr int kStyles = 4;
  static constexpr std::size_t kSlots = 512;

  // Keeps the answer for the text (a text too long to keep is left), taking a slot for the style
  // from the least recently taken one when the style is new.
  void keep(const OdGiTextStyle& style, const OdChar* text, OdInt32 length, OdUInt32 flags,
            const void* context, const void* measurer, const TextExtents& extents) {
    static const OdChar kEmpty[1] = {0};
    if (!text) text = kEmpty, length = 0;
    OdUInt32 h = kFnvBasis;
    const OdInt32 n = hashUnits(text, length, h);
    if (n > kRecentTextUnits) return;
    const RecentStyle::Numbers numbers = RecentStyle::numbersOf(style, flags);
    int found = -1;
    for (int at = 0; found < 0 && at < kStyles; ++at)
      if (m_styles[at].matches(style, numbers, context, measurer)) found = at;
    if (found < 0) {
      found = m_nextStyle;
      m_nextStyle = (m_nextStyle + 1) % kStyles;
      if (++m_lastId == 0) {
        // Ids are never given twice while slots may hold them.
        forget();
        m_lastId = 1;
      }
      m_styles[found].take(m_lastId, style, numbers, context, measurer);
    }
    m_lastStyle = found;
    if (m_slots.empty()) m_slots.resize(kSlots);
    RecentSlot& slot = m_slots[(h ^ (h >> 16)) & (kSlots - 1)];
    slot.style = m_styles[found].id;
    slot.hash = h;
    slot.length = n;
    std::copy(text, text + n, slot.text);
    slot.extents = extents;
  }

  // The answer for the text when held: the lookup alone, that every measuring passes through.
  // Kept out of line and unspecialised: a copy made for the one thread-local table addresses it
  // through the thread pointer at every field, where a plain `this` is one register.
  KX_NOT_SPECIALISED const TextExtents* find(const OdGiTextStyle& style, const OdChar* text,
                                             OdInt32 length, OdUInt32 flags, const void* context,
                                             const void* measurer) {
    if (m_slots.empty() || !text) return nullptr;
    int found = m_lastStyle;
    if (!m_styles[found].knows(style, flags, context, measurer)) {
      found = -1;
      for (int at = 0; found < 0 && at < kStyles; ++at)
        if (at != m_lastStyle && m_styles[at].knows(style, flags, context, measurer)) found = at;
      if (found < 0) return nullptr;
      m_lastStyle = found;
    }
    OdUInt32 h = kFnvBasis;
    const OdInt32 n = hashUnits(text, length, h);
    if (n > kRecentTextUnits) return nullptr;
    const RecentSlot& slot = m_slots[(h ^ (h >> 16)) & (kSlots - 1)];
    if (slot.style != m_styles[found].id || slot.hash != h || slot.length != n) return nullptr;
    for (OdInt32 i = 0; i < n; ++i)
      if (text[i] != slot.text[i]) return nullptr;
    return &slot.extents;
  }

  void forget() {
    for (RecentStyle& style : m_styles) style = RecentStyle();
    std::vector<RecentSlot>().swap(m_slots);
  }

 private:
  RecentStyle m_styles[kStyles];
  int m_lastStyle = 0, m_nextStyle = 0;
  OdUInt32 m_lastId = 0;
  std::vector<RecentSlot> m_slots;
};

#undef KX_NOT_SPECIALISED

RecentTexts& recentTexts() {
  thread_local OdThreadLocal<RecentTexts> recent;
  return recent.get();
}
}  // namespace

const TextExtents* odRecentTextExtents(const OdGiTextStyle& style, const OdChar* text,
                                       OdInt32 length, OdUInt32 flags, const void* context,
                                       const void* measurer) {
  return recentTexts().find(style, text, length, flags, context, measurer);
}

void odKeepRecentTextExtents(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                             OdUInt32 flags, const void* context, const void* measurer,
                             const TextExtents& extents) {
  recentTexts().keep(style, text, length, flags, context, measurer, extents);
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
  recentTexts().forget();
  withChosenCache([](TextExtentsCache& cache) { cache.clear(); });
}

OdGiOwnTextExtentsCache::OdGiOwnTextExtentsCache()
    : m_held(std::make_unique<Held>()), m_previous(t_ownCache) {
  recentTexts().forget();
  t_ownCache = m_held.get();
}

OdGiOwnTextExtentsCache::~OdGiOwnTextExtentsCache() {
  // The recent answers came from this cache: they go with it.
  recentTexts().forget();
  t_ownCache = m_previous;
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
  recentTexts().forget();
  std::lock_guard<std::mutex> hold(registryGuard());
  g_registry.store(nullptr, std::memory_order_release);
  registrySlot().reset();
}

unsigned odTextCacheThreadId() {
  thread_local const unsigned id = unsigned(::syscall(SYS_gettid));
  return id;
}
