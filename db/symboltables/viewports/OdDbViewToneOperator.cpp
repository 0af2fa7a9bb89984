// A view record's tone operator: kept in two xrecords of its extension dictionary, the plain
// parameters and, for photographic exposure, the exposure and white point.
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr const OdChar* kToneOperator = u"ADSK_XREC_TONE_OPERATOR_INFO";
constexpr const OdChar* kPhotographic = u"ADSK_XREC_PHOTOGRAPHIC_TONE_OPERATOR_INFO";

// Gives a null pointer for a null or erased id, so a view without an extension dictionary needs no
// check before the call; an object that is no dictionary also ends as null through the cast.
OdDbDictionaryPtr openDictionary(const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr object = id.openObject(mode);
  return OdDbDictionary::cast(object.get());
}

// Passes a null dictionary on as a null record. This lets the reader look up both keys without
// testing whether the extension dictionary exists.
OdDbXrecordPtr xrecordIn(OdDbDictionary* dictionary, const OdChar* key, OdDb::OpenMode mode) {
  if (!dictionary) return OdDbXrecordPtr();
  return OdDbXrecord::cast(dictionary->openEntryByName(OdString(key), mode).get());
}

// Builds a chain link by link.
class Chain {
 public:
  // The first link is held by the smart pointer and each later one hangs on the link before it.
  // m_last is a plain pointer into that chain, valid only while m_first keeps the chain alive.
  Chain& add(const OdResBufPtr& next) {
    if (m_last) {
      m_last = m_last->setNext(next.get());
    } else {
      m_first = next;
      m_last = next.get();
    }
    return *this;
  }
  Chain& flag(int code, bool on) { return add(OdResBuf::newRb(code, OdInt64(on ? 1 : 0))); }
  Chain& real(int code, double value) { return add(OdResBuf::newRb(code, value)); }
  Chain& integer(int code, OdInt64 value) { return add(OdResBuf::newRb(code, value)); }
  const OdResBuf* first() const { return m_first.get(); }

 private:
  OdResBufPtr m_first;
  OdResBuf* m_last = nullptr;
};

// Reuses the record already under the key and creates one only when there is none, so storing
// again refills the same entry.
void store(OdDbDictionary* xdict, const OdChar* key, const Chain& chain) {
  OdDbXrecordPtr record = xrecordIn(xdict, key, OdDb::kForWrite);
  if (record.isNull()) {
    record = OdDbXrecord::createObject();
    xdict->setAt(OdString(key), record.get());
  }
  record->setFromRbChain(chain.first());
}

}  // namespace

// Writes the plain record for either kind of parameters and a second record beside it for
// photographic ones. The extension dictionary has to exist before it can be opened, hence its
// creation first; if it still does not open, nothing is stored.
void OdDbAbstractViewTableRecord::setToneOperatorParameters(
    const OdGiToneOperatorParameters& parameters) {
  assertWriteEnabled();
  if (xdictionaryId().isNullOrErased()) createExtensionDictionary();
  OdDbDictionaryPtr xdict = openDictionary(xdictionaryId(), OdDb::kForWrite);
  if (xdict.isNull()) return;
  const OdCmEntityColor& colour = parameters.referenceColor();
  Chain plain;
  // The order matters to toneOperatorParameters: 62 and 420 must precede 291, the group at which
  // the reader hands the colour over. The mask keeps the low three bytes, red, green and blue.
  // Group 40 is a fixed 0 that the reader passes over.
  plain.flag(70, parameters.firstSwitch())
      .real(40, 0.0)
      .flag(71, parameters.secondSwitch())
      .flag(72, parameters.thirdSwitch())
      .integer(62, colour.colorIndex())
      .integer(420, OdInt64(colour.color() & 0xFFFFFF))
      .add(OdResBuf::newRb(291, OdInt64(0)))
      .flag(73, parameters.fourthSwitch())
      .real(41, parameters.brightness())
      .real(42, parameters.secondLevel())
      .real(43, parameters.thirdLevel())
      .integer(74, OdInt64(parameters.modeCode()));
  store(xdict.get(), kToneOperator, plain);
  if (const auto* photographic =
          dynamic_cast<const OdGiPhotographicExposureParameters*>(&parameters)) {
    Chain exposure;
    // Group 41 appears twice, brightness first and colour temperature second, and the reader tells
    // them apart by position alone, so these two must not be swapped. The closing 42 and 43 are
    // fixed zeros that are not read back.
    exposure.flag(70, photographic->firstSwitch())
        .real(41, photographic->brightness())
        .real(40, photographic->exposure())
        .real(41, photographic->colorTemperature())
        .real(42, 0.0)
        .real(43, 0.0);
    store(xdict.get(), kPhotographic, exposure);
  }
}

// Fills a local set first and copies it to the caller at the end. With neither record present the
// caller therefore receives the values of a newly created set, not its own earlier ones.
void OdDbAbstractViewTableRecord::toneOperatorParameters(
    OdGiToneOperatorParameters& parameters) const {
  assertReadEnabled();
  OdDbDictionaryPtr xdict = openDictionary(xdictionaryId(), OdDb::kForRead);
  const OdDbXrecordPtr plainRecord = xrecordIn(xdict.get(), kToneOperator, OdDb::kForRead);
  const OdDbXrecordPtr exposureRecord = xrecordIn(xdict.get(), kPhotographic, OdDb::kForRead);
  OdSmartPtr<OdGiToneOperatorParameters> read;
  OdGiPhotographicExposureParameters* readPhotographic = nullptr;
  // The presence of the photographic record, not the type the caller passed, decides which kind is
  // built.
  if (!exposureRecord.isNull()) {
    auto made = OdRxObjectImpl<OdGiPhotographicExposureParameters>::createObject();
    readPhotographic = made.get();
    read = made;
  } else {
    read = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
  }
  if (!plainRecord.isNull()) {
    // Starts from the new set's own colour, which stays in force if the chain has no 62 or 420.
    OdCmEntityColor working = read->referenceColor();
    const OdResBufPtr chain = plainRecord->rbChain();
    for (const OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
      switch (rb->restype()) {
        case 41:
          read->setBrightness(rb->getDouble());
          break;
        case 42:
          read->setSecondLevel(rb->getDouble());
          break;
        case 43:
          read->setThirdLevel(rb->getDouble());
          break;
        case 62:
          working.setColorIndex(rb->getInt16());
          break;
        case 420: {
          // Splits the packed value into bytes: 0xFF8000 gives red 255, green 128 and blue 0, each
          // cast dropping the higher bits.
          const OdUInt32 rgb = OdUInt32(rb->getInt32());
          working.setRgbBytes(OdUInt8(rgb >> 16), OdUInt8(rgb >> 8), OdUInt8(rgb));
          break;
        }
        // Serves as the end mark of the colour groups; its value is not looked at. Without it the
        // gathered colour would never reach the set.
        case 291:
          read->setReferenceColor(working);
          break;
        case 70:
          read->setFirstSwitch(rb->getInt16() != 0);
          break;
        case 71:
          read->setSecondSwitch(rb->getInt16() != 0);
          break;
        case 72:
          read->setThirdSwitch(rb->getInt16() != 0);
          break;
        case 73:
          read->setFourthSwitch(rb->getInt16() != 0);
          break;
        case 74:
          read->setModeCode(OdUInt32(rb->getInt16()));
          break;
        default:
          break;
      }
    }
  }
  if (readPhotographic) {
    // Counts the 41 groups met so far. For a chain with 41 = 2.0 and then 41 = 6500.0, the first
    // is taken as brightness and the second as colour temperature.
    int fortyOnes = 0;
    const OdResBufPtr chain = exposureRecord->rbChain();
    for (const OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
      switch (rb->restype()) {
        case 40:
          readPhotographic->setExposure(rb->getDouble());
          break;
        case 41:
          if (fortyOnes++ == 0) {
            // The plain record has priority for brightness and the first switch; the copies here
            // serve only when that record is absent.
            if (plainRecord.isNull()) readPhotographic->setBrightness(rb->getDouble());
          } else {
            readPhotographic->setColorTemperature(rb->getDouble());
          }
          break;
        case 70:
          if (plainRecord.isNull()) readPhotographic->setFirstSwitch(rb->getInt16() != 0);
          break;
        default:
          break;
      }
    }
  }
  // Exposure and colour temperature can be handed over only when both the caller's object and the
  // stored set are photographic; any other pairing copies through the base type.
  auto* wantedPhotographic = dynamic_cast<OdGiPhotographicExposureParameters*>(&parameters);
  if (wantedPhotographic && readPhotographic)
    wantedPhotographic->assignValues(*readPhotographic);
  else
    parameters.assignValues(*read);
}
