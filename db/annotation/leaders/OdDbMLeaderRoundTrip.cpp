// What a multileader gets back after a read of an older file version: the version stamp goes,
// the landing and dog-leg override bits are made whole, block content of R2007 and older files
// is put back at the end of its dog-leg, and the newer fields that the save parked in the
// "ACAD_XREC_ROUNDTRIP" xrecord come back from there (the xrecord then goes).
#include <cmath>
#include <vector>
#include "db/annotation/OdDbAnnotationFiling.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"

namespace {
constexpr const OdChar* kVersionApp = u"ACAD_MLEADERVER";
constexpr const OdChar* kSection2010 = u"ACAD_ROUNDTRIP_2010_MLEADER";
constexpr const OdChar* kSection2012 = u"ACAD_ROUNDTRIP_2012_MLEADER";
constexpr const OdChar* kSectionContext = u"ROUNDTRIP_MLCONTEXT";
constexpr const OdChar* kSectionLinePrefix = u"Leaderline";
constexpr double kZero = 1e-10;
// Attachment kind of text whose leaders meet it at the middle of its top or bottom side.
constexpr OdInt16 kAttachCentre = 10;

using Items = std::vector<OdResBufPtr>;

// An id item of the xrecord: xrecords hold ids; a bare handle is looked up in the database.
OdDbObjectId idOfItem(const OdResBuf& item, const OdDbDatabase* db) {
  if (const auto* id = std::get_if<OdDbObjectId>(&item.value())) return *id;
  if (!db) return OdDbObjectId();
  return db->getOdDbObjectId(OdUInt64(item.getHandle()));
}

// Leader line `index` counted across every root in order, or null.
OdMLeaderLine* lineAt(OdMLeaderContext& context, OdInt64 index) {
  if (index < 0) return nullptr;
  for (OdMLeaderRoot& root : context.roots) {
    if (index < OdInt64(root.lines.size())) return &root.lines[std::size_t(index)];
    index -= OdInt64(root.lines.size());
  }
  return nullptr;
}

// Block content that R2000 files kept beside a leader extended to it moves back onto the side
// its only root faces.
void convertContextAfterLoad(const OdDbMLeaderImpl& m, OdMLeaderContext& context, int format,
                             int version) {
  if (version > OdDb::vAC15 || format != OdDbRoundTrip::kDwg) return;
  if (context.hasText || !context.hasBlock || !context.block || context.roots.size() != 1) return;
  if ((m.m_textAttachmentDirection == 0 && m.m_doglegEnabled) || !m.m_leaderExtendedToText) return;
  const OdMLeaderRoot& root = context.roots.front();
  if (root.lines.size() != 1 || root.lines.front().leaderType != 1 ||
      std::fabs(root.lines.front().reserved) > kZero)
    return;
  OdMLeaderBlockContent& block = *context.block;
  const double d = context.contentBasePoint.x - block.location.x;
  if (std::fabs(d) <= kZero) return;
  double x = block.location.x;
  if (root.doglegDirection.x > 0.0)
    x += d;
  else if (root.doglegDirection.x < 0.0)
    x -= d;
  // The placement moves with the position: drawing takes it while the two agree.
  block.transform =
      OdGeMatrix3d::translation(OdGeVector3d(x - block.location.x, 0.0, 0.0)) * block.transform;
  block.location.x = x;
}

// The text's attachment above or below its box, which older versions draw beside it, back from
// the save's horizontal stand-in: the content base point moves back by the landing gap, and
// below the top side again when the leaders met the top.
void restoreVerticalAttachment(const OdDbObject* entity, const OdDbMLeaderImpl& m,
                               OdMLeaderContext& context) {
  if (context.textTopAttachment != kAttachCentre && context.textBottomAttachment != kAttachCentre)
    return;
  OdSmartPtr<OdDbMText> text = m.makeContentMText(entity, context);
  if (text.isNull()) return;
  OdGePoint3d corners[4];  // top left, top right, bottom right, bottom left
  odMLeaderTextBoxCorners(text.get(), corners);
  const OdGeVector3d along = corners[1] - corners[0];
  const OdGeVector3d down = corners[3] - corners[0];
  const OdGeVector3d x = along.isZeroLength() ? OdGeVector3d() : along.normal();
  const OdGeVector3d d = down.isZeroLength() ? OdGeVector3d() : down.normal();
  context.contentBasePoint += x * context.landingGap;
  if (context.textTopAttachment != kAttachCentre) return;
  for (const OdMLeaderRoot& root : context.roots)
    if (root.connection.distanceTo(corners[3]) < root.connection.distanceTo(corners[0])) return;
  context.contentBasePoint += d * (1.2 * context.textHeight);
}

// One section of the xrecord: its name and the items up to the next section.
struct Section {
  OdString name;
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::vector<Section> sectionsOf(const Items& items) {
  std::vector<Section> sections;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->restype() == 102) {
      if (!sections.empty()) sections.back().end = i;
      sections.push_back({items[i]->getString(), i + 1, items.size()});
    }
  }
  return sections;
}

enum class Walk { kGoOn, kStop, kLeaveAlone };

Walk restoreLeaderLine(OdDbMLeaderImpl& m, const Items& items, const Section& section,
                       const OdDbDatabase* db) {
  if (section.begin == section.end || items[section.begin]->restype() != 91) return Walk::kStop;
  OdMLeaderLine* line = lineAt(m.m_context, items[section.begin]->getInt64());
  if (!line) return Walk::kStop;
  for (std::size_t i = section.begin + 1; i < section.end; ++i) {
    const OdResBuf& item = *items[i];
    switch (item.restype()) {
      case 170:
        line->leaderType = item.getInt16();
        break;
      case 92:
        line->color = odColorFromPackedWord(item.getInt32());
        break;
      case 93:
        line->overrideFlags = item.getInt32();
        break;
      case 171:
        line->lineweight = item.getInt32();
        break;
      case 40:
        line->arrowSize = item.getDouble();
        break;
      case 340:
        line->linetypeId = idOfItem(item, db);
        break;
      case 341:
        line->arrowheadId = idOfItem(item, db);
        break;
      default:
        break;
    }
  }
  return Walk::kGoOn;
}

void restoreContextSection(const OdDbObject* entity, OdDbMLeaderImpl& m, const Items& items,
                           const Section& section) {
  OdMLeaderContext& context = m.m_context;
  std::size_t root = 0;
  for (std::size_t i = section.begin; i < section.end; ++i) {
    const OdResBuf& item = *items[i];
    switch (item.restype()) {
      case 91:
        // A position before the first root addresses none, as one beyond the last.
        root = item.getInt64() < 0 ? context.roots.size() : std::size_t(item.getInt64());
        break;
      case 40:
        if (root < context.roots.size()) context.roots[root].doglegLength = item.getDouble();
        break;
      case 174:
        context.textLeftAttachment = item.getInt16();
        break;
      case 175:
        context.textRightAttachment = item.getInt16();
        break;
      case 272:
        for (OdMLeaderRoot& each : context.roots) each.attachmentDirection = item.getInt16();
        break;
      case 273:
        context.textTopAttachment = item.getInt16();
        break;
      case 274:
        context.textBottomAttachment = item.getInt16();
        break;
      default:
        break;
    }
  }
  restoreVerticalAttachment(entity, m, context);
}

// The walk over the xrecord's sections; answers whether the xrecord is done with.
bool restoreSections(const OdDbObject* entity, OdDbMLeaderImpl& m, const Items& items, int format,
                     int version) {
  const OdDbDatabase* db = entity->hostDatabase();
  for (const Section& section : sectionsOf(items)) {
    if (section.name == OdString(kSection2010)) {
      for (std::size_t i = section.begin; i < section.end; ++i) {
        const OdResBuf& item = *items[i];
        switch (item.restype()) {
          case 41:
            m.m_doglegLength = item.getDouble();
            break;
          case 173:
            m.m_context.textLeftAttachment = item.getInt16();
            break;
          case 174:
            m.m_context.textRightAttachment = item.getInt16();
            break;
          case 272:
            m.m_textAttachmentDirection = item.getInt16();
            break;
          case 273:
            m.m_context.textBottomAttachment = item.getInt16();
            break;
          case 274:
            m.m_context.textTopAttachment = item.getInt16();
            break;
          default:
            break;
        }
      }
    } else if (section.name == OdString(kSection2012)) {
      for (std::size_t i = section.begin; i < section.end; ++i)
        if (items[i]->restype() == 295) m.m_leaderExtendedToText = items[i]->getInt64() != 0;
      convertContextAfterLoad(m, m.m_context, format, version);
    } else if (section.name.left(1) == OdString(u"A")) {
      // Data of a version this program does not know: left for a program that does.
      return false;
    } else if (section.name.left(10) == OdString(kSectionLinePrefix)) {
      if (restoreLeaderLine(m, items, section, db) == Walk::kStop) return true;
    } else if (section.name == OdString(kSectionContext)) {
      restoreContextSection(entity, m, items, section);
    }
  }
  return true;
}

}  // namespace

void OdDbMLeaderImpl::composeForLoad(OdDbObject* object, int format, int version,
                                     OdDbAuditInfo* audit) {
  OdDbEntityImpl::composeForLoad(object, format, version, audit);
  OdDbRoundTrip::clearXdataOf(object, kVersionApp);
  // Older versions have no landing or dog-leg of their own: switched off, they stay so.
  if (!(m_overrideFlags & kOverrideLandingEnabled) && !m_landingEnabled)
    m_overrideFlags |= kOverrideLandingEnabled;
  if (!(m_overrideFlags & kOverrideDoglegEnabled) && !m_doglegEnabled)
    m_overrideFlags |= kOverrideDoglegEnabled;
  // R2007 and older keep block content without a dog-leg where the dog-leg would end.
  if (version <= OdDb::vAC21 && !m_doglegEnabled && std::fabs(m_context.scale - 1.0) <= kZero &&
      m_leaderLineType != 2 && m_context.hasBlock && m_context.block) {
    if (!m_context.roots.empty()) {
      const OdMLeaderRoot& root = m_context.roots.front();
      m_context.contentBasePoint = root.connection + root.doglegDirection * root.doglegLength;
    }
    OdMLeaderBlockContent& block = *m_context.block;
    block.transform =
        OdGeMatrix3d::translation(m_context.contentBasePoint - block.location) * block.transform;
    block.location = m_context.contentBasePoint;
  }
  setFlags(OdDbStatus::kGraphicsModified, false);
}

void OdDbMLeaderImpl::restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) {
  OdDbEntityImpl::restoreFromExtDictAfterLoad(object, format, version);
  // The closing step hands the multileader over closed: it is opened for write only when there
  // is round-trip data to take back.
  if (OdDbRoundTrip::xrecordIdIn(rare().m_xDictionaryId).isNull()) return;
  OdDbObjectPtr opened;
  if (object->currentOpenMode() != int(OdDb::kForWrite)) {
    opened = objectId().openObject(OdDb::kForWrite);
    if (opened.isNull()) return;
  }
  const Items items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(object).get());
  if (!restoreSections(object, *this, items, format, version)) return;
  OdDbRoundTrip::storeOrErase(object, nullptr);
}
