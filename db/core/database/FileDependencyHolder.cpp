/*
 * Keeps one object's entry in the database's file dependency list in step with its file name. The
 * list is keyed by feature and file name, and m_registered remembers whether the reference counts
 * as made.
 */
#include "db/core/database/FileDependencyHolder.h"

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdFileDependencyManager.h"

void FileDependencyHolder::init(const OdString& featureName) {
  m_registered = false;
  m_fileName.empty();
  m_featureName = featureName;
}

void FileDependencyHolder::changeFileName(const OdString& newName, OdDbDatabase* database, bool updateList) {
  if (newName.isEmpty() && m_fileName.isEmpty()) return;
  if (!updateList) {
    m_registered = true;
  } else if (database) {
    OdFileDependencyManager& list = database->fileDependencyManager();
    // The old reference is found through m_fileName, so the new name may be stored only after
    // this. Going from a.dwg to b.dwg removes a.dwg, then adds b.dwg; an empty name on either side
    // skips its half.
    if (!m_fileName.isEmpty()) list.removeReference(m_featureName, m_fileName);
    if (!newName.isEmpty()) list.addReference(m_featureName, newName);
    m_registered = true;
  }
  m_fileName = newName;
}

void FileDependencyHolder::registerEntry(OdDbDatabase* database) {
  // The flag lets the owner call this at each close: a second call adds no second reference.
  if (m_registered || m_fileName.isEmpty() || !database) return;
  database->fileDependencyManager().addReference(m_featureName, m_fileName);
  m_registered = true;
}

void FileDependencyHolder::unregisterEntry(bool erasing, OdDbDatabase* database) {
  if (!database || m_fileName.isEmpty()) return;
  OdFileDependencyManager& list = database->fileDependencyManager();
  if (erasing) list.removeReference(m_featureName, m_fileName);
  else list.addReference(m_featureName, m_fileName);
  m_registered = !erasing;
}
