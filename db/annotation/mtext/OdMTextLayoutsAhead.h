// Multiline texts laid out ahead, on threads beside the one that measures a drawing for its zoom
// to extents. The zoom measures one entity after another on one thread, and laying a text out
// (every word measured) is most of what measuring a multiline text costs; the layouts of
// different texts hang on nothing of each other, so other threads lay out the texts the zoom is
// about to come to, and the zoom takes each text's layout when it gets there.
//
// The threads only lay out: they open no object, load no font and report nothing. This thread
// walks ahead through the entities of a text's owner as the zoom measures its texts, and makes
// the parameters of each plain text (no background or frame, not annotative; a thread passes
// over contents that name a font of their own). A text goes ahead only once this thread has
// loaded the fonts of its style for a text it laid out itself, so that fonts load, and what is
// missing or substituted is reported, in the order the zoom meets the texts, as without the
// threads. A text whose layout has not begun when the zoom comes to it, or that a thread passed
// over, is laid out by the zoom as before.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>
#include "db/annotation/mtext/OdMTextLayout.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRecordNumberSet.h"

class OdDbDatabase;
class OdDbMText;
class OdDbStub;
class OdGiContext;
class OdGiConversion;

class OdMTextLayoutsAhead {
 public:
  // Texts queued for the threads before they start: a thread's start and its first fresh memory
  // cost more than the zoom's own thread takes to lay out a few dozen notes (bench/DECISIONS.md).
  static constexpr std::size_t kQueuedBeforeThreads = 64;

  // Serves the calling thread for `database`'s texts while it lives; `threads` lay out beside it
  // (none: every text is laid out where it is measured), in the calling thread's conversion,
  // started once `queuedBeforeThreads` texts were queued for them.
  OdMTextLayoutsAhead(OdDbDatabase* database, unsigned threads,
                      std::size_t queuedBeforeThreads = kQueuedBeforeThreads);
  // Stops serving (finish) and waits for the threads to end; layouts not taken go with them.
  ~OdMTextLayoutsAhead();
  // Stops serving the calling thread and tells the threads to stop, waiting for none of them:
  // the ones that lay out a text end once it is laid out, the idle ones once the machine runs
  // them. The calling thread need not wait for that until the object goes: under load a thread
  // waiting to be woken may take milliseconds to run, which its work after the zoom overlaps.
  void finish();
  OdMTextLayoutsAhead(const OdMTextLayoutsAhead&) = delete;
  OdMTextLayoutsAhead& operator=(const OdMTextLayoutsAhead&) = delete;

  // The layouts serving `text` on this thread, or null.
  static OdMTextLayoutsAhead* serving(const OdDbMText& text);

  // The runs of `text`, laid out ahead: true. False, also for a text a thread is still laying
  // out: the caller lays the text out, loading its base fonts first and telling styleLoaded. The
  // threads measure through a context of their own that measures as a plain context bound to the
  // drawing does, as the zoom measures each entity: laid out through any other `context`, the text
  // is laid out by the caller.
  bool take(const OdDbMText& text, OdGiContext* context, OdMTextDrawRuns& runs);
  // This thread loaded `loaded`, the base formatting's style of texts of the style record
  // `styleId`: those texts may go ahead.
  void styleLoaded(const OdDbObjectId& styleId, const SharedTextStyle& loaded);

  // Texts whose layouts the zoom took, and texts the threads have laid out so far.
  std::size_t takenCount() const { return m_taken; }
  std::size_t laidOutAhead() const { return m_laidOutAhead.load(std::memory_order_relaxed); }

 private:
  enum State : int { kWaiting, kReady, kRunning, kDone, kFailed, kHere };
  struct Candidate;
  struct Walk;
  class Context;
  class OwnStyles;
  struct LoadedStyle {
    SharedTextStyle style;
    // The same at the last text height asked for, shared by texts of that height.
    SharedTextStyle sized;
  };

  bool measuresAsOwnContext(OdGiContext* context) const;
  // A candidate to fill: one the zoom has done with, or a new one.
  Candidate& newCandidate();
  void walkAhead(Walk& walk);
  void queue(Candidate& candidate, LoadedStyle& loaded);
  // Hands the texts queued since the last call to the threads.
  void wakeThreads();
  void work();
  void layOut(Candidate& candidate, OwnStyles& styles, OdMTextLayout& layout);

  const OdDbDatabase* m_database;
  OdMTextLayoutsAhead* m_outer;
  unsigned m_threadCount;
  // What the threads measure through.
  std::unique_ptr<Context> m_context;

  // This thread's alone.
  std::deque<Candidate> m_candidates;
  // Of those, the ones no thread looks at any more: the candidates held stay about the lead.
  std::vector<Candidate*> m_spare;
  std::unordered_map<const OdDbStub*, Candidate*> m_byText;
  // The walks still going. One that is over lets go of its walk through the owner's entities
  // and leaves only its owner in m_walkedOver: a drawing of dimensions has an owner for each
  // text, and their walks, each with its copy of the block's list, would be held to the zoom's
  // end.
  std::unordered_map<const OdDbStub*, std::unique_ptr<Walk>> m_walks;
  OdRecordNumberSet m_walkedOver;
  // The owner last walked and its walk, null once over (a map's elements stay where they are).
  const OdDbStub* m_lastOwner = nullptr;
  Walk* m_lastWalk = nullptr;
  bool m_hasLastOwner = false;
  std::unordered_map<const OdDbStub*, LoadedStyle> m_loadedStyles;
  std::unordered_map<const OdDbStub*, std::vector<Candidate*>> m_waitingForStyle;
  std::size_t m_taken = 0;
  // Walked over and not yet come to by the zoom.
  std::size_t m_queuedAhead = 0;
  // Queued for the threads so far, and how many start them.
  std::size_t m_queuedInAll = 0;
  std::size_t m_queuedBeforeThreads;
  // Queued since the threads were last woken.
  std::vector<Candidate*> m_toQueue;

  // Wakes the threads waiting for texts or for the stop; never waits itself. (A condition
  // variable's broadcast waits for the waiters an earlier one woke to have run.)
  void wakeIdleThreads();

  bool m_finished = false;
  // Shared with the threads, under m_lock; m_wakes counts the wakes, which the threads wait on.
  std::mutex m_lock;
  std::atomic<unsigned> m_wakes{0};
  std::deque<Candidate*> m_ready;
  bool m_stop = false;
  unsigned m_idleThreads = 0;
  std::atomic<std::size_t> m_laidOutAhead{0};
  std::vector<std::thread> m_threads;
};

// The style record whose formatting `text`'s contents start with (the drawing's standard style
// for a text without one).
OdDbObjectId odMTextBaseStyleId(const OdDbMText& text);
// What `text`'s measuring lays it out with (its parameters, its contents, its base style's
// record and its height), when a layout made ahead may stand for that: a plain text without
// background boxes, not annotative. False for any other text. Contents that name a font
// (odMTextNamesFont) are the caller's to pass over. The base formatting's style is left as
// `params` has it: the layout takes the record's style as loaded for an earlier text, at `height`.
bool odMTextLayoutAheadInput(const OdDbMText& text, OdMTextLayoutParams& params, OdString& contents,
                             OdDbObjectId& styleId, double& height);
// Whether `contents` hold a font code, whose font is loaded while the text is laid out.
bool odMTextNamesFont(const OdString& contents);
