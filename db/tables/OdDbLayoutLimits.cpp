// Limits and paper-space linetype scaling of a layout: where the value lives depends on which
// layout it is. The model layout and the current paper layout take theirs from the header, so
// a user's change goes there first and the layout mirrors it.
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbLayout.h"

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

}  // namespace

void OdDbLayout::setLimitsMinimum(const OdGePoint2d& point) {
  OdDbDatabase* db = nullptr;
  switch (kindOf(this, db)) {
    case LayoutKind::kModel:
      db->setLIMMIN(point);
      break;
    case LayoutKind::kCurrentPaper:
      db->setPLIMMIN(point);
      break;
    case LayoutKind::kOther:
      break;
  }
  setLimits(point, getLimMax());
}

void OdDbLayout::setLimitsMaximum(const OdGePoint2d& point) {
  OdDbDatabase* db = nullptr;
  switch (kindOf(this, db)) {
    case LayoutKind::kModel:
      db->setLIMMAX(point);
      break;
    case LayoutKind::kCurrentPaper:
      db->setPLIMMAX(point);
      break;
    case LayoutKind::kOther:
      break;
  }
  setLimits(getLimMin(), point);
}

void OdDbLayout::setPsLtScale(bool on) {
  OdDbDatabase* db = nullptr;
  const LayoutKind kind = kindOf(this, db);
  if (kind == LayoutKind::kModel) return;
  if (kind == LayoutKind::kCurrentPaper) db->setPSLTSCALE(on);
  setPsLtScaleFlag(on);
}
