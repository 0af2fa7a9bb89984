// The database's file dependency list: one entry per feature and file name with a count of the
// objects that name the file. File names are matched without case and with "\" read as "/", as
// drawings made elsewhere write them. Objects read on demand while a drawing is drawn on several
// threads reach the list from those threads: every call takes the list's lock.
#pragma once

#include <map>
#include <mutex>
#include <utility>
#include "platform/kernel/OdString.h"

class OdFileDependencyManager {
 public:
  // Creates the entry with one reference, or adds one to an existing entry (none when
  // noIncrement and the entry exists). An empty file name makes no entry.
  void addReference(const OdString& feature, const OdString& fileName, bool affectsGraphics = false,
                    bool noIncrement = false);
  // Takes one reference away; the entry goes with its last reference. Nothing for an absent one.
  void removeReference(const OdString& feature, const OdString& fileName);
  // The references of the entry (0 when absent).
  int referenceCount(const OdString& feature, const OdString& fileName) const;
  int entryCount() const;
  // Whether any file is listed under the feature: a drawing that names no external reference
  // has no "Acad:XRef" entry, which tells it without looking at its blocks.
  bool hasEntryOf(const OdString& feature) const;

 private:
  struct Entry {
    OdString fileName;  // as first given
    int references = 0;
    bool affectsGraphics = false;
  };
  using Key = std::pair<OdString, OdString>;  // upper-cased feature and file name, "/" paths
  static Key keyOf(const OdString& feature, const OdString& fileName);
  mutable std::mutex m_lock;
  std::map<Key, Entry> m_entries;
};
