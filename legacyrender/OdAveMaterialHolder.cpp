/*
 * Builds the block reference that carries a legacy material, together with the block it refers to.
 * odAveCreateMaterialHolder looks the block up by name and, when the drawing has none, makes it
 * and fills it with the attribute definitions of the table below. odAveInsertHolder then places a
 * reference and gives it one attribute for each definition it finds in the block. The definitions
 * in the block, not the table, thus decide which attributes a holder gets, so a block that was
 * already there is used as it is.
 */
#include "legacyrender/OdAveMaterialHolder.h"
#include <array>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbTextStyleTable.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// Every definition is invisible and by layer: the holder's block draws nothing of its own, and
// the texts are there for a reader of the drawing, not for its pictures.
constexpr std::array<OdAveHolderAttribute, 23> kHolderAttributes = {{
    {u"NAME", u"Name", u"", 1, 256},
    {u"ACADCOLOR", u"ACAD Color Index", u"", 1, 256},
    {u"COLOR", u"RGB Color", u"-1.0000,-1.0000,-1.0000", 1, 256},
    {u"OPACITY", u"Opacity", u"1.0,1.0,1.0", 1, 256},
    {u"SURFACE", u"Surface Shader", u"(\"nullsurf\" \"\")", 1, 256},
    {u"SURF1", u"Surface Parameters 1", u"", 1, 256},
    {u"SURF2", u"Surface Parameters 2", u"", 1, 256},
    {u"SURF3", u"Surface Parameters 3", u"", 1, 256},
    {u"SURF4", u"Surface Parameters 4", u"", 1, 256},
    {u"SHADINGRATE", u"Shading Rate", u"-1.0", 1, 256},
    {u"DISPLACEMENT", u"Displacement Shader", u"(\"nulldisp\" \"\")", 1, 256},
    {u"DISP1", u"Displacement Parameters 1", u"", 1, 256},
    {u"DISP2", u"Displacement Parameters 2", u"", 1, 256},
    {u"DISP3", u"Displacement Parameters 3", u"", 1, 256},
    {u"DISP4", u"Displacement Parameters 4", u"", 1, 256},
    {u"DBOUND", u"Displacement Bounds", u"0.0", 1, 256},
    {u"SMOOTH", u"Smooth Surface", u"0", 1, 256},
    {u"ATMOSPHERE", u"Atmosphere Shader", u"(\"\" \"\")", 1, 256},
    {u"ATMO1", u"Atmosphere Parameters 1", u"", 1, 256},
    {u"ATMO2", u"Atmosphere Parameters 2", u"", 1, 256},
    {u"ATMO3", u"Atmosphere Parameters 3", u"", 1, 256},
    {u"ATMO4", u"Atmosphere Parameters 4", u"", 1, 256},
    {u"TCCOORD", u"Texture Map Coordinates", u"0.0 0.0 1.0 0.0 0.0 1.0 1.0 1.0", 1, 256},
}};

// A style with a fixed text size above 0 gives that size, so 2.5 stays 2.5; a size of 0, or no
// style at all, gives 0.2.
double definitionHeight(const OdDbObjectId& textStyleId) {
  if (textStyleId.isNull()) return 0.2;
  const double fixed = odAveOpenAs<OdDbTextStyleTableRecord>(textStyleId)->textSize();
  return fixed > 0.0 ? fixed : 0.2;
}

}  // namespace

// The span views a constant with static storage, so a caller may keep it.
std::span<const OdAveHolderAttribute> odAveMaterialHolderAttributes() { return kHolderAttributes; }

void odAveBuildMaterialHolderBlock(OdDbBlockTableRecord* block,
                                   std::span<const OdAveHolderAttribute> entries,
                                   const OdDbObjectId& layerId, const OdDbObjectId& textStyleId) {
  const double height = definitionHeight(textStyleId);
  for (const OdAveHolderAttribute& entry : entries) {
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    block->appendOdDbEntity(definition.get());
    definition->storeTag(OdString(entry.tag));
    definition->storePrompt(OdString(entry.prompt));
    definition->storeTextString(OdString(entry.text));
    definition->storeInvisible((entry.flags & 1) != 0);
    definition->setColorIndex(entry.colorIndex, true);
    // A null layer leaves the one the definition has, whereas the style is stored even when null.
    if (!layerId.isNull()) definition->setLayer(layerId);
    definition->storeTextStyle(textStyleId);
    definition->storeHeight(height);
    definition->storeHorizontalMode(1);
  }
}

OdDbObjectId odAveInsertHolder(const OdDbObjectId& blockId, const OdDbObjectId& layerId,
                               OdUInt16 colorIndex, OdDbHandle handle,
                               const OdDbObjectId& ownerBlockId) {
  if (blockId.isNull()) return OdDbObjectId();
  // The database comes from the block id, which is why a null id has to be turned away first.
  OdDbDatabase* database = blockId.databaseOfStub();
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  const OdDbObjectId ownerId =
      ownerBlockId.isNull() ? database->idOfModelSpaceBlock() : ownerBlockId;
  // The owner is given by the append below: a reference that has one already is refused there.
  if (!handle.isNull()) database->addObjectWithOwner(reference.get(), OdDbObjectId(), handle);
  const OdDbObjectId id = odAveOpenAs<OdDbBlockTableRecord>(ownerId, OdDb::kForWrite)
                              ->appendOdDbEntity(reference.get());
  reference->setBlockTableRecord(blockId);
  if (!layerId.isNull()) reference->setLayerId(layerId, true);
  // 256 is taken as no colour of its own, so the reference keeps the colour it was created with.
  if (colorIndex != 256) reference->setColorIndex(colorIndex, true);
  const OdSmartPtr<OdDbBlockTableRecord> block = odAveOpenAs<OdDbBlockTableRecord>(blockId);
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    const OdDbObjectPtr entity = it->entity();
    const auto* definition = dynamic_cast<const OdDbAttributeDefinition*>(entity.get());
    if (!definition) continue;
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    // The attribute joins the reference before it is filled from its definition; the identity
    // matrix takes over the definition's placement unmoved.
    reference->appendAttribute(attribute.get());
    attribute->initFromDefinition(definition, OdGeMatrix3d::kIdentity);
  }
  return id;
}

OdDbObjectId odAveCreateMaterialHolder(OdDbDatabase* database, OdDbHandle handle) {
  // Extended data needs its application name registered in the drawing, so this is done on each
  // call, even when the block exists already.
  odAveRegisterAppNames(database);
  OdDbObjectId blockId;
  {
    // The inner scope lets go of the block table, open for writing, before the reference is
    // inserted.
    const auto table = odAveOpenAs<OdDbBlockTable>(database->idOfBlockTable(), OdDb::kForWrite);
    blockId = table->getAt(OdString(odave::kMaterialBlock));
    if (blockId.isNull()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
      block->setName(OdString(odave::kMaterialBlock));
      // The block joins the table before its definitions are appended, so it is already part of
      // the drawing when they arrive.
      blockId = table->add(block.get());
      const auto styles = odAveOpenAs<OdDbTextStyleTable>(database->idOfTextStyleTable());
      odAveBuildMaterialHolderBlock(block.get(), kHolderAttributes, database->idOfLayerZero(),
                                    styles->getAt(OdString(u"Standard")));
    }
  }
  // The null layer, colour 256 and null owner give a reference in model space that keeps the layer
  // and colour it was created with.
  return odAveInsertHolder(blockId, OdDbObjectId(), 256, handle, OdDbObjectId());
}
