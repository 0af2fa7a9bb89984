// The multiline text's DWG record body and its "AcDbMText" DXF groups, with the repairs made
// while reading (direction, normal, attachment and flow clamped, zero height from TEXTSIZE).
#include <cmath>
#include <string_view>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/annotation/text/OdDbTextStyleLookup.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdCodePage.h"

namespace {
const OdChar* const kMTextSubclass = u"AcDbMText";
// DXF strings longer than this go out in chunks of group 3 before the last group 1.
constexpr int kDxfChunk = 250;

// Lets a text without a style be filed under the drawing's standard one. The id stays null when
// there is no drawing to ask.
OdDbObjectId standardStyleIfNull(const OdDbObjectId& id, const OdDbDatabase* db) {
  return id.isNull() && db ? db->idOfStandardTextStyle() : id;
}

// Files before 2007 get each font's characters in that font's code page.
OdString contentsForFiler(const OdDbMTextImpl& record, const OdDbFiler* filer,
                          const OdDbObject* object) {
  // The read entry points test the same condition before they resolve the codes, so both
  // directions convert for the same filers.
  if (!odFilerHoldsEightBitText(filer)) return record.m_contents;
  // A text not yet in a drawing has no database of its own, so the filer's stands in.
  OdDbDatabase* db = object->hostDatabase() ? object->hostDatabase() : filer->database();
  return odContentsForEightBitFile(record.m_contents, db,
                                   standardStyleIfNull(record.m_styleId, db));
}

}  // namespace

// Keeps m_direction at unit length: (3, 4, 0) becomes (0.6, 0.8, 0). A vector too short to divide
// by, or one whose length is infinite or not a number, gives the X axis instead.
void OdDbMTextImpl::setDirectionValidated(const OdGeVector3d& direction) {
  const double length = direction.length();
  m_direction = std::isfinite(length) && length > 1e-10 ? direction / length : OdGeVector3d::kXAxis;
}

// Leaves a positive, finite height alone and replaces everything else, negative and NaN included,
// with the drawing's TEXTSIZE. Without a drawing, or with a TEXTSIZE that is not positive, the
// height becomes 0.2.
void OdDbMTextImpl::repairZeroHeight(OdDbObject* object, OdDbAuditInfo* /*auditInfo*/) {
  if (m_textHeight > 0.0 && std::isfinite(m_textHeight)) return;
  const OdDbDatabase* db = object->hostDatabase();
  const double size = db ? db->getTEXTSIZE() : 0.2;
  m_textHeight = size > 0.0 ? size : 0.2;
}

// ---- DWG ----

void OdDbMTextImpl::readDwgBody(OdDbDwgFiler* filer, OdDbObject* object) {
  // The fields have no tags, so each version test below decides whether a value is in the stream
  // at all. It must match the test in writeDwgBody, or every later field is read from the wrong
  // place.
  const int version = filer->dwgVersion();
  m_location = filer->rdPoint3d();
  m_normal = odCheckNormal(odDwgReadNormal(filer), filer->auditInfo(), object);
  setDirectionValidated(filer->rdVector3d());
  m_width = filer->rdDouble();
  if (version > OdDb::vAC18) m_definedHeight = filer->rdDouble();
  m_textHeight = filer->rdDouble();
  m_attachment = OdUInt8(filer->rdInt16());
  m_flowDirection = OdUInt8(filer->rdInt16());
  m_actualHeight = filer->rdDouble();
  m_actualWidth = filer->rdDouble();
  m_contents = filer->rdString();
  m_styleId = filer->rdHardPointerId();
  if (version > OdDb::vAC14) {
    m_lineSpacingStyle = filer->rdInt16();
    m_lineSpacingFactor = filer->rdDouble();
    // The value is not kept, but it has to be consumed to stay in step; writeDwgBody puts false
    // here.
    filer->rdBool();
  }
  if (version > OdDb::vAC15) {
    m_backgroundFlags = OdUInt8(filer->rdInt32());
    // The fill details follow flag 0x01 in every version that has the flags, but follow the frame
    // flag 0x10 alone only above vAC27.
    if ((m_backgroundFlags & 0x01) || (version > OdDb::vAC27 && (m_backgroundFlags & 0x10))) {
      m_backgroundScaleFactor = filer->rdDouble();
      m_backgroundFillColor.readDwgColor(filer);
      m_backgroundTransparency = OdUInt32(filer->rdInt32());
    }
  }
  // Older versions and a false flag below carry no columns, so a type left from an earlier read
  // must not survive.
  m_columnType = 0;
  if (version > OdDb::vAC27 && filer->rdBool()) {
    m_embeddedVersion = filer->rdInt16();
    m_embeddedFlag = filer->rdBool();
    m_embeddedObjectId = filer->rdHardPointerId();
    // From here to the four reals the stream repeats the attachment, direction, location and box
    // lengths that the body already gave. They are read only to reach the column type.
    filer->rdInt32();
    filer->rdVector3d();
    filer->rdPoint3d();
    for (int i = 0; i < 4; ++i) filer->rdDouble();
    m_columnType = filer->rdInt16();
    if (m_columnType != 0) {
      m_columnCount = filer->rdInt32();
      m_columnWidth = filer->rdDouble();
      m_gutter = filer->rdDouble();
      m_autoHeight = filer->rdBool();
      m_flowReversed = filer->rdBool();
      // The number of heights is the count cut to 16 bits, exactly as the writer cuts it. A count
      // of 40000 turns negative, so no heights are written or read.
      const OdInt16 count = OdInt16(m_columnCount);
      // Cleared ahead of the test, so columns without filed heights end up with an empty list
      // rather than the previous one.
      m_columnHeights.clear();
      if (!m_autoHeight && m_columnType == 2 && count > 0) {
        m_columnHeights.resize(size_t(count));
        for (double& h : m_columnHeights) h = filer->rdDouble();
      }
    }
  }
  // Only data from a file is repaired, and only a height of exactly zero; other filers get back
  // the height that was written.
  if (filer->filerType() == OdDb::kFileFiler && m_textHeight == 0.0)
    repairZeroHeight(object, filer->auditInfo());
}

void OdDbMTextImpl::writeDwgBody(OdDbDwgFiler* filer, const OdDbObject* object) const {
  const int version = filer->dwgVersion();
  filer->wrPoint3d(m_location);
  odDwgWriteNormal(filer, m_normal);
  filer->wrVector3d(m_direction);
  filer->wrDouble(m_width);
  if (version > OdDb::vAC18) filer->wrDouble(m_definedHeight);
  filer->wrDouble(m_textHeight);
  filer->wrInt16(m_attachment);
  filer->wrInt16(m_flowDirection);
  filer->wrDouble(m_actualHeight);
  filer->wrDouble(m_actualWidth);
  filer->wrString(contentsForFiler(*this, filer, object));
  filer->wrHardPointerId(standardStyleIfNull(m_styleId, object->hostDatabase()));
  if (version > OdDb::vAC14) {
    filer->wrInt16(m_lineSpacingStyle);
    filer->wrDouble(m_lineSpacingFactor);
    filer->wrBool(false);
  }
  if (version > OdDb::vAC15) {
    filer->wrInt32(m_backgroundFlags);
    if ((m_backgroundFlags & 0x01) || (version > OdDb::vAC27 && (m_backgroundFlags & 0x10))) {
      filer->wrDouble(m_backgroundScaleFactor);
      m_backgroundFillColor.writeDwgColor(filer);
      filer->wrInt32(OdInt32(m_backgroundTransparency));
    }
  }
  if (version > OdDb::vAC27) {
    // In a file, an annotative text ends with a false flag and leaves its columns out, which
    // readDwgBody turns into column type 0. Other filers still receive the whole block.
    if (isAnnotative(object) && filer->filerType() == OdDb::kFileFiler) {
      filer->wrBool(false);
      return;
    }
    filer->wrBool(true);
    filer->wrInt16(m_embeddedVersion);
    filer->wrBool(m_embeddedFlag);
    filer->wrHardPointerId(m_embeddedObjectId);
    // These seven values duplicate the body. The reader discards them, but they must keep this
    // order and these types for the column type to be found.
    filer->wrInt32(m_attachment);
    filer->wrVector3d(m_direction);
    filer->wrPoint3d(m_location);
    filer->wrDouble(m_width);
    filer->wrDouble(m_definedHeight);
    filer->wrDouble(m_actualWidth);
    filer->wrDouble(m_actualHeight);
    filer->wrInt16(m_columnType);
    if (m_columnType != 0) {
      filer->wrInt32(m_columnCount);
      filer->wrDouble(m_columnWidth);
      filer->wrDouble(m_gutter);
      filer->wrBool(m_autoHeight);
      filer->wrBool(m_flowReversed);
      const OdInt16 count = OdInt16(m_columnCount);
      if (!m_autoHeight && m_columnType == 2 && count > 0) {
        // The heights are kept as long as the count; a shorter array writes zeros rather than
        // reading past its end.
        for (OdInt16 i = 0; i < count; ++i)
          filer->wrDouble(size_t(i) < m_columnHeights.size() ? m_columnHeights[size_t(i)] : 0.0);
      }
    }
  }
}

// ---- DXF ----

OdResult OdDbMTextImpl::readDxfBody(OdDbDxfFiler* filer, OdDbEntity* entity) {
  // Groups 3 and 1 are appended piece by piece, so the contents must start empty.
  m_contents = OdString();
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    // Group 101 opens the embedded object, which reuses codes such as 10, 11, 44 and 71 with other
    // meanings. Reading on here would overwrite the location with a direction, for instance.
    if (filer->peekGroupCode() == 101) break;
    const int code = filer->nextItem();
    switch (code) {
      case 1:
      case 3:
        m_contents += filer->rdString();
        break;
      case 7: {
        const OdDbObjectId id = odTextStyleIdByName(
            entity->hostDatabase() ? entity->hostDatabase() : filer->database(), filer->rdString());
        // A name that finds no style leaves the current one in place.
        if (!id.isNull()) m_styleId = id;
        break;
      }
      case 10:
        m_location = filer->rdPoint3d();
        break;
      case 11:
        setDirectionValidated(filer->rdVector3d());
        break;
      case 40:
        m_textHeight = filer->rdDouble();
        break;
      case 41:
        m_width = filer->rdDouble();
        break;
      case 42:
        m_actualWidth = filer->rdDouble();
        break;
      case 43:
        m_actualHeight = filer->rdDouble();
        break;
      case 44:
        m_lineSpacingFactor = filer->rdDouble();
        break;
      case 45:
        m_backgroundScaleFactor = filer->rdDouble();
        break;
      case 46:
        m_definedHeight = filer->rdDouble();
        break;
      case 50: {
        // Files hold the angle in degrees, as every angle group; a property bag holds radians.
        const double angle = filer->filerType() == OdDb::kBagFiler
                                 ? filer->rdDouble()
                                 : filer->rdDouble() * OdaRadiansPerDegree;
        if (std::isfinite(angle))
          setDirectionValidated(OdGeMatrix3d::planeToWorld(m_normal) *
                                OdGeVector3d(std::cos(angle), std::sin(angle), 0.0));
        break;
      }
      case 63:
        // The colour reader takes the group from its code on, so the item just fetched has to go
        // back first.
        filer->pushBackItem();
        m_backgroundFillColor.readDxfColor(filer, 1);
        break;
      case 71: {
        const OdUInt8 value = OdUInt8(filer->rdInt16());
        // Values outside 1 to 9 become 1. The cast to a byte comes first, so -1 arrives as 255 and
        // is caught by the same test.
        m_attachment = value == 0 || value > 9 ? 1 : value;
        break;
      }
      case 72: {
        const OdUInt8 value = OdUInt8(filer->rdInt16());
        // Values outside 1 to 5 become 5, for which the drawing code asks the text style whether
        // to run vertically.
        m_flowDirection = value == 0 || value > 5 ? 5 : value;
        break;
      }
      case 73:
        m_lineSpacingStyle = filer->rdInt16();
        break;
      case 90:
        m_backgroundFlags = OdUInt8(filer->rdInt32());
        break;
      case 210:
        m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), entity);
        break;
      case 441:
        m_backgroundTransparency = OdUInt32(filer->rdInt32());
        break;
      default:
        readDxfGroup(entity, filer, code, graphics);
        break;
    }
  }
  if (filer->filerType() == OdDb::kFileFiler && !filer->atEndOfObject() &&
      filer->peekGroupCode() == 101) {
    // Steps over the 101 group and its string, so that readDxfColumns begins at the first group
    // inside the embedded object.
    filer->nextItem();
    filer->rdString();
    readDxfColumns(filer);
  }
  // Unlike the DWG path, this also replaces negative and non-finite heights, and it runs for every
  // filer but the property bag.
  if (filer->filerType() != OdDb::kBagFiler) repairZeroHeight(entity, filer->auditInfo());
  return eOk;
}

// Takes only the column groups of the embedded object. The direction, location and box lengths
// repeated there fall to the default case, as readDxfBody has already read them.
void OdDbMTextImpl::readDxfColumns(OdDbDxfFiler* filer) {
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 44:
        m_columnWidth = filer->rdDouble();
        break;
      case 45:
        m_gutter = filer->rdDouble();
        break;
      case 46:
        // A hostile file cannot grow the heights beyond what any count could ask for.
        if (m_columnHeights.size() < 0x7FFF) m_columnHeights.push_back(filer->rdDouble());
        break;
      case 71:
        m_columnType = filer->rdInt16();
        break;
      case 72:
        // The writer squeezes the count into a signed 16-bit value; going through unsigned
        // restores it, so 40000 filed as -25536 comes back as 40000.
        m_columnCount = OdUInt16(filer->rdInt16());
        // The heights belong to the count that precedes them, so the list starts afresh here. That
        // is why writeDxfColumns writes group 72 before the 46 groups.
        m_columnHeights.clear();
        break;
      case 73:
        m_autoHeight = filer->rdInt16() != 0;
        break;
      case 74:
        m_flowReversed = filer->rdInt16() != 0;
        break;
      default:
        break;
    }
  }
}

void OdDbMTextImpl::writeDxfColumns(OdDbDxfFiler* filer) const {
  filer->wrInt16(70, 1);
  // Inside the embedded object, group 10 is the direction and 11 the location, swapped against
  // writeDxfBody.
  filer->wrVector3d(10, m_direction);
  filer->wrPoint3d(11, m_location);
  filer->wrDouble(40, m_width);
  filer->wrDouble(41, m_definedHeight);
  filer->wrDouble(42, m_actualWidth);
  filer->wrDouble(43, m_actualHeight);
  filer->wrInt16(71, m_columnType);
  filer->wrInt16(72, OdInt16(m_columnCount));
  filer->wrDouble(44, m_columnWidth);
  filer->wrDouble(45, m_gutter);
  filer->wrInt16(73, m_autoHeight ? 1 : 0);
  filer->wrInt16(74, m_flowReversed ? 1 : 0);
  for (double h : m_columnHeights) filer->wrDouble(46, h);
}

void OdDbMTextImpl::writeDxfBody(OdDbDxfFiler* filer, const OdDbEntity* entity) const {
  const int version = filer->dwgVersion();
  filer->wrPoint3d(10, m_location);
  // Negative heights and those too small to matter are written as zero, which reading from a file
  // then replaces through repairZeroHeight.
  filer->wrDouble(40, m_textHeight < 1e-16 ? 0.0 : m_textHeight);
  filer->wrDouble(41, m_width);
  if (version > OdDb::vAC18) filer->wrDouble(46, m_definedHeight);
  filer->wrInt16(71, m_attachment);
  filer->wrInt16(72, m_flowDirection);
  const OdString contents = contentsForFiler(*this, filer, entity);
  const int n = contents.getLength();
  const OdChar* chars = contents.c_str();
  int at = 0;
  // With 600 characters, two groups of 250 go out and the last 100 are left for group 1. With
  // exactly 500, the second 250 are left for it.
  while (n - at >= kDxfChunk) {
    // Never split a surrogate pair between two groups.
    int take = kDxfChunk;
    // If the last character of a chunk is the first half of a pair, the chunk ends one earlier, at
    // 249, and the pair opens the next group.
    if (take < n - at && chars[at + take - 1] >= 0xD800 && chars[at + take - 1] < 0xDC00) --take;
    if (at + take == n) break;
    filer->wrString(3, OdString(chars + at, take));
    at += take;
  }
  // Written even when nothing is left, so empty contents still give one empty group 1.
  filer->wrString(1, OdString(chars + at, n - at));
  const OdDbObjectId style = standardStyleIfNull(m_styleId, entity->hostDatabase());
  const OdDbDatabase* db = entity->hostDatabase();
  // The standard style is left implicit, since a null style id is taken as the standard style.
  // Without a drawing to compare with, the name is always written.
  if (!db || style != db->idOfStandardTextStyle()) filer->wrString(7, odTextStyleNameOf(style));
  // The normal goes out before the direction.
  if (m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, m_normal);
  if (m_direction != OdGeVector3d::kXAxis) filer->wrVector3d(11, m_direction);
  if (version > OdDb::vAC14) {
    filer->wrInt16(73, m_lineSpacingStyle);
    filer->wrDouble(44, m_lineSpacingFactor);
  }
  if (version > OdDb::vAC14 && m_backgroundFlags != 0) {
    filer->wrInt32(90, m_backgroundFlags);
    if (m_backgroundFlags != 0x02) {
      m_backgroundFillColor.writeDxfColor(filer, 1);
      filer->wrDouble(45, m_backgroundScaleFactor);
      filer->wrInt32(441, OdInt32(m_backgroundTransparency));
    }
  }
  // Only a file gets the embedded object, matching readDxfBody, which reads one only from a file.
  if (version > OdDb::vAC27 && m_columnType != 0 && filer->filerType() == OdDb::kFileFiler) {
    filer->wrString(101, OdString(u"Embedded Object"));
    writeDxfColumns(filer);
  }
}

// ---- entry points ----

OdResult OdDbMText::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  auto* record = static_cast<OdDbMTextImpl*>(impl());
  // The cached layout was made from the old contents, so it goes before new ones are read.
  record->m_cachedLayout.clear();
  record->readDwgBody(filer, this);
  // Files before 2007 hold 8-bit text: parts of it may belong to fonts of other code pages.
  // The checksum of the bytes as read is what a round-trip record of the file was made for.
  if (odFilerHoldsEightBitText(filer)) {
    OdDbDatabase* db = hostDatabase() ? hostDatabase() : filer->database();
    const int page = db ? int(db->getDWGCODEPAGE()) : int(odSystemCodePage());
    // This is a reference to the contents, not a copy, so the checksum has to be taken before they
    // are replaced by the resolved text below.
    const OdString& read = record->m_contents;
    record->m_contentsChecksum = odMTextEightBitChecksum(
        odUtf16ToCodePage(std::u16string_view(read.c_str(), size_t(read.getLength())), page));
    record->m_contents = odResolveTextCodes(record->m_contents, db, record->m_styleId);
  }
  return eOk;
}

void OdDbMText::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  static_cast<const OdDbMTextImpl*>(impl())->writeDwgBody(filer, this);
}

OdResult OdDbMText::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker there are no text groups to read; the text keeps its values and
  // the read still succeeds.
  if (!filer->atSubclassData(kMTextSubclass)) return eOk;
  return readDxfText(filer);
}

OdResult OdDbMText::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // Goes straight to the text groups, without the base class's fields or a subclass marker.
  return readDxfText(filer);
}

// Shared by both DXF entry points. Codes are resolved after the whole body is read, because the
// style that guides them may come after the contents and long contents arrive in several pieces.
OdResult OdDbMText::readDxfText(OdDbDxfFiler* filer) {
  auto* record = static_cast<OdDbMTextImpl*>(impl());
  record->m_cachedLayout.clear();
  const OdResult result = record->readDxfBody(filer, this);
  // Older DXF files hold 8-bit text as well.
  if (result == eOk && odFilerHoldsEightBitText(filer))
    record->m_contents = odResolveTextCodes(
        record->m_contents, hostDatabase() ? hostDatabase() : filer->database(), record->m_styleId);
  return result;
}

void OdDbMText::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  // readDxfFields looks for this marker before it reads the text groups, so it must come between
  // the entity's groups and the body.
  filer->wrSubclassMarker(kMTextSubclass);
  static_cast<const OdDbMTextImpl*>(impl())->writeDxfBody(filer, this);
}
