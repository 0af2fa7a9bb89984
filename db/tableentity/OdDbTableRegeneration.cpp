// The table's block made from its layout: an anonymous "*T" block of the drawing holding one
// multiline text per text cell, one block reference per block cell and one line per grid-line
// segment, as the drawings the tables come from store it. A table changed by the program gets
// its block made again when it closes, so what is drawn and what is written agree with its cells.
#include <utility>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockEntityErase.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "platform/kernel/OdError.h"

namespace {

// The table's own anonymous block, open for write, to be filled again; null when the table has
// none (or refers to a block that is not one of its own kind: a named or layout block).
OdDbBlockTableRecordPtr reusableTableBlock(const OdDbTable* table) {
  const OdDbObjectId id = table->blockTableRecord();
  OdDbObjectPtr object;
  if (id.isNull() || id.isErased() || id.tryOpenReferenced(object, OdDb::kForWrite) != eOk)
    return {};
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object.get());
  if (block.isNull() || !block->isAnonymous() || block->isLayout()) return {};
  return block;
}

OdDbObjectId newTableBlock(OdDbDatabase* db) {
  OdDbObjectPtr object = db->idOfBlockTable().openObject(OdDb::kForWrite);
  OdDbBlockTable* blocks = OdDbBlockTable::cast(object.get()).get();
  if (!blocks) throw OdError(eNotThatKindOfClass);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"*T");
  return blocks->add(block.get());
}

// What the block holds, in the block's coordinates: the backgrounds first, then the texts, the
// block cells and the grid lines. Everything on layer "0" and by block, so the table's own
// properties show; grid lines keep the colour and lineweight their cells give them.
void fillTableBlock(OdDbTable* table, OdDbBlockTableRecord* block, OdDbDatabase* db) {
  // The rows and columns grown to what the cells need are the table's from now on; the layout
  // is made at those sizes once, not grown again.
  const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table);
  const OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  for (OdUInt32 c = 0; c < sizes.columnWidths.size() && c < record->m_columnWidths.size(); ++c)
    if (sizes.columnWidths[c] > table->columnWidth(c))
      table->setColumnWidth(c, sizes.columnWidths[c]);
  for (OdUInt32 r = 0; r < sizes.rowHeights.size() && r < record->m_rowHeights.size(); ++r)
    if (sizes.rowHeights[r] > table->rowHeight(r)) table->setRowHeight(r, sizes.rowHeights[r]);
  const OdDbTableLayout layout = odDbTableLayoutOf(table, sizes);
  const OdGeMatrix3d toBlock = table->blockTransform().inverse() * odDbTableToWorld(table);
  const OdDbObjectId layerZero = db->idOfLayerZero();
  const OdCmColor byBlock = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  // Table and block coordinates agree unless the reference itself turns or scales the block.
  const bool moves = !toBlock.isIdentity();
  const auto append = [&](OdDbEntity* entity) {
    block->appendOdDbEntity(entity);
    entity->setLayer(layerZero);
    if (moves) entity->transformBy(toBlock);
  };
  // The backgrounds first, under the contents and the lines, each in its cell's colour.
  for (const OdDbTableLayoutFill& fill : layout.fills) {
    OdDbSolidPtr solid = odDbTableLayoutSolid(fill);
    solid->setColor(fill.color);
    append(solid.get());
  }
  // Texts and blocks upright in a table whose rows go up (odDbTableUpright).
  const OdGeMatrix3d upright = odDbTableUpright(table);
  const OdGeMatrix3d uprightToBlock = toBlock * upright;
  const auto appendUpright = [&](OdDbEntity* entity) {
    block->appendOdDbEntity(entity);
    entity->setLayer(layerZero);
    if (!uprightToBlock.isIdentity()) entity->transformBy(uprightToBlock);
  };
  for (const OdDbTableLayoutText& text : layout.texts) {
    OdDbMTextPtr mtext = odDbTableLayoutMText(text);
    mtext->setLocation(upright * text.location);
    mtext->setColor(text.color);
    appendUpright(mtext.get());
  }
  for (const OdDbTableLayoutBlock& cellBlock : layout.blocks) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setColor(byBlock);
    reference->setBlockTableRecord(cellBlock.block);
    reference->setPosition(upright * cellBlock.position);
    reference->setScaleFactors(OdGeScale3d(cellBlock.scale, cellBlock.scale, cellBlock.scale));
    appendUpright(reference.get());
  }
  const OdDbObjectId byBlockLinetype = db->idOfByBlockLinetype();
  for (const OdDbTableLayoutLine& gridLine : layout.lines) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setColor(gridLine.color);
    line->setLineweight(gridLine.lineWeight);
    if (!byBlockLinetype.isNull()) line->setLinetypeId(byBlockLinetype);
    line->setStartPointValue(gridLine.start);
    line->setEndPointValue(gridLine.end);
    append(line.get());
  }
}

// Every text cell showing a field takes the field's new value before its text is laid out: the
// field is evaluated in the drawing (every evaluation context), and on success its value, with
// the text the field shows, becomes the cell's. A field that fails keeps the cell's value.
void bringCellFieldsUpToDate(OdDbTable* table, OdDbDatabase* db) {
  constexpr OdInt32 kEveryEvaluationContext = 255;
  const OdUInt32 rows = table->numRows(), columns = table->numColumns();
  for (OdUInt32 r = 0; r < rows; ++r)
    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdDbLegacyTableCell& cell = table->cell(r, c);
      if (cell.cellType != OdDbLegacyTableCell::kTextCell || cell.contentId.isNull()) continue;
      const OdDbObjectId fieldId = cell.contentId;
      try {
        OdDbObjectIdArray ids;
        ids.append(fieldId);
        if (odDbEvaluateFields(db, kEveryEvaluationContext, ids) != eOk) continue;
        OdDbObjectPtr object;
        if (fieldId.tryOpenReferenced(object, OdDb::kForRead) != eOk) continue;
        const OdDbField* field = OdDbField::cast(object.get()).get();
        OdValue value;
        if (!field || field->fetchValue(value) != eOk) continue;
        value.setFormattedText(field->valueString());
        table->setValue(r, c, value);
      } catch (const OdError&) {
        // An evaluator that fails outright leaves the cell as it was.
      }
    }
}

}  // namespace

OdResult OdDbTable::regenerateTableBlock(bool force) {
  assertReadEnabled();
  if (!force && !isModified()) return eOk;
  if (!hasGrid()) return eOk;  // a damaged record keeps the block it came with
  const OdDbObjectId styleId = tableStyle();
  if (styleId.isNull() && isNewObject()) return eOk;
  if (!styleId.isNull()) {
    OdDbObjectPtr style;
    if (styleId.tryOpenReferenced(style, OdDb::kForRead) != eOk ||
        OdDbTableStyle::cast(style.get()).isNull())
      return eInvalidInput;
  }
  OdDbDatabase* db = hostDatabase();
  if (!db) return eInvalidInput;
  assertWriteEnabled();
  OdDbBlockTableRecordPtr block = reusableTableBlock(this);
  if (block.isNull()) {
    // The new block is closed before the table refers to it (which opens it to note the table).
    setBlockTableRecord(newTableBlock(db));
    block = reusableTableBlock(this);
    if (block.isNull()) throw OdError(eNotApplicable);
  }
  bringCellFieldsUpToDate(this, db);
  evaluateCellFormulas();
  odDbEraseBlockEntities(block.get());
  fillTableBlock(this, block.get(), db);
  return eOk;
}

void OdDbTable::closeHook() {
  // Only a table the program changed: one being read, undone or erased keeps what it has; a
  // new table that already names a block (a copy) keeps it.
  OdDbDatabase* db = hostDatabase();
  const bool keepBlock = std::exchange(OdDbTableImpl::getImpl(this)->m_keepBlockAtClose, false);
  if (db && !keepBlock && !db->isBeingLoaded() && !isUndoing() && !isMarkedErased() &&
      isModified() && isOpenForWriteFlag() && !(isNewObject() && !blockTableRecord().isNull())) {
    // A close runs where nothing may throw: a table whose block cannot be made keeps drawing
    // from its layout.
    try {
      // A new table without a table style takes the drawing's current one.
      if (isNewObject() && tableStyle().isNull()) setTableStyle(db->getCTABLESTYLE());
      regenerateTableBlock(false);
    } catch (const OdError&) {
    }
  }
  OdDbBlockReference::closeHook();
}
