// Copies of objects within one drawing, or into another, with the ids among them mapped: each
// object copied gets a new object of its class, and what it owns (the objects its record names as
// owned and whose owner it is: vertices, attributes, extension dictionaries and their entries) is
// copied with it. Once every copy exists, each is filled from its source's record with every id of
// a copied object (and of an object mapped to another) replaced by its copy, so that copies refer
// to copies and to what they shared before.
#pragma once

#include <functional>
#include <utility>
#include <vector>
#include "db/core/object/OdDbIdMapping.h"
#include "db/core/object/OdDbObject.h"

class OdDbBlockTableRecord;
class OdDbDatabase;

class OdDbMappedCopy {
 public:
  explicit OdDbMappedCopy(OdDbDatabase* db) : OdDbMappedCopy(db, db) {}
  // Copies of objects of `source` made in `destination`. What the copies refer to outside what
  // was copied has to be mapped before fill() (see unmappedReferences): fill() clears a
  // reference into the source drawing that is left without a destination.
  OdDbMappedCopy(OdDbDatabase* source, OdDbDatabase* destination)
      : m_source(source), m_db(destination), m_mapping(source, destination) {}

  // `copy` stands for `source` from now on without being filled from it.
  void map(const OdDbObjectId& source, const OdDbObjectId& copy);
  // A new object of the source's class made resident by `place` (which answers its id), and
  // copies of what the source owns, owned by it. NotThatKindOfClass for a class that makes no
  // database object; the open errors of the source.
  OdDbObjectId copyObject(const OdDbObjectId& source,
                          const std::function<OdDbObjectId(OdDbObject*)>& place);
  // The copy of an entity appended to the block.
  OdDbObjectId copyEntity(const OdDbObjectId& source, OdDbBlockTableRecord* block);
  // Fills every copy made from its source. Reactors that are no copies (the source's listeners
  // outside what was copied) are not taken over.
  void fill();

  // The ids the sources of the copies made since `from` (a count of copies, moved on to the
  // end) refer to that are neither copied nor mapped, each once per call, in order: what a copy
  // into another drawing still has to map.
  std::vector<OdDbObjectId> unmappedReferences(std::size_t& from) const;
  bool isAcrossDatabases() const { return m_source != m_db; }

  OdDbObjectId copyOf(const OdDbObjectId& source) const { return m_mapping.destinationOf(source); }
  const OdDbIdMapping& mapping() const { return m_mapping; }
  OdDbIdMapping& mapping() { return m_mapping; }

 private:
  OdDbObjectId makeCopy(const OdDbObjectId& source,
                        const std::function<OdDbObjectId(OdDbObject*)>& place);

  OdDbDatabase* m_source;
  OdDbDatabase* m_db;
  OdDbIdMapping m_mapping;
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> m_copies;  // source, copy; in making order
};
