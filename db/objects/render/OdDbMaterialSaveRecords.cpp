// Before a save to a file version, what the material's file record cannot hold goes into
// xrecords of its extension dictionary, the counterpart of OdDbMaterialRecords.cpp: a texture
// the record does not carry ("<CHANNEL>" with a "Container" marker), a second tiling
// ("<CHANNEL>TILE"), the advanced group ("ADVMATERIAL") and, for R13 to R2004 with round-trip
// saving on, the R2007 properties ("ACAD_XREC_ROUNDTRIP"). Only the stored maps and the
// dictionary change; the live maps, which the getters and drawing see, stay as they are.
#include <functional>
#include "db/core/header/OdDbSaveSettings.h"
#include "db/core/xdata/OdDbXrecDxfFiler.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
constexpr const OdChar* kAdvancedRecordKey = u"ADVMATERIAL";
constexpr const OdChar* kRoundTripRecordKey = u"ACAD_XREC_ROUNDTRIP";
constexpr const OdChar* kContainerMarker = u"Container";
// R12 and older keep no extension dictionaries; R13 to R2004 know no R2007 properties.
constexpr int kLastVersionWithoutDictionaries = 16;
constexpr int kLastVersionWithoutScalars = 25;

using RecordWriter = std::function<void(OdDbDxfFiler*)>;

// The material's extension dictionary for write, made when `create` asks and it is missing (or
// erased). Null outside a database: a record needs a database to live in.
OdDbDictionaryPtr saveRecordDictionary(OdDbObject* material, bool create) {
  if (!material->hostDatabase() || material->selfId().isNull()) return {};
  if (material->xdictionaryId().isNullOrErased()) {
    if (!create) return {};
    material->createExtensionDictionary();
  }
  OdDbObjectPtr opened;
  if (material->xdictionaryId().tryOpenReferenced(opened, OdDb::kForWrite) != eOk || !opened)
    return {};
  return OdDbDictionary::cast(opened.get());
}

// Removes the entry under `key` (of any class), marks what it held erased, and erases the
// dictionary once it is empty.
void removeSaveRecord(OdDbObject* material, const OdString& key) {
  OdDbDictionaryPtr dictionary = saveRecordDictionary(material, false);
  if (dictionary.isNull() || !dictionary->has(key)) return;
  const OdDbObjectId removed = dictionary->removeEntryByName(key);
  OdDbObjectPtr held;
  if (!removed.isNullOrErased() && removed.tryOpenReferenced(held, OdDb::kForWrite) == eOk && held)
    held->setErasedState(true);
  if (dictionary->numEntries() == 0) dictionary->setErasedState(true);
}

// The data `write` gives, as the xrecord under `key`: an xrecord there already takes the new
// data, anything else there is replaced.
void storeSaveRecord(OdDbObject* material, const OdString& key, const RecordWriter& write) {
  OdDbXrecordPtr written = OdDbXrecord::createObject();
  {
    OdStaticRxObject<OdDbXrecDxfFiler> filer(written.get(), material->hostDatabase());
    write(&filer);
  }
  OdDbDictionaryPtr dictionary = saveRecordDictionary(material, true);
  if (dictionary.isNull()) return;
  OdDbObjectPtr held;
  const OdDbObjectId existing = dictionary->getAt(key);
  if (!existing.isNullOrErased() && existing.tryOpenReferenced(held, OdDb::kForWrite) == eOk &&
      held) {
    if (OdDbXrecordPtr xrecord = OdDbXrecord::cast(held.get()); !xrecord.isNull()) {
      OdResBufPtr data = written->rbChain();
      xrecord->setFromRbChain(data.get());
      return;
    }
  }
  removeSaveRecord(material, key);
  dictionary = saveRecordDictionary(material, true);
  if (!dictionary.isNull()) dictionary->setAt(key, written.get());
}

// The wood or marble groups of a texture (kind 277, then its colours and values); the same
// codes make the texture chain of the round-trip record.
void writeTwoColorTexture(OdDbDxfFiler* filer, const OdGiTwoColorTexture& texture) {
  const bool wood = dynamic_cast<const OdGiWoodTexture*>(&texture) != nullptr;
  filer->wrInt16(277,
                 OdInt16(wood ? OdGiProceduralTexture::kWood : OdGiProceduralTexture::kMarble));
  const auto color = [&](const OdGiMaterialColorRecord& c, int method, int factor, int word) {
    if (wood)
      filer->wrInt16(method, OdInt16(c.source));
    else
      filer->wrInt8(method, OdInt8(c.source));
    filer->wrDouble(factor, c.factor);
    filer->wrInt32(word, OdInt32(c.color.color()));
  };
  if (wood) {
    color(texture.firstColor(), 278, 140, 95);
    color(texture.secondColor(), 279, 141, 96);
    filer->wrDouble(142, texture.parameter1());
    filer->wrDouble(143, texture.parameter2());
    filer->wrDouble(144, static_cast<const OdGiWoodTexture&>(texture).parameter3());
  } else {
    color(texture.firstColor(), 280, 145, 97);
    color(texture.secondColor(), 281, 146, 98);
    filer->wrDouble(147, texture.parameter1());
    filer->wrDouble(148, texture.parameter2());
  }
}
}  // namespace

void OdDbMaterialImpl::prepareForSaveVersion(OdDbObject* material, int /*format*/, int version) {
  for (int channel = 0; channel < kOdDbMaterialChannels; ++channel)
    writeContainerRecord(material, channel, version);
  if (version > kLastVersionWithoutDictionaries) {
    for (int channel = 0; channel < kOdDbMaterialChannels; ++channel)
      writeTileRecord(material, channel);
    writeAdvancedRecord(material);
    if (version <= kLastVersionWithoutScalars && odDbSaveRoundTrip(material))
      writeRoundTripRecord(material);
  }
  // An R2004 or older record writes the diffuse map as an image-file map; its texture stays in
  // the stored map for the round-trip record, which brings it back after a load.
  OdGiMaterialMapRecord& diffuse = m_stored[int(OdDbMaterialChannel::kDiffuse)];
  if (version <= kLastVersionWithoutScalars && diffuse.source == OdGiMaterialMapRecord::kProcedural)
    diffuse.source = OdGiMaterialMapRecord::kFile;
}

void OdDbMaterialImpl::writeContainerRecord(OdDbObject* material, int channel, int version) {
  OdGiMaterialMapRecord& stored = m_stored[channel];
  stored = m_live[channel];
  const bool procedural =
      stored.source == OdGiMaterialMapRecord::kProcedural && !stored.texture.isNull();
  const auto dropTexture = [&stored]() {
    stored.texture.release();
    stored.source = OdGiMaterialMapRecord::kFile;
  };
  if (version <= kLastVersionWithoutDictionaries) {
    if (procedural) dropTexture();
    return;
  }
  const OdString key = odMaterialChannelName(channel);
  removeSaveRecord(material, key);
  if (!procedural) return;
  // The file record carries the diffuse map's wood or marble texture itself.
  if (channel == int(OdDbMaterialChannel::kDiffuse) && stored.twoColorTexture()) return;
  const OdGiMaterialTexturePtr texture = stored.texture;
  const int sourceGroup = odMaterialChannelSourceGroup(channel);
  storeSaveRecord(material, key, [&](OdDbDxfFiler* filer) {
    filer->wrString(300, kContainerMarker);
    if (const auto* twoColor = dynamic_cast<const OdGiTwoColorTexture*>(texture.get())) {
      filer->wrInt16(sourceGroup, OdInt16(OdGiMaterialMapRecord::kProcedural));
      writeTwoColorTexture(filer, *twoColor);
    } else if (const auto* generic = dynamic_cast<const OdGiGenericTexture*>(texture.get())) {
      OdGiVariantPtr definition = generic->variantData();
      if (!definition.isNull()) odWriteDxfMaterialVariant(filer, *definition);
    }
  });
  dropTexture();
}

void OdDbMaterialImpl::writeTileRecord(OdDbObject* material, int channel) {
  const OdString key = OdString(odMaterialChannelName(channel)) + OdString(u"TILE");
  removeSaveRecord(material, key);
  const OdGiMaterialMapRecord& stored = m_stored[channel];
  if (stored.uTiling == stored.vTiling) return;
  storeSaveRecord(material, key, [&](OdDbDxfFiler* filer) {
    filer->wrInt16(270, OdInt16(stored.uTiling));
    filer->wrInt16(271, OdInt16(stored.vTiling));
  });
}

void OdDbMaterialImpl::writeAdvancedRecord(OdDbObject* material) {
  removeSaveRecord(material, kAdvancedRecordKey);
  if (!m_hasAdvanced) return;
  storeSaveRecord(material, kAdvancedRecordKey,
                  [&](OdDbDxfFiler* filer) { writeAdvancedGroups(filer); });
}

void OdDbMaterialImpl::writeRoundTripRecord(OdDbObject* material) {
  storeSaveRecord(material, kRoundTripRecordKey, [&](OdDbDxfFiler* filer) {
    filer->wrString(102, u"MATERIAL");
    filer->wrDouble(148, m_translucence);
    // The reflectivity shares the self-illumination's code here, as readers of the record expect.
    filer->wrDouble(149, m_selfIllumination);
    filer->wrDouble(149, m_reflectivity);
    filer->wrInt32(93, m_illuminationModel);
    filer->wrInt32(94, m_channelFlags);
    filer->wrInt8(282, OdInt8(m_mode));
    for (int channel = 0; channel < kOdDbMaterialChannels; ++channel) {
      const OdGiMaterialMapRecord& stored = m_stored[channel];
      filer->wrInt16(odMaterialChannelSourceGroup(channel), OdInt16(stored.source));
      // Only the diffuse map can still hold a texture here: the others went to their records.
      if (stored.source != OdGiMaterialMapRecord::kProcedural) continue;
      if (const OdGiTwoColorTexture* texture = stored.twoColorTexture())
        writeTwoColorTexture(filer, *texture);
    }
  });
}
