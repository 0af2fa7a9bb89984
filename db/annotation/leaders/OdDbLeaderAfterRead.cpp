// The leaders' step after a drawing is read: files up to R14 know no leader arrowhead of its
// own (DIMLDRBLK) and name it in the dimension arrowhead overrides; and the note's box, which
// newer files do not keep, is measured again from the bound note. It runs once the whole
// drawing is in: while the file is being read, the note and the styles may not be yet.
#include "db/annotation/leaders/OdDbLeaderAfterRead.h"
#include <vector>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/symboltables/blocks/OdDbEntitiesOfKind.h"
#include "gi/OdGiTextServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr int kDimblkNameKey = 5;
constexpr int kDimblk1NameKey = 6;
constexpr int kDimldrblkKey = 341;

// An older file's leader draws the arrowhead its DIMBLK override names (DIMBLK1 with separate
// arrowheads): that block becomes its DIMLDRBLK override, unless it has one of its own.
void takeArrowheadFromDimblkOverride(OdDbLeader* leader) {
  OdResBufPtr chain = leader->xdataForApplication(OdString(u"ACAD"));
  const OdResBuf* group = odFindDstyleGroupStart(chain.get());
  if (!group || odFindDstyleValue(group, kDimldrblkKey)) return;
  const int key = leader->dimsah() ? kDimblk1NameKey : kDimblkNameKey;
  const OdResBuf* named = odFindDstyleValue(group, key);
  if (!named || named->restype() != 1000) return;
  leader->setDimldrblk(odArrowBlockIdFromName(named->getString(), leader->hostDatabase()));
}

// The frame's corners, its text measured with the drawing's fonts when there are font services.
std::vector<OdGePoint3d> frameCorners(const OdDbFcf* frame) {
  OdDbDatabase* db = frame->hostDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  const bool fonts = db && !odGiTextServices().isNull();
  if (fonts) context.bindDatabase(db, false);
  std::vector<OdGePoint3d> corners;
  frame->boxCorners(fonts ? &context : nullptr, corners);
  if (fonts) context.bindDatabase(nullptr, false);
  return corners;
}

// The box as the note gives it: a text's laid-out size; a frame's corners (top-left, top-right,
// bottom-right, bottom-left), its width going into the box height and its height into the box
// width, as following the frame stores them too (OdDbLeaderFollow.cpp); nothing for any other
// note.
void refreshBoxFromNote(OdDbLeaderImpl& leader, const OdDbObject* note) {
  double height = 0.0, width = 0.0;
  if (const OdDbMText* text = OdDbMText::cast(note)) {
    text->laidOutSize(width, height);
  } else if (const OdDbFcf* frame = OdDbFcf::cast(note)) {
    const std::vector<OdGePoint3d> corners = frameCorners(frame);
    if (corners.size() == 4) {
      height = corners[0].distanceTo(corners[1]);
      width = corners[0].distanceTo(corners[3]);
    }
  }
  leader.m_boxHeight = height;
  leader.m_boxWidth = width;
}

// The bound note, audited first in a recovering read; null when it does not open.
OdDbObjectPtr openNote(const OdDbObjectId& id, OdDbAuditInfo* audit) {
  if (id.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr note;
  try {
    note = id.openObject(audit ? OdDb::kForWrite : OdDb::kForRead);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
  if (note && audit) note->auditObject(audit);
  return note;
}

}  // namespace

void OdDbLeaderImpl::restoreAfterRead(OdDbObject* object, int version, OdDbAuditInfo* audit) {
  OdDbLeaderPtr leader = OdDbLeader::cast(object);
  if (leader.isNull()) return;
  if (version <= OdDb::vAC14) takeArrowheadFromDimblkOverride(leader.get());
  if (OdDbObjectPtr note = openNote(m_annotationId, audit)) refreshBoxFromNote(*this, note.get());
}

void odDbLeadersRestoreAfterRead(OdDbDatabase* db, int version, OdDbAuditInfo* audit,
                                 const OdDbStubSet* among) {
  if (!db) return;
  // Collected first: an arrowhead made for one adds a block to the table being walked.
  for (const OdDbObjectId& id : odDbEntityIdsOfKind(db, OdDbLeader::desc(), among)) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (OdDbLeader::cast(object.get()))
        OdDbLeaderImpl::getImpl(object.get())->restoreAfterRead(object.get(), version, audit);
    } catch (const OdError&) {
      // What failed stays as read.
    }
  }
}
