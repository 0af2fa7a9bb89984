/* The one switch over the start-up machinery: the environment variable KESTRIX_PLAIN_START.
 * Each piece serves only the fixed cost of a conversion (a run's start and end), never what a
 * picture or a log line holds, so a run with any of them off gives the same pictures and lines,
 * only later. Off, a piece leaves no trace: nothing is read from or written to the user's cache
 * folder for it.
 *
 *   unset, empty or "0"          every piece on (the program as shipped)
 *   a list of the names below,   those pieces off, e.g. KESTRIX_PLAIN_START=huge-pages,quick-exit
 *     separated by commas
 *   anything else ("1")          every piece off
 *
 * Read once per process, at the first question; helpers started by the program inherit it.
 * C linkage: the general heap's huge-page option asks before any static object is made
 * (program/MimallocHugePages.c). */
#ifndef OD_STARTUP_SWITCH_H
#define OD_STARTUP_SWITCH_H

#ifdef __cplusplus
extern "C" {
#endif

/* The pieces, one bit each. */
enum OdStartupPiece {
  /* fontconfig's answers kept in ~/.cache/kestrix/font-answers (fonts/OdKeptFontAnswers.h):
   * "kept-font-answers" */
  kOdKeptFontAnswers = 1,
  /* huge pages for the record pool, large pictures and the general heap, chosen by the note of
   * the last run's end (OdHugePagesChoice.h): "huge-pages" */
  kOdHugePages = 2,
  /* the system libraries few drawings need opened at first use rather than at start
   * (OdSystemLibrary.h): "lazy-libraries" */
  kOdLazyLibraries = 4,
  /* a command line's run ended at once, its memory left to the system (ProcessEnd.h):
   * "quick-exit" */
  kOdQuickExit = 8
};

/* The pieces the value of KESTRIX_PLAIN_START (null: unset) turns off, as the table above. */
int odStartupPiecesOffBy(const char* value);

/* Nonzero while `piece` is on in this process. */
int odStartupPieceOn(enum OdStartupPiece piece);

#ifdef __cplusplus
}
#endif

#endif
