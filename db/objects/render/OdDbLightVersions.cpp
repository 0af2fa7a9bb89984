// The light in files: its photometric data live in the xrecord "ADSK_XREC_PHOTOMETRICLIGHTINFO"
// of its extension dictionary, folded into the light after a read and written out before a save;
// files of AC1010 to AC1018 mark it in its "ACAD" extended data as saved by an object version.
// Also its transform, highlight and erase steps.
#include <algorithm>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbLight.h"
#include "db/objects/proxies/OdDbObjectVersionMark.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {
constexpr const OdChar* kPhotometricKey = u"ADSK_XREC_PHOTOMETRICLIGHTINFO";

// The light's extension dictionary for write; the light itself need not be open (the load's
// closing steps reach it without opening it).
OdDbDictionaryPtr openExtensionDictionary(const OdDbObjectId& id) {
  // The id can outlive its dictionary, because eraseWhenEmpty erases the dictionary without
  // clearing the id. An erased dictionary therefore counts as a missing one. Each way of failing,
  // the cast included, gives a null pointer, which the callers test.
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr opened;
  if (id.tryOpenReferenced(opened, OdDb::kForWrite) != eOk || !opened) return OdDbDictionaryPtr();
  return OdDbDictionary::cast(opened.get());
}

// Entries under other keys keep the dictionary alive; it goes only when the last one has left it.
// Null is accepted and ignored.
void eraseWhenEmpty(OdDbDictionary* dictionary) {
  if (dictionary && dictionary->numEntries() == 0) dictionary->setErasedState(true);
}
}  // namespace

// Builds the groups that takePhotometricChain reads back. The reader goes by code and not by
// position, so a code changed here must change there too.
OdResBufPtr OdDbLightImpl::photometricChain(bool allGroups) const {
  std::vector<OdResBufPtr> items;
  // Either 290 or 300 goes out, not both: on reading, 290 clears the file name and 300 sets it.
  if (m_webFileName.isEmpty())
    items.push_back(OdResBuf::newRb(290, OdInt64(0)));
  else
    items.push_back(OdResBuf::newRb(300, m_webFileName));
  // The value is cut to 16 bits before it is widened for the buffer, because the reader fetches it
  // with getInt16.
  items.push_back(OdResBuf::newRb(70, OdInt64(OdInt16(m_intensityUnit))));
  items.push_back(OdResBuf::newRb(40, m_lampIntensity));
  items.push_back(OdResBuf::newRb(41, m_illuminanceDistance));
  items.push_back(OdResBuf::newRb(71, OdInt64(OdInt16(m_lampColorMode))));
  items.push_back(OdResBuf::newRb(42, m_colorTemperature));
  items.push_back(OdResBuf::newRb(72, OdInt64(OdInt16(m_lampColorPreset))));
  items.push_back(OdResBuf::newRb(43, m_webRotation.x));
  items.push_back(OdResBuf::newRb(44, m_webRotation.y));
  items.push_back(OdResBuf::newRb(45, m_webRotation.z));
  items.push_back(OdResBuf::newRb(73, OdInt64(OdInt16(m_shadows.lightShapeKind))));
  // The three sizes take groups 46, 47 and 48; the reader gets the index back by subtracting 46.
  for (int i = 0; i < 3; ++i)
    items.push_back(OdResBuf::newRb(46 + i, m_shadows.lightShapeSizes[i]));
  items.push_back(OdResBuf::newRb(74, OdInt64(OdInt16(m_shadows.mapValue))));
  items.push_back(OdResBuf::newRb(75, OdInt64(m_shadows.shadowFlag ? 1 : 0)));
  items.push_back(OdResBuf::newRb(76, OdInt64(m_hasTarget ? 1 : 0)));
  items.push_back(OdResBuf::newRb(49, m_photometricReal49));
  items.push_back(OdResBuf::newRb(50, m_photometricAngle50));
  items.push_back(OdResBuf::newRb(51, m_photometricAngle51));
  items.push_back(OdResBuf::newRb(53, m_planUnitY));
  items.push_back(OdResBuf::newRb(54, m_planUnitNegX));
  items.push_back(OdResBuf::newRb(55, m_photometricAngle55));
  // A zero is left out unless all groups are asked for; the reader then leaves its member as it
  // stands.
  if (m_glyphDisplay != 0 || allGroups)
    items.push_back(OdResBuf::newRb(77, OdInt64(OdInt16(m_glyphDisplay))));
  return OdDbRoundTrip::fromList(items);
}

// Raises the flag even for a null or empty chain; the flag is what lets convertForSaveVersion
// write the record again. A member whose code is absent keeps its value, and of repeated codes the
// last one wins.
void OdDbLightImpl::takePhotometricChain(const OdResBuf* chain) {
  m_hasPhotometricData = true;
  for (const OdResBuf* item = chain; item; item = item->next()) {
    // An item of an unexpected kind of value is passed over as an unknown code is.
    try {
      switch (item->restype()) {
        case 40:
          m_lampIntensity = item->getDouble();
          break;
        case 41:
          m_illuminanceDistance = item->getDouble();
          break;
        case 42:
          m_colorTemperature = item->getDouble();
          break;
        case 43:
          m_webRotation.x = item->getDouble();
          break;
        case 44:
          m_webRotation.y = item->getDouble();
          break;
        case 45:
          m_webRotation.z = item->getDouble();
          break;
        case 46:
        case 47:
        case 48:
          // Group 47, for example, gives index 1.
          m_shadows.lightShapeSizes[item->restype() - 46] = item->getDouble();
          break;
        case 49:
          m_photometricReal49 = item->getDouble();
          break;
        case 50:
          m_photometricAngle50 = item->getDouble();
          break;
        case 51:
          m_photometricAngle51 = item->getDouble();
          break;
        case 53:
          m_planUnitY = item->getDouble();
          break;
        case 54:
          m_planUnitNegX = item->getDouble();
          break;
        case 55:
          m_photometricAngle55 = item->getDouble();
          break;
        case 70:
          m_intensityUnit = item->getInt16();
          break;
        case 71:
          m_lampColorMode = item->getInt16();
          break;
        case 72:
          m_lampColorPreset = item->getInt16();
          break;
        case 73:
          m_shadows.lightShapeKind = item->getInt16();
          break;
        case 74:
          // The writer passes this value through a signed 16-bit integer, so the cast undoes the
          // sign: 40000 is written as -25536 and comes back as 40000.
          m_shadows.mapValue = OdUInt16(item->getInt16());
          break;
        case 75:
          m_shadows.shadowFlag = item->getInt16() != 0;
          break;
        case 76:
          m_hasTarget = item->getInt16() != 0;
          break;
        case 77:
          m_glyphDisplay = item->getInt16();
          break;
        case 290:
          m_webFileName = OdString();
          break;
        case 300:
          m_webFileName = item->getString();
          break;
        default:
          break;
      }
    } catch (const OdError&) {
    }
  }
}

void OdDbLightImpl::composeForLoad(OdDbObject* object, int format, int version,
                                   OdDbAuditInfo* audit) {
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
  // The mark belongs to the file form and is added again by convertForSaveVersion, so it must not
  // stay on the loaded light.
  if (version <= kLastVersionWithObjectVersionMark) odDbRemoveObjectVersionMark(object);
}

void OdDbLightImpl::restoreFromExtDictAfterLoad(OdDbObject* /*object*/, int /*format*/,
                                                int /*version*/) {
  OdDbDictionaryPtr dictionary = openExtensionDictionary(rare().m_xDictionaryId);
  if (dictionary.isNull()) return;
  // The chain is read into the members before the entry and its record go, since the record is its
  // source.
  const OdDbObjectId entry = dictionary->getAt(kPhotometricKey);
  if (!entry.isNull()) {
    OdDbObjectPtr held;
    if (entry.tryOpenReferenced(held, OdDb::kForRead) == eOk && held) {
      if (OdDbXrecord* xrecord = OdDbXrecord::cast(held.get()).get()) {
        OdResBufPtr chain = xrecord->rbChain();
        takePhotometricChain(chain.get());
      }
    }
    // The entry goes even when its record could not be opened or is no xrecord.
    dictionary->remove(kPhotometricKey);
    if (held) {
      // The record was opened for read, so it must be upgraded before it can be erased.
      held->upgradeToWrite();
      held->setErasedState(true);
    }
  }
  // Reached without a photometric entry as well, so a dictionary that was already empty is erased
  // too.
  eraseWhenEmpty(dictionary.get());
}

void OdDbLightImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                          bool saveRoundTrip) {
  if (version > OdDb::vAC09) {
    if (OdDbDictionaryPtr dictionary = openExtensionDictionary(rare().m_xDictionaryId);
        !dictionary.isNull()) {
      // The former record goes first in any case, so a light without photometric data does not
      // keep an old one.
      const OdDbObjectId old = dictionary->remove(kPhotometricKey);
      OdDbObjectPtr stale;
      if (!old.isNull() && old.tryOpenReferenced(stale, OdDb::kForWrite) == eOk && stale)
        stale->setErasedState(true);
      eraseWhenEmpty(dictionary.get());
    }
    if (m_hasPhotometricData && object->hostDatabase()) {
      // The clean-up above may just have erased the dictionary, so an erased id calls for a new
      // one here.
      if (object->xdictionaryId().isNullOrErased()) object->createExtensionDictionary();
      OdDbDictionaryPtr dictionary = openExtensionDictionary(rare().m_xDictionaryId);
      if (!dictionary.isNull()) {
        OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
        // With false, the chain leaves out group 77 when the glyph display is 0.
        OdResBufPtr chain = photometricChain(false);
        xrecord->setFromRbChain(chain.get());
        dictionary->setAt(kPhotometricKey, xrecord.get());
      }
    }
  }
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // Versions up to R12, and R14 DXF, have no lights.
  if (version <= OdDb::vAC09 || (version <= OdDb::vAC14 && format == 1)) {
    // Returning here keeps the mark below off a light that this version does not save. An R14 DWG
    // passes this test and goes on; an R14 DXF does not.
    object->setErasedState(true);
    return;
  }
  if (version < OdDb::vAC10 || version > kLastVersionWithObjectVersionMark) return;
  odDbAddObjectVersionMark(object);
}

// The tests run in order and the first match decides. A point light with no target but with limits
// in use gives true under lighting units 0; under units 2 its intensity unit decides.
bool OdDbLightImpl::highlightChangesGlyph(int lightingUnits) const {
  if (m_lightType == kDistant) return false;
  if ((m_lightType == kPoint || m_lightType == kWeb) && m_hasTarget) return true;
  if (m_lightType == kSpot) return true;
  if (m_attenuation.useLimits && lightingUnits == 0) return true;
  return m_intensityUnit == 2 && lightingUnits != 0;
}

OdResult OdDbLight::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbLightImpl* s = OdDbLightImpl::getImpl(this);
  s->m_targetLocation.transformBy(xform);
  s->m_position.transformBy(xform);
  // Called once both points have moved, so that it does not work from one old and one new point.
  s->refreshPlanDirection();
  if (s->m_lightType != OdDbLightImpl::kDistant) {
    // The longest axis sets one factor for all lengths: a scaling by 1, 2 and 3 multiplies the
    // limits and shape sizes by 3. Lengths are not negative, so a mirroring keeps their sign.
    const double scale = std::max(
        {xform.getCsXAxis().length(), xform.getCsYAxis().length(), xform.getCsZAxis().length()});
    s->m_attenuation.startLimit *= scale;
    s->m_attenuation.endLimit *= scale;
    for (double& size : s->m_shadows.lightShapeSizes) size *= scale;
  }
  transformXdataByMatrix(xform);
  return eOk;
}

void OdDbLight::highlightInGs(bool on, const OdDbFullSubentPath* path, bool all) const {
  OdDbLightImpl* s = OdDbLightImpl::getImpl(this);
  if (on != s->m_isHighlighted) {
    const OdDbDatabase* db = hostDatabase();
    // A light outside a database is judged as if the lighting units were 2.
    const int units = db ? db->getLIGHTINGUNITS() : 2;
    // The flag follows the request only when the glyph depends on it; the base class is called
    // either way.
    if (s->highlightChangesGlyph(units)) s->m_isHighlighted = on;
  }
  OdDbEntity::highlightInGs(on, path, all);
}

OdResult OdDbLight::eraseHook(bool erasing) {
  // Cleared on erasing, so a light that is later unerased does not come back marked as
  // highlighted.
  if (erasing) OdDbLightImpl::getImpl(this)->m_isHighlighted = false;
  return OdDbEntity::eraseHook(erasing);
}
