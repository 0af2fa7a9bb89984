// Process-wide store of text measurements. Measuring a string means running it through a
// vectorizer, and dash patterns, alignment and dimension layout measure the same strings in the
// same styles over and over. The key holds the text and every style property that can change
// the answer; each cache is bounded and forgets the least recently used entry first.
//
// While one thread uses the kernel, one cache serves that thread without locking. While more
// run, each thread registered through the kernel's thread counter has a private cache, and
// other threads (also threads the counter never heard of, such as a batch's workers) share a
// locked one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class TextExtentsKey {
 public:
  // Texts longer than this are not kept: every entry owns a copy of its text, and the capacity
  // alone would not bound memory against a drawing of endless long strings.
  static constexpr OdInt32 kLongestCachedText = 1024;

  // `length` -1 means up to the terminating zero; a shorter length keys the first units only.
  // `context` tells apart drawings that find fonts of the same name in different folders, and
  // `measurer` the services that measured; both are compared, never followed.
  TextExtentsKey(const OdGiTextStyle& style, const OdChar* text, OdInt32 length, OdUInt32 flags,
                 const void* context = nullptr, const void* measurer = nullptr);
  // A key that only points at the caller's text and style, for a lookup (and a store, which keeps
  // its own copies) while both live: measuring a string then copies neither.
  static TextExtentsKey borrowing(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                                  OdUInt32 flags, const void* context, const void* measurer);
  TextExtentsKey(const TextExtentsKey& other);
  TextExtentsKey& operator=(const TextExtentsKey& other);
  // Takes the other key's copies without counting references again: a cache's entries move when
  // its array grows.
  TextExtentsKey(TextExtentsKey&& other) noexcept;

  bool operator==(const TextExtentsKey& other) const;
  OdUInt32 hash() const { return m_hash; }
  const OdChar* text() const { return m_text; }
  OdInt32 textLength() const { return m_length; }
  bool isCacheable() const { return m_length <= kLongestCachedText; }
  // Makes the key hold its own copies of the text and of the style's names, so that it outlives
  // the caller's string and style.
  void ownText();
  // Becomes `other` holding its own copies, as a copy that then owns its text, reusing this key's
  // room: names it holds already (the same style's) are kept as they are.
  void assignOwning(const TextExtentsKey& other);

 private:
  struct Borrow {};
  TextExtentsKey(Borrow, const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                 OdUInt32 flags, const void* context, const void* measurer);
  // The hash of the style's part of the key (its numbers and font names).
  OdUInt32 stylePartHash() const;
  void ownNames();

  OdUInt32 m_hash = 0;
  const OdChar* m_text = nullptr;
  OdInt32 m_length = 0;
  OdUInt32 m_typefaceAttributes = 0;
  // The style's names, each either the caller's or one of the key's own copies (which share the
  // caller's storage, so that keys of one style compare their names by address).
  enum Name { kFontFileName, kTypeface, kBigFontFileName, kStyleName, kNameCount };
  const OdString* m_names[kNameCount] = {};
  OdString m_ownNames[kNameCount];
  // A plain string: an entry that takes a new key keeps its room.
  std::u16string m_ownText;
  const void* m_context = nullptr;
  const void* m_measurer = nullptr;
  OdInt32 m_codePage = 0;
  // Packed so that it hashes and compares as plain bytes.
  struct Numbers {
    double textSize = 0.0;
    double xScale = 0.0;
    double obliqueAngle = 0.0;
    double tracking = 0.0;
    double fixedPitch = 0.0;  // 0 unless the style has fixed pitch
    OdUInt32 flags = 0;
    OdUInt16 styleFlags = 0;
    OdUInt16 zero = 0;
  } m_numbers;
  static_assert(sizeof(Numbers) == 48);
};

struct TextExtents {
  OdGePoint3d minPoint;
  OdGePoint3d maxPoint;
  OdGePoint3d endPosition;
};

// True and the extents when the key is cached; the hit becomes the most recent entry.
bool odLookupTextExtents(const TextExtentsKey& key, TextExtents& extents);
// Keeps the extents under the key (a copy that owns its text); a key already kept is left.
void odStoreTextExtents(const TextExtentsKey& key, const TextExtents& extents);

// The thread's latest answers for the few styles it measured last, looked up without making a
// key: the style is compared once against each of them and then only the text is. Text is
// measured in runs of one style (the words of a note, the strings a picture draws), and this is
// where nearly every measuring of it ends. Kept only for short texts; `length` as for the key.
// What is kept here was measured under the very same key, so it is the cache's answer; it is
// forgotten with the cache serving the thread. The answer, or null; it lives until the thread
// keeps or forgets answers.
const TextExtents* odRecentTextExtents(const OdGiTextStyle& style, const OdChar* text,
                                       OdInt32 length, OdUInt32 flags, const void* context,
                                       const void* measurer);
void odKeepRecentTextExtents(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                             OdUInt32 flags, const void* context, const void* measurer,
                             const TextExtents& extents);

// Forgets what the cache serving this thread holds. A conversion (OdGiConversion) starts with it
// empty: a key tells drawings apart by their database's address, which a later drawing may be
// given again, and the later drawing's fonts may be other files of the same names. Nor does what a
// drawing reports (the fonts it lacks, in the order its texts first ask for them) then hang on
// which drawings the thread converted before it.
void odForgetTextExtents();

// While it lives, the thread that made it measures into a cache of its own, without a lock and
// without the answers of other threads, and starts with no recent answers: for a thread that helps
// one conversion for a while (laying its texts out ahead of its own thread), whose answers go
// with it. Made and ended on the same thread.
class OdGiOwnTextExtentsCache {
 public:
  OdGiOwnTextExtentsCache();
  ~OdGiOwnTextExtentsCache();
  OdGiOwnTextExtentsCache(const OdGiOwnTextExtentsCache&) = delete;
  OdGiOwnTextExtentsCache& operator=(const OdGiOwnTextExtentsCache&) = delete;

  struct Held;

 private:
  std::unique_ptr<Held> m_held;
  Held* m_previous;
};

// Threads of a starting group get caches (reused ones first, with their entries); the caches
// of a stopping group are kept for the next. Unknown ids are ignored.
void odRegisterTextCacheThreads(unsigned count, const unsigned* threadIds);
void odUnregisterTextCacheThreads(unsigned count, const unsigned* threadIds);

// Module start-up and unload. Every entry point also creates the caches on first use.
void odCreateTextExtentsCaches();
void odReleaseTextExtentsCaches();

// The id under which a thread registers; the thread counter's groups report the same ids.
unsigned odTextCacheThreadId();
