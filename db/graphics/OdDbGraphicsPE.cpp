/*
 * Answers the graphics system's questions about a drawing database, its layers, layouts, blocks,
 * materials, styles and hatches through static extension objects attached to those classes. A call
 * brings its object as a general pointer or an id stub; the method casts or opens it and hands
 * back values, stubs or smart pointers, keeping nothing between calls. Layout lookups share
 * layoutsOf and layoutIdOfBlock, both linetype methods share fillFromRecord, and the layer
 * switches share changeLayer, which borrows write access. One table pairs each class with its
 * protocol and extension: attaching registers the interface classes before walking it, detaching
 * walks it before unregistering them.
 */
#include "db/graphics/OdDbGraphicsPE.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdApLongTransactionManager.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbStubAccess.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/graphics/OdDbIdListIterator.h"
#include "db/graphics/OdDbViewportExplode.h"
#include "db/graphics/OdDbZoomViewport.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportExplodePE.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportZoomPE.h"
#include "gi/traits/OdGiVisualStyle.h"
#include "gs/OdGsRegistration.h"
#include "gs/OdGsView.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// The layouts of the database's "ACAD_LAYOUT" dictionary, by name.
std::vector<std::pair<OdString, OdDbObjectId>> layoutsOf(OdDbDatabase* db) {
  // The smart pointer has to stay in scope while `entries` is used, since that is a plain pointer
  // obtained from the same object. The pairs are returned by value, so they remain usable after
  // the dictionary is released.
  OdDbObjectPtr dictionary = openForRead(db->idOfLayoutDictionary(false));
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  // A dictionary that is absent or does not open as one gives an empty list, so callers can loop
  // over the result without a check.
  return entries ? entries->entries() : std::vector<std::pair<OdString, OdDbObjectId>>();
}

// Searches backwards from a block to its layout by opening the layouts in turn until one names the
// block. The cost grows with the number of layouts, so callers that need the answer in a loop
// should fetch it once beforehand, as collectNamedViews does.
OdDbObjectId layoutIdOfBlock(OdDbDatabase* db, const OdDbObjectId& blockId) {
  for (const auto& [name, id] : layoutsOf(db)) {
    OdDbObjectPtr object = openForRead(id);
    // Entries that do not open as a layout are passed over instead of ending the search.
    if (auto* layout = dynamic_cast<OdDbLayout*>(object.get());
        layout && layout->getBlockTableRecordId() == blockId)
      return id;
  }
  // The null id means that no layout shows the block; its stub is what modelLayoutId then returns.
  return OdDbObjectId();
}

// Equal corners pass, so a flat drawing with min.z == max.z or a single point is valid. An
// inverted box, such as min 1e20 with max -1e20, fails, and so does a NaN coordinate, because
// comparisons with NaN are false.
bool validExtents(const OdGePoint3d& min, const OdGePoint3d& max) {
  return min.x <= max.x && min.y <= max.y && min.z <= max.z;
}

// The dashes of a linetype record, each scaled down by `divisor`.
void fillFromRecord(const OdDbLinetypeTableRecord* record, double divisor,
                    OdGiLinetype& description) {
  // The pattern length and the dash lengths must share one divisor, or the pattern would no longer
  // fit its dashes. With a divisor of 0.02, a pattern 0.75 long with a dash of 0.5 becomes 37.5
  // long with a dash of 25. The divisor must not be zero; fillLinetype sees to that.
  description.setPatternLength(record->patternLength() / divisor);
  std::vector<OdGiLinetypeElement> dashes;
  for (int i = 0; i < record->numDashes(); ++i) {
    OdGiLinetypeElement dash;
    dash.length = record->dashLengthAt(i) / divisor;
    dash.shapeNumber = OdInt16(record->shapeNumberAt(i));
    dash.styleId = record->shapeStyleAt(i).stub();
    dash.offset = record->shapeOffsetAt(i) / divisor;
    // An angle does not depend on the drawing's scale, so the rotation is copied undivided, while
    // the offset and the shape scale around it are divided like the lengths.
    dash.rotation = record->shapeRotationAt(i);
    dash.shapeScale = record->shapeScaleAt(i) / divisor;
    dash.text = record->textAt(i);
    dash.flags = record->isRotationAbsoluteAt(i) ? OdGiLinetypeElement::kAbsoluteRotation : 0;
    dashes.push_back(dash);
  }
  // The two flags are read before the dashes are set and put back afterwards, so the caller's
  // ByLayer and ByBlock marks survive whatever the setters do to the flags. fillLayerLinetype
  // relies on this, as it sets no flags itself.
  const OdUInt32 byFlags = description.flags() & (OdGiLinetype::kByBlock | OdGiLinetype::kByLayer);
  if (dashes.empty()) {
    description.setDashes({});
    // Replaces the length set at the top: a record without dashes is a continuous line, and its
    // description must not carry a pattern length with nothing to repeat.
    description.setPatternLength(0.0);
  } else {
    description.setDashes(std::move(dashes));
  }
  description.setFlags((description.flags() & ~(OdGiLinetype::kByBlock | OdGiLinetype::kByLayer)) |
                       byFlags);
}

// A linetype id that does not open as a linetype: no pattern.
void clearPattern(OdGiLinetype& description) {
  // Both parts are reset because the caller may pass in a description that still holds the pattern
  // of an earlier linetype.
  description.setDashes({});
  description.setPatternLength(0.0);
}

// One instance of each extension serves the whole process. OdStaticRxObject does not delete itself
// when its references run out, so the attachment table can hand out plain addresses; these stay
// good until static destruction, and detaching has to come before that.
OdStaticRxObject<OdDbDatabasePE> g_databasePE;
OdStaticRxObject<OdDbBaseLayerPEImpl> g_layerPE;
OdStaticRxObject<OdDbBaseBlockRefPEImpl> g_blockRefPE;
OdStaticRxObject<OdDbBaseLayoutPEImpl> g_layoutPE;
OdStaticRxObject<OdDbBaseMaterialPEImpl> g_materialPE;
OdStaticRxObject<OdDbBaseBlockPEImpl> g_blockPE;
OdStaticRxObject<OdDbBaseVisualStylePEImpl> g_visualStylePE;
OdStaticRxObject<OdDbBaseHatchPEImpl> g_hatchPE;
}  // namespace

// ---- database ----------------------------------------------------------------------------------

OdRxObject* OdDbDatabasePE::hostServicesOf(const OdRxObject* database) const {
  return as<OdDbDatabase>(database)->appServices();
}

OdString OdDbDatabasePE::fileNameOf(const OdRxObject* database) const {
  return OdDbDatabaseImpl::getImpl(as<OdDbDatabase>(database))->m_fileName;
}

// The returned pointer takes its own reference to the context, which therefore outlives the local
// pointer it was created in.
OdSmartPtr<OdGiContext> OdDbDatabasePE::makeGiContext(OdRxObject* database) const {
  OdDbDatabase* db = as<OdDbDatabase>(database);
  OdGiContextForDbDatabasePtr context = OdGiContextForDbDatabase::createViaClass();
  context->bindDatabase(db, true);
  return OdSmartPtr<OdGiContext>(context.get());
}

// Appends to both lists without clearing them. Each accepted view adds one name and two corners,
// so with lists that start empty, view i has its corners at 2i and 2i + 1.
void OdDbDatabasePE::collectNamedViews(OdRxObject* database, OdDbStub* layoutId,
                                       std::vector<OdString>& names,
                                       std::vector<OdGePoint3d>& corners) const {
  OdDbDatabase* db = as<OdDbDatabase>(database);
  // Looked up once before the loop, since the search opens layouts. If it is null, the test in the
  // loop rejects every view.
  const OdDbObjectId modelLayout = layoutIdOfBlock(db, db->idOfModelSpaceBlock());
  OdDbObjectPtr table = openForRead(db->idOfViewTable());
  const OdDbRecordTable* views = odDbRecordTable(table.get());
  if (!views) return;
  for (const OdDbObjectId& id : views->recordIds(true)) {
    OdDbObjectPtr object = openForRead(id);
    auto* view = dynamic_cast<OdDbViewTableRecord*>(object.get());
    if (!view) continue;
    const auto* impl = static_cast<const OdDbViewTableRecordImpl*>(OdDbObjectImpl::getImpl(view));
    // Views keep no layout of their own yet: a model-space view belongs to the model layout.
    if (impl->isPaperspaceView() || OdDbObjectId(layoutId) != modelLayout || modelLayout.isNull())
      continue;
    // A view without a name record still adds an empty string; skipping it would shift the later
    // names against their corners.
    names.push_back(odDbNamedRecord(view) ? odDbNamedRecord(view)->recordName() : OdString());
    const double x = impl->m_centerX, y = impl->m_centerY, w = impl->m_viewWidth,
                 h = impl->m_viewHeight;
    // The upper right corner goes first, then the lower left. A view centred at (10, 5), 8 wide
    // and 4 high, gives (14, 7, 0) and (6, 3, 0).
    corners.emplace_back(x + w / 2, y + h / 2, 0.0);
    corners.emplace_back(x - w / 2, y - h / 2, 0.0);
  }
}

// Compares names without regard to case and takes the id from the dictionary entry, without
// opening the layout. Null when no name matches.
OdDbStub* OdDbDatabasePE::layoutIdByName(OdRxObject* database, const OdString& name) const {
  for (const auto& [entryName, id] : layoutsOf(as<OdDbDatabase>(database)))
    if (entryName.iCompare(name) == 0) return id.stub();
  return nullptr;
}

OdDbStub* OdDbDatabasePE::modelLayoutId(OdRxObject* database) const {
  OdDbDatabase* db = as<OdDbDatabase>(database);
  return layoutIdOfBlock(db, db->idOfModelSpaceBlock()).stub();
}

OdInt16 OdDbDatabasePE::insertionUnits(OdRxObject* database) const {
  return as<OdDbDatabase>(database)->getINSUNITS();
}

OdInt16 OdDbDatabasePE::measurementSystem(OdRxObject* database) const {
  return as<OdDbDatabase>(database)->getMEASUREMENT();
}

// Fills the description from the record and then sets the ByLayer and ByBlock flags from the id
// itself. An id that does not open as a linetype leaves an empty pattern, and the result is false.
bool OdDbDatabasePE::fillLinetype(OdRxObject* database, OdDbStub* linetypeId,
                                  OdGiLinetype& description) const {
  OdDbDatabase* db = as<OdDbDatabase>(database);
  OdDbObjectPtr object = openForRead(OdDbObjectId(linetypeId));
  auto* record = dynamic_cast<OdDbLinetypeTableRecord*>(object.get());
  if (!record) {
    clearPattern(description);
    description.setFlags(description.flags() & ~OdGiLinetype::kByLayer);
    return false;
  }
  const bool byLayer = OdDbObjectId(linetypeId) == db->idOfByLayerLinetype();
  const bool byBlock = OdDbObjectId(linetypeId) == db->idOfByBlockLinetype();
  // With MSLTSCALE on in model space, patterns follow the current annotation scale: a dash is
  // divided by the scale's factor (paper units per drawing unit), so that at 1:50 it is drawn
  // 50 times longer. ByLayer and ByBlock stand for another linetype and are never scaled.
  double divisor = 1.0;
  // The cheap tests come first, so the annotation scales are fetched only when they can matter. A
  // missing collection or a missing current scale counts as factor 1 and leaves the dashes as the
  // record has them.
  if (!byLayer && !byBlock && db->getTILEMODE() && db->getMSLTSCALE()) {
    OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
    OdDbAnnotationScalePtr current =
        scales.isNull() ? OdDbAnnotationScalePtr() : scales->currentScale();
    const double factor = current.isNull() ? 1.0 : current->scaleFactor();
    // A factor at or near zero would blow the dashes up to huge or infinite lengths, so the
    // divisor then stays at 1.
    if (std::fabs(factor) > 1e-10) divisor = factor;
  }
  fillFromRecord(record, divisor, description);
  // Clears the two flags that fillFromRecord has just preserved, because here the linetype's id
  // decides them: a description used before for ByLayer must not keep that mark for an ordinary
  // linetype.
  OdUInt32 flags = description.flags() & ~(OdGiLinetype::kByBlock | OdGiLinetype::kByLayer);
  if (byLayer)
    flags |= OdGiLinetype::kByLayer;
  else if (byBlock)
    flags |= OdGiLinetype::kByBlock;
  description.setFlags(flags);
  return true;
}

OdDbStub* OdDbDatabasePE::entityIdOf(const OdRxObject* object) const {
  // The class descriptor is tested before isKindOf because it can be null while the entity class
  // is not registered. An object of another kind gives null, not an error, so callers may ask
  // about any object.
  const auto* entity = object && OdDbEntity::desc() && object->isKindOf(OdDbEntity::desc())
                           ? static_cast<const OdDbEntity*>(object)
                           : nullptr;
  return entity ? entity->selfId().stub() : nullptr;
}

OdDbStub* OdDbDatabasePE::idForHandle(OdRxObject* database, OdUInt64 handle) const {
  return as<OdDbDatabase>(database)->getOdDbObjectId(handle).stub();
}

OdUInt64 OdDbDatabasePE::handleOfId(OdDbStub* id) const { return odStubHandle(id); }

OdRxObject* OdDbDatabasePE::databaseOfId(OdDbStub* id) const {
  // Read from the stub alone; the object behind the id is not opened.
  return id ? id->database() : nullptr;
}

OdUInt32 OdDbDatabasePE::idFlags(OdDbStub* id) const { return id ? id->flags() : 0; }

OdDbStub* OdDbDatabasePE::modelSpaceId(OdRxObject* database) const {
  return as<OdDbDatabase>(database)->idOfModelSpaceBlock().stub();
}

OdDbStub* OdDbDatabasePE::paperSpaceId(OdRxObject* database) const {
  return as<OdDbDatabase>(database)->idOfPaperSpaceBlock().stub();
}

// The returned pointer takes its own reference before the temporary from openForRead is destroyed
// at the end of the statement, so the object does not lose its last reference in between.
OdRxObjectPtr OdDbDatabasePE::openObjectById(OdDbStub* id) const {
  return OdRxObjectPtr(openForRead(OdDbObjectId(id)).get());
}

// A null id or an absent transaction manager gives null, the same answer as when the manager
// returns a null id for the object.
OdDbStub* OdDbDatabasePE::currentLongTransaction(OdDbStub* id) const {
  if (!id) return nullptr;
  OdApLongTransactionManagerPtr manager = odApLongTransactionManager();
  return manager.isNull() ? nullptr : manager->currentLongTransactionFor(OdDbObjectId(id)).stub();
}

double odDbZoomExtentsFactor(const OdGsView* view, OdUInt32 options) {
  if (!(options & 0x1)) return 1.02;
  if (!view) return 1.001;
  // The larger side is used so that the half unit of margin is a share of the longer dimension of
  // the field.
  const double m = std::max(view->fieldWidth(), view->fieldHeight());
  // Written as a negated comparison so that a NaN is turned away along with zero and negative
  // sizes; the division below needs a positive size.
  if (!(m > 0.0)) return 1.001;
  // The cap takes hold for sizes below 500: a field of 1000 gives 1000.5 / 1000 = 1.0005, while a
  // field of 100 would give 1.005 and gets 1.001.
  return std::min((m + 0.5) / m, 1.001);
}

// ---- layer -------------------------------------------------------------------------------------

OdString OdDbBaseLayerPEImpl::layerName(const OdRxObject* layer) const {
  const auto* record = asOrNull<OdDbLayerTableRecord>(layer);
  // The const is cast away only to reach odDbNamedRecord, which takes a pointer to non-const; the
  // record is just read here.
  const OdDbNamedRecord* named =
      record ? odDbNamedRecord(const_cast<OdDbLayerTableRecord*>(record)) : nullptr;
  return named ? named->recordName() : OdString();
}

bool OdDbBaseLayerPEImpl::isOff(const OdRxObject* layer) const {
  const auto* record = asOrNull<OdDbLayerTableRecord>(layer);
  return record && record->isOff();
}

bool OdDbBaseLayerPEImpl::isFrozen(const OdRxObject* layer) const {
  const auto* record = asOrNull<OdDbLayerTableRecord>(layer);
  return record && record->isFrozen();
}

namespace {
// Runs `change` on the layer open for write, returning it to read when it was open for read.
template <class Change>
void changeLayer(OdDbLayerTableRecord* record, Change change) {
  // Must be read before the upgrade, which changes the flag. A layer that the caller already holds
  // for write is left that way, so the caller can go on writing to it.
  const bool wasRead = !record->isOpenForWriteFlag();
  if (wasRead) record->upgradeToWrite();
  change(record);
  if (wasRead) record->downgradeToRead();
}
}  // namespace

void OdDbBaseLayerPEImpl::setOff(OdRxObject* layer, bool off) const {
  if (auto* record = asOrNull<OdDbLayerTableRecord>(layer))
    changeLayer(record, [off](OdDbLayerTableRecord* r) { r->setIsOff(off); });
}

void OdDbBaseLayerPEImpl::setFrozen(OdRxObject* layer, bool frozen) const {
  if (auto* record = asOrNull<OdDbLayerTableRecord>(layer))
    changeLayer(record, [frozen](OdDbLayerTableRecord* r) { r->setIsFrozen(frozen); });
}

// Unlike fillLinetype it passes a divisor of 1, so the dashes come out as recorded whatever the
// annotation scale, and the ByLayer and ByBlock flags stay as the caller had them.
bool OdDbBaseLayerPEImpl::fillLayerLinetype(const OdRxObject* layer,
                                            OdGiLinetype& description) const {
  const auto* record = asOrNull<OdDbLayerTableRecord>(layer);
  if (!record) return false;
  OdDbObjectPtr object = openForRead(record->linetypeObjectId());
  auto* linetype = dynamic_cast<OdDbLinetypeTableRecord*>(object.get());
  if (!linetype) {
    clearPattern(description);
    return false;
  }
  fillFromRecord(linetype, 1.0, description);
  return true;
}

// ---- block reference ---------------------------------------------------------------------------

OdDbStub* OdDbBaseBlockRefPEImpl::insertedBlockId(const OdRxObject* blockReference) const {
  return as<OdDbBlockReference>(blockReference)->blockTableRecord().stub();
}

void OdDbBaseBlockRefPEImpl::insertionTransform(OdGeMatrix3d& xform,
                                                const OdRxObject* blockReference) const {
  xform = as<OdDbBlockReference>(blockReference)->blockTransform();
}

bool OdDbBaseBlockRefPEImpl::isAttribute(const OdRxObject* object) const {
  // isKindOf also accepts classes derived from the attribute class, unlike the two tests below,
  // which want the exact class.
  return object && OdDbAttribute::desc() && object->isKindOf(OdDbAttribute::desc());
}

bool OdDbBaseBlockRefPEImpl::isMInsert(const OdRxObject* object) const {
  // Compares the exact class, so a class derived from OdDbMInsertBlock is not counted.
  return object && object->isA() == OdDbMInsertBlock::desc();
}

bool OdDbBaseBlockRefPEImpl::isPlainBlockReference(const OdRxObject* object) const {
  // The exact class again: an OdDbMInsertBlock or another derived reference answers false here,
  // although it can be used as a block reference.
  return object && object->isA() == OdDbBlockReference::desc();
}

// ---- layout ------------------------------------------------------------------------------------

OdString OdDbBaseLayoutPEImpl::layoutName(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->getLayoutName();
}

bool OdDbBaseLayoutPEImpl::isModelLayout(const OdRxObject* layout) const {
  const OdDbLayout* object = as<OdDbLayout>(layout);
  OdDbDatabase* db = object->hostDatabase();
  // Recognized by its block, not by its name. A layout outside a database has no model space to
  // compare with and answers false.
  return db && object->getBlockTableRecordId() == db->idOfModelSpaceBlock();
}

OdDbStub* OdDbBaseLayoutPEImpl::blockRecordId(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->getBlockTableRecordId().stub();
}

// Takes the extents that are stored, without measuring any entity: model space has them in the
// database header, other layouts in the layout object. blockExtents is the one that asks the
// block.
bool OdDbBaseLayoutPEImpl::drawingExtents(const OdRxObject* layout, OdGeExtents3d& extents) const {
  const OdDbLayout* object = as<OdDbLayout>(layout);
  OdDbDatabase* db = object->hostDatabase();
  OdGePoint3d min(1e20, 1e20, 1e20), max(-1e20, -1e20, -1e20);
  if (db && object->getBlockTableRecordId() == db->idOfModelSpaceBlock()) {
    min = db->getEXTMIN();
    max = db->getEXTMAX();
  } else {
    min = object->storedExtMin();
    max = object->storedExtMax();
  }
  // The box is handed over even when it is inverted, so callers must look at the result before
  // using the extents.
  extents.set(min, max);
  return validExtents(min, max);
}

// ---- material ----------------------------------------------------------------------------------

OdString OdDbBaseMaterialPEImpl::materialName(const OdRxObject* material) const {
  const auto* object = asOrNull<OdDbMaterial>(material);
  return object ? object->name() : OdString();
}

bool OdDbBaseMaterialPEImpl::isDefaultMaterial(const OdRxObject* material) const {
  const auto* object = asOrNull<OdDbMaterial>(material);
  // A material outside a database is not a default one, whatever its name.
  if (!object || !object->hostDatabase()) return false;
  const OdString name = object->name();
  return name.iCompare(u"ByBlock") == 0 || name.iCompare(u"ByLayer") == 0 ||
         name.iCompare(u"Global") == 0;
}

// ---- layout: plot settings ---------------------------------------------------------------------

bool OdDbBaseLayoutPEImpl::printsLineweights(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->printLineweights();
}

bool OdDbBaseLayoutPEImpl::showsPlotStyles(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->showPlotStyles();
}

OdString OdDbBaseLayoutPEImpl::paperName(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->getCanonicalMediaName();
}

void OdDbBaseLayoutPEImpl::paperSize(const OdRxObject* layout, double& width,
                                     double& height) const {
  as<OdDbLayout>(layout)->paperSizeValues(width, height);
}

OdInt16 OdDbBaseLayoutPEImpl::plotRotation(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->plotRotation();
}

double OdDbBaseLayoutPEImpl::topMargin(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->topMargin();
}

double OdDbBaseLayoutPEImpl::rightMargin(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->rightMargin();
}

double OdDbBaseLayoutPEImpl::bottomMargin(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->bottomMargin();
}

double OdDbBaseLayoutPEImpl::leftMargin(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->leftMargin();
}

bool OdDbBaseLayoutPEImpl::lacksOverallViewport(const OdRxObject* layout) const {
  // Tests the state of the viewport's id and does not open the viewport.
  return as<OdDbLayout>(layout)->overallViewportId().isErased();
}

OdResult OdDbBaseLayoutPEImpl::blockExtents(const OdRxObject* layout,
                                            OdGeExtents3d& extents) const {
  OdDbObjectPtr object = openForRead(as<OdDbLayout>(layout)->getBlockTableRecordId());
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!block) {
    // Resets the caller's box so that no older extents remain in it beside the error code.
    // Otherwise the result of geometricExtents is passed on unchanged.
    extents = OdGeExtents3d();
    return eInvalidExtents;
  }
  return block->geometricExtents(extents);
}

bool OdDbBaseLayoutPEImpl::usesStandardScale(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->hasStandardScaleFlag();
}

double OdDbBaseLayoutPEImpl::standardScaleFactor(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->getStdScale();
}

void OdDbBaseLayoutPEImpl::customScale(const OdRxObject* layout, double& numerator,
                                       double& denominator) const {
  as<OdDbLayout>(layout)->getCustomPrintScale(numerator, denominator);
}

OdInt16 OdDbBaseLayoutPEImpl::plotType(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->plotType();
}

OdString OdDbBaseLayoutPEImpl::plotViewName(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->plotViewName();
}

void OdDbBaseLayoutPEImpl::plotWindow(const OdRxObject* layout, OdGePoint2d& min,
                                      OdGePoint2d& max) const {
  // The corners' coordinates are passed by reference and filled in directly, in the order min x,
  // min y, max x, max y.
  as<OdDbLayout>(layout)->getPlotWindowArea(min.x, min.y, max.x, max.y);
}

void OdDbBaseLayoutPEImpl::plotOrigin(const OdRxObject* layout, double& x, double& y) const {
  as<OdDbLayout>(layout)->getPlotOrigin(x, y);
}

OdInt16 OdDbBaseLayoutPEImpl::paperUnits(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->plotPaperUnits();
}

bool OdDbBaseLayoutPEImpl::scalesLinetypesInPaper(const OdRxObject* layout) const {
  return as<OdDbLayout>(layout)->psLtScaleFlag();
}

// ---- block -------------------------------------------------------------------------------------

bool OdDbBaseBlockPEImpl::hasReferenceList(const OdRxObject* block) const {
  return as<OdDbBlockTableRecord>(block)->hasReferences();
}

bool OdDbBaseBlockPEImpl::isExternalReference(const OdRxObject* block) const {
  return as<OdDbBlockTableRecord>(block)->isFromExternalReference();
}

OdRxObject* OdDbBaseBlockPEImpl::referencedDatabase(const OdRxObject* block) const {
  const auto* record = as<OdDbBlockTableRecord>(block);
  // The database is asked for only when the block comes from an external reference; an ordinary
  // block gives null.
  return record->isFromExternalReference() ? record->xrefDatabase() : nullptr;
}

OdDbStub* OdDbBaseBlockPEImpl::layoutIdOf(const OdRxObject* block) const {
  return as<OdDbBlockTableRecord>(block)->getLayoutId().stub();
}

OdRxIteratorPtr OdDbBaseBlockRefPEImpl::makeAttributeIterator(const OdRxObject* blockReference,
                                                              bool skipErased) const {
  return OdDbIdListIterator::create(as<OdDbBlockReference>(blockReference)->attributeIds(),
                                    skipErased);
}

// ---- visual style ------------------------------------------------------------------------------

OdString OdDbBaseVisualStylePEImpl::styleName(const OdRxObject* visualStyle) const {
  const auto* style = asOrNull<OdDbVisualStyle>(visualStyle);
  if (!style) return OdString();
  style->assertReadEnabled();
  // The name is looked up in the dictionary that owns the style, under the style's id. A style
  // whose owner does not open as a dictionary has no name, and the result is empty.
  OdDbObjectPtr owner = openForRead(style->owningObjectId());
  const OdDbEntryDictionary* entries = odDbEntryDictionary(owner.get());
  return entries ? entries->nameOfId(style->selfId()) : OdString();
}

bool OdDbBaseVisualStylePEImpl::isInternalUseOnly(const OdRxObject* visualStyle) const {
  const auto* style = asOrNull<OdDbVisualStyle>(visualStyle);
  return style && style->isInternalUseOnly();
}

bool OdDbBaseVisualStylePEImpl::copyVisualStyle(const OdRxObject* visualStyle,
                                                OdGiVisualStyle& target) const {
  const auto* style = asOrNull<OdDbVisualStyle>(visualStyle);
  if (!style) return false;
  style->assertReadEnabled();
  // Only the properties are copied into the caller's object, so the target keeps its identity. For
  // a null style it is left untouched.
  target.copyPropertiesFrom(style->giVisualStyle());
  return true;
}

// ---- hatch -------------------------------------------------------------------------------------

namespace {
// The hatch's fields, read-checked; null for a null object.
const OdDbHatchImpl* hatchFields(const OdRxObject* hatch) {
  // All the hatch queries except isHatch read through here, so the read check is made in one place
  // and each of them needs only a null test with its own default. The pointer belongs to the hatch
  // and must not be kept after it.
  const auto* object = asOrNull<OdDbHatch>(hatch);
  if (!object) return nullptr;
  object->assertReadEnabled();
  return static_cast<const OdDbHatchImpl*>(OdDbObjectImpl::getImpl(object));
}
}  // namespace

int OdDbBaseHatchPEImpl::loopCount(const OdRxObject* hatch) const {
  const OdDbHatchImpl* fields = hatchFields(hatch);
  return fields ? fields->m_loopCount : 0;
}

OdInt32 OdDbBaseHatchPEImpl::loopType(const OdRxObject* hatch, int index) const {
  const OdDbHatchImpl* fields = hatchFields(hatch);
  if (!fields) return 0;
  // The null test comes first, so a null hatch answers 0 for any index. For a hatch with 3 loops,
  // indexes 0 to 2 pass, and -1 or 3 throws eInvalidIndex.
  if (index < 0 || index >= fields->m_loopCount) throw OdError(eInvalidIndex);
  // The loops' own data is not kept by the hatch yet: every loop answers the default type.
  return 0;
}

OdInt16 OdDbBaseHatchPEImpl::hatchStyle(const OdRxObject* hatch) const {
  const OdDbHatchImpl* fields = hatchFields(hatch);
  return fields ? fields->m_hatchStyle : 0;
}

bool OdDbBaseHatchPEImpl::isGradient(const OdRxObject* hatch) const {
  const OdDbHatchImpl* fields = hatchFields(hatch);
  return fields && fields->m_gradient != 0;
}

bool OdDbBaseHatchPEImpl::isSolidFill(const OdRxObject* hatch) const {
  const OdDbHatchImpl* fields = hatchFields(hatch);
  return fields && fields->m_solidFill != 0;
}

bool OdDbBaseHatchPEImpl::isHatch(const OdRxObject* object) const {
  return object && OdDbHatch::desc() && object->isKindOf(OdDbHatch::desc());
}

// ---- attachment --------------------------------------------------------------------------------

namespace {
// One attachment: the class that gets the extension, the protocol it is found under, and the
// extension itself, which the table does not own.
struct Attachment {
  // Kept as a function and not as its result, so that the descriptor is read when the entry is
  // used. The table can then be built at any time, and an unregistered class shows up as null.
  OdRxClass* (*cls)();
  OdRxClass* (*protocol)();
  OdRxObject* extension;
};
// Attaching and detaching both walk this table, so a new extension needs just one entry to be
// handled in both directions. OdDbViewport appears twice under different protocols, and
// OdAbstractViewPE serves four classes, each with its own extension object.
std::vector<Attachment> attachments() {
  return {
      {&OdDbDatabase::desc, &OdDbBaseDatabasePE::desc, &g_databasePE},
      {&OdDbLayerTableRecord::desc, &OdDbBaseLayerPE::desc, &g_layerPE},
      {&OdDbBlockReference::desc, &OdDbBaseBlockRefPE::desc, &g_blockRefPE},
      {&OdDbLayout::desc, &OdDbBaseLayoutPE::desc, &g_layoutPE},
      {&OdDbMaterial::desc, &OdDbBaseMaterialPE::desc, &g_materialPE},
      {&OdDbBlockTableRecord::desc, &OdDbBaseBlockPE::desc, &g_blockPE},
      {&OdDbVisualStyle::desc, &OdDbBaseVisualStylePE::desc, &g_visualStylePE},
      {&OdDbHatch::desc, &OdDbBaseHatchPE::desc, &g_hatchPE},
      {&OdDbViewportTableRecord::desc, &OdAbstractViewPE::desc, odDbViewportRecordViewPE()},
      {&OdDbViewTableRecord::desc, &OdAbstractViewPE::desc, odDbViewRecordViewPE()},
      {&OdDbViewport::desc, &OdAbstractViewPE::desc, odDbViewportEntityViewPE()},
      {&OdGsView::desc, &OdAbstractViewPE::desc, odAbstractViewPeForGsView()},
      {&OdDbViewport::desc, &OdDbViewportExplodePE::desc, odDbViewportExplodeExtension()},
      {&OdDbViewportTableRecord::desc, &OdDbViewportZoomPE::desc, odDbViewportZoomExtension()},
  };
}
}  // namespace

void odDbAttachGraphicsExtensions() {
  // The interface classes come first because the loop below reads their descriptors as the keys
  // for addX.
  odgsRegisterInterfaceClasses();
  odgsRegisterDatabasePEClasses();
  for (const Attachment& a : attachments())
    if (a.cls()) a.cls()->addX(a.protocol(), a.extension);
}

// Undoes the attachment in the opposite order: the extensions are removed while the protocol
// descriptors still exist, and only then are the interface classes unregistered. Entries with a
// null class or protocol descriptor are skipped.
void odDbDetachGraphicsExtensions() {
  for (const Attachment& a : attachments())
    if (a.cls() && a.protocol()) a.cls()->delX(a.protocol());
  odgsUnregisterDatabasePEClasses();
  odgsUnregisterInterfaceClasses();
}
