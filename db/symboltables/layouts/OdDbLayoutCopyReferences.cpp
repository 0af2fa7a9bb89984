#include "db/symboltables/layouts/OdDbLayoutCopyReferences.h"
#include <array>
#include <unordered_set>
#include <utility>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbMappedCopy.h"

namespace {

// The objects both drawings have, as pairs of source and destination.
std::vector<std::pair<OdDbObjectId, OdDbObjectId>> fixedPairs(OdDbDatabase* source,
                                                              OdDbDatabase* destination) {
  using Getter = OdDbObjectId (OdDbDatabase::*)() const;
  static constexpr std::array<Getter, 13> kFixed{&OdDbDatabase::idOfBlockTable,
                                                 &OdDbDatabase::idOfLayerTable,
                                                 &OdDbDatabase::idOfTextStyleTable,
                                                 &OdDbDatabase::idOfLinetypeTable,
                                                 &OdDbDatabase::idOfViewTable,
                                                 &OdDbDatabase::idOfUCSTable,
                                                 &OdDbDatabase::idOfViewportTable,
                                                 &OdDbDatabase::idOfRegAppTable,
                                                 &OdDbDatabase::idOfDimStyleTable,
                                                 &OdDbDatabase::idOfVXTable,
                                                 &OdDbDatabase::idOfNamedObjectsDictionary,
                                                 &OdDbDatabase::idOfModelSpaceBlock,
                                                 &OdDbDatabase::idOfLayerZero};
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> pairs;
  for (Getter getter : kFixed) pairs.emplace_back((source->*getter)(), (destination->*getter)());
  pairs.emplace_back(source->idOfLayoutDictionary(false), destination->idOfLayoutDictionary(true));
  return pairs;
}

class LayoutCopyReferences {
 public:
  explicit LayoutCopyReferences(OdDbMappedCopy& copy)
      : m_copy(copy),
        m_source(copy.mapping().origDb()),
        m_destination(copy.mapping().destDb()),
        m_fixed(fixedPairs(m_source, m_destination)) {
    for (const auto& [from, to] : m_fixed)
      if (!from.isNull() && !to.isNull()) m_copy.map(from, to);
  }

  std::size_t mapAll() {
    std::size_t from = 0;
    std::unordered_set<const OdDbStub*> left;
    // Each round maps what the copies of the round before refer to; every round copies objects
    // of the source that no earlier round copied, so the rounds end.
    for (std::vector<OdDbObjectId> ids = m_copy.unmappedReferences(from); !ids.empty();
         ids = m_copy.unmappedReferences(from)) {
      for (const OdDbObjectId& id : ids) {
        if (!m_copy.copyOf(id).isNull() || left.count(id.stub())) continue;
        if (!mapOne(id)) left.insert(id.stub());
      }
    }
    return left.size();
  }

 private:
  OdDbObjectId destinationOfFixed(const OdDbObjectId& source) const {
    for (const auto& [from, to] : m_fixed)
      if (from == source) return to;
    return OdDbObjectId();
  }

  bool mapOne(const OdDbObjectId& id) {
    if (id.databaseOfStub() != m_source) return false;
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk || object.isNull()) return false;
    // An entity comes only with its block: what names one of a block not copied (a block's
    // list of its inserts) names it no more, which loses nothing the copy draws.
    if (dynamic_cast<OdDbEntity*>(object.get())) return true;
    const OdDbObjectId owner = object->owningObjectId();
    if (auto* record = dynamic_cast<OdDbSymbolTableRecord*>(object.get()))
      return mapRecord(id, record->getName(), destinationOfFixed(owner));
    // An entry of a dictionary of the root dictionary.
    OdDbObjectPtr ownerObject;
    if (owner.isNull() || owner.tryOpenReferenced(ownerObject, OdDb::kForRead, false) != eOk)
      return false;
    auto* dictionary = dynamic_cast<OdDbDictionary*>(ownerObject.get());
    if (!dictionary || dictionary->owningObjectId() != m_source->idOfNamedObjectsDictionary())
      return false;
    const OdString key = dictionary->nameAt(id);
    OdDbObjectPtr root = m_source->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
    const auto* sourceRoot = dynamic_cast<OdDbDictionary*>(root.get());
    const OdString dictionaryKey = sourceRoot ? sourceRoot->nameAt(owner) : OdString();
    object.release();
    ownerObject.release();
    return mapEntry(id, dictionaryKey, key);
  }

  bool mapRecord(const OdDbObjectId& id, const OdString& name, const OdDbObjectId& tableId) {
    if (tableId.isNull() || name.isEmpty()) return false;
    OdDbObjectPtr tableObject = tableId.openObject(OdDb::kForRead);
    auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
    if (!table) return false;
    // An anonymous block ("*U12") is the source's own whatever the destination has of that
    // name: it is copied under its kind ("*U"), and numbered among the destination's.
    const bool anonymous = name[0] == u'*' && dynamic_cast<OdDbBlockTable*>(table);
    if (!anonymous) {
      if (const OdDbObjectId there = table->getAt(name); !there.isNull()) {
        m_copy.map(id, there);
        return true;
      }
    }
    table->upgradeToWrite();
    m_copy.copyObject(id, [&](OdDbObject* made) {
      static_cast<OdDbSymbolTableRecord*>(made)->setName(anonymous ? name.left(2) : name);
      return table->addRecord(made);
    });
    return true;
  }

  bool mapEntry(const OdDbObjectId& id, const OdString& dictionaryKey, const OdString& key) {
    if (dictionaryKey.isEmpty() || key.isEmpty()) return false;
    OdDbObjectPtr root = m_destination->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
    const auto* destinationRoot = dynamic_cast<OdDbDictionary*>(root.get());
    if (!destinationRoot) return false;
    OdDbObjectPtr dictionaryObject = destinationRoot->openEntryByName(dictionaryKey);
    if (dictionaryObject.isNull() && !destinationRoot->has(dictionaryKey)) {
      // A dictionary the destination does not have yet (the image definitions of a drawing
      // without images) is made there.
      OdDbDictionaryPtr made = OdDbDictionary::createObject();
      root->upgradeToWrite();
      static_cast<OdDbDictionary*>(root.get())->storeEntry(dictionaryKey, made.get());
      dictionaryObject = made;
    }
    root.release();
    auto* dictionary = dynamic_cast<OdDbDictionary*>(dictionaryObject.get());
    if (!dictionary) return false;
    if (const OdDbObjectId there = dictionary->getAt(key); !there.isNull()) {
      m_copy.map(id, there);
      return true;
    }
    dictionary->upgradeToWrite();
    m_copy.copyObject(id, [&](OdDbObject* made) { return dictionary->storeEntry(key, made); });
    return true;
  }

  OdDbMappedCopy& m_copy;
  OdDbDatabase* m_source;
  OdDbDatabase* m_destination;
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> m_fixed;
};

}  // namespace

std::size_t odDbMapLayoutCopyReferences(OdDbMappedCopy& copy) {
  if (!copy.isAcrossDatabases()) return 0;
  return LayoutCopyReferences(copy).mapAll();
}
