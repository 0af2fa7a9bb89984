// The layer record's DWG and DXF fields, its audit, and the data that keeps newer layer
// properties (lineweight, plot style, true colour, material) alive in files of older versions.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTable.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/traits/OdAciPalette.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace OdDbStyleFiling;

// Needed by the DXF reader: group 370 holds a lineweight value, while the record keeps an index.
OdUInt8 odDbIndexOfLineweight(int lineweight);

namespace {
// The linetype of that name in the database's linetype table; `opened` false when the table
// cannot be opened (yet).
OdDbObjectId linetypeByName(OdDbDatabase* db, const OdString& name, bool& opened) {
  // Cleared first, so each early return reports that the table was out of reach. A null id with
  // `opened` true means something else: the table was there but has no such name.
  // resolveLinetypeName relies on that difference to decide whether waiting can help.
  opened = false;
  if (!db) return OdDbObjectId();
  OdDbObjectPtr object;
  if (db->idOfLinetypeTable().tryOpenReferenced(object, OdDb::kForRead) != eOk)
    return OdDbObjectId();
  OdDbLinetypeTable* table = OdDbLinetypeTable::cast(object.get()).get();
  if (!table) return OdDbObjectId();
  opened = true;
  return table->findIdByName(name);
}

// Sets the layer's linetype by name once the whole DXF file is read.
class LinetypeDxfLoadResolver : public DxfLoadResolver {
 public:
  // Keeps the layer's id and not a pointer, because resolve runs later and has to open the layer
  // again for write.
  void set(const OdDbObjectId& layerId, const OdString& name) {
    m_layerId = layerId;
    m_name = name;
  }
  void resolve(OdDbDxfFiler* /*filer*/) override {
    // The layer may have been erased between its own reading and the end of the load.
    if (m_layerId.isNullOrErased()) return;
    OdDbObjectPtr object = m_layerId.openObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object.get());
    if (layer.isNull()) return;
    bool opened = false;
    // `opened` is not looked at here, as there is no later moment to wait for. A name still not
    // found hands the setter a null id.
    layer->setLinetypeObjectId(linetypeByName(layer->hostDatabase(), m_name, opened));
  }

 private:
  OdDbObjectId m_layerId;
  OdString m_name;
};

// Sets the linetype at once when the linetype table can be opened, even to null for an unknown
// name. Otherwise the name is left to a LinetypeDxfLoadResolver, since a DXF file may mention a
// linetype before its table can be opened.
void resolveLinetypeName(OdDbLayerTableRecord* layer, OdDbDxfFiler* filer, const OdString& name) {
  bool opened = false;
  const OdDbObjectId id = linetypeByName(databaseOf(filer, layer), name, opened);
  if (opened) {
    OdDbLayerTableRecordImpl::getImpl(layer)->m_linetypeId = id;
    return;
  }
  // Only a full DXF load has a controller of this kind, and the deferred path depends on it. With
  // other filers the layer keeps the linetype id it had.
  if (!dynamic_cast<OdDxfLoaderController*>(filer->controller())) return;
  OdSmartPtr<LinetypeDxfLoadResolver> resolver =
      OdRxObjectImpl<LinetypeDxfLoadResolver>::createObject();
  resolver->set(layer->selfId(), name);
  odRegisterDxfLoadResolver(resolver.get(), filer);
}

// DXF 62: the sign carries the off state; a bad index is repaired to 7.
void readSignedColor(OdDbLayerTableRecord* layer, OdDbDxfFiler* filer) {
  // Splits one signed number into state and colour: -3 gives an off layer of colour 3, and 3 gives
  // the same colour with the layer on. Zero counts as on and is then repaired to 7. -32768 has no
  // positive 16-bit counterpart, so it stays outside 1..255 and is repaired to 7 as well, with the
  // layer off.
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(layer);
  OdInt16 index = filer->rdInt16();
  if (index < 0) {
    record->m_off = 1;
    index = OdInt16(-index);
  } else {
    record->m_off = 0;
  }
  odDbRepairLayerColorIndex(index, filer, layer);
  // Starts from a fresh colour, which drops a true colour or colour name read earlier. Groups 420
  // and 430 therefore have to follow 62, the order in which writeDxfFields puts them out.
  record->m_color = OdCmColor();
  record->m_color.setColorIndex(index);
}
}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbLayerTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  // Reads fields without tags, so the order and the version limits must mirror writeDwgFields
  // exactly. One value too many or too few would shift everything read after it.
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // Up to version 21 the state is four separate booleans. Plottable, lineweight and plot style are
  // not in the stream, so those members keep their values; convertAfterLoad can restore them from
  // the round-trip data.
  if (version <= 21) {
    record->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kFrozenBit), filer->rdBool());
    record->m_off = filer->rdBool() ? 1 : 0;
    record->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kFrozenInNewViewportsBit), filer->rdBool());
    record->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kLockedBit), filer->rdBool());
  } else {
    // From version 22 the state is one packed word: bits 0 to 4 are flags and bits 5 to 9 the
    // lineweight index. For example 1009 is 1 + 16 + 31 * 32: frozen, plottable, lineweight index
    // 31. These bits are not those of m_recordFlags: locked is 8 here and 4 there, so each bit is
    // moved by hand.
    const OdUInt16 flags = OdUInt16(filer->rdInt16());
    record->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kFrozenBit), (flags & 1) != 0);
    record->m_off = (flags & 2) ? 1 : 0;
    record->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kFrozenInNewViewportsBit), (flags & 4) != 0);
    record->setFlag(OdUInt8(OdDbLayerTableRecordImpl::kLockedBit), (flags & 8) != 0);
    record->m_plottable = (flags & 16) ? 1 : 0;
    record->m_lineweightIndex = OdUInt8((flags >> 5) & 0x1F);
    record->m_plotStyleNameId = filer->rdHardPointerId();
  }
  record->m_color.readDwgColor(filer);
  // A layer cannot take its colour from a block.
  if (record->m_color.isByBlockMethod() ||
      (record->m_color.isByACI() && record->m_color.colorIndex() == 0)) {
    record->m_color = OdCmColor();
    record->m_color.setColorIndex(7);
  }
  // The linetype is in the stream for every version, the material before it from 26 on, the extra
  // id after it from 30 on. The linetype is only acted on once the last id has been read.
  if (version >= 26) record->m_materialId = filer->rdHardPointerId();
  const OdDbObjectId linetype = filer->rdHardPointerId();
  if (version >= 30) record->m_extraHardPointerId = filer->rdHardPointerId();
  OdDbDatabase* db = databaseOf(filer, this);
  if (!linetype.isNull()) {
    setLinetypeObjectId(linetype);
  } else if (db) {
    // A null linetype in the file is replaced by ByLayer and reported, to the audit when the filer
    // carries one, else as a warning. Without a database there is nothing to replace it with, and
    // m_linetypeId stays as it was.
    record->m_linetypeId = db->idOfByLayerLinetype();
    if (OdDbAuditInfo* audit = filer->auditInfo()) {
      OdString value, fix;
      value.format(u"LineType Id %ls", OdDbHandle(linetype.handle()).ascii().c_str());
      fix.format(u"Set to default LineType \"%ls\"", u"ByLayer");
      audit->printError(odDbGetObjectName(this), value, u"Invalid", fix);
      audit->addErrorsFound(1);
      audit->addErrorsFixed(1);
    } else {
      warn(db, odDbGetObjectName(this) + u": Undefined LineType");
    }
  }
  return eOk;
}

void OdDbLayerTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  // The resolved...Id calls below store what they resolve, so writing a layer can fill in its null
  // plot style, material and linetype although this method is const.
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  const bool frozen = (record->m_recordFlags & OdDbLayerTableRecordImpl::kFrozenBit) != 0;
  const bool newViewports =
      (record->m_recordFlags & OdDbLayerTableRecordImpl::kFrozenInNewViewportsBit) != 0;
  const bool locked = (record->m_recordFlags & OdDbLayerTableRecordImpl::kLockedBit) != 0;
  if (version <= 21) {
    filer->wrBool(frozen);
    filer->wrBool(record->m_off != 0);
    filer->wrBool(newViewports);
    filer->wrBool(locked);
  } else {
    OdUInt16 flags = 0;
    if (frozen) flags |= 1;
    if (record->m_off) flags |= 2;
    if (newViewports) flags |= 4;
    if (locked) flags |= 8;
    // Asks for the effective state and not m_plottable, so "Defpoints" is written as not plottable
    // even when its own flag is set.
    if (record->isPlottableForOutput()) flags |= 16;
    // Five bits hold indices 0 to 31. The mask keeps a larger value from spilling into the bits
    // above; the default 31 becomes 992.
    flags = OdUInt16(flags | ((record->m_lineweightIndex & 0x1F) << 5));
    filer->wrInt16(OdInt16(flags));
    filer->wrHardPointerId(record->resolvedPlotStyleNameId());
  }
  record->m_color.writeDwgColor(filer);
  if (version >= 26) filer->wrHardPointerId(record->resolvedMaterialId());
  filer->wrHardPointerId(record->resolvedLinetypeId());
  // Written as it was read, without being resolved, because the record only carries it along.
  if (version >= 30) filer->wrHardPointerId(record->m_extraHardPointerId);
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbLayerTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this class's subclass marker there are no layer groups to read; the record keeps its
  // values and the read still succeeds.
  if (!filer->atSubclassData(desc()->name())) return eOk;
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  while (!atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 2:
        // Assigned directly, so the checks of setNameAndIndex, such as the one protecting layer
        // "0", do not run while loading.
        record->m_name = filer->rdString();
        break;
      case 70:
        record->m_recordFlags = OdUInt8(filer->rdInt16());
        break;
      case 62:
        readSignedColor(this, filer);
        break;
      case 420:
        // The file holds only the 24-bit RGB value, and the method byte 0xC2 marks it as a true
        // colour. For example 0x112233 is stored as 0xC2112233. The mask removes anything a file
        // has in the top byte.
        record->m_color.setColor(0xC2000000u | (OdUInt32(filer->rdInt32()) & 0xFFFFFFu));
        break;
      case 430:
        record->m_color.setNamesFromKey(filer->rdString());
        break;
      case 290:
        record->m_plottable = filer->rdBool() ? 1 : 0;
        break;
      case 347:
        record->m_materialId = filer->rdObjectId();
        break;
      case 348:
        record->m_extraHardPointerId = filer->rdObjectId();
        break;
      case 370:
        record->m_lineweightIndex = odDbIndexOfLineweight(filer->rdInt16());
        break;
      case 390:
        record->m_plotStyleNameId = filer->rdObjectId();
        break;
      case 6:
        resolveLinetypeName(this, filer, filer->rdString());
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbLayerTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfFields(filer);
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // An off layer is marked by the sign alone, so colour 3 goes out as -3; readSignedColor takes it
  // apart again.
  filer->wrInt16(62, signedColorIndex(true));
  // Follows 62, which then serves as the index for readers without true colour. Group 430 is
  // nested here because a name is only written together with its true colour.
  if (version >= 24 && record->m_color.isByColor()) {
    filer->wrInt32(420, OdInt32(record->m_color.color() & 0xFFFFFFu));
    if (!record->m_color.colorName().isEmpty()) filer->wrString(430, record->m_color.namesKey());
  }
  filer->wrString(6, odDbRecordNameOf(record->resolvedLinetypeId()));
  if (version >= 22) {
    const bool plottable = record->isPlottableForOutput();
    // A new record starts out plottable, so in a file only the exception needs a group. A bag
    // filer gets the value either way, because a missing 290 leaves the receiving record's flag
    // unchanged.
    if (!plottable || filer->filerType() == OdDb::kBagFiler) filer->wrBool(290, plottable);
    // Writes the lineweight itself and not the index: the default index 31 goes out as -3.
    filer->wrInt16(370, OdInt16(odDbLineweightOfIndex(record->m_lineweightIndex)));
    filer->wrObjectId(390, record->resolvedPlotStyleNameId());
  }
  if (version >= 26) filer->wrObjectId(347, record->resolvedMaterialId());
  if (version >= 30) filer->wrObjectId(348, record->m_extraHardPointerId);
}

OdResult OdDbLayerTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  // This reader does not go through the base class's read, so it checks write access and takes the
  // name and flags itself. It runs to the end of the object because it looks for no subclass
  // markers.
  assertWriteEnabled();
  OdDbLayerTableRecordImpl* record = OdDbLayerTableRecordImpl::getImpl(this);
  while (!filer->atEndOfObject()) {
    switch (filer->nextItem()) {
      case 2:
        record->m_name = filer->rdString();
        break;
      case 6: {
        bool opened = false;
        // Looked up at once, with no deferral as in readDxfFields. When the name or the table is
        // not found the id becomes null, and resolvedLinetypeId settles it on first use.
        record->m_linetypeId = linetypeByName(filer->database(), filer->rdString(), opened);
        break;
      }
      case 62:
        readSignedColor(this, filer);
        break;
      case 70:
        record->m_recordFlags = OdUInt8(filer->rdInt16());
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbLayerTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfR12Fields(filer);
  // Of the layer's own properties only the signed colour and the linetype name are written here;
  // lineweight, plot style, true colour and material are not.
  filer->wrInt16(62, signedColorIndex(true));
  filer->wrString(6, odDbRecordNameOf(OdDbLayerTableRecordImpl::getImpl(this)->resolvedLinetypeId()));
}

// ---- audit -----------------------------------------------------------------------------------

void OdDbLayerTableRecordImpl::auditLayer(OdDbObject* layer, OdDbAuditInfo* auditInfo) {
  // Checks colour, linetype, plot style and material in turn. Each failure is printed and counted,
  // but repaired only when the audit wants fixes; the totals are handed over once at the end.
  // Colour can be checked without a database, while the others need its tables and dictionaries.
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(layer);
  OdDbDatabase* db = database();
  int errors = 0;
  // Colour.
  const OdUInt8 method = m_color.colorMethodByte();
  const OdInt16 index = m_color.colorIndex();
  OdString value, rule, fixText;
  bool badColor = false;
  // The branches exclude each other, so a colour counts as one error at most. An indexed colour
  // must be 1..255, which refuses 0 and 256; a foreground colour must have index 7; a true colour
  // passes without an index check; any other method is refused.
  if (method == OdCmEntityColor::kByACI && (index < 1 || index > 255)) {
    value.format(u"Color index %d", int(index));
    rule = u"Not 1..255";
    fixText.format(u"Set to %d", 7);
    badColor = true;
  } else if (method == OdCmEntityColor::kForeground && index != 7) {
    value.format(u"Color index %d", int(index));
    rule = u"kACIforeground";
    fixText.format(u"Set to %d", 7);
    badColor = true;
  } else if (method != OdCmEntityColor::kByColor && method != OdCmEntityColor::kByACI &&
             method != OdCmEntityColor::kForeground) {
    value.format(u"Color method %d", int(method));
    rule =
        u"Not ByLayer, ByBlock, ByPen, Foreground, LayerOff, LayerFrozen, None, ByColor, or ByACI";
    fixText = u"Set to ByACI";
    badColor = true;
  }
  if (badColor) {
    ++errors;
    auditInfo->printError(name, value, rule, fixText);
    if (fix) {
      m_color = OdCmColor();
      m_color.setColorIndex(7);
    }
  }
  // Linetype.
  if (db) {
    // A null linetype is resolved first, so it is not reported merely for being null.
    const OdDbObjectId linetype = resolvedLinetypeId();
    // Both are real records, but they mean "take it from the layer" or "from the block", which
    // gives a layer itself no linetype.
    bool valid = linetype != db->idOfByLayerLinetype() && linetype != db->idOfByBlockLinetype();
    if (valid) {
      OdDbObjectPtr object;
      // Opening alone is not enough, as the id could lead to a record of another table, so the
      // class name is compared too.
      valid = linetype.tryOpenReferenced(object, OdDb::kForRead) == eOk && object.get() &&
              OdDbSymbolTableRecord::cast(object.get()) &&
              object->isA()->isDerivedFrom(OdDbObject::desc()) &&
              object->isA()->name() == OdString(u"AcDbLinetypeTableRecord");
      // A layer of this drawing must not depend on a linetype that belongs to an external
      // reference. A layer that is itself xref-dependent may use one.
      if (valid && !(m_recordFlags & kXrefDependent)) {
        const auto* target = OdDbSymbolTableRecordImpl::getImpl(object.get());
        valid = !(target->flags() & kXrefDependent);
      }
    }
    if (!valid) {
      ++errors;
      value.format(u"LineType Id %ls", OdDbHandle(linetype.handle()).ascii().c_str());
      fixText.format(u"Set to default LineType \"%ls\"", u"Continuous");
      auditInfo->printError(name, value, u"Invalid", fixText);
      if (fix) m_linetypeId = db->idOfContinuousLinetype();
    }
    // Plot style.
    if (!m_plotStyleNameId.isNull()) {
      // A null plot style is valid, since it is resolved on use. Any other id must be an entry of
      // the dictionary that is not erased; when the dictionary cannot be opened, the id counts as
      // invalid. The repair to null lets resolvedPlotStyleNameId choose the default later.
      OdDbObjectPtr dictionaryObject = db->idOfPlotStyleNameDictionary(false).openObject();
      OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
      const bool entryValid =
          !m_plotStyleNameId.isErased() && dictionary && dictionary->has(m_plotStyleNameId);
      if (!entryValid) {
        ++errors;
        value.format(u"PlotStyleName Id %ls",
                     OdDbHandle(m_plotStyleNameId.handle()).ascii().c_str());
        auditInfo->printError(name, value, u"Invalid", u"Set to Null");
        if (fix) m_plotStyleNameId = OdDbObjectId();
      }
    }
    // Material.
    if (!m_materialId.isNull()) {
      OdDbObjectPtr dictionaryObject = db->idOfMaterialDictionary(false).openObject();
      OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
      const bool materialValid =
          !m_materialId.isErased() && dictionary && dictionary->has(m_materialId);
      if (!materialValid) {
        ++errors;
        OdDbObjectId global;
        // The preferred repair is the "Global" entry, with null as the fallback when it or the
        // dictionary is absent. The choice is made even when nothing is fixed, because the message
        // names it.
        if (dictionary) global = dictionary->getAt(u"Global");
        value.format(u"Material Id %ls", OdDbHandle(m_materialId.handle()).ascii().c_str());
        auditInfo->printError(name, value, u"Invalid",
                              global.isNullOrErased() ? u"Set to Null" : u"Set to Global");
        if (fix) m_materialId = global.isNullOrErased() ? OdDbObjectId() : global;
      }
    }
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}

void OdDbLayerTableRecord::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbSymbolTableRecord::auditObject(auditInfo);
  if (!auditInfo) return;
  // auditLayer changes members directly, so write access has to be gained before it runs. An audit
  // that only reports leaves the layer open as it is.
  if (auditInfo->wantsFixes() && !isOpenForWriteFlag()) upgradeToWrite();
  OdDbLayerTableRecordImpl::getImpl(this)->auditLayer(this, auditInfo);
}

// ---- conversions -----------------------------------------------------------------------------

namespace {
// The name without its leading "*", as convertForSave leaves it and convertAfterLoad recognises
// it.
constexpr const OdChar* kSystemLights = u"ADSK_SYSTEM_LIGHTS";
}  // namespace

void OdDbLayerTableRecordImpl::convertForSave(OdDbObject* layer, int format, int version) {
  OdDbLayerTableRecord* record = OdDbLayerTableRecord::cast(layer).get();
  // Up to version 25 a hidden layer is saved under a plain name: "*ADSK_SYSTEM_LIGHTS" loses its
  // star. convertAfterLoad puts the star back for the system layers.
  if (version <= 25 && isHidden()) {
    OdString newName = m_name.mid(1);
    // A layer named just "*" has no name left, so it is erased and no round-trip data is made for
    // it.
    if (newName.isEmpty()) {
      layer->setErasedState(true);
      return;
    }
    // Tested before a counter can be added to the name. In a file where the layer is visible, the
    // description, freezing and locking discourage its use; loading takes all three back.
    if (newName == OdString(kSystemLights)) {
      record->setDescription(u"Special layer for Autodesk lights, do not use");
      setFlag(OdUInt8(kFrozenBit), true);
      setFlag(OdUInt8(kLockedBit), true);
    }
    // Each try starts from this base, so with "LAMP" and "LAMP1" taken the result is "LAMP2" and
    // not "LAMP12".
    const OdString base = newName;
    OdDbObjectPtr tableObject = layer->owningObjectId().openObject();
    const OdDbRecordTable* table = odDbRecordTable(tableObject.get());
    for (int counter = 1; table && !table->recordId(newName).isNull(); ++counter)
      newName.format(u"%ls%d", base.c_str(), counter);
    m_name = newName;
    nameChangedBesideIndex();
  }
  if (format == OdDbRoundTrip::kDwg && OdDbRoundTrip::enabled(layer)) {
    OdResBufPtr items;
    // Each property is stored as two items, a 102 item with the key and then the value: lineweight
    // index 5 becomes 102 "LINEWEIGHT", 280 5. Keys and group codes must agree with kKnown in
    // convertAfterLoad, which rejects a value with another code.
    auto pair = [&](const OdChar* key, OdResBufPtr value) {
      OdDbRoundTrip::append(items, OdResBuf::newRb(102, OdString(key)));
      OdDbRoundTrip::append(items, value);
    };
    if (version <= 21) {
      // Default values are left out here and for the two properties below. On loading, a missing
      // key leaves the new record's own default in place.
      if (m_lineweightIndex != 31)
        pair(u"LINEWEIGHT", OdResBuf::newRb(280, OdInt64(m_lineweightIndex)));
      // Stored by name and not by id, so that loading can find the entry in the dictionary again
      // or make a new one.
      const OdString styleName = record->plotStyleName();
      if (styleName.iCompare(u"Normal") != 0)
        pair(u"PLOTSTYLENAMESTR", OdResBuf::newRb(1, styleName));
      if (!isPlottableForOutput()) pair(u"PLOTBIT", OdResBuf::newRb(280, OdInt64(0)));
    }
    if (version <= 23 && m_color.isByColor()) {
      // COLORACI must come first: the loader compares it with the layer's present index before it
      // accepts COLORTRUE or COLORNAME.
      pair(u"COLORACI", OdResBuf::newRb(70, OdInt64(m_color.colorIndex())));
      pair(u"COLORTRUE", OdResBuf::newRb(90, OdInt64(OdInt32(m_color.color()))));
      if (!m_color.colorName().isEmpty())
        pair(u"COLORNAME", OdResBuf::newRb(1, m_color.colorName()));
    }
    if (version <= 25 && !m_materialId.isNull())
      pair(u"MATERIAL", OdResBuf::newRb(340, m_materialId));
    OdDbRoundTrip::appendItems(layer, items.get());
  }
  if (format != OdDbRoundTrip::kDwg && version <= 21)
    OdDbRoundTrip::clearXdataOf(layer, u"ACAD_EXEMPT_FROM_CAD_STANDARDS");
}

void OdDbLayerTableRecordImpl::convertAfterLoad(OdDbObject* layer, int format, int version) {
  OdDbSymbolTableRecordImpl::convertAfterLoad(layer, format, version);
  OdDbLayerTableRecord* record = OdDbLayerTableRecord::cast(layer).get();
  if (!record) return;
  // The system layers are hidden from this version on: their names change in place.
  if (m_name == OdString(u"*LayerNameForDynamicConstraint")) {
    // The new name already has its star, so the next test does not match it and the star is not
    // added twice.
    m_name = u"*ADSK_CONSTRAINTS";
    nameChangedBesideIndex();
  }
  if (m_name == OdString(kSystemLights) || m_name == OdString(u"ADSK_CONSTRAINTS")) {
    // Undoes the renaming of convertForSave. Only exact names match, so a layer saved as
    // "ADSK_SYSTEM_LIGHTS1" because of a clash keeps that name and stays visible.
    m_name = u"*" + m_name;
    nameChangedBesideIndex();
    // Clears the description only where its extended data exists; there is nothing to clear
    // otherwise.
    if (!record->xdataForApplication(u"AcAecLayerStandard").isNull())
      record->setDescription(OdString());
    setFlag(OdUInt8(kFrozenBit), false);
    setFlag(OdUInt8(kLockedBit), false);
  }
  OdResBufPtr data = OdDbRoundTrip::readItems(layer);
  if (data.isNull()) return;
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(data.get());
  // Collects the items whose key is not known here, in their order, so that they survive when the
  // known pairs are used up.
  std::vector<OdResBufPtr> rest;
  OdInt16 olderIndex = -1;
  // False until a COLORACI item matches, so a true colour or name without that item before it is
  // ignored.
  bool colorKept = false;
  // Every value item must have the group code of its key; a bad pair leaves the data alone.
  struct Known {
    const OdChar* key;
    int code;
  };
  static constexpr Known kKnown[] = {
      {u"LINEWEIGHT", 280}, {u"PLOTSTYLENAMESTR", 1}, {u"PLOTBIT", 280}, {u"COLORACI", 70},
      {u"COLORTRUE", 90},   {u"COLORNAME", 1},        {u"MATERIAL", 340}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Known* known = nullptr;
    if (items[i]->restype() == 102)
      for (const Known& k : kKnown)
        if (items[i]->getString() == OdString(k.key)) known = &k;
    if (!known) {
      rest.push_back(items[i]);
      continue;
    }
    // Catches a key that is the last item and a value with the wrong code, such as LINEWEIGHT
    // followed by a 70. The throw comes before the data is stored back, but members set from
    // earlier pairs keep their new values.
    if (i + 1 >= items.size() || items[i + 1]->restype() != known->code)
      throw OdError(eInvalidResBuf);
    // Steps onto the value, so that the loop's own increment moves past the whole pair.
    const OdResBuf* value = items[++i].get();
    const OdString key = known->key;
    if (key == OdString(u"LINEWEIGHT")) {
      m_lineweightIndex = OdUInt8(value->getInt16());
    } else if (key == OdString(u"PLOTSTYLENAMESTR")) {
      record->setPlotStyleName(value->getString());
    } else if (key == OdString(u"PLOTBIT")) {
      m_plottable = value->getInt16() ? 1 : 0;
    } else if (key == OdString(u"COLORACI")) {
      olderIndex = value->getInt16();
      // Tells whether the colour was edited in the older version. If the layer was saved with
      // index 1 and now has 5, the edit wins and the stored true colour is dropped; if it still
      // has 1, the true colour returns. The answer is kept in a variable because restoring the
      // true colour may change the index before COLORNAME is reached.
      colorKept = m_color.colorIndex() == olderIndex;
    } else if (key == OdString(u"COLORTRUE")) {
      if (colorKept) m_color.setColor(OdUInt32(value->getInt32()));
    } else if (key == OdString(u"COLORNAME")) {
      if (colorKept) m_color.setNames(value->getString());
    } else if (key == OdString(u"MATERIAL")) {
      m_materialId = value->getObjectId();
    }
  }
  (void)olderIndex;
  // Only unknown items are stored back. The known pairs are thereby consumed and cannot overwrite
  // later changes to the layer on another load.
  OdDbRoundTrip::storeOrErase(layer, OdDbRoundTrip::fromList(rest).get());
}
