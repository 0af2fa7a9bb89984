// The multileader style's DWG and DXF fields, and the conversions that carry the newer fields
// through files of older versions.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStyleFiling;

namespace {
// Application name of the extended data that announces the text angle type and the always-left
// flag in a DWG file where the version number alone does not. The save conversion attaches it,
// both DWG methods look for it, and restoreFromRoundTrip clears it again.
constexpr const OdChar* kVersionApp = u"ACAD_MLEADERVER";
// Each round-trip section starts with a 102 item holding one of these two names. The restore
// compares the whole string, so a changed spelling would turn the sections of files already saved
// into unknown data.
constexpr const OdChar* kRoundTrip2010 = u"ACAD_ROUNDTRIP_2010_MLEADER_STYLE";
constexpr const OdChar* kRoundTrip2012 = u"ACAD_ROUNDTRIP_2012_MLEADER_STYLE";

// A colour word from DXF: a known colour method is kept, anything else becomes by layer.
OdCmColor colorFromDxfWord(OdUInt32 word) {
  // The fallback is the colour as constructed; only the top byte of the word decides whether it is
  // replaced. 0xC3000001 >> 24 gives 0xC3, so the word is taken whole; 0x00000001 >> 24 gives 0,
  // so the word is dropped.
  OdCmColor color;
  switch (word >> 24) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC5:
    case 0xC8: color.setColor(word); break;
    default: break;
  }
  return color;
}
}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbMLeaderStyle::readDwgFields(OdDbDwgFiler* filer) {
  // Looked up before the base read and, if still needed, again after it, so the mark counts
  // whether the style already carried it or the base read brings it in.
  const bool hadVersionXdata = !xdataForApplication(kVersionApp).isNull();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbMLeaderStyleImpl* s = OdDbMLeaderStyleImpl::getImpl(this);
  int maintenance = 0;
  const int version = filer->dwgVersion(&maintenance);
  // Above version 27 the style's data opens with a number that must be 2, as writeDwgFields writes
  // it. Any other value returns eMakeMeProxy before a style field is assigned. In older versions
  // the number is not in the stream, and the short-circuit keeps the filer from reading it there.
  if (version > 27 && filer->rdInt16() != 2) return eMakeMeProxy;
  // Two fields came with a maintenance release of AC1021; older files mark them by extended data.
  const bool newerFields = version > 27 || (version == 27 && maintenance > 21) || hadVersionXdata ||
                           !xdataForApplication(kVersionApp).isNull();
  // DWG data carries no field codes, so the order and width of these reads must match
  // writeDwgFields exactly. A field added, dropped or moved on one side shifts every value after
  // it.
  s->m_contentType = filer->rdInt16();
  s->m_drawMLeaderOrder = filer->rdInt16();
  s->m_drawLeaderOrder = filer->rdInt16();
  s->m_maxLeaderPoints = filer->rdInt32();
  s->m_firstSegmentAngle = filer->rdDouble();
  s->m_secondSegmentAngle = filer->rdDouble();
  s->m_leaderLineType = filer->rdInt16();
  s->m_leaderLineColor.readDwgColor(filer);
  s->m_leaderLinetypeId = filer->rdHardPointerId();
  s->m_leaderLineweight = filer->rdInt32();
  s->m_landingEnabled = filer->rdBool();
  s->m_landingGap = filer->rdDouble();
  s->m_doglegEnabled = filer->rdBool();
  s->m_doglegLength = filer->rdDouble();
  s->m_description = filer->rdString();
  s->m_arrowheadId = filer->rdHardPointerId();
  s->m_arrowheadSize = filer->rdDouble();
  s->m_defaultText = filer->rdString();
  s->m_textStyleId = filer->rdHardPointerId();
  s->m_textLeftAttachment = filer->rdInt16();
  s->m_textRightAttachment = filer->rdInt16();
  // When the stream lacks this value nothing may be read here, and the member keeps what it held.
  // The always-left flag below follows the same condition.
  if (newerFields) s->m_textAngleType = filer->rdInt16();
  s->m_textAlignmentType = filer->rdInt16();
  s->m_textColor.readDwgColor(filer);
  s->m_textHeight = filer->rdDouble();
  s->m_textFrame = filer->rdBool();
  if (newerFields) s->m_textAlwaysLeft = filer->rdBool();
  s->m_alignSpace = filer->rdDouble();
  s->m_blockId = filer->rdHardPointerId();
  s->m_blockColor.readDwgColor(filer);
  s->m_blockScale.sx = filer->rdDouble();
  s->m_blockScale.sy = filer->rdDouble();
  s->m_blockScale.sz = filer->rdDouble();
  s->m_blockScaleEnabled = filer->rdBool();
  s->m_blockRotation = filer->rdDouble();
  s->m_blockRotationEnabled = filer->rdBool();
  s->m_blockConnectionType = filer->rdInt16();
  s->m_scale = filer->rdDouble();
  s->m_annotative = filer->rdBool();
  s->m_overwritePropChanged = filer->rdBool();
  s->m_breakGapSize = filer->rdDouble();
  // At version 27 and below these three keep their current values here; for such files
  // convertAfterLoad can still fill them from the round-trip data. The extend flag below works the
  // same way, with version 30 as its limit.
  if (version > 27) {
    s->m_textAttachmentDirection = filer->rdInt16();
    s->m_textTopAttachment = filer->rdInt16();
    s->m_textBottomAttachment = filer->rdInt16();
  }
  if (version >= 30) s->m_extendLeaderToText = filer->rdBool();
  // Only a read from a file marks the style as changed; through another kind of filer the flag
  // stays as it was.
  if (isFileFiler(filer)) s->m_changed = true;
  return eOk;
}

void OdDbMLeaderStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbMLeaderStyleImpl* s = OdDbMLeaderStyleImpl::getImpl(this);
  int maintenance = 0;
  const int version = filer->dwgVersion(&maintenance);
  // Must stay paired with the check in readDwgFields, which tests the same version limit before it
  // takes this number.
  if (version > 27) filer->wrInt16(2);
  // The reader of an older file takes these two only when the file says it has them; the save
  // conversion attaches the extended data that says so.
  const bool newerFields = version > 27 || (version == 27 && maintenance > 21) ||
                           !xdataForApplication(kVersionApp).isNull() || isFileFiler(filer);
  filer->wrInt16(s->m_contentType);
  filer->wrInt16(s->m_drawMLeaderOrder);
  filer->wrInt16(s->m_drawLeaderOrder);
  filer->wrInt32(s->m_maxLeaderPoints);
  filer->wrDouble(s->m_firstSegmentAngle);
  filer->wrDouble(s->m_secondSegmentAngle);
  filer->wrInt16(s->m_leaderLineType);
  s->m_leaderLineColor.writeDwgColor(filer);
  filer->wrHardPointerId(s->m_leaderLinetypeId);
  filer->wrInt32(s->m_leaderLineweight);
  filer->wrBool(s->m_landingEnabled);
  filer->wrDouble(s->m_landingGap);
  filer->wrBool(s->m_doglegEnabled);
  filer->wrDouble(s->m_doglegLength);
  filer->wrString(s->m_description);
  filer->wrHardPointerId(s->m_arrowheadId);
  filer->wrDouble(s->m_arrowheadSize);
  filer->wrString(s->m_defaultText);
  filer->wrHardPointerId(s->m_textStyleId);
  filer->wrInt16(s->m_textLeftAttachment);
  filer->wrInt16(s->m_textRightAttachment);
  // For a file this value is written at whatever version, which is why convertForSaveVersion has
  // to attach the version extended data first. Without it, a reader at version 27 with maintenance
  // 0 would take this number for the alignment type and misread all that follows.
  if (newerFields) filer->wrInt16(s->m_textAngleType);
  filer->wrInt16(s->m_textAlignmentType);
  s->m_textColor.writeDwgColor(filer);
  filer->wrDouble(s->m_textHeight);
  filer->wrBool(s->m_textFrame);
  if (newerFields) filer->wrBool(s->m_textAlwaysLeft);
  filer->wrDouble(s->m_alignSpace);
  filer->wrHardPointerId(s->m_blockId);
  s->m_blockColor.writeDwgColor(filer);
  filer->wrDouble(s->m_blockScale.sx);
  filer->wrDouble(s->m_blockScale.sy);
  filer->wrDouble(s->m_blockScale.sz);
  filer->wrBool(s->m_blockScaleEnabled);
  filer->wrDouble(s->m_blockRotation);
  filer->wrBool(s->m_blockRotationEnabled);
  filer->wrInt16(s->m_blockConnectionType);
  filer->wrDouble(s->m_scale);
  filer->wrBool(s->m_annotative);
  filer->wrBool(s->m_overwritePropChanged);
  filer->wrDouble(s->m_breakGapSize);
  // What is left out here for older versions is not lost when round-trip data is enabled:
  // convertForSaveVersion puts the values that differ from the constructed ones into it, for
  // versions 22 to 27.
  if (version > 27) {
    filer->wrInt16(s->m_textAttachmentDirection);
    filer->wrInt16(s->m_textTopAttachment);
    filer->wrInt16(s->m_textBottomAttachment);
  }
  if (version >= 30) filer->wrBool(s->m_extendLeaderToText);
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbMLeaderStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker the read still succeeds, and the fields and the changed flag stay
  // untouched.
  if (!filer->atSubclassData(u"AcDbMLeaderStyle")) return eOk;
  OdDbMLeaderStyleImpl* s = OdDbMLeaderStyleImpl::getImpl(this);
  // Each value comes with its own group code, so the order of the groups does not matter. A
  // missing group leaves its field as it was, and an unknown one is skipped.
  while (!atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 179:
        // A version other than 2 ends the read at once; fields from groups that came earlier have
        // already been assigned. An older file has no group 179 and so passes without this check.
        if (filer->rdInt16() != 2) return eMakeMeProxy;
        break;
      case 170: s->m_contentType = filer->rdInt16(); break;
      case 171: s->m_drawMLeaderOrder = filer->rdInt16(); break;
      case 172: s->m_drawLeaderOrder = filer->rdInt16(); break;
      case 90: s->m_maxLeaderPoints = filer->rdInt32(); break;
      case 40: s->m_firstSegmentAngle = filer->rdDouble(); break;
      case 41: s->m_secondSegmentAngle = filer->rdDouble(); break;
      case 173: s->m_leaderLineType = filer->rdInt16(); break;
      case 91: s->m_leaderLineColor = colorFromDxfWord(OdUInt32(filer->rdInt32())); break;
      case 340: s->m_leaderLinetypeId = filer->rdObjectId(); break;
      case 92: s->m_leaderLineweight = filer->rdInt32(); break;
      case 290: s->m_landingEnabled = filer->rdBool(); break;
      case 42: s->m_landingGap = filer->rdDouble(); break;
      case 291: s->m_doglegEnabled = filer->rdBool(); break;
      case 43: s->m_doglegLength = filer->rdDouble(); break;
      case 3: s->m_description = filer->rdString(); break;
      case 341: s->m_arrowheadId = filer->rdObjectId(); break;
      case 44: s->m_arrowheadSize = filer->rdDouble(); break;
      case 300: s->m_defaultText = filer->rdString(); break;
      case 342: s->m_textStyleId = filer->rdObjectId(); break;
      case 174: s->m_textLeftAttachment = filer->rdInt16(); break;
      case 178: s->m_textRightAttachment = filer->rdInt16(); break;
      case 175: s->m_textAngleType = filer->rdInt16(); break;
      case 176: s->m_textAlignmentType = filer->rdInt16(); break;
      case 93: s->m_textColor = colorFromDxfWord(OdUInt32(filer->rdInt32())); break;
      case 45: s->m_textHeight = filer->rdDouble(); break;
      case 292: s->m_textFrame = filer->rdBool(); break;
      case 297: s->m_textAlwaysLeft = filer->rdBool(); break;
      case 46: s->m_alignSpace = filer->rdDouble(); break;
      case 343: s->m_blockId = filer->rdObjectId(); break;
      case 94: s->m_blockColor = colorFromDxfWord(OdUInt32(filer->rdInt32())); break;
      case 47: s->m_blockScale.sx = filer->rdDouble(); break;
      case 49: s->m_blockScale.sy = filer->rdDouble(); break;
      case 140: s->m_blockScale.sz = filer->rdDouble(); break;
      case 293: s->m_blockScaleEnabled = filer->rdBool(); break;
      case 141: s->m_blockRotation = filer->rdDouble(); break;
      case 294: s->m_blockRotationEnabled = filer->rdBool(); break;
      case 177: s->m_blockConnectionType = filer->rdInt16(); break;
      case 142: s->m_scale = filer->rdDouble(); break;
      // The codes do not follow the DWG order: DWG has the annotative flag before this one.
      // Likewise 272 is the bottom and 273 the top attachment, while DWG puts the top first.
      case 295: s->m_overwritePropChanged = filer->rdBool(); break;
      case 296: s->m_annotative = filer->rdBool(); break;
      case 143: s->m_breakGapSize = filer->rdDouble(); break;
      case 271: s->m_textAttachmentDirection = filer->rdInt16(); break;
      case 272: s->m_textBottomAttachment = filer->rdInt16(); break;
      case 273: s->m_textTopAttachment = filer->rdInt16(); break;
      case 298: s->m_extendLeaderToText = filer->rdBool(); break;
      default: break;
    }
  }
  s->m_changed = true;
  return eOk;
}

void OdDbMLeaderStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbMLeaderStyle");
  const OdDbMLeaderStyleImpl* s = OdDbMLeaderStyleImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // The version conditions of this method match those of the DWG writer except for the text angle
  // type and the always-left flag. These are written at every version, since a group code tells
  // the reader what it gets.
  if (version > 27) filer->wrInt16(179, 2);
  filer->wrInt16(170, s->m_contentType);
  filer->wrInt16(171, s->m_drawMLeaderOrder);
  filer->wrInt16(172, s->m_drawLeaderOrder);
  filer->wrInt32(90, s->m_maxLeaderPoints);
  filer->wrDouble(40, s->m_firstSegmentAngle);
  filer->wrDouble(41, s->m_secondSegmentAngle);
  filer->wrInt16(173, s->m_leaderLineType);
  // The colour goes out as one 32-bit word, the form that colorFromDxfWord checks by its top byte
  // on the way back.
  filer->wrInt32(91, OdInt32(s->m_leaderLineColor.color()));
  filer->wrObjectId(340, s->m_leaderLinetypeId);
  filer->wrInt32(92, s->m_leaderLineweight);
  filer->wrBool(290, s->m_landingEnabled);
  filer->wrDouble(42, s->m_landingGap);
  filer->wrBool(291, s->m_doglegEnabled);
  filer->wrDouble(43, s->m_doglegLength);
  filer->wrString(3, s->m_description);
  filer->wrObjectId(341, s->m_arrowheadId);
  filer->wrDouble(44, s->m_arrowheadSize);
  filer->wrString(300, s->m_defaultText);
  filer->wrObjectId(342, s->m_textStyleId);
  filer->wrInt16(174, s->m_textLeftAttachment);
  filer->wrInt16(178, s->m_textRightAttachment);
  filer->wrInt16(175, s->m_textAngleType);
  filer->wrInt16(176, s->m_textAlignmentType);
  filer->wrInt32(93, OdInt32(s->m_textColor.color()));
  filer->wrDouble(45, s->m_textHeight);
  filer->wrBool(292, s->m_textFrame);
  filer->wrBool(297, s->m_textAlwaysLeft);
  filer->wrDouble(46, s->m_alignSpace);
  filer->wrObjectId(343, s->m_blockId);
  filer->wrInt32(94, OdInt32(s->m_blockColor.color()));
  filer->wrDouble(47, s->m_blockScale.sx);
  filer->wrDouble(49, s->m_blockScale.sy);
  filer->wrDouble(140, s->m_blockScale.sz);
  filer->wrBool(293, s->m_blockScaleEnabled);
  filer->wrDouble(141, s->m_blockRotation);
  filer->wrBool(294, s->m_blockRotationEnabled);
  filer->wrInt16(177, s->m_blockConnectionType);
  filer->wrDouble(142, s->m_scale);
  filer->wrBool(295, s->m_overwritePropChanged);
  filer->wrBool(296, s->m_annotative);
  filer->wrDouble(143, s->m_breakGapSize);
  if (version > 27) {
    filer->wrInt16(271, s->m_textAttachmentDirection);
    filer->wrInt16(272, s->m_textBottomAttachment);
    filer->wrInt16(273, s->m_textTopAttachment);
  }
  if (version >= 30) filer->wrBool(298, s->m_extendLeaderToText);
}

// ---- conversions -----------------------------------------------------------------------------

namespace {
// Marks the style as carrying the fields of the AC1021 maintenance release.
void ensureVersionXdata(OdDbObject* style) {
  // The chain begins with the 1001 item that names the application, so the value to look at is the
  // item after it. A 1 there is raised to 2 and stored back; other existing data is left alone,
  // which makes a second call harmless.
  OdResBufPtr chain = style->xdataForApplication(kVersionApp);
  if (!chain.isNull()) {
    OdResBuf* first = chain->next();
    if (first && first->restype() == 1070 && first->getInt16() == 1) {
      first->setInt16(2);
      style->setXData(chain.get());
    }
    return;
  }
  // The application is registered in the style's database before data under its name is attached.
  // A style without a database gets the data alone.
  if (OdDbDatabase* db = style->hostDatabase()) db->addRegisteredApplication(kVersionApp);
  chain = OdResBuf::newRb(1001, OdString(kVersionApp));
  chain->setNext(OdResBuf::newRb(1070, OdInt64(2)).get());
  style->setXData(chain.get());
}
}  // namespace

void OdDbMLeaderStyleImpl::convertForSaveVersion(OdDbObject* style, int format, int version) {
  if (version <= 16) {
    // An R12 file has no multileader styles: the style leaves the file.
    style->setErasedState(true);
    return;
  }
  // Comes before the returns below so that versions 17 to 21 get the mark too; their DWG stream
  // also holds the two fields it announces.
  if (version <= 27) ensureVersionXdata(style);
  const bool roundTrip = OdDbRoundTrip::enabled(style);
  if (version <= 21) {
    if (!roundTrip) style->setErasedState(true);
    // Turning the style into a proxy for DXF belongs to the proxy machinery; DWG keeps it.
    (void)format;
    return;
  }
  if (!roundTrip) return;
  OdResBufPtr items;
  // Each limit is one below or at the version where writeDwgFields starts to write the field: the
  // extend flag is written from 30, so it is saved here up to 29; the three attachment values are
  // written above 27, so they are saved here up to 27.
  if (version <= 29 && m_extendLeaderToText) {
    OdDbRoundTrip::append(items, OdResBuf::newRb(102, OdString(kRoundTrip2012)));
    OdDbRoundTrip::append(items, OdResBuf::newRb(298, OdInt64(1)));
  }
  if (version <= 27) {
    OdResBufPtr fields;
    // Only values that differ from the constructed 0, 9 and 9 are stored. Direction 1, bottom 9
    // and top 10 give the items 272 = 1 and 274 = 10. These codes are not the DXF ones, where the
    // direction is 271, the bottom 272 and the top 273.
    if (m_textAttachmentDirection != 0) OdDbRoundTrip::append(fields, OdResBuf::newRb(272, OdInt64(m_textAttachmentDirection)));
    if (m_textBottomAttachment != 9) OdDbRoundTrip::append(fields, OdResBuf::newRb(273, OdInt64(m_textBottomAttachment)));
    if (m_textTopAttachment != 9) OdDbRoundTrip::append(fields, OdResBuf::newRb(274, OdInt64(m_textTopAttachment)));
    if (!fields.isNull()) {
      OdDbRoundTrip::append(items, OdResBuf::newRb(102, OdString(kRoundTrip2010)));
      // The marker was just appended and is the last item, so the collected fields are linked
      // directly behind it. With all three at their constructed values no marker is written
      // either.
      items->last()->setNext(fields.get());
    }
  }
  if (!items.isNull()) OdDbRoundTrip::replaceItems(style, items.get());
}

void OdDbMLeaderStyleImpl::restoreFromRoundTrip(OdDbObject* style, int /*format*/, int /*version*/) {
  // The version mark serves only the file, so it goes first, even when there is no round-trip data
  // and the method returns below.
  OdDbRoundTrip::clearXdataOf(style, kVersionApp);
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(style).get());
  if (items.empty() || items[0]->restype() != 102) return;
  int section = 0;  // 2010 or 2012
  // A marker selects the section for the items after it, so the two sections may come in either
  // order. Items 102 (2010), 272 = 1, 274 = 10 set the direction to 1 and the top to 10, and the
  // bottom keeps its value.
  for (const OdResBufPtr& item : items) {
    if (item->restype() == 102) {
      const OdString marker = item->getString();
      if (marker == OdString(kRoundTrip2010)) section = 2010;
      else if (marker == OdString(kRoundTrip2012)) section = 2012;
      else return;  // unknown data stays where it is
      continue;
    }
    if (section == 2010) {
      if (item->restype() == 272) m_textAttachmentDirection = item->getInt16();
      else if (item->restype() == 273) m_textBottomAttachment = item->getInt16();
      else if (item->restype() == 274) m_textTopAttachment = item->getInt16();
    } else if (section == 2012 && item->restype() == 298) {
      m_extendLeaderToText = item->getInt16() != 0;
    }
  }
  // Reached only when every marker was known. After an unknown one the data is kept whole, though
  // values read before it have already been applied.
  OdDbRoundTrip::storeOrErase(style, nullptr);
}

void OdDbMLeaderStyleImpl::convertAfterLoad(OdDbObject* style, int format, int version) {
  OdDbObjectImpl::convertAfterLoad(style, format, version);
  restoreFromRoundTrip(style, format, version);
}
