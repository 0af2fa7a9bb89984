/*
 * Holds the solid model of a modeler entity and files it, with the wires, silhouettes and edge
 * model cached for drawing it, through DWG fields, DXF fields and the database's data storage. A
 * model can be absent, still lie in the data storage, or sit in m_modeler as a holder or a real
 * object; fetchStoredModel brings a stored one into that slot. The filing methods come in pairs
 * whose version tests and field order must agree, since a reader takes back exactly what its
 * writer put out. Changes of the body drop or adapt the draw caches and raise the modification
 * counter.
 */
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include <cstdio>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdResBuf.h"
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/entities/OdModelerOutlineExtents.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

const OdChar* const kModelerSubclass = u"AcDbModelerGeometry";
// Version codes as the filers report them.
constexpr int kModelerAc1012 = 19;
// The material map is filed in DWG only above this version: 25 has none, 26 has one.
constexpr int kModelerAc1018 = 25;
// The change GUID travels as xdata up to this version and in fields of its own above it. A file's
// model is also inline up to here, and above it only when m_asmEmbedded is set.
constexpr int kModelerAc1024 = 29;
// From AC1027 on: the model lies in the data storage, SAB of this version.
constexpr OdUInt32 kDataStorageTypeVersion = kOdModelerSabKind | 21800;
const OdChar* const kChangeGuidApp = u"ACAD_OBJECT_CHANGE_GUID";

}  // namespace

// The zero-padded widths give 38 characters whatever the values, which with the terminator fit the
// buffer of 40. The fixed offsets of odParseChangeGuid rely on them: a data1 of 0x1A2B becomes
// "{00001A2B-", so the first dash stays at index 9.
OdString odFormatChangeGuid(const OdDbModelerChangeGuid& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                unsigned(g.data1), unsigned(g.data2), unsigned(g.data3), g.data4[0], g.data4[1],
                g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return OdString(text);
}

// The length is tested first, so the indexed tests after it and the fixed offsets below stay
// within the text. Text without braces has 36 characters and is refused.
OdDbModelerChangeGuid odParseChangeGuid(const OdString& text) {
  const std::u16string_view t = text.view();
  if (t.size() != 38 || t[0] != u'{' || t[9] != u'-' || t[14] != u'-' || t[19] != u'-' ||
      t[24] != u'-' || t[37] != u'}')
    throw OdError(eInvalidInput);
  // Reads n digits from a fixed offset, in either letter case; "1F" gives 1, then 1 << 4 | 15 =
  // 31. No call asks for more than 8 digits, so the value fits 32 bits.
  const auto hex = [&](std::size_t at, std::size_t n) {
    OdUInt32 value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      const char16_t c = t[i];
      int digit = -1;
      if (c >= u'0' && c <= u'9') digit = c - u'0';
      if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
      if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
      if (digit < 0) throw OdError(eInvalidInput);
      value = value << 4 | OdUInt32(digit);
    }
    return value;
  };
  OdDbModelerChangeGuid g;
  g.data1 = hex(1, 8);
  g.data2 = OdUInt16(hex(10, 4));
  g.data3 = OdUInt16(hex(15, 4));
  // Offsets of the eight byte pairs; the step from 22 to 25 jumps the dash at 24.
  const std::size_t pairs[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) g.data4[std::size_t(i)] = OdUInt8(hex(pairs[i], 2));
  return g;
}

OdDbModelerGeometryImpl::OdDbModelerGeometryImpl() = default;

void OdDbModelerGeometryImpl::fetchStoredModel() {
  if (!m_modelInDataStorage) return;
  // Cleared before anything can fail, so the storage is asked once: without a database or with an
  // empty record the entity simply has no model from here on. The null test below keeps a model
  // already in the slot from being overwritten by the stored one.
  m_modelInDataStorage = false;
  OdDbDatabase* db = database();
  if (!db || !m_modeler.isNull()) return;
  OdDbDatabaseImpl* storage = OdDbDatabaseImpl::getImpl(db);
  const OdDxfRecordPlace place = storage->dataRecordPlace(objectId().handle());
  const std::vector<OdUInt8> bytes = storage->takeDataRecord(objectId().handle());
  if (bytes.empty()) return;
  readModelerBytes(m_modeler, bytes);
  // A model left in the file's data storage goes back there once its outline is known.
  keepOutlineInPlaceOfModel(place, OdModelerRecordKind::kDxfDataStorage, bytes, 0);
}

bool OdDbModelerGeometryImpl::hasModeler() {
  fetchStoredModel();
  return !m_modeler.isNull();
}

OdModelerGeometryPtr OdDbModelerGeometryImpl::modeler() {
  fetchStoredModel();
  // This fills the slot, so after a call hasModeler answers true even for an entity that had no
  // model. Callers to whom that matters ask hasModeler first.
  if (m_modeler.isNull()) m_modeler = OdModelerGeometryOnDemand::createForOwner(&m_modeler);
  return m_modeler;
}

void OdDbModelerGeometryImpl::setModeler(const OdModelerGeometryPtr& modeler) {
  m_modeler = modeler;
  invalidateDrawCaches();
}

// The edge curves must go together with the edge model they were collected from: edgeCurves
// refills its list only when it is empty, so a list left behind would go on answering for the old
// model.
void OdDbModelerGeometryImpl::invalidateDrawCaches() {
  m_isolines.clear();
  m_silhouettes.clear();
  m_edgesModeler.release();
  m_edgeCurves.clear();
  m_hasWirePoint = false;
}

void OdDbModelerGeometryImpl::colorChanged(ColorSetter setter, bool doSubentities) {
  // Only kColor without subentities leaves the faces' and edges' own colours in place. Asking
  // hasModeler last fetches a stored model only when needed, and keeps modeler() from making an
  // empty holder for an entity without one.
  if ((setter != ColorSetter::kColor || doSubentities) && hasModeler())
    modeler()->removeColorAttributes();
  OdCmEntityColor color;
  color.setColor(m_color);
  for (wrWire& wire : m_isolines.wires) wire.color = color;
  m_isolines.wiresChecked = true;
  m_silhouettes.setWireColour(color);
  countModification();
}

void OdDbModelerGeometryImpl::materialChanged() {
  if (hasModeler()) modeler()->removeMaterialAttributes();
  m_materialMap.clear();
  m_materialMapBuilt = false;
  countModification();
}

const std::vector<std::shared_ptr<OdGeCurve3d>>& OdDbModelerGeometryImpl::edgeCurves() {
  // An empty list stands for "not collected yet", so an edge model that yields no curves is walked
  // again on each call. The local reference keeps the object alive if the slot is refilled during
  // the walk, and a failed walk drops its partial list, as wires index into it.
  if (m_edgeCurves.empty() && !m_edgesModeler.isNull()) {
    OdModelerGeometryPtr edges = m_edgesModeler;
    if (!edges->collectEdgeCurves(m_edgeCurves)) m_edgeCurves.clear();
  }
  return m_edgeCurves;
}

OdResult OdDbModelerGeometryImpl::transformModeler(const OdGeMatrix3d& xform) {
  // Both tests come before any change, so a refused matrix leaves model and wires as they were.
  // Scaling by 2 on all three axes passes; 1, 1, 2 is refused with eCannotScaleNonUniformly.
  if (xform.isSingular()) return eGeneralModelingFailure;
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  if (!m_modeler.isNull()) {
    OdModelerGeometryPtr held = modeler();
    held->applyTransform(xform);
  }
  // The isoline points stay untouched; the moves add up in this matrix, which
  // writeDwgModelerFields hands over with each wire. The new matrix stands on the left because it
  // acts after the earlier ones.
  m_isolines.wireTransform = xform * m_isolines.wireTransform;
  m_silhouettes.applyTransform(xform);
  countModification();
  return eOk;
}

OdResult OdDbModelerGeometryImpl::planeOfRegion(OdGePlane& plane) {
  if (!hasModeler()) {
    // The caller's plane is reset, so that no earlier value passes for the region's plane when
    // there is no model.
    plane = OdGePlane();
    return eGeneralModelingFailure;
  }
  return modeler()->planeOfRegion(plane);
}

OdResult OdDbModelerGeometryImpl::totalEdgeLength(double& length) {
  return modeler()->totalEdgeLength(length);
}

OdResult OdDbModelerGeometryImpl::explodeModeler(const OdDbEntity& entity,
                                                 OdRxObjectPtrArray& entities) {
  if (!hasModeler()) return eNotApplicable;
  // Pieces are gathered apart, so the caller's array stays unchanged when the modeler fails.
  OdRxObjectPtrArray pieces;
  const OdResult result = modeler()->explodeToEntities(pieces);
  // This one code goes through as it is, so callers can tell a missing ability from a body that
  // cannot be split; other failures become eCannotExplodeEntity.
  if (result == eNotImplementedYet) return result;
  if (result != eOk) return eCannotExplodeEntity;
  for (const OdRxObjectPtr& piece : pieces) {
    if (auto* made = dynamic_cast<OdDbEntity*>(piece.get())) made->setPropertiesFrom(&entity);
    entities.push_back(piece);
  }
  return eOk;
}

OdResult OdDbModelerGeometryImpl::subentityPathsFromMarker(OdDb::SubentType type, OdGsMarker marker,
                                                           const OdGePoint3d& pickPoint,
                                                           const OdGeMatrix3d& viewXform,
                                                           const OdArray<OdDbObjectId>& ids,
                                                           OdDbFullSubentPathArray& paths) {
  return modeler()->subentityPathsFromMarker(type, marker, pickPoint, viewXform, ids, paths);
}

OdResult OdDbModelerGeometryImpl::booleanWith(int operation, OdDbModelerGeometryImpl& other) {
  // Checked before either model is fetched or given up, so a wrong code changes nothing.
  if (operation < 0 || operation > 2) return eInvalidInput;
  if (!other.hasModeler()) {
    // Intersecting with nothing leaves nothing; union and subtraction keep this body.
    if (operation == 1) setModeler(OdModelerGeometryPtr());
    countModification();
    return eOk;
  }
  // Here the other entity has a model and this one has none. Intersection and subtraction leave
  // this entity empty, but the other still loses its body, and both counters rise.
  if (!hasModeler()) {
    // A union with nothing is the other body; the other entity gives its model up either way.
    if (operation == 0) setModeler(other.modeler());
    other.setModeler(OdModelerGeometryPtr());
    other.countModification();
    countModification();
    return eOk;
  }
  // The colours and materials of both entities would be pushed onto their bodies first; that
  // changes the entities, so it waits until the modeler can combine the bodies at all.
  const OdResult result = modeler()->booleanOperation(operation, other.modeler());
  // A failed operation returns before the other entity's slot, the caches or the counters are
  // changed.
  if (result != eOk) return result;
  // The result is left in this entity's own modeler object, so setModeler is not called and the
  // caches have to be dropped by hand.
  invalidateDrawCaches();
  countModification();
  other.setModeler(OdModelerGeometryPtr());
  other.countModification();
  return eOk;
}

bool OdDbModelerGeometryImpl::modelerBytes(OdUInt32 typeVersion, std::vector<OdUInt8>& bytes) {
  fetchStoredModel();
  if (m_modeler.isNull()) {
    bytes.clear();
    return false;
  }
  // An own reference, because the holder may put the real object into m_modeler while it writes;
  // without it the holder could be destroyed in the middle of its own call.
  OdModelerGeometryPtr held = m_modeler;
  return odModelerBytes(held.get(), typeVersion, m_streamOption, bytes);
}

void OdDbModelerGeometryImpl::readModelerBytes(OdModelerGeometryPtr& slot,
                                               const std::vector<OdUInt8>& bytes) {
  // Serves both m_modeler and m_edgesModeler. An empty slot gets a holder that is told the slot's
  // address; an object already there reads the bytes itself.
  if (slot.isNull()) slot = OdModelerGeometryOnDemand::createForOwner(&slot);
  OdModelerGeometryPtr held = slot;
  auto stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  try {
    held->readFromStream(stream.get(), nullptr, m_streamOption);
  } catch (const OdError& e) {
    // A model whose end was not found and that no modeler reads: the holder keeps its bytes.
    if (e.code() != eDwgObjectImproperlyRead) throw;
  }
}

void OdDbModelerGeometryImpl::loadModelerBytes(const std::vector<OdUInt8>& bytes) {
  invalidateDrawCaches();
  readModelerBytes(m_modeler, bytes);
}

// Reader and writer must get the same answer here, or the fields after the model are read out of
// step. Filers other than file filers carry the model inline at any version; a file filer does so
// up to 29, or later when m_asmEmbedded is set.
bool OdDbModelerGeometryImpl::acisInline(const OdDbFiler* filer) const {
  return filer->filerType() != OdDb::kFileFiler || filer->dwgVersion() <= kModelerAc1024 ||
         m_asmEmbedded;
}

void OdDbModelerGeometryImpl::reportUnreadableModel(OdDbFiler* filer) {
  // A model held as read writes its own bytes back: a drawing of thousands of solids copied
  // each one's text twice to be told so.
  fetchStoredModel();
  // The cast gives null once the slot holds a real model. Then, as for a holder that cannot pass
  // its bytes on, the model is written out as a trial, and the warning comes only if that fails.
  // It names the entity's handle and does not stop the reading.
  const auto* held = dynamic_cast<const OdModelerGeometryOnDemand*>(m_modeler.get());
  if (held && held->writesStoredBytes(0, m_streamOption)) return;
  std::vector<OdUInt8> bytes;
  if (modelerBytes(0, bytes)) return;
  OdDbDatabase* db = filer->database() ? filer->database() : database();
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host) return;
  host->warning(OdError(eGeneralModelingFailure).description() + OdString(u"\n") +
                OdDbHandle(objectId().handle()).ascii());
}

void OdDbModelerGeometryImpl::keepOutlineInPlaceOfModel(const OdDxfRecordPlace& place,
                                                        OdModelerRecordKind kind,
                                                        const std::vector<OdUInt8>& bytes,
                                                        int version) {
  // Entities that draw more than their edges or only part of them, such as surfaces with isolines
  // or regions, keep their model, as an outline would not stand for their display.
  if (!place || !displaysAllEdges() || isolineDrawFlags() != 1 || isolineCounts()) return;
  auto* holder = dynamic_cast<OdModelerGeometryOnDemand*>(m_modeler.get());
  // Only a model that would go out as the very bytes it came in can be let go, since the file can
  // give just those bytes back.
  if (!holder || !holder->writesStoredBytes(0, m_streamOption)) return;
  // Taken before realObject() is called, because the holder may then put the real model in its own
  // place in the slot; the old pointer is not used after that call.
  const OdUInt32 typeVersion = holder->storedTypeVersion();
  // The model is read now, while its bytes are at hand; a model that is not such a body stays
  // read, for the zoom to have.
  std::unique_ptr<OdModelerStraightOutline> outline = odStraightOutlineOf(holder->realObject());
  if (!outline) return;
  OdModelerGeometryOnDemand::RecordOfBytes record{place, kind, objectId().handle(), version,
                                                  odModelerBytesFingerprint(bytes)};
  m_modeler = OdModelerGeometryOnDemand::createForRecord(&m_modeler, std::move(record), typeVersion,
                                                         m_streamOption, std::move(outline));
}

const OdModelerStraightOutline* OdDbModelerGeometryImpl::straightOutline() const {
  const auto* holder = dynamic_cast<const OdModelerGeometryOnDemand*>(m_modeler.get());
  return holder ? holder->outline() : nullptr;
}

OdResult OdDbModelerGeometryImpl::readDwgModelerFields(OdDbDwgFiler* filer) {
  const OdDb::FilerType kind = filer->filerType();
  const int version = filer->dwgVersion();
  // Filers that deal only in ids skip the geometry and take just the fields below. The material
  // map is among those because it holds hard pointers, which such filers must see. The writer
  // makes the same test.
  if (kind != OdDb::kIdXlateFiler && kind != OdDb::kIdFiler && kind != OdDb::kPurgeFiler) {
    invalidateDrawCaches();
    std::vector<OdUInt8> bytes;
    if (acisInline(filer)) {
      if (odReadDwgAcisBlock(filer, bytes))
        readModelerBytes(m_modeler, bytes);
      else
        m_modeler.release();
    } else if (OdDbDatabase* db = filer->database()) {
      // Without a database there is no storage to ask, and an empty record leaves the slot as it
      // is.
      bytes = OdDbDatabaseImpl::getImpl(db)->takeDataRecord(objectId().handle());
      if (!bytes.empty()) readModelerBytes(m_modeler, bytes);
    }
    if (!m_modeler.isNull()) reportUnreadableModel(filer);
    // One flag covers the whole block of wire point, isolines, silhouettes and edge model. When it
    // is false nothing of the block follows, and the caches stay as invalidateDrawCaches left
    // them.
    if (filer->rdBool()) {
      m_hasWirePoint = filer->rdBool();
      if (m_hasWirePoint) m_wirePoint = filer->rdPoint3d();
      m_isolines.isolineKey = filer->rdInt32();
      if (filer->rdBool()) {
        const OdInt32 count = filer->rdInt32();
        for (OdInt32 i = 0; i < count; ++i) m_isolines.wires.push_back(odReadDwgWire(filer));
      } else {
        m_isolines.clear();
      }
      const OdInt32 silhouettes = filer->rdInt32();
      for (OdInt32 i = 0; i < silhouettes; ++i) m_silhouettes.addRead(odReadDwgSilhouette(filer));
      if (odReadDwgAcisBlock(filer, bytes))
        readModelerBytes(m_edgesModeler, bytes);
      else
        m_edgesModeler.release();
    }
  }
  m_materialMapBuilt = false;
  m_materialMap.clear();
  if (version > kModelerAc1018) {
    const OdInt32 count = filer->rdInt32();
    for (OdInt32 i = 0; i < count; ++i) {
      MaterialKey entry;
      // The 64-bit key is filed as two halves, low one first: low 5 and high 1 give 0x100000005.
      // The halves go through OdUInt32 so that a negative low half does not spread its sign into
      // the high one.
      const OdUInt32 low = OdUInt32(filer->rdInt32());
      const OdUInt32 high = OdUInt32(filer->rdInt32());
      entry.key = OdUInt64(high) << 32 | low;
      entry.material = filer->rdHardPointerId();
      m_materialMap.push_back(entry);
    }
  }
  // Reset for all versions, so that reading an older file does not leave the GUID of an earlier
  // read behind.
  m_hasChangeGuid = false;
  m_changeGuid = {};
  m_guidTail = 0;
  if (version > kModelerAc1024) {
    m_hasChangeGuid = filer->rdBool();
    m_changeGuid.data1 = OdUInt32(filer->rdInt32());
    m_changeGuid.data2 = OdUInt16(filer->rdInt16());
    m_changeGuid.data3 = OdUInt16(filer->rdInt16());
    for (OdUInt8& byte : m_changeGuid.data4) byte = OdUInt8(filer->rdInt8());
    m_guidTail = filer->rdInt32();
  }
  return eOk;
}

void OdDbModelerGeometryImpl::writeDwgModelerFields(OdDbDwgFiler* filer) {
  const OdDb::FilerType kind = filer->filerType();
  const int version = filer->dwgVersion();
  if (kind != OdDb::kIdXlateFiler && kind != OdDb::kIdFiler && kind != OdDb::kPurgeFiler) {
    if (acisInline(filer)) {
      // A model a newer DXF file left in its data storage is taken before it is copied inline.
      fetchStoredModel();
      OdModelerGeometryPtr held = m_modeler;
      const bool written = odWriteDwgAcisBlock(filer, held.get(), m_streamOption);
      // Only a real file refuses an empty model; copies through other filers may carry one.
      // Without a host application the answer is a refusal too.
      if (!written && kind == OdDb::kFileFiler) {
        OdDbDatabase* db = database();
        OdDbHostAppServices* host = db ? db->appServices() : nullptr;
        if (!host || !host->getAllowSavingEmptyAcisObjects())
          throw OdError(eEmptyAcisNotAllowed, OdString(u"Empty ACIS not allowed"));
      }
    }
    // Silhouettes name their viewports by position in the file.
    m_silhouettes.renumber(database());
    // The number of silhouettes is filed ahead of them, so the kept ones are counted first: three
    // records with two flagged write 2, then those two.
    std::size_t kept = 0;
    for (const wrSilhouette& s : m_silhouettes.records()) kept += s.keepFlag ? 1 : 0;
    // The edge model does not count here: without a wire point, isolines or kept silhouettes it is
    // not filed, even if there is one.
    const bool wireframe = m_hasWirePoint || !m_isolines.wires.empty() || kept > 0;
    filer->wrBool(wireframe);
    if (wireframe) {
      filer->wrBool(m_hasWirePoint);
      if (m_hasWirePoint) filer->wrPoint3d(m_wirePoint);
      filer->wrInt32(m_isolines.isolineKey);
      filer->wrBool(!m_isolines.wires.empty());
      if (!m_isolines.wires.empty()) {
        filer->wrInt32(OdInt32(m_isolines.wires.size()));
        for (const wrWire& wire : m_isolines.wires)
          odWriteDwgWire(filer, wire, m_isolines.wireTransform);
      }
      filer->wrInt32(OdInt32(kept));
      for (const wrSilhouette& s : m_silhouettes.records())
        if (s.keepFlag) odWriteDwgSilhouette(filer, s);
      OdModelerGeometryPtr edges = m_edgesModeler;
      odWriteDwgAcisBlock(filer, edges.get(), m_streamOption);
    }
  }
  if (version > kModelerAc1018) {
    filer->wrInt32(OdInt32(m_materialMap.size()));
    for (const MaterialKey& entry : m_materialMap) {
      filer->wrInt32(OdInt32(OdUInt32(entry.key)));
      filer->wrInt32(OdInt32(OdUInt32(entry.key >> 32)));
      filer->wrHardPointerId(entry.material);
    }
  }
  if (version > kModelerAc1024) {
    filer->wrBool(m_hasChangeGuid);
    filer->wrInt32(OdInt32(m_changeGuid.data1));
    filer->wrInt16(OdInt16(m_changeGuid.data2));
    filer->wrInt16(OdInt16(m_changeGuid.data3));
    for (OdUInt8 byte : m_changeGuid.data4) filer->wrInt8(OdInt8(byte));
    filer->wrInt32(m_guidTail);
  }
}

OdResult OdDbModelerGeometryImpl::readDxfModelerFields(OdDbDxfFiler* filer) {
  // When the filer does not stand at this subclass, nothing is read and the entity keeps what it
  // has.
  if (!filer->atSubclassData(kModelerSubclass)) return eOk;
  invalidateDrawCaches();
  m_changeGuid = {};
  m_hasChangeGuid = false;
  m_guidTail = 0;
  const int version = filer->dwgVersion();
  if (version < 30 || filer->filerType() == OdDb::kBagFiler || m_asmEmbedded) {
    const std::vector<OdUInt8> text = odReadDxfSatText(filer);
    if (!text.empty()) {
      readModelerBytes(m_modeler, text);
      reportUnreadableModel(filer);
      if (const auto* in = dynamic_cast<const OdDbDxfInFiler*>(filer))
        keepOutlineInPlaceOfModel(in->recordPlace(), OdModelerRecordKind::kDxfSatText, text,
                                  version);
    }
  } else {
    // Only noted here, as the record comes after the entities in the file; fetchStoredModel looks
    // it up by handle at the first need.
    m_modelInDataStorage = true;
  }
  // Takes groups 2 and 290 in either order. The first other group is pushed back, as it belongs to
  // whoever reads next.
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    if (code == 2) {
      // A malformed GUID becomes all zeros and does not end the loading of the entity; group 290
      // is read independently of it.
      try {
        m_changeGuid = odParseChangeGuid(filer->rdString());
      } catch (const OdError&) {
        m_changeGuid = {};
      }
    } else if (code == 290) {
      m_hasChangeGuid = filer->rdBool();
    } else {
      filer->pushBackItem();
      break;
    }
  }
  m_materialMapBuilt = false;
  m_materialMap.clear();
  return eOk;
}

void OdDbModelerGeometryImpl::writeDxfModelerFields(OdDbDxfFiler* filer) {
  filer->wrSubclassMarker(kModelerSubclass);
  const int version = filer->dwgVersion();
  const bool file = filer->filerType() == OdDb::kFileFiler;
  if (version < 30 || filer->filerType() == OdDb::kBagFiler || m_asmEmbedded) {
    OdDbDatabase* db = database();
    OdDbHostAppServices* host = db ? db->appServices() : nullptr;
    // Filers other than file filers may write an empty model; a file needs a host application that
    // permits it.
    const bool allowEmpty = !file || (host && host->getAllowSavingEmptyAcisObjects());
    filer->wrInt16(70, 1);
    std::vector<OdUInt8> text;
    bool written = false;
    // A model a newer DXF file left in its data storage goes out inline as well.
    fetchStoredModel();
    if (!m_modeler.isNull()) {
      OdUInt32 target = odAcisVersionForFiler(filer);
      // From this version on a model is not raised above the one it came with: for a target of
      // 21800, a model of 21500 goes out as 21500. An own version below 400, or none, counts as
      // 400. Lower targets are used as they are.
      if (target >= 21200) {
        OdUInt32 own = 0;
        OdModelerGeometryPtr held = m_modeler;
        held->readFromStream(nullptr, &own, m_streamOption);
        own = std::max<OdUInt32>(own & kOdModelerVersionMask, 400);
        if (own < target) target = own;
      }
      written = modelerBytes(kOdModelerSatKind | target, text);
    }
    if (!written && !allowEmpty)
      throw OdError(eEmptyAcisNotAllowed, OdString(u"Empty ACIS not allowed"));
    // A model that exists but cannot be written is replaced by an empty body; an entity without a
    // model leaves the text empty. For a file, both get here only when empty models are permitted.
    if (!written && !m_modeler.isNull()) {
      static const char kEmptyBody[] =
          "400 1 1 0\n33 Zozo Zivoro Duvuzori ACIS Builder 12 ACIS 4.00 NT 24 Wed May 02 "
          "09:40:07 2007\n25.399999999999999 9.9999999999999995e-007 1e-010\nbody $-1 $-1 $-1 "
          "$-1 #\nEnd-of-ACIS-data";
      text.assign(kEmptyBody, kEmptyBody + sizeof kEmptyBody - 1);
    }
    odWriteDxfSatText(filer, text);
  }
  if (version >= 30) {
    filer->wrBool(290, m_hasChangeGuid);
    filer->wrString(2, odFormatChangeGuid(m_changeGuid));
  }
}

void OdDbModelerGeometryImpl::beforeDxfOut(OdDbDxfFiler* filer) {
  OdDbEntityImpl::beforeDxfOut(filer);
  // The counterpart of the inline test in writeDxfModelerFields: what goes out as text there must
  // not also be stored as a record, and what is left out there must be stored here.
  if (filer->filerType() != OdDb::kFileFiler || filer->dwgVersion() < 30 || m_asmEmbedded) return;
  OdDbDatabase* db = database();
  if (!db || !hasModeler()) return;
  // SAB of the file's version (21800 for AC1027, 22300 for AC1032), also for an older model:
  // readers of such a file expect the fields that version carries, and the model writes them
  // (with their defaults where the model was read without them). A model of the file's own
  // version goes out as it came.
  OdUInt32 version = kDataStorageTypeVersion & kOdModelerVersionMask;
  // When no version can be told for the filer, the 21800 set above stands.
  try {
    version = odAcisVersionForFiler(filer);
  } catch (const OdError&) {
  }
  std::vector<OdUInt8> bytes;
  // The second call, with the kind alone and no version, runs only if the first fails. If both
  // fail no record is stored, and the entity's own fields give no sign of it.
  if (modelerBytes(kOdModelerSabKind | version, bytes) || modelerBytes(kOdModelerSabKind, bytes))
    OdDbDatabaseImpl::getImpl(db)->storeDataRecord(objectId().handle(), std::move(bytes));
}

void OdDbModelerGeometryImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                                    bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // Outside 19 to 29 no xdata is made: above that range the GUID has fields of its own.
  if (version < kModelerAc1012 || version > kModelerAc1024) return;
  if (OdDbDatabase* db = database()) db->addRegisteredApplication(OdString(kChangeGuidApp));
  std::vector<OdResBufPtr> items;
  items.push_back(OdResBuf::newRb(1001, OdString(kChangeGuidApp)));
  items.push_back(OdResBuf::newRb(1070, OdInt64(m_hasChangeGuid ? 1 : 0)));
  // The order and codes here are what restoreFromRoundTripXdata expects. Unsigned parts go through
  // the signed type of their group: a data2 of 40000 is stored as -25536, and the cast to OdUInt16
  // on loading gives 40000 again.
  items.push_back(OdResBuf::newRb(1071, OdInt64(OdInt32(m_changeGuid.data1))));
  items.push_back(OdResBuf::newRb(1070, OdInt64(OdInt16(m_changeGuid.data2))));
  items.push_back(OdResBuf::newRb(1070, OdInt64(OdInt16(m_changeGuid.data3))));
  for (OdUInt8 byte : m_changeGuid.data4) items.push_back(OdResBuf::newRb(1070, OdInt64(byte)));
  // The chain is linked only after all items exist; the vector keeps each one referenced
  // meanwhile.
  for (std::size_t i = 1; i < items.size(); ++i) items[i - 1]->setNext(items[i].get());
  object->setXData(items.front().get());
}

void OdDbModelerGeometryImpl::restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit,
                                                        int version) {
  OdDbEntityImpl::restoreFromRoundTripXdata(object, audit, version);
  // A newer file's entity that came without a model is marked, so that its first use looks in the
  // data storage. The GUID was already read from its own fields, hence the return below.
  if (version > kModelerAc1024 && m_modeler.isNull()) m_modelInDataStorage = true;
  if (version > kModelerAc1024) return;
  m_changeGuid = {};
  m_hasChangeGuid = false;
  const OdString app(kChangeGuidApp);
  // The object is asked for this application's items only when the entity has xdata at all.
  OdResBufPtr chain = xdata() ? object->xdataForApplication(app) : OdResBufPtr();
  if (chain.isNull()) return;
  // The items in their order; a file that holds fewer (or other kinds) leaves the rest zero.
  std::vector<const OdResBuf*> values;
  // Stops at the next 1001, where another application's items would begin.
  for (const OdResBuf* item = chain->next(); item && item->restype() != 1001; item = item->next())
    values.push_back(item);
  // An item counts only if it exists and has the expected group code; otherwise it reads as 0, so
  // a short or mixed list never shifts the items after it.
  auto value = [&](std::size_t at, int code) -> OdInt64 {
    return at < values.size() && values[at]->restype() == code ? values[at]->getInt64() : 0;
  };
  m_hasChangeGuid = value(0, 1070) != 0;
  m_changeGuid.data1 = OdUInt32(value(1, 1071));
  m_changeGuid.data2 = OdUInt16(value(2, 1070));
  m_changeGuid.data3 = OdUInt16(value(3, 1070));
  for (std::size_t i = 0; i < m_changeGuid.data4.size(); ++i)
    m_changeGuid.data4[i] = OdUInt8(value(4 + i, 1070));
  // The xdata was only the GUID's carrier: the entity does not keep it.
  object->setXData(OdResBuf::newRb(1001, app).get());
  // Taking the carrier off is part of loading and must not leave the entity marked as graphically
  // modified.
  setFlags(OdDbStatus::kGraphicsModified, false);
}

void OdDbModelerGeometryImpl::auditModeler(OdDbEntity* entity, OdDbAuditInfo* audit) {
  if (!audit) return;
  std::vector<OdUInt8> bytes;
  bool written = false;
  if (hasModeler()) {
    OdModelerGeometryPtr held = modeler();
    written = odModelerBytes(held.get(), 0, 1, bytes) && !bytes.empty();
    // With a modeler at hand the model must also go out in the other form.
    if (written && !odModelerCreatorClass().isNull()) {
      OdUInt32 word = 0;
      held->readFromStream(nullptr, &word, 1);
      // The first test can be met by stored bytes passed on unread. Asking for the opposite kind
      // at the same version, SAB for a SAT model and SAT otherwise, makes the modeler convert the
      // model.
      const OdUInt32 other =
          (word & kOdModelerKindMask) == kOdModelerSatKind ? kOdModelerSabKind : kOdModelerSatKind;
      written = odModelerBytes(held.get(), other | (word & kOdModelerVersionMask), 1, bytes) &&
                !bytes.empty();
    }
  }
  if (written) return;
  audit->addErrorsFound(1);
  audit->printError(odDbGetObjectName(entity),
                    OdString(u"Modeling operation error:\nData stream is empty"),
                    OdString(u"Invalid"), OdString(u"Removed"));
  // The error is counted and printed even when the audit only checks; the entity is changed past
  // this line alone.
  if (!audit->wantsFixes()) return;
  audit->addErrorsFixed(1);
  // An entity outside any database has nothing to be erased from.
  if (!entity->selfId().isNull()) {
    entity->assertWriteEnabled();
    entity->setErasedState(true);
  }
}
