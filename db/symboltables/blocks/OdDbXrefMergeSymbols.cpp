// The merge steps over the registered applications and the text styles of shape files.
#include <map>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefClone.h"
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Throws when the object is no symbol table, so callers use the result without a null test.
OdDbSymbolTablePtr openXrefSymbolTable(const OdDbObjectId& id, OdDb::OpenMode mode) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(id.openReferencedOrThrow(mode).get());
  if (table.isNull()) throw OdError_NotThatKindOfClass();
  return table;
}

// Gives an empty name when the block cannot be opened or is no symbol table record.
OdString xrefLoadingBlockName(const OdDbIdMapping& mapping) {
  OdDbObjectPtr block = mapping.xrefBlockId().openObject();
  auto* record = dynamic_cast<OdDbSymbolTableRecord*>(block.get());
  return record ? record->getName() : OdString();
}

// For the tables odXrefPurgeDependentRecords walks, this mark keeps a dependent record: one left
// unmarked after a load counts as gone from the reference and is erased.
void markXrefRecordResolved(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForWrite);
  OdDbSymbolTableRecordImpl::getImpl(object.get())
      ->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
}

// A text style of a shape file (flag 0x01), and its font file as the style writes it (group 3).
// The style's class lives above this library: its own DXF fields tell the file.
constexpr OdUInt8 kXrefShapeFileFlag = 0x01;
// The font name is written only when the result is true. The flag is tested first, so ordinary
// text styles are not written out to the filer at all.
bool xrefShapeFontOf(const OdDbObject* style, OdString& fontFile) {
  if (!(OdDbSymbolTableRecordImpl::getImpl(style)->flags() & kXrefShapeFileFlag)) return false;
  OdSmartPtr<OdDbMemoryDxfFiler> filer = OdDbMemoryDxfFiler::createObject();
  style->writeDxfFields(filer.get());
  for (const OdDbDxfGroup& group : filer->groups()) {
    // The first group 3 that holds a string decides; later ones are not looked at.
    if (group.code != 3) continue;
    if (const OdString* text = std::get_if<OdString>(&group.value)) {
      fontFile = *text;
      return true;
    }
  }
  return false;
}

}  // namespace

void odXrefCloneRegApps(OdDbIdMapping& mapping) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  const OdString blockName = xrefLoadingBlockName(mapping);
  const OdDbObjectId blockId = mapping.xrefBlockId();
  OdDbSymbolTablePtr sourceTable = openXrefSymbolTable(source->idOfRegAppTable(), OdDb::kForRead);
  OdDbSymbolTablePtr hostTable =
      openXrefSymbolTable(destination->idOfRegAppTable(), OdDb::kForWrite);
  for (const OdDbObjectId& id : sourceTable->recordIds(true)) {
    // An application that already has a destination keeps it.
    if (!mapping.destinationOf(id).isNull()) continue;
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject().get());
    if (record.isNull() || record->getName().isEmpty()) continue;
    const OdString name = odXrefDependentName(blockName, record->getName());
    // For block "Site" and application "PIPES" the name looked up is "Site|PIPES". A record found
    // is mapped as not cloned, and its contents are not changed apart from the mark.
    if (const OdDbObjectId existing = hostTable->findIdByName(name); !existing.isNull()) {
      markXrefRecordResolved(existing);
      mapping.assign(OdDbIdPair{id, existing, false, true});
      continue;
    }
    // Errors are caught per record, so a failure costs only this application and the loop goes on
    // with the next.
    try {
      odXrefCloneObject(mapping, id, [&](OdDbObject* made) {
        // The name is set before addRecord so that the record enters the host's table under its
        // dependent name. The block id and the mark follow, tying it to this reference and showing
        // that this load brought it.
        OdDbSymbolTableRecordImpl::getImpl(made)->m_name = name;
        const OdDbObjectId added = hostTable->addRecord(made);
        OdDbSymbolTableRecordImpl* impl = OdDbSymbolTableRecordImpl::getImpl(made);
        impl->setXrefBlockId(blockId);
        impl->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, true);
        return added;
      });
    } catch (const OdError&) {
      // A name the host's table refuses: the application stays the reference's own.
    }
  }
}

void odXrefMatchShapeFiles(OdDbIdMapping& mapping, const OdDbObjectId& blockId) {
  OdDbDatabase* source = mapping.origDb();
  OdDbDatabase* destination = mapping.destDb();
  if (!source || !destination || source == destination) return;
  std::map<std::u16string, OdDbObjectId> hostShapes;
  OdDbSymbolTablePtr hostTable =
      openXrefSymbolTable(destination->idOfTextStyleTable(), OdDb::kForRead);
  for (const OdDbObjectId& id : hostTable->recordIds(true)) {
    OdDbObjectPtr style = id.openObject();
    OdString font;
    if (!style.isNull() && xrefShapeFontOf(style.get(), font))
      hostShapes.emplace(std::u16string(font.view()), id);
  }
  // With no shape file style in the host nothing can match, and the source table need not be
  // opened.
  if (hostShapes.empty()) return;
  OdDbSymbolTablePtr sourceTable =
      openXrefSymbolTable(source->idOfTextStyleTable(), OdDb::kForRead);
  for (const OdDbObjectId& id : sourceTable->recordIds(true)) {
    OdDbObjectPtr style = id.openObject();
    OdString font;
    if (style.isNull() || !xrefShapeFontOf(style.get(), font)) continue;
    const auto match = hostShapes.find(std::u16string(font.view()));
    // A style without a match is left unmapped by this step.
    if (match == hostShapes.end()) continue;
    mapping.assign(OdDbIdPair{id, match->second, false, true});
    OdDbObjectPtr hostStyle = match->second.openObject();
    const OdDbSymbolTableRecordImpl* record = OdDbSymbolTableRecordImpl::getImpl(hostStyle.get());
    // Both conditions are needed: a style of the host's own has no mark to renew, and the mark on
    // another reference's style belongs to that reference's load.
    if ((record->flags() & OdDbSymbolTableRecordImpl::kXrefDependent) &&
        record->m_xrefBlockId == blockId)
      markXrefRecordResolved(match->second);
  }
}
