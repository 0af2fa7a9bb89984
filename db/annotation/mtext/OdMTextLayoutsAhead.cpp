#include "db/annotation/mtext/OdMTextLayoutsAhead.h"
#include <atomic>
#include <system_error>
#include <typeinfo>
#include <utility>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiConversion.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
thread_local OdMTextLayoutsAhead* t_innermost = nullptr;

// Texts walked over and not yet taken by the zoom: the walk stays this far ahead, which bounds
// the layouts held (a two-line note's runs are about a kilobyte).
constexpr std::size_t kLead = 512;
// Entities opened at most for one text the zoom takes: a walk through entities of other kinds
// costs the zoom's thread no more than these steps a text.
constexpr std::size_t kOpenedPerTake = kLead;
// A walk that opened this many entities, fewer than a quarter of them texts to lay out, stops:
// the texts are too few among the entities to pay for opening the others twice.
constexpr std::size_t kOpenedBeforeJudging = 1024;
// Texts a thread takes from the queue at once.
constexpr std::size_t kTakenAtOnce = 4;
}  // namespace

// A plain context bound to the drawing, as the zoom measures each entity through, that names the
// conversion of the thread that made it: the threads have none of their own, and find its text
// services through it.
class OdMTextLayoutsAhead::Context : public OdStaticRxObject<OdGiContextForDbDatabase> {
 public:
  Context(OdDbDatabase* database, OdGiConversion* conversion) : m_conversion(conversion) {
    bindDatabase(database, false);
  }
  ~Context() override { bindDatabase(nullptr, false); }
  OdGiConversion* conversion() const override { return m_conversion; }

 private:
  OdGiConversion* m_conversion;
};

struct OdMTextLayoutsAhead::Candidate {
  OdMTextLayoutParams params;
  OdString contents;
  const OdDbStub* style = nullptr;
  // The text's height, the base style's once loaded.
  double height = 0.0;
  // Set by the threads once it is laid out (kDone).
  OdMTextDrawRuns runs;
  std::atomic<int> state{kWaiting};
};

// A thread's own copies of the styles it lays texts out with: fragments copied from one shared
// style on several threads at once would all count their references on one cache line. The
// shared style's count is this thread's only where a copy is made or let go; the texts' own
// handles stay the zoom's thread's.
class OdMTextLayoutsAhead::OwnStyles {
 public:
  // The copy standing for `shared` on this thread.
  const SharedTextStyle& of(const SharedTextStyle& shared) {
    for (const Copy& copy : m_copies)
      if (copy.shared.sharesWith(shared)) return copy.own;
    // Texts of a few styles at a few heights: the oldest copy gives way.
    if (m_copies.size() == kMostCopies) m_copies.erase(m_copies.begin());
    Copy& copy = m_copies.emplace_back(Copy{shared, SharedTextStyle(*shared)});
    return copy.own;
  }

 private:
  static constexpr std::size_t kMostCopies = 8;
  struct Copy {
    // Held, so that a style let go elsewhere is not mistaken for a new one at its address.
    SharedTextStyle shared;
    SharedTextStyle own;
  };
  std::vector<Copy> m_copies;
};

struct OdMTextLayoutsAhead::Walk {
  OdDbBlockEntityIteratorPtr entities;
  std::size_t opened = 0, found = 0;
  bool over = false;
};

OdMTextLayoutsAhead::OdMTextLayoutsAhead(OdDbDatabase* database, unsigned threads,
                                         std::size_t queuedBeforeThreads)
    : m_database(database),
      m_outer(t_innermost),
      m_threadCount(database ? threads : 0),
      m_queuedBeforeThreads(queuedBeforeThreads) {
  if (m_threadCount > 0) m_context = std::make_unique<Context>(database, OdGiConversion::current());
  t_innermost = this;
}

OdMTextLayoutsAhead::~OdMTextLayoutsAhead() {
  finish();
  for (std::thread& thread : m_threads) thread.join();
}

void OdMTextLayoutsAhead::finish() {
  if (m_finished) return;
  m_finished = true;
  t_innermost = m_outer;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = true;
  }
  wakeIdleThreads();
}

void OdMTextLayoutsAhead::wakeIdleThreads() {
  m_wakes.fetch_add(1, std::memory_order_release);
  m_wakes.notify_all();
}

OdMTextLayoutsAhead* OdMTextLayoutsAhead::serving(const OdDbMText& text) {
  OdMTextLayoutsAhead* ahead = t_innermost;
  if (!ahead || ahead->m_threadCount == 0 || text.selfId().isNull() ||
      text.hostDatabase() != ahead->m_database)
    return nullptr;
  return ahead;
}

bool OdMTextLayoutsAhead::measuresAsOwnContext(OdGiContext* context) const {
  // The plain context the zoom makes for each entity; what text measuring asks of a context
  // compared as well.
  return context && typeid(*context) == typeid(OdStaticRxObject<OdGiContextForDbDatabase>) &&
         context->database() == m_context->database() &&
         context->textQualityPercent() == m_context->textQualityPercent() &&
         context->flag0x10() == m_context->flag0x10() &&
         context->centresVerticalTrueType() == m_context->centresVerticalTrueType() &&
         context->conversion() == nullptr;
}

bool OdMTextLayoutsAhead::take(const OdDbMText& text, OdGiContext* context, OdMTextDrawRuns& runs) {
  if (!measuresAsOwnContext(context)) return false;
  const OdDbObjectId owner = text.owningObjectId();
  // The texts of one owner come one after another: its walk is looked up once for them.
  if (owner.stub() != m_lastOwner || !m_hasLastOwner) {
    m_lastOwner = owner.stub();
    m_hasLastOwner = true;
    m_lastWalk = nullptr;
    if (!m_walkedOver.contains(m_lastOwner)) {
      std::unique_ptr<Walk>& walk = m_walks[m_lastOwner];
      if (!walk) {
        walk = std::make_unique<Walk>();
        try {
          OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.openObject().get());
          if (!block.isNull()) walk->entities = block->newIterator();
          walk->over = walk->entities.isNull() || !walk->entities->seek(text.selfId());
        } catch (...) {
          walk->over = true;
        }
      }
      m_lastWalk = walk.get();
    }
  }
  // Walked again once half the texts walked over are taken: the threads are woken for many
  // texts at a time, not for each.
  if (m_lastWalk && !m_lastWalk->over && m_queuedAhead <= kLead / 2) walkAhead(*m_lastWalk);
  if (m_lastWalk && m_lastWalk->over) {
    m_walkedOver.insert(m_lastOwner);
    m_walks.erase(m_lastOwner);
    m_lastWalk = nullptr;
  }
  wakeThreads();

  const auto found = m_byText.find(text.selfId().stub());
  if (found == m_byText.end()) return false;
  // The zoom comes to a text once: measured again, it is laid out where it is measured.
  Candidate& candidate = *found->second;
  m_byText.erase(found);
  --m_queuedAhead;
  int state = candidate.state.load(std::memory_order_acquire);
  // Not finished: this thread lays it out rather than wait for a thread that another process
  // may have put aside (a thread that picks it up later passes it over; one laying it out now
  // lets its layout go). Such a text stays the threads' until they are stopped.
  if (state == kWaiting || state == kReady || state == kRunning) {
    if (candidate.state.compare_exchange_strong(state, kHere, std::memory_order_acq_rel))
      return false;
  }
  // Done or failed, no thread looks at it again: it serves a text walked over later.
  m_spare.push_back(&candidate);
  if (state != kDone) return false;
  runs = std::move(candidate.runs);
  ++m_taken;
  return true;
}

OdMTextLayoutsAhead::Candidate& OdMTextLayoutsAhead::newCandidate() {
  if (m_spare.empty()) return m_candidates.emplace_back();
  Candidate& candidate = *m_spare.back();
  m_spare.pop_back();
  candidate.runs = OdMTextDrawRuns();
  candidate.state.store(kWaiting, std::memory_order_relaxed);
  return candidate;
}

void OdMTextLayoutsAhead::walkAhead(Walk& walk) {
  std::size_t opened = 0;
  while (!walk.over && m_queuedAhead < kLead && opened < kOpenedPerTake) {
    walk.entities->step();
    if (walk.entities->done() || !walk.entities->seekKindOf(OdDbMText::desc())) {
      walk.over = true;
      break;
    }
    ++opened;
    ++walk.opened;
    try {
      OdDbObjectPtr entity = walk.entities->entity();
      // A multiline text itself, no class derived from it.
      const OdDbMText* text = !entity.isNull() && entity->isA() == OdDbMText::desc()
                                  ? static_cast<const OdDbMText*>(entity.get())
                                  : nullptr;
      OdDbObjectId styleId;
      if (text && !text->selfId().isNull() && !m_byText.count(text->selfId().stub())) {
        Candidate& candidate = newCandidate();
        if (odMTextLayoutAheadInput(*text, candidate.params, candidate.contents, styleId,
                                    candidate.height)) {
          ++walk.found;
          ++m_queuedAhead;
          candidate.style = styleId.stub();
          m_byText.emplace(text->selfId().stub(), &candidate);
          const auto loaded = m_loadedStyles.find(candidate.style);
          if (loaded != m_loadedStyles.end())
            queue(candidate, loaded->second);
          else
            m_waitingForStyle[candidate.style].push_back(&candidate);
        } else {
          m_spare.push_back(&candidate);
        }
      }
    } catch (...) {
      walk.over = true;
    }
    if (walk.opened >= kOpenedBeforeJudging && walk.found * 4 < walk.opened) walk.over = true;
  }
}

void OdMTextLayoutsAhead::styleLoaded(const OdDbObjectId& styleId, const SharedTextStyle& loaded) {
  // The threads measure with the fonts as loaded: a style the text services would load again
  // (no font found for it) is laid out here each time.
  if (!loaded->isLoaded() || loaded->font().isNull()) return;
  const auto [place, added] = m_loadedStyles.try_emplace(styleId.stub());
  if (!added) return;
  place->second.style = loaded;
  place->second.sized = loaded;
  const auto waiting = m_waitingForStyle.find(styleId.stub());
  if (waiting == m_waitingForStyle.end()) return;
  for (Candidate* candidate : waiting->second)
    if (candidate->state.load(std::memory_order_relaxed) == kWaiting)
      queue(*candidate, place->second);
  m_waitingForStyle.erase(waiting);
  wakeThreads();
}

void OdMTextLayoutsAhead::queue(Candidate& candidate, LoadedStyle& loaded) {
  // The style's fonts do not hang on the height: the loaded style at the text's own height is
  // the one the text would load.
  const double height = candidate.height;
  if (loaded.sized->textSize() != height) {
    loaded.sized = loaded.style;
    loaded.sized.edit().setTextSize(height);
  }
  // Shared here; the thread that lays the text out takes a copy of its own (OwnStyles).
  candidate.params.base.textStyle = loaded.sized;
  candidate.state.store(kReady, std::memory_order_relaxed);
  m_toQueue.push_back(&candidate);
  // Until then the zoom lays the texts out itself; the threads take those it has not come to.
  if (++m_queuedInAll < m_queuedBeforeThreads) return;
  while (m_threads.size() < m_threadCount) {
    try {
      m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked: those that started do the work, this thread the rest.
      m_threadCount = unsigned(m_threads.size());
    }
  }
}

void OdMTextLayoutsAhead::wakeThreads() {
  if (m_toQueue.empty()) return;
  bool idle = false;
  {
    // The texts of a walk handed over at once: the threads and this one meet at the lock once.
    std::lock_guard<std::mutex> hold(m_lock);
    m_ready.insert(m_ready.end(), m_toQueue.begin(), m_toQueue.end());
    idle = m_idleThreads > 0;
  }
  m_toQueue.clear();
  // A thread that is not waiting finds the texts when it next looks.
  if (idle) wakeIdleThreads();
}

void OdMTextLayoutsAhead::work() {
  const OdGiOwnTextExtentsCache ownAnswers;
  OwnStyles styles;
  OdMTextLayout layout;
  std::vector<Candidate*> taken;
  std::unique_lock<std::mutex> hold(m_lock);
  for (;;) {
    while (!m_stop && m_ready.empty()) {
      // Read under the lock: a wake after it, of texts queued or of the stop, ends the wait.
      const unsigned seen = m_wakes.load(std::memory_order_acquire);
      ++m_idleThreads;
      hold.unlock();
      m_wakes.wait(seen, std::memory_order_acquire);
      hold.lock();
      --m_idleThreads;
    }
    if (m_stop) break;
    // A few texts at a time: the threads meet at the lock once for them.
    taken.clear();
    while (!m_ready.empty() && taken.size() < kTakenAtOnce) {
      taken.push_back(m_ready.front());
      m_ready.pop_front();
    }
    hold.unlock();
    for (Candidate* next : taken) layOut(*next, styles, layout);
    hold.lock();
  }
}

void OdMTextLayoutsAhead::layOut(Candidate& candidate, OwnStyles& styles, OdMTextLayout& layout) {
  int ready = kReady;
  if (!candidate.state.compare_exchange_strong(ready, kRunning, std::memory_order_acq_rel)) return;
  // A font code loads fonts of its own while the text is laid out: the zoom lays it out. Looked
  // for here, off the zoom's thread.
  bool laidOut = !odMTextNamesFont(candidate.contents);
  // Swapped in and back: the shared handle is neither copied nor let go on this thread.
  SharedTextStyle style = styles.of(candidate.params.base.textStyle);
  std::swap(candidate.params.base.textStyle, style);
  try {
    if (laidOut) {
      odLayOutMText(m_context.get(), candidate.contents, candidate.params, layout);
      odCollectMTextRuns(layout, candidate.runs);
    }
  } catch (...) {
    laidOut = false;
  }
  std::swap(candidate.params.base.textStyle, style);
  // Fragments hold fonts and styles: none outlives the text they were laid out for.
  layout.placed.clear();
  layout.lines.clear();
  layout.paragraphs.clear();
  layout.base = TextProps();
  // The zoom may have come to the text meanwhile and laid it out itself.
  int running = kRunning;
  if (candidate.state.compare_exchange_strong(running, laidOut ? kDone : kFailed,
                                              std::memory_order_acq_rel) &&
      laidOut)
    m_laidOutAhead.fetch_add(1, std::memory_order_relaxed);
}
