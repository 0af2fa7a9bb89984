// What an object that names an outside file keeps beside the name: it makes sure the
// database's file dependency list holds exactly one reference from the object while the object
// is in the database and not erased, and moves that reference when the name changes.
#pragma once

#include "platform/kernel/OdString.h"

class OdDbDatabase;

class FileDependencyHolder {
 public:
  // Not registered, no file name, the feature the file is listed under (fixed from now on).
  void init(const OdString& featureName);
  // With updateList false (a name read from a file) the holder counts as registered and the
  // list is not touched; with a database the reference moves from the old name to the new one;
  // without one only the name changes. Empty to empty does nothing.
  void changeFileName(const OdString& newName, OdDbDatabase* database, bool updateList);
  // Adds the one reference when not registered yet and there is a file name (the owner's close).
  void registerEntry(OdDbDatabase* database);
  // The owner's erase (removes the reference) or un-erase (adds it back).
  void unregisterEntry(bool erasing, OdDbDatabase* database);

  bool isRegistered() const { return m_registered; }
  const OdString& fileName() const { return m_fileName; }
  const OdString& featureName() const { return m_featureName; }

 private:
  bool m_registered = false;
  OdString m_fileName;
  OdString m_featureName;
};
