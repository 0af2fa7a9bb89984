// Limits and paper-space linetype scaling of a layout: where the value lives depends on which
// layout it is. The model layout and the current paper layout take theirs from the header, so
// a user's change goes there first and the layout mirrors it.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"

namespace {

enum class LayoutKind { kModel, kCurrentPaper, kOther };

LayoutKind kindOf(const OdDbLayout* layout, OdDbDatabase*& db) {
  db = layout->hostDatabase();
  if (!db) return LayoutKind::kOther;
  const OdDbObjectId block = layout->getBlockTableRecordId();
  if (block.isNull()) return LayoutKind::kOther;
  if (block == db->idOfModelSpaceBlock()) return LayoutKind::kModel;
  if (block == db->idOfPaperSpaceBlock()) return LayoutKind::kCurrentPaper;
  return LayoutKind::kOther;
}

// The header variable that holds a limit of this layout, when one does.
void limitToHeader(const OdDbLayout* layout, void (OdDbDatabase::*modelSetter)(const OdGePoint2d&),
                   void (OdDbDatabase::*paperSetter)(const OdGePoint2d&),
                   const OdGePoint2d& point) {
  OdDbDatabase* db = nullptr;
  const LayoutKind kind = kindOf(layout, db);
  if (kind == LayoutKind::kModel) (db->*modelSetter)(point);
  if (kind == LayoutKind::kCurrentPaper) (db->*paperSetter)(point);
}

}  // namespace

void OdDbLayout::setLimitsMinimum(const OdGePoint2d& point) {
  limitToHeader(this, &OdDbDatabase::setLIMMIN, &OdDbDatabase::setPLIMMIN, point);
  setLimits(point, getLimMax());
}

void OdDbLayout::setLimitsMaximum(const OdGePoint2d& point) {
  limitToHeader(this, &OdDbDatabase::setLIMMAX, &OdDbDatabase::setPLIMMAX, point);
  setLimits(getLimMin(), point);
}

void OdDbLayout::setPsLtScale(bool on) {
  OdDbDatabase* db = nullptr;
  const LayoutKind kind = kindOf(this, db);
  if (kind == LayoutKind::kModel) return;
  if (kind == LayoutKind::kCurrentPaper) db->setPSLTSCALE(on);
  setPsLtScaleFlag(on);
}
