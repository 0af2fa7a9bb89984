/*
 * Stores hyperlinks as extended data on database objects and hands them out as collections.
 * Reading fetches the object's chain for the application, parses it link by link with
 * readHyperlinkItems and copies each link into a new collection; writing builds a fresh chain from
 * a collection and gives it to setXData. A collection is therefore a detached copy, and changes to
 * it reach the object only through setHyperlinks. One extension object without state serves the
 * three holder classes; it is attached once their descriptors exist and detached while they still
 * do.
 */
#include "db/objects/OdDbHyperlinks.h"

#include <vector>
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

const OdChar kHyperlinkApp[] = u"PE_URL";

// Valid indexes run from 0 to count() - 1. addAt also takes count(), which appends, and ignores an
// index outside that range, while item and the remove methods throw OdError_InvalidIndex.
class HyperlinkCollection : public OdDbHyperlinkCollection {
 public:
  void addHead(const OdString& name, const OdString& description,
               const OdString& subLocation) override {
    addAt(0, name, description, subLocation);
  }
  void addTail(const OdString& name, const OdString& description,
               const OdString& subLocation) override {
    addAt(count(), name, description, subLocation);
  }
  void addAt(int index, const OdString& name, const OdString& description,
             const OdString& subLocation) override {
    if (index < 0 || index > count()) return;
    OdDbHyperlinkImpl link;
    link.setName(name);
    link.setDescription(description);
    link.setSubLocation(subLocation);
    m_links.insert(m_links.begin() + index, link);
  }
  void removeHead() override { removeAt(0); }
  // On an empty collection this asks for index -1, which checkIndex refuses with an exception.
  void removeTail() override { removeAt(count() - 1); }
  void removeAt(int index) override {
    checkIndex(index);
    m_links.erase(m_links.begin() + index);
  }
  int count() const override { return static_cast<int>(m_links.size()); }
  OdDbHyperlink* item(int index) const override {
    checkIndex(index);
    // The pointer leads into the vector's own storage: adding or removing a link can invalidate
    // it, so it must not be kept across such a call.
    return const_cast<OdDbHyperlinkImpl*>(&m_links[static_cast<std::size_t>(index)]);
  }

 private:
  void checkIndex(int index) const {
    if (index < 0 || index >= count()) throw OdError_InvalidIndex();
  }
  std::vector<OdDbHyperlinkImpl> m_links;
};

const OdDbObject* hyperlinkHolder(const OdRxObject* object) {
  // Null and an object that is no database object end in the same error.
  const OdDbObject* holder = object ? OdDbObject::cast(object).get() : nullptr;
  if (!holder) throw OdError(eNotThatKindOfClass);
  return holder;
}

// Reads one link at the cursor and moves it on; false when no link could be read (the cursor
// is then where the reading stopped, cleared on an item that cannot start a link).
bool readHyperlinkItems(const OdResBuf*& cursor, OdDbHyperlinkImpl& link) {
  // Past the last item the cursor becomes null, and further steps leave it null.
  const auto step = [&cursor] {
    cursor = cursor ? cursor->next() : nullptr;
    return cursor != nullptr;
  };
  if (!cursor) return false;
  if (cursor->restype() != 1000) {
    cursor = nullptr;
    return false;
  }
  link.setName(cursor->getString());
  // A name with no brace item after it is a whole link; the cursor already stands on the item
  // after it, or is null at the end.
  if (!step() || cursor->restype() != 1002) return true;
  if (!step()) return false;
  // A brace with no text behind it leaves the link with its name alone, and the item found there
  // is skipped.
  if (cursor->restype() != 1000) {
    step();
    return true;
  }
  link.setDescription(cursor->getString());
  // A chain that ends right after the description yields no link, although name and description
  // were read.
  if (!step()) return false;
  if (cursor->restype() == 1000) {
    link.setSubLocation(cursor->getString());
    if (!step()) return false;
  }
  if (cursor->restype() == 1002 && cursor->getString() == OdString(u"{")) {
    if (!step()) return false;
    link.setFlags(cursor->getInt32());
    step();
  }
  // In the form setHyperlinks writes, this passes the closing brace. For the items a, {, b, }, c
  // the first call gives name a and description b with the cursor on c; the second gives name c
  // and leaves the cursor null.
  step();
  return true;
}

void appendHyperlinksOf(const OdDbObject* holder, bool firstOnly,
                        OdDbHyperlinkCollection& links) {
  OdResBufPtr chain = holder->xdataForApplication(OdString(kHyperlinkApp));
  if (chain.isNull()) return;
  // The first item is the application name (1001), so the links begin at the second.
  const OdResBuf* cursor = chain->next();
  while (cursor) {
    OdDbHyperlinkImpl link;
    if (!readHyperlinkItems(cursor, link)) break;
    links.addTail(link.name(), link.description(), link.subLocation());
    // addTail takes no flags, so they are set on the link just added.
    links.item(links.count() - 1)->setFlags(link.flags());
    if (firstOnly) break;
  }
}

class EntityHyperlinkExtension : public OdDbEntityHyperlinkPE {
 public:
  OdDbHyperlinkCollectionPtr hyperlinksAlongPath(const OdDbObjectIdArray& ids, bool firstOnly,
                                                 bool) override {
    OdDbHyperlinkCollectionPtr links = odDbNewHyperlinkCollection();
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForRead);
      appendHyperlinksOf(object.get(), firstOnly, *links);
      // With firstOnly the result holds at most one link, from the first object on the path that
      // has any.
      if (firstOnly && links->count() > 0) break;
    }
    return links;
  }
  OdDbHyperlinkCollectionPtr hyperlinksOf(const OdRxObject* object, bool firstOnly,
                                          bool) override {
    const OdDbObject* holder = hyperlinkHolder(object);
    holder->assertReadEnabled();
    OdDbHyperlinkCollectionPtr links = odDbNewHyperlinkCollection();
    appendHyperlinksOf(holder, firstOnly, *links);
    return links;
  }
  void setHyperlinks(OdRxObject* object, const OdDbHyperlinkCollection* links) override {
    OdDbObject* holder = const_cast<OdDbObject*>(hyperlinkHolder(object));
    holder->assertWriteEnabled();
    // The application is registered in the object's database, as other extended data's are.
    odRegisterDimXdataApp(holder, kHyperlinkApp);
    // With a null or empty collection this name item stays alone in the chain, which reads back as
    // no links.
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(kHyperlinkApp));
    OdResBuf* last = head.get();
    const auto add = [&last](int code, const OdString& text) {
      last = last->setNext(OdResBuf::newRb(code, text).get());
    };
    for (int i = 0; links && i < links->count(); ++i) {
      const OdDbHyperlink* link = links->item(i);
      add(1000, link->name());
      if (link->description().isEmpty()) continue;
      add(1002, OdString(u"{"));
      add(1000, link->description());
      if (!link->subLocation().isEmpty()) add(1000, link->subLocation());
      add(1002, OdString(u"}"));
    }
    holder->setXData(head.get());
  }
  int hyperlinkCountAlongPath(const OdDbObjectIdArray& ids, bool flag) override {
    int total = 0;
    // The opened object is held until the end of the statement, so the raw pointer stays valid
    // throughout the count.
    for (const OdDbObjectId& id : ids)
      total += hyperlinkCountOf(id.openReferencedOrThrow(OdDb::kForRead).get(), flag);
    return total;
  }
  int hyperlinkCountOf(const OdRxObject* object, bool flag) override {
    return hyperlinksOf(object, false, flag)->count();
  }
  bool hasHyperlinkAlongPath(const OdDbObjectIdArray& ids, bool flag) override {
    for (const OdDbObjectId& id : ids)
      if (hasHyperlinkOf(id.openReferencedOrThrow(OdDb::kForRead).get(), flag)) return true;
    return false;
  }
  // Parses the first link only and builds no collection, unlike hyperlinkCountOf, which reads them
  // all.
  bool hasHyperlinkOf(const OdRxObject* object, bool) override {
    const OdDbObject* holder = hyperlinkHolder(object);
    holder->assertReadEnabled();
    OdResBufPtr chain = holder->xdataForApplication(OdString(kHyperlinkApp));
    if (chain.isNull() || !chain->next()) return false;
    const OdResBuf* cursor = chain->next();
    OdDbHyperlinkImpl link;
    return readHyperlinkItems(cursor, link);
  }

};

OdStaticRxObject<EntityHyperlinkExtension> g_hyperlinkExtension;

OdRxClass* const* hyperlinkHolderClasses(std::size_t& count) {
  // Static, so the returned pointer outlives the call; the entries are fetched anew each time and
  // may be null, which the callers test.
  static OdRxClass* classes[3];
  classes[0] = OdDbEntity::desc();
  classes[1] = OdDbField::desc();
  classes[2] = OdDbBlockTableRecord::desc();
  count = 3;
  return classes;
}

}  // namespace

OdDbHyperlinkCollectionPtr odDbNewHyperlinkCollection() {
  return OdRxObjectImpl<HyperlinkCollection, OdDbHyperlinkCollection>::createObject();
}

void odDbAttachHyperlinkExtension() {
  if (!OdDbEntityHyperlinkPE::desc()) return;
  std::size_t count = 0;
  OdRxClass* const* classes = hyperlinkHolderClasses(count);
  // A null descriptor is skipped without an error, so a call made before a class is registered
  // attaches nothing to it.
  for (std::size_t i = 0; i < count; ++i)
    if (classes[i]) classes[i]->addX(OdDbEntityHyperlinkPE::desc(), &g_hyperlinkExtension);
}

void odDbDetachHyperlinkExtension() {
  if (!OdDbEntityHyperlinkPE::desc()) return;
  std::size_t count = 0;
  OdRxClass* const* classes = hyperlinkHolderClasses(count);
  for (std::size_t i = 0; i < count; ++i)
    if (classes[i]) classes[i]->delX(OdDbEntityHyperlinkPE::desc());
}
