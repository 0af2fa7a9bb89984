// The sky a sun describes: kept not in the sun's own fields but in the "ADSK_XREC_SKYINFO"
// xrecord of its extension dictionary, as one fixed sequence of groups.
#include <vector>
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbSun.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr const OdChar* kSkyKey = u"ADSK_XREC_SKYINFO";

// The groups of one colour at `offset`: the index, then the true colour for an RGB colour.
void addColor(std::vector<OdResBufPtr>& items, const OdCmEntityColor& color, int offset) {
  // Offset 0 writes groups 62 and 420, offset 1 writes 63 and 421, so the two colours of a sky
  // never share a code.
  items.push_back(OdResBuf::newRb(62 + offset, OdInt64(color.colorIndex())));
  if (color.isByColor())
    items.push_back(OdResBuf::newRb(420 + offset, OdInt64(color.color() & 0x00FFFFFF)));
}

// The order here must match readSky group for group, because the reader accepts no other. The
// direction and lastDoubles are not written: the direction belongs to the sun's position, and
// lastDoubles come back as the defaults.
std::vector<OdResBufPtr> skyItems(const OdGiSkyInfo& info) {
  std::vector<OdResBufPtr> items;
  items.push_back(OdResBuf::newRb(70, OdInt64(info.firstValue ? 1 : 0)));
  for (int i = 0; i < 4; ++i) items.push_back(OdResBuf::newRb(40 + i, info.firstDoubles[i]));
  addColor(items, info.colors[0], 0);
  // A fixed zero that readSky requires in this place but whose value it ignores; 293 below is the
  // same.
  items.push_back(OdResBuf::newRb(291, OdInt64(0)));
  addColor(items, info.colors[1], 1);
  items.push_back(OdResBuf::newRb(293, OdInt64(0)));
  items.push_back(OdResBuf::newRb(71, OdInt64(info.secondValue ? 1 : 0)));
  for (int i = 0; i < 4; ++i) items.push_back(OdResBuf::newRb(44 + i, info.secondDoubles[i]));
  items.push_back(OdResBuf::newRb(72, OdInt64(OdInt16(info.thirdValue))));
  return items;
}

// Walks the groups in their one order; the first group missing or out of place ends it.
class SkyReader {
 public:
  explicit SkyReader(const OdResBuf* item) : m_item(item) {}
  const OdResBuf* expect(int code) {
    // A chain that has run out and a wrong code fail alike, and skyInfo catches the error.
    if (!m_item || m_item->restype() != code) throw OdError(eBadDxfSequence);
    const OdResBuf* found = m_item;
    m_item = m_item->next();
    return found;
  }
  // Looks at the next group without passing it, which is how color decides whether an optional
  // group is there.
  bool at(int code) const { return m_item && m_item->restype() == code; }
  OdCmEntityColor color(int offset) {
    OdCmEntityColor color;
    color.assignColorIndex(expect(62 + offset)->getInt16());
    // The index is assigned first and the true colour, when present, replaces it. A value of
    // 0x8040FF splits into 128, 64 and 255.
    if (at(420 + offset)) {
      const OdUInt32 rgb = OdUInt32(expect(420 + offset)->getInt32());
      color.setRgbBytes(OdUInt8(rgb >> 16), OdUInt8(rgb >> 8), OdUInt8(rgb));
    }
    if (at(430 + offset)) expect(430 + offset);  // a colour name: entity colours keep none
    return color;
  }

 private:
  // Not owned: whoever holds the chain must keep it alive while the reader is in use.
  const OdResBuf* m_item;
};

// Skips whatever precedes the first group 70 and returns false when there is none. A later
// mismatch throws with info already partly filled, so callers should pass a scratch record.
bool readSky(const OdResBuf* chain, OdGiSkyInfo& info) {
  while (chain && chain->restype() != 70) chain = chain->next();
  if (!chain) return false;
  SkyReader in(chain);
  info.firstValue = in.expect(70)->getInt16() != 0 ? 1 : 0;
  for (int i = 0; i < 4; ++i) info.firstDoubles[i] = in.expect(40 + i)->getDouble();
  info.colors[0] = in.color(0);
  in.expect(291);
  info.colors[1] = in.color(1);
  in.expect(293);
  info.secondValue = in.expect(71)->getInt16() != 0 ? 1 : 0;
  for (int i = 0; i < 4; ++i) info.secondDoubles[i] = in.expect(44 + i)->getDouble();
  info.thirdValue = in.expect(72)->getInt16();
  return true;
}

}  // namespace

// Serves as the whole answer when a sun has no sky record, and as the source of fields the record
// does not carry. skyInfo replaces the direction set here with the sun's own.
OdGiSkyInfo odDbDefaultSkyInfo() {
  OdGiSkyInfo info;
  info.firstValue = 0;
  info.firstDoubles[0] = 1.0;
  info.firstDoubles[1] = 0.0;
  info.firstDoubles[2] = 0.0;
  info.firstDoubles[3] = 0.1;
  info.colors[0] = OdCmEntityColor(128, 128, 128);
  info.colors[1] = OdCmEntityColor(1, 2, 5);
  info.secondValue = 0;
  info.secondDoubles[0] = 10000.0;
  info.secondDoubles[1] = 4.0;
  info.secondDoubles[2] = 1.0;
  info.secondDoubles[3] = 1.0;
  info.thirdValue = 8;
  info.direction = OdGeVector3d(0.35, 1.0, -0.25);
  info.lastDoubles[0] = 0.0;
  info.lastDoubles[1] = 1.0;
  return info;
}

void OdDbSun::skyInfo(OdGiSkyInfo& info) const {
  assertReadEnabled();
  // Everything is gathered in this local copy, so a read that throws halfway leaves the caller's
  // record untouched.
  OdGiSkyInfo read = odDbDefaultSkyInfo();
  read.direction = sunDirection();
  OdDbObjectPtr dictionaryObject;
  const OdDbObjectId dictionaryId = xdictionaryId();
  if (dictionaryId.isErased() || dictionaryId.tryOpenReferenced(dictionaryObject) != eOk) {
    info = read;
    return;
  }
  const OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
  // A missing dictionary or record means the defaults, but an extension dictionary of another
  // class is an error.
  if (!dictionary) throw OdError(eNotThatKindOfClass);
  OdDbObjectPtr entry;
  const OdDbObjectId entryId = dictionary->getAt(kSkyKey);
  const OdDbXrecord* xrecord = nullptr;
  if (!entryId.isErased() && entryId.tryOpenReferenced(entry) == eOk)
    xrecord = OdDbXrecord::cast(entry.get()).get();
  if (!xrecord) {
    info = read;
    return;
  }
  // Holds the chain for the whole read, since SkyReader walks it by raw pointer.
  const OdResBufPtr chain = xrecord->rbChain();
  try {
    if (!readSky(chain.get(), read)) {
      info = odDbDefaultSkyInfo();
      info.direction = read.direction;
      return;
    }
  } catch (const OdError&) {
    return;  // out of order, cut short or of the wrong kind: the caller's record stays
  }
  info = read;
}

void OdDbSun::setSkyInfo(const OdGiSkyInfo& info) {
  assertWriteEnabled();
  // Comes first because it throws for a sun without a database, before the dictionary is touched.
  // The direction then holds until an input of the position changes.
  setSunDirection(info.direction);
  // The old record is erased as well as removed from the dictionary, and a dictionary left empty
  // goes too. The pointer's scope ends with this block, so the dictionary is no longer held here
  // when it is opened again below.
  if (OdDbObjectPtr opened = xdictionaryId().openObject(OdDb::kForWrite); !opened.isNull()) {
    if (OdDbDictionary* dictionary = OdDbDictionary::cast(opened.get()).get()) {
      const OdDbObjectId old = dictionary->remove(kSkyKey);
      if (OdDbObjectPtr stale = old.openObject(OdDb::kForWrite); !stale.isNull())
        stale->setErasedState(true);
      if (dictionary->numEntries() == 0) dictionary->setErasedState(true);
    }
  }
  createExtensionDictionary();
  // The id is asked for again because the earlier dictionary may have been erased and a new one
  // created.
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(xdictionaryId().openObject(OdDb::kForWrite));
  if (dictionary.isNull()) throw OdError(eNotThatKindOfClass);
  OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
  dictionary->setAt(kSkyKey, xrecord.get());
  // Replaces the record's content as a whole, so no groups of an earlier sky can remain.
  xrecord->setFromRbChain(OdDbRoundTrip::fromList(skyItems(info)).get());
}
