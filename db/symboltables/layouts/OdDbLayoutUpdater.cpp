/*
 * Carries a changed header variable over to the layout that mirrors it. A table ties a variable's
 * name to one of the two spaces and to a function that copies the value. The reactor looks the
 * reported name up there, goes from that space's block to its layout and runs the function on the
 * layout's implementation object. Attach and detach pass one shared reactor, so a handler takes
 * its context from the database it is given.
 */
#include "db/symboltables/layouts/OdDbLayoutUpdater.h"
#include <array>
#include <functional>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

using HeaderCopy = std::function<void(OdDbDatabase*, OdDbLayoutImpl&)>;

struct MirroredVariable {
  const char16_t* name;
  bool paper;  // the paper-space block's layout, else the model layout's
  HeaderCopy copy;
};

// Changes one bit and leaves the rest as they were, since kLimCheck and kPsLtScale share the same
// field.
void setLayoutFlag(OdDbLayoutImpl& layout, OdInt16 bit, bool on) {
  layout.m_layoutFlags =
      on ? OdInt16(layout.m_layoutFlags | bit) : OdInt16(layout.m_layoutFlags & ~bit);
}

const OdDbHeaderValues& headerOf(const OdDbDatabase* db) {
  return OdDbDatabaseImpl::getImpl(db)->m_header;
}

const std::array<MirroredVariable, 14>& mirroredVariables() {
  // Built on the first call and kept, so later notifications only walk the finished table.
  static const std::array<MirroredVariable, 14> variables = {{
      {u"INSBASE", false,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_insertionBase = db->getINSBASE(); }},
      {u"EXTMIN", false, [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_extMin = db->getEXTMIN(); }},
      {u"EXTMAX", false, [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_extMax = db->getEXTMAX(); }},
      {u"LIMMIN", false, [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_limMin = db->getLIMMIN(); }},
      {u"LIMMAX", false, [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_limMax = db->getLIMMAX(); }},
      {u"LIMCHECK", false,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) {
         setLayoutFlag(l, OdDbLayoutImpl::kLimCheck, headerOf(db).limcheck);
       }},
      {u"PINSBASE", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_insertionBase = db->getPINSBASE(); }},
      {u"PLIMCHECK", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) {
         // The same bit as for LIMCHECK, but in the paper layout: `paper` picks the layout, so the
         // two variables do not overwrite each other.
         setLayoutFlag(l, OdDbLayoutImpl::kLimCheck, db->getPLIMCHECK());
       }},
      {u"PEXTMIN", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_extMin = db->getPEXTMIN(); }},
      {u"PEXTMAX", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_extMax = db->getPEXTMAX(); }},
      {u"PLIMMIN", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_limMin = db->getPLIMMIN(); }},
      {u"PLIMMAX", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_limMax = db->getPLIMMAX(); }},
      {u"PUCSNAME", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) { l.m_namedUcsId = headerOf(db).pucsname; }},
      {u"PSLTSCALE", true,
       [](OdDbDatabase* db, OdDbLayoutImpl& l) {
         setLayoutFlag(l, OdDbLayoutImpl::kPsLtScale, db->getPSLTSCALE());
       }},
  }};
  return variables;
}

class LayoutUpdater : public OdDbDatabaseReactor {
 public:
  // A name that is not in the table falls through the loop and changes nothing.
  void headerSysVarChanged(const OdDbDatabase* database, const OdString& name) override {
    for (const MirroredVariable& variable : mirroredVariables()) {
      if (name.iCompare(variable.name) != 0) continue;
      // The copy functions take a non-const database, while the notification hands over a const
      // one.
      auto* db = const_cast<OdDbDatabase*>(database);
      const OdDbObjectId blockId =
          variable.paper ? db->idOfPaperSpaceBlock() : db->idOfModelSpaceBlock();
      OdDbObjectPtr block;
      // A block or layout that cannot be opened, or is of another class, ends the update quietly;
      // the variable keeps its new value and no layout changes.
      if (blockId.tryOpenReferenced(block, OdDb::kForRead, false) != eOk) return;
      auto* record = dynamic_cast<OdDbBlockTableRecord*>(block.get());
      if (!record) return;
      // A layout open for write already is being changed by its owner, which stores the value
      // itself (the limits and linetype scaling setters of the layout).
      OdDbObjectPtr object;
      if (record->getLayoutId().tryOpenReferenced(object, OdDb::kForWrite, true) != eOk) return;
      auto* layout = dynamic_cast<OdDbLayout*>(object.get());
      if (!layout) return;
      // PSLTSCALE alone has the viewport lists synced as well, and this happens before its flag is
      // copied.
      if (variable.paper && name.iCompare(u"PSLTSCALE") == 0) layout->syncViewportLists();
      variable.copy(db, *OdDbLayoutImpl::getImpl(layout));
      // Names occur once in the table, so the first match is the last.
      return;
    }
  }
};

// Attach and detach must meet the same object, because the reactor is removed by its address; the
// local static is made on first use.
OdStaticRxObject<LayoutUpdater>& layoutUpdater() {
  static OdStaticRxObject<LayoutUpdater> updater;
  return updater;
}

}  // namespace

// A null database is ignored, here and in the detach.
void odDbAttachLayoutUpdater(OdDbDatabase* database) {
  if (database) database->addReactor(&layoutUpdater());
}

void odDbDetachLayoutUpdater(OdDbDatabase* database) {
  if (database) database->removeReactor(&layoutUpdater());
}
