// The evaluation watchers of the entities that depend on another object: a dimension and a
// tolerance frame on their dimension style, a leader on its annotation, a table on its table
// style. Each entity's change hook hands the change to its watcher (odNotifyEvalWatcherModified),
// which marks the entity modified (so its graphics are made again) or, for a leader, makes it
// follow its annotation.
#pragma once

#include "db/core/OdDbEvalWatcherPE.h"

class OdDbDimensionWatcherPE : public OdDbEvalWatcherPE {
 public:
  // eNotThatKindOfClass for an object that is no dimension.
  void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override;
};

class OdDbLeaderWatcherPE : public OdDbEvalWatcherPE {
 public:
  // Nothing when the annotation is erased.
  void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override;
};

class OdDbFcfWatcherPE : public OdDbEvalWatcherPE {
 public:
  void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override;
};

class OdDbTableWatcherPE : public OdDbEvalWatcherPE {
 public:
  // eNotThatKindOfClass for an object that is no table.
  void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override;
};

// Attaches one process-wide watcher to each of the four classes (module start), and detaches them.
void odDbAttachEvalWatchers();
void odDbDetachEvalWatchers();
