/*
 * Counts references to files in a map ordered by feature and then file name, both normalised by
 * keyOf so that different spellings meet in one entry. Every public call takes the lock for its
 * work on the map, and none calls another while holding it, which the non-recursive mutex
 * requires.
 */
#include "db/core/database/OdFileDependencyManager.h"

// For example, "Plans\a.dwg" and "plans/A.DWG" both become "PLANS/A.DWG".
OdFileDependencyManager::Key OdFileDependencyManager::keyOf(const OdString& feature, const OdString& fileName) {
  OdString file = fileName;
  file.replace(u'\\', u'/');
  file.makeUpper();
  OdString name = feature;
  name.makeUpper();
  return {name, file};
}

void OdFileDependencyManager::addReference(const OdString& feature, const OdString& fileName, bool affectsGraphics,
                                           bool noIncrement) {
  if (fileName.isEmpty()) return;
  std::lock_guard<std::mutex> hold(m_lock);
  auto [it, added] = m_entries.try_emplace(keyOf(feature, fileName));
  if (added) {
    it->second.fileName = fileName;
    it->second.affectsGraphics = affectsGraphics;
  }
  // A new entry starts at 0, so it is counted to 1 even with noIncrement; only a repeated call
  // with noIncrement leaves the count alone.
  if (added || !noIncrement) ++it->second.references;
}

void OdFileDependencyManager::removeReference(const OdString& feature, const OdString& fileName) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(keyOf(feature, fileName));
  if (it == m_entries.end()) return;
  if (--it->second.references <= 0) m_entries.erase(it);
}

int OdFileDependencyManager::referenceCount(const OdString& feature, const OdString& fileName) const {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_entries.find(keyOf(feature, fileName));
  return it == m_entries.end() ? 0 : it->second.references;
}

int OdFileDependencyManager::entryCount() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return static_cast<int>(m_entries.size());
}

bool OdFileDependencyManager::hasEntryOf(const OdString& feature) const {
  const Key first = keyOf(feature, OdString());
  std::lock_guard<std::mutex> hold(m_lock);
  // Keys compare by feature first, so this lands on the feature's first entry if it has one, and
  // otherwise on a later feature or the end; hence both tests below.
  const auto it = m_entries.lower_bound(first);
  return it != m_entries.end() && it->first.first == first.first;
}
