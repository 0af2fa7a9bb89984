/*
 * Gives the view styles their name, description, defaults and shared file fields. A style's name
 * is not a member: it is the style's key in the owning dictionary, so naming works through that
 * dictionary and needs an owner. Derived styles call the base readers and writers first and then
 * file their own data, and the DXF helpers here serve both. Display name and flags exist only in
 * newer files; convertForSaveVersion sets them aside as round-trip items for older ones, and
 * convertAfterLoad takes them back or falls back to the dictionary key.
 */
#include "db/objects/styles/OdDbModelDocViewStyle.h"
#include <variant>
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/values/OdDbNameCharacters.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbModelDocViewStyle, OdDbObject, u"AcDbModelDocViewStyle")

namespace {
constexpr const OdChar* kViewStyleSubclass = u"AcDbModelDocViewStyle";
// Written by both writers and required by both readers; a file with another number makes the style
// a proxy.
constexpr OdInt16 kViewStyleVersion = 0;
// Display name and flags are in the files from AC1032 on.
constexpr int kFirstVersionWithDisplayName = 32;
// The styles arrived with AC1015: older files cannot hold them.
constexpr int kLastVersionWithoutViewStyles = 21;
// With round-trip saving on, versions 17 to 21 keep the style; below 17 it is erased in either
// case.
constexpr int kFirstViewStyleProxyVersion = 17;
// Both limits are exclusive: the longest name has 254 characters, the longest description 255.
constexpr int kViewStyleNameLimit = 255;
constexpr int kViewStyleDescriptionLimit = 256;

OdDbModelDocViewStyleImpl* viewStyleImpl(const OdDbObject* style) {
  return OdDbModelDocViewStyleImpl::getImpl(style);
}

// Throws instead of returning null, so callers can use the dictionary at once; a style not yet in
// a dictionary raises eOwnerNotSet.
OdDbDictionaryPtr viewStyleOwner(const OdDbObject* style, OdDb::OpenMode mode) {
  const OdDbObjectId owner = style->owningObjectId();
  if (owner.isNull()) throw OdError(eOwnerNotSet);
  OdDbObjectPtr object = owner.openObject(mode);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError(eInvalidOwnerObject);
  return dictionary;
}

// Null when the item holds something other than a string, whatever its group code says.
const OdString* viewStyleText(const OdResBuf* item) {
  return std::get_if<OdString>(&item->value());
}
}  // namespace

// ---- shared DXF helpers -------------------------------------------------------------------------

bool odDbViewStyleNextGroup(OdDbDxfFiler* filer, int code) {
  // Peeks before it moves: on a mismatch nothing is consumed. After true, the caller reads the
  // value of the group just entered.
  if (filer->atEndOfObject() || filer->peekGroupCode() != code) return false;
  filer->nextItem();
  return true;
}

bool odDbViewStyleReadColor(OdDbDxfFiler* filer, OdCmColor& color, const OdCmColor& reset) {
  color = reset;
  // The colour is optional, since odDbViewStyleWriteColor leaves it out for versions up to vAC15;
  // without a group 62 the reset colour stands. The result is true in either case, so the call
  // fits into a chain of && steps.
  if (!filer->atEndOfObject() && filer->peekGroupCode() == 62) color.readDxfColor(filer, 0);
  return true;
}

void odDbViewStyleWriteColor(OdDbDxfFiler* filer, const OdCmColor& color) {
  if (filer->dwgVersion() > OdDb::vAC15) color.writeDxfColor(filer, 0);
}

// ---- naming and defaults ------------------------------------------------------------------------

OdString OdDbModelDocViewStyle::name() const {
  assertReadEnabled();
  return viewStyleOwner(this, OdDb::kForRead)->nameOfId(selfId());
}

void OdDbModelDocViewStyle::setName(const OdString& name) {
  // The style itself is not changed by a rename, only the dictionary, which is opened for write
  // below.
  if (name.getLength() >= kViewStyleNameLimit ||
      odValidateSymbolName(name, hostDatabase(), true) != eOk)
    throw OdError(eInvalidInput);
  OdDbDictionaryPtr dictionary = viewStyleOwner(this, OdDb::kForWrite);
  // The style's own entry counts too, so setting the name it already has throws;
  // setDatabaseDefaults compares first for that reason.
  if (dictionary->containsName(name)) throw OdError(eInvalidInput);
  if (!dictionary->renameEntry(dictionary->nameOfId(selfId()), name)) throw OdError(eInvalidInput);
}

OdString OdDbModelDocViewStyle::description() const {
  assertReadEnabled();
  return viewStyleImpl(this)->m_description;
}

void OdDbModelDocViewStyle::setDescription(const OdString& description) {
  assertWriteEnabled();
  if (description.getLength() >= kViewStyleDescriptionLimit) throw OdError(eInvalidInput);
  viewStyleImpl(this)->m_description = description;
}

OdString OdDbModelDocViewStyle::displayName() const {
  assertReadEnabled();
  return viewStyleImpl(this)->m_displayName;
}

OdInt32 OdDbModelDocViewStyle::flags() const {
  assertReadEnabled();
  return viewStyleImpl(this)->m_flags;
}

bool OdDbModelDocViewStyle::stateFlag() const {
  assertReadEnabled();
  return viewStyleImpl(this)->m_stateFlag;
}

void OdDbModelDocViewStyle::setDatabaseDefaults(OdDbDatabase* db) {
  // Here a database is a must, while the impl's version also accepts none.
  if (!db) db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  // Virtual: a derived impl such as the detail view style's runs, and calls the base version
  // itself.
  viewStyleImpl(this)->setDatabaseDefaults(this, db);
}

OdDbObjectId OdDbModelDocViewStyle::postViewStyleToDb(OdDbDatabase* db, const OdString& name) {
  // Checked before anything else, so an empty name throws even for a style already in a database.
  if (name.isEmpty()) throw OdError(eInvalidInput);
  // A style already stored keeps its place and its name; db and name are then ignored.
  if (isInDatabase()) return selfId();
  if (!db) throw OdError(eNoDatabase);
  // The derived impl answers which dictionary its kind of style belongs in.
  OdDbObjectPtr object = viewStyleImpl(this)->styleDictionaryId(db).openObject(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
  return dictionary->setAt(name, this);
}

void OdDbModelDocViewStyleImpl::setDatabaseDefaults(OdDbObject* object, OdDbDatabase* db) {
  if (!object) throw OdError(eNotApplicable);
  if (!db) db = object->hostDatabase();
  OdDbModelDocViewStyle* style = static_cast<OdDbModelDocViewStyle*>(object);
  // Only a style that has an owner is renamed; a new one has no entry yet and gets its key from
  // postViewStyleToDb.
  if (!style->owningObjectId().isNull()) {
    // A MEASUREMENT of 1 gives "Metric50"; another value, or no database, gives "Imperial24". If a
    // different style holds that key, setName throws.
    const OdString name(db && db->getMEASUREMENT() == 1 ? u"Metric50" : u"Imperial24");
    // A style already under that key stays where it is: a second application of the defaults
    // must not fail on the style's own entry.
    if (style->name() != name) style->setName(name);
  }
  m_stateFlag = false;
}

// ---- file fields --------------------------------------------------------------------------------

OdResult OdDbModelDocViewStyleImpl::readBaseDwg(OdDbDwgFiler* filer) {
  // Cleared before the version check, so a refused read leaves no values from before. In files
  // below version 32 the display name stays empty, which convertAfterLoad relies on.
  m_description.empty();
  m_displayName.empty();
  m_stateFlag = false;
  m_flags = 0;
  if (filer->rdInt16() != kViewStyleVersion) return eMakeMeProxy;
  m_description = filer->rdString();
  m_stateFlag = filer->rdBool();
  if (filer->dwgVersion() >= kFirstVersionWithDisplayName) {
    m_displayName = filer->rdString();
    m_flags = filer->rdInt32();
  }
  return eOk;
}

void OdDbModelDocViewStyleImpl::writeBaseDwg(OdDbDwgFiler* filer) const {
  filer->wrInt16(kViewStyleVersion);
  filer->wrString(m_description);
  filer->wrBool(m_stateFlag);
  if (filer->dwgVersion() >= kFirstVersionWithDisplayName) {
    filer->wrString(m_displayName);
    filer->wrInt32(m_flags);
  }
}

OdResult OdDbModelDocViewStyleImpl::readBaseDxf(OdDbDxfFiler* filer) {
  if (!filer->atSubclassData(kViewStyleSubclass)) return eMakeMeProxy;
  // The order of the two tests matters: the number is read only once the filer stands on group 70.
  if (!odDbViewStyleNextGroup(filer, 70) || filer->rdInt16() != kViewStyleVersion)
    return eMakeMeProxy;
  if (!odDbViewStyleNextGroup(filer, 3)) return eMakeMeProxy;
  m_description = filer->rdString();
  if (!odDbViewStyleNextGroup(filer, 290)) return eMakeMeProxy;
  m_stateFlag = filer->rdBool();
  // From here on both groups are required; a file of version 32 or later without them makes the
  // style a proxy.
  if (filer->dwgVersion() >= kFirstVersionWithDisplayName) {
    if (!odDbViewStyleNextGroup(filer, 300)) return eMakeMeProxy;
    m_displayName = filer->rdString();
    if (!odDbViewStyleNextGroup(filer, 90)) return eMakeMeProxy;
    m_flags = filer->rdInt32();
  }
  return eOk;
}

void OdDbModelDocViewStyleImpl::writeBaseDxf(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(kViewStyleSubclass);
  filer->wrInt16(70, kViewStyleVersion);
  filer->wrString(3, m_description);
  filer->wrBool(290, m_stateFlag);
  if (filer->dwgVersion() >= kFirstVersionWithDisplayName) {
    filer->wrString(300, m_displayName);
    filer->wrInt32(90, m_flags);
  }
}

// ---- older versions -----------------------------------------------------------------------------

void OdDbModelDocViewStyleImpl::convertForSaveVersion(OdDbObject* style, int /*format*/,
                                                      int version) {
  if (version <= kLastVersionWithoutViewStyles) {
    // With round-trip saving a proxy would carry the style through the older file; that proxy
    // is the proxy machinery's. Without it, or for R12, the style leaves the file.
    if (!(OdDbRoundTrip::enabled(style) && version >= kFirstViewStyleProxyVersion))
      style->setErasedState(true);
    return;
  }
  // What remains are versions 22 to 31, which hold the style but not its display name and flags.
  if (m_displayName.isEmpty() || !style->isInDatabase() || version >= kFirstVersionWithDisplayName)
    return;
  style->assertWriteEnabled();
  OdResBufPtr items;
  // Each value follows a 102 item with its label; convertAfterLoad depends on this pairing.
  OdDbRoundTrip::append(items, OdResBuf::newRb(102, OdString(u"DISPLAYNAME")));
  OdDbRoundTrip::append(items, OdResBuf::newRb(1, m_displayName));
  OdDbRoundTrip::append(items, OdResBuf::newRb(102, OdString(u"FLAGS")));
  OdDbRoundTrip::append(items, OdResBuf::newRb(90, OdInt64(m_flags)));
  OdDbRoundTrip::replaceItems(style, items.get());
}

void OdDbModelDocViewStyleImpl::convertAfterLoad(OdDbObject* style, int /*format*/,
                                                 int /*version*/) {
  // Only an xrecord with data is taken: anything else under the key is not this step's.
  if (const OdResBufPtr data = OdDbRoundTrip::readItems(style); !data.isNull()) {
    const std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(data.get());
    // Walks the pairs and stops at a missing label or a label without a value. For 102, 1, 102, 90
    // it takes item 1 at 0 and item 3 at 2, then ends at 4. The value's group code decides the
    // field; the label's text is not compared.
    for (std::size_t at = 0; at + 1 < items.size() && items[at]->restype() == 102; at += 2) {
      const OdResBuf* value = items[at + 1].get();
      if (value->restype() == 1) {
        if (const OdString* text = viewStyleText(value)) m_displayName = *text;
      } else if (value->restype() == 90) {
        // A value of the wrong type is skipped and the flags stay as read.
        if (const auto* number = std::get_if<OdInt64>(&value->value())) m_flags = OdInt32(*number);
      }
    }
    // The items have served their turn; left in place, they would replace newer values at a later
    // load.
    OdDbRoundTrip::storeOrErase(style, nullptr);
  }
  if (!m_displayName.isEmpty()) return;
  const OdDbObjectId owner = style->owningObjectId();
  // No owner is no error during a load, unlike in viewStyleOwner: the display name just stays
  // empty.
  if (owner.isNull()) return;
  OdDbObjectPtr object = owner.openObject();
  // The raw pointer is good only while object holds the dictionary, so object must stay in scope
  // to the end.
  const OdDbDictionary* dictionary = OdDbDictionary::cast(object.get()).get();
  if (dictionary && dictionary->containsId(style->selfId()))
    m_displayName = dictionary->nameOfId(style->selfId());
}
