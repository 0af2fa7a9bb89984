// A layout's name and tab, its place in the layout dictionary, the walk over its viewports and
// the default paper of a new paper layout.
#include <cmath>
#include <cstdio>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "platform/kernel/OdError.h"

namespace {

// A missing dictionary, one that cannot be opened and an object of another class all give a null
// pointer, so the caller decides whether that is an error.
OdDbDictionaryPtr openLayoutDictionary(OdDbDatabase* db, OdDb::OpenMode mode, bool create) {
  const OdDbObjectId id = db->idOfLayoutDictionary(create);
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, mode) != eOk) return OdDbDictionaryPtr();
  return OdDbDictionaryPtr(dynamic_cast<OdDbDictionary*>(object.get()));
}

// Stores the layout under its own name, or "Layout<n>" from the entry count upward when that
// is taken, as the last tab.
void addUnderUniqueName(OdDbLayout* layout, OdDbDictionary* dictionary) {
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(layout);
  // With three entries and the name taken, "Layout3" is tried first, then "Layout4", until one is
  // free.
  for (OdUInt32 n = dictionary->numEntries(); dictionary->has(impl->m_layoutName); ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "Layout%u", n);
    impl->m_layoutName = OdString(name);
  }
  dictionary->setAt(impl->m_layoutName, layout);
  // The count now includes the layout just stored, so the fourth entry gets tab 3.
  impl->m_tabOrder = int(dictionary->numEntries()) - 1;
}

}  // namespace

// An empty name passes, as it contains no forbidden character; createLayout and renameLayout test
// for that themselves.
bool OdDbLayout::isValidLayoutName(const OdString& name) {
  return name.findOneOf(OdString(u"<>/\\\":;?*|,=`")) < 0;
}

// A layout outside a database just stores the name. Inside one, the dictionary entry is renamed
// first and the member last, so a refused name leaves both as they were.
void OdDbLayout::setLayoutName(const OdString& name) {
  assertReadEnabled();
  if (isModelLayout()) throw OdError(eCannotRenameModelSpaceLayout);
  OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr;
  if (db) {
    if (!isValidLayoutName(name)) throw OdError(eInvalidLayoutName);
    const OdString current = OdDbLayoutImpl::getImpl(this)->m_layoutName;
    // The entry is touched only when the layout dictionary really owns this layout.
    if (!current.isEmpty() && !selfId().isNull() &&
        owningObjectId() == db->idOfLayoutDictionary(false)) {
      OdDbDictionaryPtr dictionary = openLayoutDictionary(db, OdDb::kForRead, false);
      if (!dictionary.isNull() && dictionary->has(selfId())) {
        dictionary->upgradeToWrite();
        // From "layout1" to "Layout1" the comparison gives 0 and the lookup is skipped, since it
        // could find the layout's own entry.
        if (current.iCompare(name) != 0 && dictionary->has(name))
          throw OdError(eLayoutAlreadyExists);
        if (!dictionary->renameEntry(current, name)) throw OdError(eLayoutAlreadyExists);
      }
    }
  }
  assertWriteEnabled();
  OdDbLayoutImpl::getImpl(this)->m_layoutName = name;
}

bool OdDbLayout::isTabSelected() const {
  assertReadEnabled();
  return (OdDbLayoutImpl::getImpl(this)->m_tabSelection & 0x1) != 0;
}

void OdDbLayout::setTabSelected(bool selected) {
  assertWriteEnabled();
  // Only the lowest bit changes and the others are kept: 6 becomes 7 when selected and 6 again
  // when cleared.
  OdInt16& word = OdDbLayoutImpl::getImpl(this)->m_tabSelection;
  word = OdInt16(selected ? (word | 0x1) : (word & ~0x1));
}

void OdDbLayout::addToLayoutDictionary(OdDbDatabase* database, const OdDbObjectId& blockId) {
  assertWriteEnabled();
  if (!database) throw OdError(eNoDatabase);
  OdDbDictionaryPtr dictionary = openLayoutDictionary(database, OdDb::kForWrite, true);
  if (dictionary.isNull()) throw OdError(eNullObjectId);
  // Has to come before setLayoutId below, because storing the layout in the dictionary is what
  // gives it the id that the block records.
  addUnderUniqueName(this, dictionary.get());
  OdDbLayoutImpl::getImpl(this)->m_blockId = blockId;
  OdDbBlockTableRecordPtr block(blockId.openReferencedOrThrow(OdDb::kForWrite));
  block->setLayoutId(selfId());
}

// ---- viewport walk ----

void LayoutVpIter::start(bool forward, bool skipErased) {
  // The size is converted to int before the subtraction, so a backward start on an empty list
  // gives -1 and not a huge unsigned value.
  m_position = forward ? 0 : int(m_ids.size()) - 1;
  skipFrom(forward, skipErased);
}

void LayoutVpIter::skipFrom(bool forward, bool skipErased) {
  // done() is tested before the list is indexed, which keeps the position in range when the
  // remaining ids are all null or erased.
  while (skipErased && !done() &&
         (m_ids[std::size_t(m_position)].isNull() || m_ids[std::size_t(m_position)].isErased()))
    m_position += forward ? 1 : -1;
}

OdDbObjectId LayoutVpIter::objectId() const {
  if (done()) throw OdError(eInvalidIndex);
  return m_ids[std::size_t(m_position)];
}

// An object that cannot be opened gives a null pointer, but one that opens and is no entity raises
// an error.
OdDbEntityPtr LayoutVpIter::entity(OdDb::OpenMode mode, bool openErased) const {
  OdDbObjectPtr object = objectId().openObject(mode, openErased);
  if (object.isNull()) return OdDbEntityPtr();
  auto* entity = dynamic_cast<OdDbEntity*>(object.get());
  if (!entity) throw OdError(eNotThatKindOfClass);
  return OdDbEntityPtr(entity);
}

void LayoutVpIter::step(bool forward, bool skipErased) {
  m_position += forward ? 1 : -1;
  skipFrom(forward, skipErased);
}

// Moves to the first match, erased or not; when the id is absent the position stays where it was.
bool LayoutVpIter::seek(const OdDbObjectId& id) {
  for (std::size_t i = 0; i < m_ids.size(); ++i) {
    if (m_ids[i] != id) continue;
    m_position = int(i);
    return true;
  }
  return false;
}

// ---- default paper ----

bool odInitPaperLayoutPlotSettings(OdDbLayout* layout, OdDbDatabase* database) {
  OdDbPlotSettingsImpl* s = odDbPlotSettingsForWrite(layout);
  // Paper counts as set only when both sides are nonzero, so 297 by 0 is replaced as a whole.
  // False tells the caller that nothing was changed.
  if (std::fabs(s->m_paperHeight) > 1e-10 && std::fabs(s->m_paperWidth) > 1e-10) return false;
  s->m_plotType = 5;
  s->m_plotRotation = 1;
  s->takePlotDeviceName(u"none_device", database);
  OdGePoint2d min, max;
  if (database->getMEASUREMENT() == 1) {
    s->m_paperHeight = 297.0;
    s->m_paperWidth = 210.0;
    s->m_plotPaperUnits = 1;
    s->m_topMargin = 20.0;
    s->m_rightMargin = 7.5;
    s->m_bottomMargin = 20.0;
    s->m_leftMargin = 7.5;
    s->m_mediaName = u"ISO_A4_(210.00_x_297.00_MM)";
    // The x axis runs along the 297 side and the origin lies inside the margins: 297 - 20 gives
    // 277 and 210 - 7.5 gives 202.5.
    min = OdGePoint2d(-20.0, -7.5);
    max = OdGePoint2d(277.0, 202.5);
  } else {
    s->m_paperHeight = 279.4;
    s->m_paperWidth = 215.9;
    s->m_topMargin = 6.35001;
    s->m_rightMargin = 6.35001;
    s->m_bottomMargin = 6.35;
    s->m_leftMargin = 6.35;
    s->m_mediaName = u"Letter_(8.50_x_11.00_Inches)";
    // Paper size and margins above are in millimetres but these limits are in inches: 6.35 / 25.4
    // is 0.25, 11 - 0.25 is 10.75 and 8.5 - 0.25 is 8.25.
    min = OdGePoint2d(-0.25, -0.25);
    max = OdGePoint2d(10.75, 8.25);
  }
  // The limits are written to the database header, not to the layout; groups 10 and 20 carry x and
  // y.
  odDbSetHeaderVariableFromDxf(database, u"$PLIMMIN",
                               {OdDxfGroup(10, min.x), OdDxfGroup(20, min.y)});
  odDbSetHeaderVariableFromDxf(database, u"$PLIMMAX",
                               {OdDxfGroup(10, max.x), OdDxfGroup(20, max.y)});
  return true;
}
