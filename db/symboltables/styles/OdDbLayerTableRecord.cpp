/*
 * Gives layers their state, references, viewport overrides and drawing traits. Setters write into
 * the shared OdDbLayerTableRecordImpl, while null linetype, material and plot style ids are
 * resolved from the database when first asked for. Overrides sit in xrecords of the extension
 * dictionary, one xrecord per property, as groups of a 102 tag, a 335 viewport id, the value and a
 * closing 102 "}"; the ForViewport getters search them and fall back to the layer's own value.
 * Description and transparency are kept in xdata. The impl caches the transparency word and
 * whether overrides exist, so changes to that data must keep the caches in step.
 */
#include "db/symboltables/styles/OdDbLayerTableRecord.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbPlaceHolder.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdError.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLayerTableRecord, OdDbSymbolTableRecord, OdDbLayerTableRecordImpl,
                          u"AcDbLayerTableRecord")

namespace {
// The entry `name` of a dictionary, or null when the dictionary or the entry is missing.
OdDbObjectId dictionaryEntry(const OdDbObjectId& dictionaryId, const OdString& name) {
  if (dictionaryId.isNullOrErased()) return OdDbObjectId();
  OdDbObjectPtr object = dictionaryId.openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  return dictionary ? dictionary->getAt(name) : OdDbObjectId();
}
}  // namespace

// The entity lookup answers 255 for a lineweight it has no index for; a layer then gets 31, which
// odDbLineweightOfIndex turns into -3, the default lineweight.
OdUInt8 odDbIndexOfLineweight(int lineweight) {
  const OdUInt8 index = odDbEntityIndexOfLineweight(lineweight);
  return index == 255 ? OdUInt8(31) : index;
}

// Maps the stored index back to hundredths of a millimetre or a negative special value: index 7
// gives 25 (0.25 mm), 11 gives 50, 31 gives -3. Indexes 24 to 27 read as 0, and anything from 32
// up reads as -1 instead of running past the table.
int odDbLineweightOfIndex(unsigned index) {
  static constexpr int kLineweights[32] = {0,   5,   9,   13,  15,  18,  20,  25,  30,  35, 40,
                                           50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                           200, 211, 0,   0,   0,   0,   -1,  -1,  -2,  -3};
  return index < 32 ? kLineweights[index] : -1;
}

// Leaves 1 to 255 alone and replaces any other index, such as 0, 256 or a negative one, with 7. A
// filer that carries audit info gets the error counted as found and fixed; otherwise a warning
// goes to the application services of the filer's database, or of the layer's when the filer has
// none. With no database the repair is silent. A reader that encodes "off" in the sign must strip
// the sign first.
void odDbRepairLayerColorIndex(OdInt16& index, OdDbFiler* filer, const OdDbObject* layer) {
  if (index >= 1 && index <= 255) return;
  OdString found;
  found.format(u"Color index %d", int(index));
  if (OdDbAuditInfo* audit = filer ? filer->auditInfo() : nullptr) {
    OdString fix;
    fix.format(u"Set to %d", 7);
    audit->printError(odDbGetObjectName(layer), found, OdString(u"Not 1..255"), fix);
    audit->addErrorsFound(1);
    audit->addErrorsFixed(1);
  } else {
    OdDbDatabase* db = filer ? filer->database() : nullptr;
    if (!db && layer) db = layer->hostDatabase();
    if (db && db->appServices()) db->appServices()->warning(odDbGetObjectName(layer) + u": " + found);
  }
  index = 7;
}

bool OdDbLayerTableRecord::isFrozen() const {
  assertReadEnabled();
  return (OdDbLayerTableRecordImpl::getImpl(this)->m_recordFlags & OdDbLayerTableRecordImpl::kFrozenBit) != 0;
}

bool OdDbLayerTableRecord::isOff() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->m_off != 0;
}

// The off state has a field of its own, apart from the frozen and locked bits in m_recordFlags.
// The colour keeps its value when a layer is turned off; signedColorIndex adds the sign on
// request.
void OdDbLayerTableRecord::setIsOff(bool off) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_off = off ? 1 : 0;
}

void OdDbLayerTableRecord::setIsFrozen(bool frozen) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kFrozenBit), frozen);
}

bool OdDbLayerTableRecord::isVPDFLT() const {
  assertReadEnabled();
  return (OdDbLayerTableRecordImpl::getImpl(this)->m_recordFlags & OdDbLayerTableRecordImpl::kFrozenInNewViewportsBit) != 0;
}

void OdDbLayerTableRecord::setVPDFLT(bool frozenInNewViewports) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kFrozenInNewViewportsBit), frozenInNewViewports);
}

bool OdDbLayerTableRecord::isHidden() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->isHidden();
}

bool OdDbLayerTableRecord::isLayerZero() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->m_name == OdString(u"0");
}

bool OdDbLayerTableRecord::isLocked() const {
  assertReadEnabled();
  return (OdDbLayerTableRecordImpl::getImpl(this)->m_recordFlags & OdDbLayerTableRecordImpl::kLockedBit) != 0;
}

void OdDbLayerTableRecord::setIsLocked(bool locked) {
  assertWriteEnabled();
  OdUInt16& flags = OdDbLayerTableRecordImpl::getImpl(this)->m_recordFlags;
  flags = locked ? OdUInt16(flags | OdDbLayerTableRecordImpl::kLockedBit)
                 : OdUInt16(flags & ~OdDbLayerTableRecordImpl::kLockedBit);
}

bool OdDbLayerTableRecord::isPlottable() const {
  assertReadEnabled();
  // Defpoints holds the dimension definition points, which never belong on paper.
  return OdDbLayerTableRecordImpl::getImpl(this)->isPlottableForOutput();
}

// Stores the wish only. isPlottable and the drawing traits ask isPlottableForOutput, so a layer
// set plottable here can still answer false.
void OdDbLayerTableRecord::setIsPlottable(bool plottable) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_plottable = plottable ? 1 : 0;
}

OdUInt8 OdDbLayerTableRecord::furtherFlag() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->m_flagByte;
}

OdUInt32 OdDbLayerTableRecord::colorWord() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->m_color.color();
}

void OdDbLayerTableRecord::setColorIndex(OdInt16 index) {
  assertWriteEnabled();
  // No check here: file readers repair the index before they store it.
  OdDbLayerTableRecordImpl::getImpl(this)->m_color = OdCmColor();
  // The top byte 0xC3 marks an index colour and the low 16 bits carry the index, so 5 becomes
  // 0xC3000005. The cast to 16 bits keeps a negative index from sign-extending over the method
  // byte.
  OdDbLayerTableRecordImpl::getImpl(this)->m_color.setColor(0xC3000000u | OdUInt16(index));
}

OdCmColor OdDbLayerTableRecord::color() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->m_color;
}

void OdDbLayerTableRecord::setColor(const OdCmColor& color) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_color = color;
}

// Takes the index from the low 16 bits of the colour word. With negateWhenOff, a layer that is off
// and has index 7 answers -7, the DXF way of writing "off" into the colour. Unlike the public
// getters around it, it does not check that the record is open.
OdInt16 OdDbLayerTableRecord::signedColorIndex(bool negateWhenOff) const {
  const OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  OdInt16 index = OdInt16(record->m_color.color() & 0xFFFF);
  if (negateWhenOff && record->m_off) index = OdInt16(-index);
  return index;
}

int OdDbLayerTableRecord::lineweight() const {
  assertReadEnabled();
  return odDbLineweightOfIndex(OdDbLayerTableRecordImpl::getImpl(this)->m_lineweightIndex);
}

// Takes the stored table index, not a lineweight, and does not check it; lineweight() reads an
// index of 32 or more as -1. Callers holding a lineweight such as 25 use setLineweight, which
// converts it to 7.
void OdDbLayerTableRecord::setLineweightIndex(OdUInt8 index) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_lineweightIndex = index;
}

void OdDbLayerTableRecord::setLineweight(int lineweight) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_lineweightIndex = odDbIndexOfLineweight(lineweight);
}

// Fills a null linetype with the database's Continuous and keeps it, so a getter on a record open
// for reading can change the impl. A record without a database answers null and tries again on the
// next call.
OdDbObjectId OdDbLayerTableRecordImpl::resolvedLinetypeId() {
  if (m_linetypeId.isNull() && database()) m_linetypeId = database()->idOfContinuousLinetype();
  return m_linetypeId;
}

// Works as resolvedLinetypeId does, with the "Global" entry as the default. If the dictionary or
// the entry is missing the id stays null, and the lookup is repeated next time.
OdDbObjectId OdDbLayerTableRecordImpl::resolvedMaterialId() {
  if (m_materialId.isNull() && database())
    m_materialId = dictionaryEntry(database()->idOfMaterialDictionary(false), u"Global");
  return m_materialId;
}

// A stored id is answered as it is, with no check that it is still alive. Otherwise the default
// entry of the plot style dictionary is used, which needs a dictionary type that has a default;
// any other type leaves the id null.
OdDbObjectId OdDbLayerTableRecordImpl::resolvedPlotStyleNameId() {
  if (!m_plotStyleNameId.isNull() || !database()) return m_plotStyleNameId;
  const OdDbObjectId dictionaryId = database()->idOfPlotStyleNameDictionary(false);
  if (dictionaryId.isNullOrErased()) return m_plotStyleNameId;
  OdDbObjectPtr opened = dictionaryId.openObject();
  OdDbEntryDictionary* dictionary = odDbEntryDictionary(opened.get());
  if (!dictionary) return m_plotStyleNameId;
  const OdDbObjectId entry = dictionary->defaultEntryId();
  // An entry of another database is answered but not kept.
  if (!entry.isNull() && entry.owningDatabase() == database()) m_plotStyleNameId = entry;
  return entry;
}

OdDbObjectId OdDbLayerTableRecord::linetypeObjectId() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->resolvedLinetypeId();
}

void OdDbLayerTableRecord::setLinetypeObjectId(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  record->m_linetypeId = id;
  // A free-standing record takes over the database of its linetype. From then on the lazy lookups
  // for material and plot style, which do nothing without a database, can find their defaults.
  if (!record->database() && !id.isNull()) record->setDatabase(id.owningDatabase());
}

OdDbObjectId OdDbLayerTableRecord::materialId() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->resolvedMaterialId();
}

void OdDbLayerTableRecord::setMaterialId(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_materialId = id;
}

OdDbObjectId OdDbLayerTableRecord::plotStyleNameId() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->resolvedPlotStyleNameId();
}

void OdDbLayerTableRecord::setPlotStyleName(const OdDbObjectId& id) {
  assertWriteEnabled();
  OdDbLayerTableRecordImpl::getImpl(this)->m_plotStyleNameId = id;
}

// The record holds only an id, so the name is found by a reverse lookup in the plot style
// dictionary. The id is resolved first, which means a layer that never had a style set answers the
// name of the default entry. No database or no style gives an empty string.
OdString OdDbLayerTableRecord::plotStyleName() const {
  assertReadEnabled();
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId styleId = OdDbLayerTableRecordImpl::getImpl(this)->resolvedPlotStyleNameId();
  if (!db || styleId.isNull()) return OdString();
  OdDbObjectPtr object = db->idOfPlotStyleNameDictionary(false).openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  return dictionary ? dictionary->nameAt(styleId) : OdString();
}

// Chooses a style by name and creates the entry when it is unknown. The error returns come before
// anything is changed: no database, colour-dependent mode, or no usable dictionary. The dictionary
// is opened for writing even if the name exists, because that is known only after the lookup.
OdResult OdDbLayerTableRecord::setPlotStyleName(const OdString& name) {
  assertWriteEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!db) return eNoDatabase;
  // Colour-dependent plot styles have no names to choose from.
  if (db->getPSTYLEMODE()) return ePlotStyleInColorDependentMode;
  OdDbObjectId dictionaryId = db->idOfPlotStyleNameDictionary(false);
  if (dictionaryId.isNullOrErased()) return eInvalidDrawing;
  OdDbObjectPtr object = dictionaryId.openObject(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (!dictionary) return eInvalidDrawing;
  OdDbObjectId entry = dictionary->getAt(name);
  // An unknown name gets a new placeholder object; the entry carries just the name, and the id
  // from setAt is what the layer stores.
  if (entry.isNull()) {
    OdDbPlaceHolderPtr placeHolder = OdDbPlaceHolder::createObject();
    entry = dictionary->setAt(name, placeHolder.get());
  }
  OdDbLayerTableRecordImpl::getImpl(this)->m_plotStyleNameId = entry;
  return eOk;
}

// Finds the group of one viewport in one override xrecord and returns the iterator standing on the
// value item, just behind the 335 item. Null means no viewport, no xrecord, no matching group, or
// a group that ends the chain before a value. For items 102 tag, 335 A, 62 1, 102 "}", 102 tag,
// 335 B, 62 3, a search for B stops on the last item.
std::unique_ptr<OdDbXrecordIteratorEx> OdDbLayerTableRecord::viewportOverride(
    const OdDbObjectId& viewportId, const OdString& xrecordName, const OdString& tag) const {
  if (viewportId.isNull()) return nullptr;
  OdDbObjectId xrecordId = dictionaryEntry(xdictionaryId(), xrecordName);
  if (xrecordId.isNullOrErased()) return nullptr;
  OdDbObjectPtr object = xrecordId.openObject();
  OdDbXrecordPtr xrecord = OdDbXrecord::cast(object.get());
  if (!xrecord) return nullptr;
  std::unique_ptr<OdDbXrecordIteratorEx> items = xrecord->newIterator();
  if (items->done()) return nullptr;
  // An entry whose tag is followed by another viewport (or by no id at all) is passed over.
  while (!items->done()) {
    if (items->curRestype() == 102 && items->current()->getString() == tag) {
      items->next();
      if (!items->done() && items->curRestype() == 335 &&
          items->current()->getObjectId() == viewportId) {
        items->next();
        break;
      }
      // The item behind the tag has been reached but did not match. It is looked at again without
      // moving on, since it may itself be the tag of the next group.
      continue;
    }
    items->next();
  }
  return items->done() ? nullptr : std::move(items);
}

OdResBufPtr OdDbLayerTableRecord::viewportColorOverride(const OdDbObjectId& viewportId) const {
  std::unique_ptr<OdDbXrecordIteratorEx> items =
      viewportOverride(viewportId, OdDbLayerOverride::kColorXrecord, OdDbLayerOverride::kColorTag);
  return items ? OdResBufPtr(items->current()) : OdResBufPtr();
}

// ---- viewport overrides ----------------------------------------------------------------------

namespace {
struct OverrideKind {
  const OdChar* xrecord;
  const OdChar* tag;
};
// The ForViewport getters pick their row by number: 0 colour, 1 linetype, 2 lineweight, 3 plot
// style, 4 transparency. Reordering the rows would make a getter read another property's xrecord;
// new kinds belong at the end.
constexpr OverrideKind kOverrideKinds[] = {
    {OdDbLayerOverride::kColorXrecord, OdDbLayerOverride::kColorTag},
    {OdDbLayerOverride::kLinetypeXrecord, OdDbLayerOverride::kLinetypeTag},
    {OdDbLayerOverride::kLineweightXrecord, OdDbLayerOverride::kLineweightTag},
    {OdDbLayerOverride::kPlotStyleXrecord, OdDbLayerOverride::kPlotStyleTag},
    {OdDbLayerOverride::kAlphaXrecord, OdDbLayerOverride::kAlphaTag},
};

// The value item of a viewport's override, or null (null or erased viewport, no entry).
OdResBufPtr overrideValue(const OdDbLayerTableRecord* layer, const OdDbObjectId& viewportId,
                          const OverrideKind& kind) {
  if (viewportId.isNullOrErased()) return OdResBufPtr();
  std::unique_ptr<OdDbXrecordIteratorEx> items = layer->viewportOverride(viewportId, kind.xrecord, kind.tag);
  return items ? OdResBufPtr(items->current()) : OdResBufPtr();
}

// Callers may pass null when they do not care where the value came from.
void setFound(bool* found, bool value) {
  if (found) *found = value;
}

// A colour stored in an override: an index (62), a colour in a 420 item, or a raw colour word.
// Drawings keep the raw word (method byte and value) in the 420 item too, 0xC3000004 for index
// 4: a word that carries a colour method stands as it is, any other is an RGB.
OdCmColor colorOfItem(const OdResBuf* item) {
  OdCmColor color;
  if (item->restype() == 62) {
    color.setColorIndex(item->getInt16());
  } else if (item->restype() == 420) {
    const OdUInt32 word = OdUInt32(item->getInt32());
    const OdUInt32 method = word >> 24;
    // 0xC3000004 has method 0xC3 and is kept whole. 0x00FF8000 has method 0, so it becomes
    // 0xC2FF8000, an RGB with red 255, green 128 and blue 0. Method 0xC6 is left out of the
    // accepted range, so such a word is taken as RGB too.
    const bool carriesMethod = method >= 0xC0 && method <= 0xC8 && method != 0xC6;
    color.setColor(carriesMethod ? word : 0xC2000000u | (word & 0xFFFFFFu));
  } else {
    color.setColor(OdUInt32(item->getInt32()));
  }
  return color;
}
}  // namespace

// Shows the pattern of the ForViewport getters: read the override's value item, report through
// found whether there was one, and otherwise answer the layer's own value. A null or erased
// viewport counts as having no override. The result alone cannot tell the two cases apart, because
// an override may equal the layer's value.
OdCmColor OdDbLayerTableRecord::colorForViewport(const OdDbObjectId& viewportId, bool* found) const {
  assertReadEnabled();
  if (OdResBufPtr item = overrideValue(this, viewportId, kOverrideKinds[0])) {
    setFound(found, true);
    return colorOfItem(item.get());
  }
  setFound(found, false);
  return color();
}

OdDbObjectId OdDbLayerTableRecord::linetypeIdForViewport(const OdDbObjectId& viewportId, bool* found) const {
  assertReadEnabled();
  if (OdResBufPtr item = overrideValue(this, viewportId, kOverrideKinds[1])) {
    setFound(found, true);
    return item->getObjectId();
  }
  setFound(found, false);
  return linetypeObjectId();
}

int OdDbLayerTableRecord::lineweightForViewport(const OdDbObjectId& viewportId, bool* found) const {
  assertReadEnabled();
  if (OdResBufPtr item = overrideValue(this, viewportId, kOverrideKinds[2])) {
    setFound(found, true);
    return item->getInt32();
  }
  setFound(found, false);
  return lineweight();
}

OdDbObjectId OdDbLayerTableRecord::plotStyleNameIdForViewport(const OdDbObjectId& viewportId, bool* found) const {
  assertReadEnabled();
  if (OdResBufPtr item = overrideValue(this, viewportId, kOverrideKinds[3])) {
    setFound(found, true);
    return item->getObjectId();
  }
  setFound(found, false);
  return plotStyleNameId();
}

// Without an override the layer's own name is answered, including its default. With one, the
// overriding id is looked up in the plot style dictionary, and a null id gives an empty string
// while found stays true.
OdString OdDbLayerTableRecord::plotStyleNameForViewport(const OdDbObjectId& viewportId, bool* found) const {
  bool overridden = false;
  const OdDbObjectId styleId = plotStyleNameIdForViewport(viewportId, &overridden);
  setFound(found, overridden);
  if (!overridden) return plotStyleName();
  OdDbDatabase* db = hostDatabase();
  if (!db || styleId.isNull()) return OdString();
  OdDbObjectPtr object = db->idOfPlotStyleNameDictionary(false).openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  return dictionary ? dictionary->nameAt(styleId) : OdString();
}

OdUInt32 OdDbLayerTableRecord::transparencyForViewport(const OdDbObjectId& viewportId, bool* found) const {
  assertReadEnabled();
  if (OdResBufPtr item = overrideValue(this, viewportId, kOverrideKinds[4])) {
    setFound(found, true);
    return OdUInt32(item->getInt32());
  }
  setFound(found, false);
  return transparency();
}

// Asks viewportOverride directly, which rejects only null ids. Groups left behind by an erased
// viewport therefore still count here, although the ForViewport getters ignore them.
bool OdDbLayerTableRecord::hasOverridesForViewport(const OdDbObjectId& viewportId) const {
  assertReadEnabled();
  for (const OverrideKind& kind : kOverrideKinds)
    if (viewportOverride(viewportId, kind.xrecord, kind.tag)) return true;
  return false;
}

// Takes this viewport's group out of each of the override xrecords and leaves the groups of other
// viewports in place. At most one group per xrecord is removed in a call. An xrecord without a
// matching group is not rewritten.
void OdDbLayerTableRecord::removeViewportOverrides(const OdDbObjectId& viewportId) {
  assertReadEnabled();
  if (viewportId.isNull()) return;
  for (const OverrideKind& kind : kOverrideKinds) {
    const OdDbObjectId xrecordId = dictionaryEntry(xdictionaryId(), kind.xrecord);
    if (xrecordId.isNullOrErased()) continue;
    OdDbObjectPtr object = xrecordId.openObject(OdDb::kForWrite);
    OdDbXrecordPtr xrecord = OdDbXrecord::cast(object.get());
    if (!xrecord) continue;
    std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(xrecord->rbChain().get());
    bool removed = false;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      if (items[i]->restype() != 102 || items[i]->getString() != OdString(kind.tag)) continue;
      if (items[i + 1]->restype() != 335 || items[i + 1]->getObjectId() != viewportId) continue;
      // The group starts with its tag at i and the viewport at i + 1, so the search for the
      // closing "}" begins at i + 2. For 102 tag, 335 viewport, 62 3, 102 "}" with i = 0 the
      // search stops at 3, end becomes 4 and all four items go. A group without a closing item is
      // cut to the end of the chain.
      std::size_t end = i + 2;
      while (end < items.size() && !(items[end]->restype() == 102 && items[end]->getString() == OdString(u"}"))) ++end;
      if (end < items.size()) ++end;  // the closing "}" goes too
      items.erase(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(end));
      removed = true;
      break;
    }
    if (!removed) continue;
    // An xrecord left empty is taken out of the extension dictionary and erased. drawInWorld
    // judges by the mere presence of these xrecords, so an empty one would still make the layer
    // count as overridden.
    if (items.empty()) {
      OdDbObjectPtr dictionaryObject = xdictionaryId().openObject(OdDb::kForWrite);
      if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryObject.get())) dictionary->remove(kind.xrecord);
      xrecord->setErasedState(true);
    } else {
      xrecord->setFromRbChain(OdDbRoundTrip::fromList(items).get());
    }
  }
  // Clears the computed bit as well, which makes the next drawInWorld look at the extension
  // dictionary again.
  OdDbLayerTableRecordImpl::getImpl(this)->m_overrideCache = 0;
}

// ---- description and transparency -------------------------------------------------------------

namespace {
constexpr const OdChar* kDescriptionApp = u"AcAecLayerStandard";
constexpr const OdChar* kTransparencyApp = u"AcCmTransparency";
}  // namespace

// The description is the second 1000 string of the application's xdata; the first one is skipped.
// The walk starts behind the leading 1001 item and ends at another 1001, where the data of a
// different application would begin. Fewer than two strings give an empty description.
OdString OdDbLayerTableRecord::description() const {
  assertReadEnabled();
  OdResBufPtr chain = xdataForApplication(kDescriptionApp);
  int seen = 0;
  for (OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item; item = item->next()) {
    if (item->restype() == 1001) break;
    if (item->restype() == 1000 && ++seen == 2) return item->getString();
  }
  return OdString();
}

// Changes only the second string and writes the rest of the application's items back unchanged.
// The application has to be registered before its xdata is first attached, hence the error thrown
// when there is no database and no chain yet.
void OdDbLayerTableRecord::setDescription(const OdString& text) {
  assertWriteEnabled();
  OdResBufPtr chain = xdataForApplication(kDescriptionApp);
  if (chain.isNull()) {
    OdDbDatabase* db = hostDatabase();
    if (!db) throw OdError(eNoDatabase);
    db->addRegisteredApplication(kDescriptionApp);
    chain = OdResBuf::newRb(1001, OdString(kDescriptionApp));
  }
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(chain.get());
  std::vector<std::size_t> strings;
  for (std::size_t i = 1; i < items.size(); ++i)
    if (items[i]->restype() == 1000) strings.push_back(i);
  // Pads the chain until a second string exists. A new chain holds just the 1001 item at 0, so
  // empty strings are added at 1 and 2 and the text goes into 2.
  while (strings.size() < 2) {
    items.push_back(OdResBuf::newRb(1000, OdString()));
    strings.push_back(items.size() - 1);
  }
  items[strings[1]]->setString(text);
  setXData(OdDbRoundTrip::fromList(items).get());
}

// Reads the first 1071 item of the transparency xdata once and keeps the word. A layer without
// that xdata caches 0, so a missing value is not searched for again either. Code that replaces
// this xdata by another route than setTransparency has to reset the cache, or the old word is
// still answered.
OdUInt32 OdDbLayerTableRecordImpl::transparencyWord(const OdDbObject* layer) {
  if (m_transparencyCache) return *m_transparencyCache;
  OdUInt32 word = 0;
  OdResBufPtr chain = layer->xdataForApplication(kTransparencyApp);
  for (OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item; item = item->next()) {
    if (item->restype() == 1071) {
      word = OdUInt32(item->getInt32());
      break;
    }
  }
  m_transparencyCache = std::make_shared<const OdUInt32>(word);
  return word;
}

OdUInt32 OdDbLayerTableRecord::transparency() const {
  assertReadEnabled();
  return OdDbLayerTableRecordImpl::getImpl(this)->transparencyWord(this);
}

// Replaces the application's whole xdata with a single 1071 item. The cache is set last, to the
// same word, so that a read after the call does not return the earlier value.
void OdDbLayerTableRecord::setTransparency(OdUInt32 transparency) {
  assertWriteEnabled();
  if (OdDbDatabase* db = hostDatabase()) db->addRegisteredApplication(kTransparencyApp);
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(kTransparencyApp));
  // Going through OdInt32 keeps the bit pattern: a word with its top bit set is stored as a
  // negative number, and the cast back in transparencyWord restores it.
  chain->setNext(OdResBuf::newRb(1071, OdInt64(OdInt32(transparency))).get());
  setXData(chain.get());
  OdDbLayerTableRecordImpl::getImpl(this)->m_transparencyCache = std::make_shared<const OdUInt32>(transparency);
}

// ---- drawing ---------------------------------------------------------------------------------

OdUInt32 OdDbLayerTableRecord::setAttributesForDraw(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  OdGiLayerTraitsPtr layerTraits = OdGiLayerTraits::cast(traits);
  // Before the interface classes are registered the class query cannot answer.
  if (layerTraits.isNull()) layerTraits = dynamic_cast<OdGiLayerTraits*>(traits);
  if (layerTraits.isNull()) return 0;
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  // The state goes back to the caller as bits, while colour, styles and weights are set on the
  // traits. Layer "0" gets kByBlock. The ids are taken through the resolving getters, so defaults
  // are filled in here if nobody asked for them before.
  OdUInt32 bits = 0;
  if (record->m_name == OdString(u"0")) bits |= OdGiLayerTraits::kByBlock;
  if (record->m_recordFlags & OdDbLayerTableRecordImpl::kFrozenBit) bits |= OdGiLayerTraits::kFrozen;
  if (record->m_off) bits |= OdGiLayerTraits::kOff;
  if (record->isPlottableForOutput()) bits |= OdGiLayerTraits::kPlottable;
  if (record->m_recordFlags & OdDbLayerTableRecordImpl::kLockedBit) bits |= OdGiLayerTraits::kLocked;
  layerTraits->setColor(record->m_color.entityColor());
  layerTraits->setPlotStyleName(3, record->resolvedPlotStyleNameId().stub());
  layerTraits->setLineType(record->resolvedLinetypeId().stub());
  layerTraits->setLineWeight(odDbLineweightOfIndex(record->m_lineweightIndex));
  layerTraits->setMaterial(record->resolvedMaterialId().stub());
  layerTraits->setTransparency(record->transparencyWord(this));
  return bits;
}

// True means that the layer looks the same in all viewports, because none of the override xrecords
// exists. The answer is computed once and kept in two bits, one for "computed" and one for "has
// overrides"; without the first, a cached "none" would look like a cache never filled. An override
// xrecord added later is not noticed until m_overrideCache is set to 0.
bool OdDbLayerTableRecord::drawInWorld() const {
  assertReadEnabled();
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  if (!(record->m_overrideCache & OdDbLayerTableRecordImpl::kOverridesComputed)) {
    bool any = false;
    for (const OverrideKind& kind : kOverrideKinds)
      any = any || !dictionaryEntry(xdictionaryId(), kind.xrecord).isNullOrErased();
    record->m_overrideCache = OdUInt8(OdDbLayerTableRecordImpl::kOverridesComputed |
                                      (any ? OdDbLayerTableRecordImpl::kHasOverrides : 0));
  }
  return !(record->m_overrideCache & OdDbLayerTableRecordImpl::kHasOverrides);
}

// Sets all five overridable properties, not just those that are overridden, since each getter
// falls back to the layer's value. The traits thus end up complete, whatever an earlier layer left
// in them.
void OdDbLayerTableRecord::applyViewportTraits(OdGiSubEntityTraits* traits, const OdDbObjectId& viewportId) const {
  if (!traits) return;
  traits->assignTrueColor(colorForViewport(viewportId).entityColor());
  traits->assignPlotStyleName(3, plotStyleNameIdForViewport(viewportId).stub());
  traits->assignLineType(linetypeIdForViewport(viewportId).stub());
  traits->assignLineWeight(lineweightForViewport(viewportId));
  traits->assignTransparency(transparencyForViewport(viewportId));
}

void OdDbLayerTableRecord::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  if (!viewportDraw) return;
  applyViewportTraits(&viewportDraw->entityTraits(), OdDbObjectId(viewportDraw->viewportEntityId()));
}

// ---- erase and rename --------------------------------------------------------------------------

OdResult OdDbLayerTableRecord::eraseHook(bool erasing) {
  // Only erasing is guarded; unerasing goes straight to the base class. Layer "0" and the
  // database's current layer are refused. The id is tested for null first, so a layer not yet
  // added cannot match a null CLAYER.
  if (erasing) {
    OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
    if (record->m_name == OdString(u"0")) return eCannotBeErased;
    OdDbDatabase* db = record->database();
    if (db && !record->objectId().isNull() && db->getCLAYER() == record->objectId()) return eCannotBeErased;
  }
  return OdDbSymbolTableRecord::eraseHook(erasing);
}

// The check runs before the base class call, so a refused rename throws with name and index
// untouched. Setting "0" to "0" again is allowed.
void OdDbLayerTableRecordImpl::setNameAndIndex(const OdString& name) {
  // The database's layer "0" keeps its name; a free-standing copy of it (no id yet) may be
  // named freely before it is added.
  if (!objectId().isNull() && m_name == OdString(u"0") && name != OdString(u"0")) throw OdError(eInvalidInput);
  OdDbSymbolTableRecordImpl::setNameAndIndex(name);
}
