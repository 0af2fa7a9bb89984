// The file forms of a multileader's own fields: DWG fields and "AcDbMLeader" DXF groups, with
// the default context in their midst.
#include "db/annotation/OdDbAnnotationFiling.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kMLeaderSubclass = u"AcDbMLeader";
// Filed only for versions after vAC21. A DWG that carries another number is refused with
// eMakeMeProxy before any other field of this class is read.
constexpr OdInt16 kMLeaderClassVersion = 2;
}  // namespace

// DWG fields carry no tags, so each read must match writeDwgFields in order, type and version
// condition; one read too many or too few shifts everything behind it. A failure part way returns
// at once and leaves the fields read so far in place.
OdResult OdDbMLeader::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // Both lists are appended to below, so reading into an object that already holds data would
  // otherwise keep the old entries in front of the new ones.
  m.m_legacyArrowheads.clear();
  m.m_blockAttributes.clear();
  if (version > OdDb::vAC21 && filer->rdInt16() != kMLeaderClassVersion) return eMakeMeProxy;
  const OdResult context = m.m_context.readDwg(filer);
  if (context != eOk) return context;
  m.m_styleId = filer->rdHardPointerId();
  m.m_overrideFlags = OdUInt32(filer->rdInt32());
  m.m_leaderLineType = filer->rdInt16();
  m.m_leaderLineColor.readDwgColor(filer);
  m.m_leaderLinetypeId = filer->rdHardPointerId();
  m.m_leaderLineWeight = filer->rdInt32();
  m.m_landingEnabled = filer->rdBool();
  m.m_doglegEnabled = filer->rdBool();
  m.m_doglegLength = filer->rdDouble();
  m.m_arrowheadId = filer->rdHardPointerId();
  m.m_arrowheadSize = filer->rdDouble();
  m.m_contentType = filer->rdInt16();
  m.m_textStyleId = filer->rdHardPointerId();
  // These two attachments live in the context but are filed among the multileader's own fields, so
  // they are set here, after the context's own readDwg.
  m.m_context.textLeftAttachment = filer->rdInt16();
  m.m_context.textRightAttachment = filer->rdInt16();
  m.m_textAngleType = filer->rdInt16();
  m.m_textAlignmentType = filer->rdInt16();
  m.m_textColor.readDwgColor(filer);
  m.m_textFrameEnabled = filer->rdBool();
  m.m_blockContentId = filer->rdHardPointerId();
  m.m_blockColor.readDwgColor(filer);
  m.m_blockScale.sx = filer->rdDouble();
  m.m_blockScale.sy = filer->rdDouble();
  m.m_blockScale.sz = filer->rdDouble();
  m.m_blockRotation = filer->rdDouble();
  m.m_blockConnectionType = filer->rdInt16();
  m.m_annotative = filer->rdBool();
  // Only versions up to vAC21 file these records. For later ones the list stays empty as cleared
  // above, and arrowheadForLine then returns the arrowhead it is given.
  if (version <= OdDb::vAC21) {
    const OdInt32 count = filer->rdInt32();
    // The count comes from the file, so it has to pass this check before it drives the loop.
    if (!odDwgCountFits(filer, count, 2)) return eDwgObjectImproperlyRead;
    for (OdInt32 i = 0; i < count; ++i) {
      // The flag is read in a statement of its own because C++ does not fix the order in which
      // call arguments are evaluated; with both reads inside the call, the id could be taken from
      // the stream first.
      const bool flag = filer->rdBool();
      m.m_legacyArrowheads.emplace_back(flag, filer->rdHardPointerId());
    }
  }
  const OdInt32 attributes = filer->rdInt32();
  if (!odDwgCountFits(filer, attributes, 8)) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < attributes; ++i) {
    OdMLeaderBlockAttribute attribute;
    attribute.definitionId = filer->rdSoftPointerId();
    attribute.text = filer->rdString();
    attribute.index = filer->rdInt16();
    attribute.width = filer->rdDouble();
    m.m_blockAttributes.push_back(std::move(attribute));
  }
  m.m_textDirectionNegative = filer->rdBool();
  m.m_textAlignInEditor = filer->rdInt16();
  m.m_textAttachmentPoint = filer->rdInt16();
  m.m_scaleFactor = filer->rdDouble();
  // For versions up to vAC21 these three are not in the stream, so the members keep the values
  // they had before the read.
  if (version > OdDb::vAC21) {
    m.m_textAttachmentDirection = filer->rdInt16();
    m.m_context.textTopAttachment = filer->rdInt16();
    m.m_context.textBottomAttachment = filer->rdInt16();
  }
  if (version >= OdDb::vAC27) m.m_leaderExtendedToText = filer->rdBool();
  return eOk;
}

// The counterpart of readDwgFields: a field added, moved or made conditional here needs the same
// change there. The filer's version, not the object's content, decides which optional parts are
// written.
void OdDbMLeader::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const int version = filer->dwgVersion();
  if (version > OdDb::vAC21) filer->wrInt16(kMLeaderClassVersion);
  m.m_context.writeDwg(filer);
  filer->wrHardPointerId(m.m_styleId);
  filer->wrInt32(OdInt32(m.m_overrideFlags));
  filer->wrInt16(m.m_leaderLineType);
  m.m_leaderLineColor.writeDwgColor(filer);
  filer->wrHardPointerId(m.m_leaderLinetypeId);
  filer->wrInt32(m.m_leaderLineWeight);
  filer->wrBool(m.m_landingEnabled);
  filer->wrBool(m.m_doglegEnabled);
  filer->wrDouble(m.m_doglegLength);
  filer->wrHardPointerId(m.m_arrowheadId);
  filer->wrDouble(m.m_arrowheadSize);
  filer->wrInt16(m.m_contentType);
  filer->wrHardPointerId(m.m_textStyleId);
  filer->wrInt16(m.m_context.textLeftAttachment);
  filer->wrInt16(m.m_context.textRightAttachment);
  filer->wrInt16(m.m_textAngleType);
  filer->wrInt16(m.m_textAlignmentType);
  m.m_textColor.writeDwgColor(filer);
  filer->wrBool(m.m_textFrameEnabled);
  filer->wrHardPointerId(m.m_blockContentId);
  m.m_blockColor.writeDwgColor(filer);
  filer->wrDouble(m.m_blockScale.sx);
  filer->wrDouble(m.m_blockScale.sy);
  filer->wrDouble(m.m_blockScale.sz);
  filer->wrDouble(m.m_blockRotation);
  filer->wrInt16(m.m_blockConnectionType);
  filer->wrBool(m.m_annotative);
  if (version <= OdDb::vAC21) {
    // The count is written even when it is zero, since the reader for these versions always
    // expects it.
    filer->wrInt32(OdInt32(m.m_legacyArrowheads.size()));
    for (const auto& [flag, id] : m.m_legacyArrowheads) {
      filer->wrBool(flag);
      filer->wrHardPointerId(id);
    }
  }
  filer->wrInt32(OdInt32(m.m_blockAttributes.size()));
  for (const OdMLeaderBlockAttribute& attribute : m.m_blockAttributes) {
    filer->wrSoftPointerId(attribute.definitionId);
    filer->wrString(attribute.text);
    filer->wrInt16(attribute.index);
    filer->wrDouble(attribute.width);
  }
  filer->wrBool(m.m_textDirectionNegative);
  filer->wrInt16(m.m_textAlignInEditor);
  filer->wrInt16(m.m_textAttachmentPoint);
  filer->wrDouble(m.m_scaleFactor);
  if (version > OdDb::vAC21) {
    filer->wrInt16(m.m_textAttachmentDirection);
    filer->wrInt16(m.m_context.textTopAttachment);
    filer->wrInt16(m.m_context.textBottomAttachment);
  }
  if (version >= OdDb::vAC27) filer->wrBool(m.m_leaderExtendedToText);
}

// Groups are told apart by code, so most may come in any order, and a group that is absent leaves
// its member as it was. Order matters for the legacy arrowhead records and block attributes, whose
// groups belong to the entry opened last.
OdResult OdDbMLeader::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass marker nothing of the multileader's own is read, yet the result is still
  // eOk.
  if (!filer->atSubclassData(kMLeaderSubclass)) return eOk;
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  m.m_legacyArrowheads.clear();
  m.m_blockAttributes.clear();
  // The code is only peeked at, so a following subclass marker (100) or extended data stays unread
  // for whoever reads next.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 270: filer->rdInt16(); break;
      case 300: {
        // Group 300 opens the context. It is put back so that the context's reader meets its own
        // opening group, and this loop goes on with whatever that reader leaves.
        filer->pushBackItem();
        const OdResult context = m.m_context.readDxf(filer, false);
        if (context != eOk) return context;
        break;
      }
      case 340: m.m_styleId = filer->rdObjectId(); break;
      case 90: m.m_overrideFlags = OdUInt32(filer->rdInt32()); break;
      case 170: m.m_leaderLineType = filer->rdInt16(); break;
      // Colours travel as one packed 32-bit word, the counterpart of color() in writeDxfFields,
      // whereas the DWG form uses the colour's own read and write.
      case 91: m.m_leaderLineColor = odColorFromPackedWord(filer->rdInt32()); break;
      case 341: m.m_leaderLinetypeId = filer->rdObjectId(); break;
      case 171: m.m_leaderLineWeight = filer->rdInt16(); break;
      case 290: m.m_landingEnabled = filer->rdBool(); break;
      case 291: m.m_doglegEnabled = filer->rdBool(); break;
      case 41: m.m_doglegLength = filer->rdDouble(); break;
      case 342: m.m_arrowheadId = filer->rdObjectId(); break;
      case 42: m.m_arrowheadSize = filer->rdDouble(); break;
      case 172: m.m_contentType = filer->rdInt16(); break;
      case 343: m.m_textStyleId = filer->rdObjectId(); break;
      case 173: m.m_context.textLeftAttachment = filer->rdInt16(); break;
      // Codes 90 to 99 hold 32-bit integers, so this attachment is filed wider than its left-hand
      // partner under 173 and narrowed on reading.
      case 95: m.m_context.textRightAttachment = OdInt16(filer->rdInt32()); break;
      case 174: m.m_textAngleType = filer->rdInt16(); break;
      case 175: m.m_textAlignmentType = filer->rdInt16(); break;
      case 92: m.m_textColor = odColorFromPackedWord(filer->rdInt32()); break;
      case 292: m.m_textFrameEnabled = filer->rdBool(); break;
      case 344: m.m_blockContentId = filer->rdObjectId(); break;
      case 93: m.m_blockColor = odColorFromPackedWord(filer->rdInt32()); break;
      // The three scale factors travel as the coordinates of a point, x, y and z in turn.
      case 10: {
        const OdGePoint3d scale = filer->rdPoint3d();
        m.m_blockScale = OdGeScale3d(scale.x, scale.y, scale.z);
        break;
      }
      case 43: m.m_blockRotation = filer->rdDouble(); break;
      case 176: m.m_blockConnectionType = filer->rdInt16(); break;
      case 293: m.m_annotative = filer->rdBool(); break;
      // Group 94 opens a record with a null id and the next 345 fills it: 94=1, 345=A, 94=0, 345=B
      // gives (true, A) and (false, B). A 345 with no record before it is read and dropped.
      case 94: m.m_legacyArrowheads.emplace_back(filer->rdInt32() != 0, OdDbObjectId()); break;
      case 345: {
        const OdDbObjectId id = filer->rdObjectId();
        if (!m.m_legacyArrowheads.empty()) m.m_legacyArrowheads.back().second = id;
        break;
      }
      // Each 330 opens a new attribute, and the 177, 44 and 302 groups after it fill that one
      // until the next 330.
      case 330: m.m_blockAttributes.emplace_back().definitionId = filer->rdObjectId(); break;
      case 177:
      case 44:
      case 302: {
        // A value that arrives before any 330 gets an entry with no definition id set, so that
        // back() has an element to refer to.
        if (m.m_blockAttributes.empty()) m.m_blockAttributes.emplace_back();
        OdMLeaderBlockAttribute& attribute = m.m_blockAttributes.back();
        if (code == 177)
          attribute.index = filer->rdInt16();
        else if (code == 44)
          attribute.width = filer->rdDouble();
        else
          attribute.text = filer->rdString();
        break;
      }
      case 294: m.m_textDirectionNegative = filer->rdBool(); break;
      case 178: m.m_textAlignInEditor = filer->rdInt16(); break;
      case 179: m.m_textAttachmentPoint = filer->rdInt16(); break;
      case 45: m.m_scaleFactor = filer->rdDouble(); break;
      case 271: m.m_textAttachmentDirection = filer->rdInt16(); break;
      // The bottom attachment has the lower code, 272, and the top one 273, while the DWG form
      // files top before bottom.
      case 272: m.m_context.textBottomAttachment = filer->rdInt16(); break;
      case 273: m.m_context.textTopAttachment = filer->rdInt16(); break;
      case 295: m.m_leaderExtendedToText = filer->rdBool(); break;
      // An unknown group is passed over; nextItem has already moved on, so the loop still
      // advances.
      default: break;
    }
  }
  return eOk;
}

// Codes must match the cases in readDxfFields, which finds this section by the marker written
// here. The context is written as a block of its own near the start, before the multileader's
// remaining groups.
void OdDbMLeader::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrSubclassMarker(OdString(kMLeaderSubclass));
  if (version > OdDb::vAC21) filer->wrInt16(270, kMLeaderClassVersion);
  m.m_context.writeDxf(filer, false);
  filer->wrObjectId(340, m.m_styleId);
  filer->wrInt32(90, OdInt32(m.m_overrideFlags));
  filer->wrInt16(170, m.m_leaderLineType);
  filer->wrInt32(91, OdInt32(m.m_leaderLineColor.color()));
  filer->wrObjectId(341, m.m_leaderLinetypeId);
  // Code 171 is a 16-bit group, so the line weight is narrowed here, while the DWG form files it
  // as 32 bits.
  filer->wrInt16(171, OdInt16(m.m_leaderLineWeight));
  filer->wrBool(290, m.m_landingEnabled);
  filer->wrBool(291, m.m_doglegEnabled);
  filer->wrDouble(41, m.m_doglegLength);
  // A null arrowhead, a zero arrowhead size and a null content block are left out instead of being
  // written as empty values; on reading, those members then keep what they held.
  if (!m.m_arrowheadId.isNull()) filer->wrObjectId(342, m.m_arrowheadId);
  if (m.m_arrowheadSize != 0.0) filer->wrDouble(42, m.m_arrowheadSize);
  filer->wrInt16(172, m.m_contentType);
  filer->wrObjectId(343, m.m_textStyleId);
  filer->wrInt16(173, m.m_context.textLeftAttachment);
  filer->wrInt32(95, m.m_context.textRightAttachment);
  filer->wrInt16(174, m.m_textAngleType);
  filer->wrInt16(175, m.m_textAlignmentType);
  filer->wrInt32(92, OdInt32(m.m_textColor.color()));
  filer->wrBool(292, m.m_textFrameEnabled);
  if (!m.m_blockContentId.isNull()) filer->wrObjectId(344, m.m_blockContentId);
  filer->wrInt32(93, OdInt32(m.m_blockColor.color()));
  filer->wrPoint3d(10, OdGePoint3d(m.m_blockScale.sx, m.m_blockScale.sy, m.m_blockScale.sz));
  filer->wrDouble(43, m.m_blockRotation);
  filer->wrInt16(176, m.m_blockConnectionType);
  filer->wrBool(293, m.m_annotative);
  if (version <= OdDb::vAC21) {
    // No count is needed as in DWG, because each 94 starts a new record. It must therefore precede
    // its 345.
    for (const auto& [flag, id] : m.m_legacyArrowheads) {
      filer->wrInt32(94, flag ? 1 : 0);
      filer->wrObjectId(345, id);
    }
  }
  for (const OdMLeaderBlockAttribute& attribute : m.m_blockAttributes) {
    // The definition id goes first because the reader opens a new attribute on 330; written later,
    // the other values would land in the attribute before it.
    filer->wrObjectId(330, attribute.definitionId);
    filer->wrInt16(177, attribute.index);
    filer->wrDouble(44, attribute.width);
    filer->wrString(302, attribute.text);
  }
  filer->wrBool(294, m.m_textDirectionNegative);
  filer->wrInt16(178, m.m_textAlignInEditor);
  filer->wrInt16(179, m.m_textAttachmentPoint);
  filer->wrDouble(45, m.m_scaleFactor);
  if (version > OdDb::vAC21) {
    filer->wrInt16(271, m.m_textAttachmentDirection);
    filer->wrInt16(272, m.m_context.textBottomAttachment);
    filer->wrInt16(273, m.m_context.textTopAttachment);
  }
  if (version >= OdDb::vAC27) filer->wrBool(295, m.m_leaderExtendedToText);
}
