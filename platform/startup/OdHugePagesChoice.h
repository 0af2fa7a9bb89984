/* Whether this process asks the system for huge pages at all (OdHugePages.h), decided once.
 *
 * Where the system hands the memory it holds free back to its host after a while (free page
 * reporting, as on the virtual machines the program is measured on), a fresh huge page taken
 * from memory that was given back costs the host's faults for each of its 4 KB pieces: about
 * 5 ms for 2 MB, against 1.3 ms for the same memory in small pages and 0.05 ms for a huge page
 * of memory freed moments before. So huge pages are asked for only while memory freed by the
 * program's last run is still the system's own, that run having ended less than the delay after
 * which the system gives memory back: a run after a pause (a user converting a drawing now and
 * then) takes small pages, conversions one after another take huge ones. Where the system gives
 * nothing back, huge pages are always asked for. With the piece "huge-pages" of the start-up
 * switch off (OdStartupSwitch.h) none are asked for and no note is read or written.
 *
 * C linkage: the general heap's option is set from C before any static object is made
 * (platform/startup/program/MimallocHugePages.c). */
#ifndef OD_HUGE_PAGES_CHOICE_H
#define OD_HUGE_PAGES_CHOICE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero when the build asks for huge pages and the memory is likely warm; decided at the
 * first call, the same for the whole process after it. */
int odHugePagesWorthAsking(void);

/* Notes the end of this run, when its memory goes back to the system: called as the process
 * ends, for the next run's choice. Does nothing where the note cannot be kept, or with the
 * piece off. */
void odNoteRunEnded(void);

/* The threads made after this call take the first span of their heap committed as they touch
 * it, in small pages, where a run that takes huge pages has every thread's first span committed
 * whole (platform/startup/program/MimallocHugePages.c): for a run that converts one drawing at
 * a time, whose other threads (the read-ahead, the text layouts, the painter, the picture
 * save's helpers) each hold little. A whole first span in huge pages is 2 MB or more of each
 * such thread's memory (200,000 dimensions: some 18 MB of 300). A folder batch's workers keep
 * theirs whole: each fills its own. Called before any such thread is made; does nothing in a
 * program whose heap is not mimalloc in huge pages. */
void odLaterThreadsCommitFirstSpansAsTouched(void);

#ifdef __cplusplus
}

#include <string>

/* The choice for a run that starts `secondsSinceLastRun` after the last one ended (negative:
 * no run noted), where the system gives free memory back after `returnDelaySeconds` (negative:
 * it gives none back). */
bool odHugePagesWorthAskingAfter(double secondsSinceLastRun, double returnDelaySeconds);

/* The file whose time of change notes the last run's end: under $XDG_CACHE_HOME (an absolute
 * path), else ~/.cache, "kestrix/last-run"; empty when neither is known. */
std::string odRunEndNotePath();
#endif

#endif
