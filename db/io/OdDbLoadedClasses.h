// The classes of the objects a read left in memory, gathered in one pass over the handles. A
// closing step of the read that converts objects of one class walks every block of the drawing;
// when the drawing holds no object of that class the step is passed over instead. The record
// stays good while no object is added (the handle map keeps its size and its next handle) and no
// object changes class in place: `forget` after a step that may turn one object into another.
#pragma once

#include <cstddef>
#include <vector>
#include "db/core/object/OdDbStubSet.h"
#include "platform/kernel/OdRxClass.h"

class OdDbDatabase;
class OdDbStub;

class OdDbLoadedClasses {
 public:
  explicit OdDbLoadedClasses(OdDbDatabase* db) : m_db(db) {}

  // Whether an object of the class, or of a class derived from it, may be in the drawing. An
  // object the database would still read from its file, or a class not yet initialised, may be
  // anything: the answer is then yes.
  bool mayHold(const OdRxClass* cls);
  void forget() { m_taken = false; }

  // The same pass notes the stubs of the objects of a class watched (of it or derived from it),
  // for a closing step that acts on those alone to pass over the rest without looking at them.
  // Watched before the first question.
  void watch(const OdRxClass* cls);
  // The stubs of the objects of a watched class, as up to date as mayHold; null when the pass
  // could not tell every such object: an object still in its file, a placeholder or a stub that
  // stands for another is what only opening it tells. The step then looks at every object.
  const OdDbStubSet* objectsOf(const OdRxClass* cls);
  // Likewise the stubs of the objects with an extension dictionary (with, for an object added
  // since the pass, its owner when that has one: making a dictionary adds it). Null as for
  // objectsOf. A step that sets an object's dictionary without adding one forgets the record.
  void watchExtensionDictionaries();
  const std::vector<OdDbStub*>* objectsWithExtensionDictionaries();
  // Likewise, with the dictionaries watched, the stubs of the objects that may have something
  // to finish once every object is in: those with an extension dictionary (a clip to restore)
  // and those of a class that owns a list of entities (a list to complete). Null as for
  // objectsOf.
  void watchObjectsToFinish();
  const OdDbStubSet* objectsToFinish();

 private:
  void take();
  // Takes in the objects added since the last look; false when they cannot be told apart.
  bool takeAdded();
  void note(OdDbStub* stub);
  void noteWatched(OdDbStub* stub);
  // Notes the classes the source of an entity left in its file tells; false when only a look at
  // every object will do (it cannot tell, or one of them is of a class a step watches).
  bool noteUnloaded(const OdDbStub* stub);
  void noteExtensionDictionary(OdDbStub* stub, const OdRxObject* object);
  bool stillGood() const;
  void refresh();

  OdDbDatabase* m_db;
  bool m_taken = false;
  bool m_anything = false;
  std::size_t m_handleCount = 0;
  OdUInt64 m_nextHandle = 0;
  std::vector<const OdRxClass*> m_classes;
  // What the pass found of each class whose object it looked at: drawings hold few classes,
  // their objects interleaved (lines, arcs and polylines of one block), so a class met again is
  // answered from here. Classes only an on-demand source told of are held without answers.
  struct ClassAnswers {
    const OdRxClass* cls = nullptr;
    unsigned watched = 0;
    bool isDbObject = false;
    bool ownsList = false;
  };
  std::vector<ClassAnswers> m_answers;
  const OdRxClass* m_lastClass = nullptr;
  // The source of the last entity left in its file met, and whether its classes were noted.
  const OdRxObject* m_unloadedSource = nullptr;
  bool m_unloadedSourceKnown = false;

  struct Watched {
    const OdRxClass* cls;
    OdDbStubSet stubs;
  };
  std::vector<Watched> m_watched;
  // Which of the watched classes the last class found is (a bit for each).
  unsigned m_lastWatched = 0;
  // A stub was seen whose object's class only opening it tells.
  bool m_unsure = false;
  bool m_watchesDictionaries = false;
  // Whether the last class found makes database objects, and whether they own entity lists.
  bool m_lastIsDbObject = false;
  bool m_lastOwnsList = false;
  std::vector<OdDbStub*> m_withDictionaries;
  bool m_watchesToFinish = false;
  OdDbStubSet m_toFinish;
};
