// What a material's file record cannot hold travels in xrecords of its extension dictionary:
// the second tiling of a map ("<CHANNEL>TILE"), the advanced group ("ADVMATERIAL"), procedural
// textures ("<CHANNEL>" with a "Container" marker) and, for files up to R2004, the properties of
// the R2007 record ("ACAD_XREC_ROUNDTRIP"). After a load they come back and the records go.
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
// Records are looked up by these exact names, so changing one leaves the records of existing files
// unread in their dictionaries.
constexpr const OdChar* kAdvancedKey = u"ADVMATERIAL";
constexpr const OdChar* kRoundTripKey = u"ACAD_XREC_ROUNDTRIP";
// Inclusive limit: a file of version 25 still has its round-trip record read, one of version 26
// does not.
constexpr int kLastVersionWithRoundTrip = 25;
// Bounds the recursion of variantFromChain, whose nesting is dictated by the file. The outermost
// variant has depth 0, and one at depth 16 takes no elements, so at most 17 calls are on the
// stack.
constexpr int kDeepestChainVariant = 16;

// Opens the extension dictionary for write, because a reader that succeeds removes its entry from
// it. A null result means there is nothing to restore, and every caller then returns without
// touching the material.
OdDbDictionaryPtr openMaterialXdict(const OdDbObjectId& id) {
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr opened;
  if (id.tryOpenReferenced(opened, OdDb::kForWrite) != eOk || !opened) return OdDbDictionaryPtr();
  return OdDbDictionary::cast(opened.get());
}

// The xrecord stored under `key`, opened for read; null when absent or of another class.
OdDbXrecordPtr openMaterialRecord(OdDbDictionary* dictionary, const OdString& key) {
  const OdDbObjectId id = dictionary->getAt(key);
  OdDbObjectPtr held;
  if (id.isNullOrErased() || id.tryOpenReferenced(held, OdDb::kForRead) != eOk || !held) return {};
  return OdDbXrecord::cast(held.get());
}

// Erases the record, removes its entry, and erases the dictionary once it is empty.
void dropMaterialRecord(OdDbDictionary* dictionary, const OdString& key, OdDbXrecord* record) {
  // openMaterialRecord opened the record for read only, so it has to be upgraded before it can be
  // erased.
  record->upgradeToWrite();
  record->setErasedState(true);
  dictionary->removeEntryByName(key);
  // Entries of other owners keep the dictionary alive. Once it is erased, the readers that follow
  // get null from openMaterialXdict, which is why each of them opens it anew instead of sharing
  // one pointer.
  if (dictionary->numEntries() == 0) dictionary->setErasedState(true);
}

// True when the code is the source group of some channel. readContainerRecord uses it to tell a
// wood or marble texture, which follows such a group, from a generic texture, which starts
// directly with its variant.
bool isSourceGroup(int code) {
  for (int channel = 0; channel < kOdDbMaterialChannels; ++channel)
    if (odMaterialChannelSourceGroup(channel) == code) return true;
  return false;
}

// The wood or marble texture groups from `item` on (kind 277, colours 278-281/140/141/145/146/
// 95-98, values 142-144 wood and 147/148 marble); stops before the first item of another code.
OdGiMaterialTexturePtr textureFromChain(const OdResBuf*& item) {
  // Stays null until a 277 item names a known kind. Groups of this family met before that, or
  // after an unknown kind, are consumed without effect, and a second 277 starts over with a fresh
  // texture.
  OdSmartPtr<OdGiTwoColorTexture> texture;
  // Changes one field of a colour by copying the record, editing the copy and setting it back, so
  // the fields read from earlier items survive.
  const auto colorPart = [&](bool first, const auto& change) {
    if (texture.isNull()) return;
    OdGiMaterialColorRecord color = first ? texture->firstColor() : texture->secondColor();
    change(color);
    if (first)
      texture->setFirstColor(color);
    else
      texture->setSecondColor(color);
  };
  const auto isWood = [&]() { return dynamic_cast<OdGiWoodTexture*>(texture.get()) != nullptr; };
  for (; item; item = item->next()) {
    const int code = item->restype();
    // Worked out again for each item, since a 277 may just have replaced the texture. Only two
    // classes are created here, so a texture that is not wood is marble. Groups of the other kind
    // are skipped, not treated as the end.
    const bool wood = !texture.isNull() && isWood();
    const bool marble = !texture.isNull() && !wood;
    switch (code) {
      case 277:
        if (item->getInt16() == OdGiProceduralTexture::kWood)
          texture = OdGiWoodTexture::createObject();
        else if (item->getInt16() == OdGiProceduralTexture::kMarble)
          texture = OdGiMarbleTexture::createObject();
        else
          texture.release();
        break;
      case 278:
      case 279:
        if (wood)
          colorPart(code == 278, [&](OdGiMaterialColorRecord& c) { c.source = item->getInt16(); });
        break;
      case 280:
      case 281:
        if (marble)
          colorPart(code == 280, [&](OdGiMaterialColorRecord& c) { c.source = item->getInt16(); });
        break;
      case 140:
      case 141:
        if (wood)
          colorPart(code == 140, [&](OdGiMaterialColorRecord& c) { c.factor = item->getDouble(); });
        break;
      case 145:
      case 146:
        if (marble)
          colorPart(code == 145, [&](OdGiMaterialColorRecord& c) { c.factor = item->getDouble(); });
        break;
      case 95:
      case 96:
        if (wood)
          colorPart(code == 95, [&](OdGiMaterialColorRecord& c) {
            // The packed colour is stored as a signed 32-bit value; the cast keeps its bits even
            // when the top one is set and the number reads as negative.
            c.color.setColor(OdUInt32(item->getInt32()));
          });
        break;
      case 97:
      case 98:
        if (marble)
          colorPart(code == 97, [&](OdGiMaterialColorRecord& c) {
            c.color.setColor(OdUInt32(item->getInt32()));
          });
        break;
      case 142:
      case 143:
        if (wood)
          (code == 142 ? texture->setParameter1(item->getDouble())
                       : texture->setParameter2(item->getDouble()));
        break;
      case 144:
        if (wood) static_cast<OdGiWoodTexture*>(texture.get())->setParameter3(item->getDouble());
        break;
      case 147:
      case 148:
        if (marble)
          (code == 147 ? texture->setParameter1(item->getDouble())
                       : texture->setParameter2(item->getDouble()));
        break;
      default:
        // `item` is a reference, so the caller goes on from this foreign item. In the round-trip
        // record, the texture after group 171 ends here at 175, which is the next code that reader
        // expects.
        return OdGiMaterialTexturePtr(texture.get());
    }
  }
  return OdGiMaterialTexturePtr(texture.get());
}

// A variant in its DXF groups, read from a chain (the generic texture of a "Container" record).
// Leaves `item` on the first item after the variant; every step takes at least one item.
OdGiVariantPtr variantFromChain(const OdResBuf*& item, int depth) {
  OdGiVariantPtr variant = OdGiVariant::createObject();
  // A simple value returns as soon as it is read, while named elements (300) gather in the same
  // variant until 292 closes it. For example 300 "A", 271 5, 300 "B", 469 0.5, 292 gives one
  // variant with A = 5 and B = 0.5. An empty chain gives a variant with nothing assigned.
  while (item) {
    switch (item->restype()) {
      case 62: {
        OdCmEntityColor color;
        color.setColorIndex(item->getInt16());
        item = item->next();
        // A colour may span several items. The index comes first, and a following 420 replaces it
        // with red, green and blue from the high to the low byte: 0x204060 gives 32, 64, 96.
        if (item && item->restype() == 420) {
          color.setRgbBytes(OdUInt8(item->getInt32() >> 16), OdUInt8(item->getInt32() >> 8),
                            OdUInt8(item->getInt32()));
          item = item->next();
        }
        // These two trailing items belong to the colour and are dropped. Left in the chain, the
        // 291 would no longer be tied to it and the caller would meet it as an item of its own.
        if (item && item->restype() == 430) item = item->next();
        if (item && item->restype() == 291) item = item->next();
        variant->assignColor(color);
        return variant;
      }
      case 271:
        variant->assignInt(item->getInt16()), item = item->next();
        return variant;
      case 291:
        variant->assignBool(item->getInt16() != 0), item = item->next();
        return variant;
      case 469:
        variant->assignDouble(item->getDouble()), item = item->next();
        return variant;
      case 301:
        variant->assignString(item->getString()), item = item->next();
        return variant;
      case 292:
        item = item->next();
        return variant;
      case 300: {
        const OdString name = item->getString();
        item = item->next();
        if (depth >= kDeepestChainVariant) return variant;
        OdGiVariantPtr element = variantFromChain(item, depth + 1);
        variant->setElem(name, *element);
        break;  // the element's reader stopped on the item after it
      }
      default:
        item = item->next();
        break;
    }
  }
  return variant;
}
}  // namespace

void OdDbMaterialImpl::restoreFromExtDictAfterLoad(OdDbObject* material, int /*format*/,
                                                   int version) {
  // The order matters: the readers up to here and the tile loop fill the stored maps and plain
  // members, so they run before restoreLiveMaps(). The container records write straight into
  // m_live and therefore come after it.
  if (version <= kLastVersionWithRoundTrip) readRoundTripRecord(material);
  readAdvancedRecord(material);
  for (int channel = 0; channel < kOdDbMaterialChannels; ++channel)
    readTileRecord(material, channel);
  restoreLiveMaps();
  // A texture that cannot be made (a generic one while the graphics classes are not loaded)
  // leaves its record in place and does not keep the other channels from theirs.
  for (int channel = 0; channel < kOdDbMaterialChannels; ++channel) {
    try {
      readContainerRecord(material, channel);
    } catch (const OdError&) {
    }
  }
}

void OdDbMaterialImpl::readRoundTripRecord(OdDbObject* /*material*/) {
  OdDbDictionaryPtr dictionary = openMaterialXdict(rare().m_xDictionaryId);
  if (dictionary.isNull()) return;
  OdDbXrecordPtr record = openMaterialRecord(dictionary.get(), kRoundTripKey);
  if (record.isNull()) return;
  OdResBufPtr chain = record->rbChain();
  const OdResBuf* item = chain.get();
  // Anything ahead of the 102 "MATERIAL" marker is skipped. Without the marker the record is left
  // in place and no member changes.
  while (item && !(item->restype() == 102 && item->getString() == OdString(u"MATERIAL")))
    item = item->next();
  if (!item) return;
  item = item->next();
  // The sequence is strict, and the position decides the meaning, not the code: 149 occurs twice,
  // first for self-illumination and then for reflectivity. The last six codes are the sources of
  // maps 0 to 5.
  const int order[] = {148, 149, 149, 93, 94, 282, 72, 77, 171, 175, 179, 273};
  int at = 0;
  for (const int code : order) {
    if (!item || item->restype() != code)
      return;  // broken off: what was read stays, and the record
    switch (at++) {
      case 0:
        m_translucence = item->getDouble();
        break;
      case 1:
        m_selfIllumination = item->getDouble();
        break;
      case 2:
        m_reflectivity = item->getDouble();
        break;
      case 3:
        m_illuminationModel = item->getInt32();
        break;
      case 4:
        m_channelFlags = item->getInt32();
        break;
      case 5:
        m_mode = item->getInt16();
        break;
      default: {
        // `at` was already incremented by the switch: code 72 sits at position 6, so `at` is 7 and
        // the map is 0; code 273 at position 11 gives map 5.
        OdGiMaterialMapRecord& map = m_stored[at - 7];
        map.source = item->getInt16();
        item = item->next();
        if (map.source == OdGiMaterialMapRecord::kProcedural) map.texture = textureFromChain(item);
        // The item after this map is already current, so the shared advance below the switch must
        // be skipped, or the next map's source would be lost.
        continue;
      }
    }
    item = item->next();
  }
  dropMaterialRecord(dictionary.get(), kRoundTripKey, record.get());
}

void OdDbMaterialImpl::readAdvancedRecord(OdDbObject* /*material*/) {
  OdDbDictionaryPtr dictionary = openMaterialXdict(rare().m_xDictionaryId);
  if (dictionary.isNull()) return;
  OdDbXrecordPtr record = openMaterialRecord(dictionary.get(), kAdvancedKey);
  if (record.isNull()) return;
  OdResBufPtr chain = record->rbChain();
  // Unlike the round-trip record, the groups may come in any order. An absent one leaves its
  // member as it was, and of a repeated one the last value wins.
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    switch (item->restype()) {
      case 270:
        m_luminanceMode = item->getInt16();
        break;
      case 272:
        m_globalIllumination = item->getInt16();
        break;
      case 273:
        m_finalGather = item->getInt16();
        break;
      case 290:
        m_twoSided = item->getInt16() != 0;
        break;
      case 293:
        m_anonymous = item->getInt16() != 0;
        break;
      case 460:
        m_colorBleedScale = item->getDouble();
        break;
      case 461:
        m_indirectBumpScale = item->getDouble();
        break;
      case 462:
        m_reflectanceScale = item->getDouble();
        break;
      case 463:
        m_transmittanceScale = item->getDouble();
        break;
      case 464:
        m_luminance = item->getDouble();
        break;
      default:
        break;
    }
  }
  dropMaterialRecord(dictionary.get(), kAdvancedKey, record.get());
  // Set only when a record was found, even if it held none of the known groups.
  m_hasAdvanced = true;
}

void OdDbMaterialImpl::readTileRecord(OdDbObject* /*material*/, int channel) {
  OdDbDictionaryPtr dictionary = openMaterialXdict(rare().m_xDictionaryId);
  if (dictionary.isNull()) return;
  const OdString key = OdString(odMaterialChannelName(channel)) + OdString(u"TILE");
  OdDbXrecordPtr record = openMaterialRecord(dictionary.get(), key);
  if (record.isNull()) return;
  OdResBufPtr chain = record->rbChain();
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    // Tiling goes to the stored map, which restoreLiveMaps() follows. A missing group keeps the
    // value already there.
    if (item->restype() == 270) m_stored[channel].uTiling = item->getInt16();
    if (item->restype() == 271) m_stored[channel].vTiling = item->getInt16();
  }
  dropMaterialRecord(dictionary.get(), key, record.get());
}

void OdDbMaterialImpl::readContainerRecord(OdDbObject* /*material*/, int channel) {
  OdDbDictionaryPtr dictionary = openMaterialXdict(rare().m_xDictionaryId);
  if (dictionary.isNull()) return;
  const OdString key = odMaterialChannelName(channel);
  OdDbXrecordPtr record = openMaterialRecord(dictionary.get(), key);
  if (record.isNull()) return;
  OdResBufPtr chain = record->rbChain();
  const OdResBuf* item = chain.get();
  while (item && !(item->restype() == 300 && item->getString() == OdString(u"Container")))
    item = item->next();
  if (!item) return;  // no marker: not ours, left in place
  item = item->next();
  OdGiMaterialTexturePtr texture;
  // The item after the marker decides the form. A channel source group is stepped over and a wood
  // or marble texture follows; anything else, the end of the chain included, is read as the
  // variant of a generic texture.
  if (item && isSourceGroup(item->restype())) {
    item = item->next();
    texture = textureFromChain(item);
  } else {
    OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
    OdGiVariantPtr definition = variantFromChain(item, 0);
    generic->setVariantData(definition.get());
    texture = generic;
  }
  // The live map is changed and the record dropped only after the texture has been built, so an
  // exception thrown above leaves both as they were.
  m_live[channel].texture = texture;
  m_live[channel].source = OdGiMaterialMapRecord::kProcedural;
  dropMaterialRecord(dictionary.get(), key, record.get());
}
