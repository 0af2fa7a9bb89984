#include "db/annotation/mtext/OdDbMTextSaveSplit.h"
#include <cmath>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiTextServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The newest version value: the split writes paragraph codes in their extended form.
constexpr int kNewestVersion = 33;

using Items = std::vector<OdResBufPtr>;

void appendSplitPair(Items& items, int code, const OdResBufPtr& value) {
  items.push_back(OdResBuf::newRb(1070, OdInt64(code)));
  items.push_back(value);
}

// A drawing context bound to the text's database for as long as it lives, so that the text is
// measured with the fonts it draws with; without font services there is nothing to bind.
class MeasuringContext {
 public:
  explicit MeasuringContext(OdDbDatabase* db) : m_bound(db && !odGiTextServices().isNull()) {
    if (m_bound) m_context.bindDatabase(db, false);
  }
  ~MeasuringContext() {
    if (m_bound) m_context.bindDatabase(nullptr, false);
  }
  MeasuringContext(const MeasuringContext&) = delete;
  MeasuringContext& operator=(const MeasuringContext&) = delete;
  OdGiContext* get() { return m_bound ? &m_context : nullptr; }

 private:
  OdStaticRxObject<OdGiContextForDbDatabase> m_context;
  bool m_bound;
};

OdGeVector3d splitUnitDirection(const OdDbMTextImpl* r) {
  const double length = r->m_direction.length();
  return std::isfinite(length) && length > 1e-10 ? r->m_direction / length : OdGeVector3d::kXAxis;
}

void appendColumnInfo(const OdDbMTextImpl* r, Items& block) {
  block.push_back(OdResBuf::newRb(1000, OdString(kMTextColumnInfoBegin)));
  appendSplitPair(block, 75, OdResBuf::newRb(1070, OdInt64(r->m_columnType)));
  appendSplitPair(block, 79, OdResBuf::newRb(1070, OdInt64(r->m_autoHeight ? 1 : 0)));
  appendSplitPair(block, 76, OdResBuf::newRb(1070, OdInt64(r->m_columnCount)));
  appendSplitPair(block, 78, OdResBuf::newRb(1070, OdInt64(r->m_flowReversed ? 1 : 0)));
  appendSplitPair(block, 48, OdResBuf::newRb(1040, r->m_columnWidth));
  appendSplitPair(block, 49, OdResBuf::newRb(1040, r->m_gutter));
  if (r->m_columnType != 0 && !r->m_autoHeight && !r->m_columnHeights.empty()) {
    appendSplitPair(block, 50, OdResBuf::newRb(1070, OdInt64(r->m_columnHeights.size())));
    for (double height : r->m_columnHeights) block.push_back(OdResBuf::newRb(1040, height));
  }
  block.push_back(OdResBuf::newRb(1000, OdString(kMTextColumnInfoEnd)));
}

OdString splitChildPlaceholder(int index) {
  OdString number;
  number.format(u"%d", index);
  return OdString(u"%<\\_FldIdx ") + number + OdString(u">%");
}

// The field the text's contents come from, taken off the text (with the field dictionary and an
// extension dictionary it leaves empty); null when there is none. Its children are handed on to
// the fields of the columns.
OdDbFieldPtr takeTextField(OdDbObject* text) {
  if (!text->ownsFieldDictionary()) return OdDbFieldPtr();
  OdDbFieldPtr field = OdDbField::cast(text->openFieldByName(u"TEXT", OdDb::kForWrite).get());
  if (field.isNull()) return field;
  text->removeField(OdString(u"TEXT"));
  text->eraseEmptyExtensionDictionary();
  return field;
}

// Gives `text` a field "TEXT" of the main field's children whose placeholders `code` holds, in
// index order; with `renumber` they count from 0 in the new field. Answers the contents the new
// field shows.
OdString attachColumnField(OdDbObject* text, const OdDbField* mainField, OdString code,
                           bool renumber) {
  OdDbFieldPtr field = OdDbField::createObject();
  text->setField(OdString(u"TEXT"), field.get());
  int taken = 0;
  for (int i = 0; i < mainField->countChildFields(); ++i) {
    const OdString placeholder = splitChildPlaceholder(i);
    if (code.find(placeholder) < 0) continue;
    OdDbFieldPtr child = mainField->openChildAt(i, OdDb::kForWrite);
    if (child.isNull()) continue;
    if (renumber) code.replace(placeholder, splitChildPlaceholder(taken));
    ++taken;
    field->setField(OdString(), child.get());
  }
  field->assignFieldCode(code, 0x180);
  return field->composeFieldCode(0x02);
}

}  // namespace

OdString odMTextRewriteContents(OdDbObject* object, int mode) {
  OdDbDatabase* db = object->hostDatabase();
  MeasuringContext context(db);
  return OdDbMTextImpl::getImpl(object)->rewriteContentsForVersion(context.get(), db, mode);
}

void odMTextSplitColumnsForSave(OdDbObject* object, Items& block) {
  OdDbMText* text = OdDbMText::cast(object).get();
  if (!text) throw OdError(eNotThatKindOfClass);
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  if (r->m_columnType == 0) return;
  OdDbDatabase* db = object->hostDatabase();
  {
    MeasuringContext context(db);
    r->splitColumnContents(context.get(), db, kNewestVersion);
  }
  appendColumnInfo(r, block);
  if (r->m_columnContents.empty() || r->m_columnCount <= 1) return;

  object->assertWriteEnabled();
  // The text's field is cut up with it: each column gets a field of the children it shows.
  const OdDbFieldPtr mainField = takeTextField(object);
  // The first column stays where it stood among all of them; the others follow it.
  const double width = r->m_columnWidth;
  const double total = width * r->m_columnCount + r->m_gutter * (r->m_columnCount - 1);
  const int across = (r->m_attachment - 1) % 3;
  const double shift = across == 1 ? width / 2.0 - total / 2.0 : across == 2 ? width - total : 0.0;
  const OdGeVector3d direction = splitUnitDirection(r);
  if (std::isfinite(shift)) r->m_location += direction * shift;
  r->m_cachedLayout.clear();

  OdDbObjectPtr ownerObject = object->owningObjectId().openObject(OdDb::kForWrite);
  OdDbBlockTableRecord* owner = OdDbBlockTableRecord::cast(ownerObject.get()).get();
  if (!owner) throw OdError(eNotThatKindOfClass);
  std::vector<OdDbObjectId> columnIds;
  OdGePoint3d at = r->m_location;
  for (size_t k = 1; k < r->m_columnContents.size(); ++k) {
    at += direction * (r->m_gutter + width);
    OdDbMTextPtr column = OdDbMText::createObject();
    column->duplicateContentsFrom(text);
    OdDbMTextImpl* c = OdDbMTextImpl::getImpl(column.get());
    // A text without a style draws in the standard one; a new text without one would take the
    // drawing's current style when closed.
    if (c->m_styleId.isNull()) c->m_styleId = object->hostDatabase()->idOfStandardTextStyle();
    c->m_columnType = 0;
    c->m_columnCount = 0;
    c->m_columnHeights.clear();
    c->m_columnContents.clear();
    // One column wide: a wider text would wrap its lines past the next column.
    if (width > 1e-10) c->m_width = width;
    c->m_location = at;
    c->m_backgroundFlags = OdUInt8(c->m_backgroundFlags & ~0x10);
    c->m_contents = r->m_columnContents[k];
    c->m_cachedLayout.clear();
    columnIds.push_back(owner->appendOdDbEntity(column.get()));
    // Renumbered: a placeholder counts among the children of the field it stands in.
    if (!mainField.isNull())
      c->m_contents = attachColumnField(column.get(), mainField.get(), c->m_contents, true);
  }
  r->m_contents = mainField.isNull() ? r->m_columnContents.front()
                                     : attachColumnField(object, mainField.get(),
                                                         r->m_columnContents.front(), false);
  r->m_cachedLayout.clear();
  if (columnIds.empty()) return;
  block.push_back(OdResBuf::newRb(1000, OdString(kMTextColumnsBegin)));
  appendSplitPair(block, 47, OdResBuf::newRb(1070, OdInt64(columnIds.size() + 1)));
  for (const OdDbObjectId& id : columnIds)
    block.push_back(OdResBuf::newRb(1005, OdDbHandle(id.handle())));
  block.push_back(OdResBuf::newRb(1000, OdString(kMTextColumnsEnd)));
  // The text now holds only its first column: the saver must know it changed.
  if (db) OdDbDatabaseImpl::getImpl(db)->noteObjectChangedForSave(object->selfId());
}
