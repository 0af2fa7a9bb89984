// The merge of an external reference's drawing into the drawing that attaches it: the
// referenced drawing's layers, linetypes, text styles, dimension styles and registered
// applications become the host's dependent records ("<block>|<name>"), its materials, plot-style
// names, scales and layer states join the host's dictionaries, and its own ids are redirected to
// what stands for them, so that what the host keeps of them (colour, on and off, frozen,
// linetype) decides how the reference draws.
#pragma once

#include "db/core/object/OdDbIdMapping.h"
#include "platform/kernel/OdString.h"

class OdDbBlockTableRecord;
class OdDbDatabase;

// The tables a merge step walks.
enum class OdDbXrefTable { kLayers, kTextStyles, kLinetypes, kDimStyles };

// The dependent name of a record of the referenced drawing: "<block>|<name>".
OdString odXrefDependentName(const OdString& blockName, const OdString& recordName);

// Maps the objects both drawings have to each other: the tables, layer "0" (when the source's
// is live), "Defpoints" (when the source has one; the host's made when missing), the
// "Continuous", ByBlock and ByLayer linetypes and the root dictionary. Nothing when both
// drawings are one or there is no destination; 122 (thrown) without source.
void odXrefMapFixedObjects(OdDbIdMapping& mapping);

// Every record of the source table that is not itself dependent is entered in the host under
// its dependent name and marked resolved. When the host has a record of that name, the
// mapping's duplicate-record rule decides: kDrcIgnore keeps the host's record as it is (the
// properties it retained), kDrcReplace gives it the source record's properties. A layer is
// made when the host has none, a text style copied whole (filled with the other clones); a
// nameless style (of a shape file the host does not share) is left the reference's.
void odXrefCloneTableRecords(OdDbIdMapping& mapping, OdDbXrefTable which);

// The linetypes of the source that the mapping does not hold yet (neither a special linetype
// nor dependent, with a name): entered in the host under their dependent names as the layers
// are, copied when the host has none of that name. The dimension styles alike, except that they
// leave the mapping again: the reference's dimensions keep drawing with its own styles, and a
// host record of the dependent name is only marked resolved.
void odXrefMoveTableRecords(OdDbIdMapping& mapping, OdDbXrefTable which);

// Every registered application of the source is entered in the host's table under its
// dependent name (a host record of that name stands for it, resolved), filled with the clones.
void odXrefCloneRegApps(OdDbIdMapping& mapping);

// Each entry of the source's "ACAD_PLOTSTYLENAME" stands for the host's entry of its name; a
// placeholder is stored under the name where the host has none. Both dictionaries are made
// when missing.
void odXrefMapPlotStyleNames(OdDbIdMapping& mapping);

// When the source has an "ACAD_MATERIAL", the host's (made when missing) stands for it, each
// source material for the host's of its name, and the materials the host lacks are cloned into
// it under their names.
void odXrefMergeMaterials(OdDbIdMapping& mapping);

// A source text style of a shape file stands for the host's of the same font file (names
// compared exactly); a host one that is this reference's dependent record is marked resolved.
void odXrefMatchShapeFiles(OdDbIdMapping& mapping, const OdDbObjectId& blockId);

// When the source has an "ACAD_SCALELIST", the host's (made when missing) stands for it and
// every source scale is cloned into it, under its key or the next free "A<n>".
void odXrefCloneScaleList(OdDbIdMapping& mapping);

// Maps the source layer table's extension dictionary and its "ACAD_LAYERSTATES" dictionary to
// the host's, made when missing. False (nothing mapped) when the source has no layer states.
bool odXrefMapLayerStateDictionaries(OdDbIdMapping& mapping, OdDbObjectId& sourceStates,
                                     OdDbObjectId& hostStates);

// Each layer state of the source is cloned into the host's layer states under
// "<block>__<name>", unless the host has that key already, and the copy is registered with the
// host's layer state manager as imported. A layer state that is no xrecord ends the load
// (NotThatKindOfClass).
void odXrefMergeLayerStates(OdDbIdMapping& mapping, const OdString& blockName);

// The layer states this load cloned name the host's layers: each group-330 reference to an
// object of the source that the mapping holds becomes the host's that stands for it.
void odXrefTranslateLayerStates(OdDbIdMapping& mapping);

// The named blocks of the source (not a layout's, not an attachment, not anonymous, not
// dependent) are copied into the host as "<block>|<name>" records, resolved, with their
// entities and what those own, filled through the mapping; an insert of one moved block inside
// another names the host's copy. A block the host has under that name already stays as it is.
// The reference's own entities keep its blocks: no block is mapped.
void odXrefMoveBlocks(OdDbIdMapping& mapping);

// Forgets the two layer-state dictionaries again: the source keeps its own.
void odXrefUnmapLayerStateDictionaries(OdDbIdMapping& mapping);

// Erases the host's copies of the layer states a load of `external` brought in: each of the
// external drawing's layer states that opens an object of the host. With `unmap` each state
// first leaves the mapping the external drawing keeps and stands for itself again (then
// nothing of the host is reached). With `unregister` the state opened leaves the host's layer
// state manager's imported states. A block's save preparation calls it with
// both off, so that a saved host holds no layer state it only borrowed.
void odXrefDropLayerStates(OdDbDatabase* host, OdDbDatabase* external, bool unmap, bool unregister);

// The clones are filled (OdDbXrefClone.h), and the layers the merge made or replaced take the
// host's linetype that stands for the source layer's (the host's "Continuous" when the mapping
// has none).
void odXrefTranslateClones(OdDbIdMapping& mapping);

// Overlays that the source attaches are not brought in: each maps onto the host's block for
// cut references, which draws nothing.
void odXrefMergeNestedReferences(OdDbIdMapping& mapping);

// Forgets the tables, the special linetypes and the root dictionary again: the source keeps
// its own. Layer "0" and "Defpoints" stay mapped.
void odXrefUnmapFixedObjects(OdDbIdMapping& mapping);

// Every source id that has a destination stands for it from now on: opened, it opens the
// host's record.
void odXrefRedirectMappedIds(const OdDbIdMapping& mapping);

// Clears the resolved mark of the host's dependent records of the reference (by its xref
// block id, or for a record without one by the block name before its "|"), so that the merge
// marks again those that come back.
void odXrefClearResolvedMarks(OdDbDatabase* host, const OdDbObjectId& blockId,
                              const OdString& blockName);

// Erases the host's dependent records of the reference in `which` that the load did not resolve
// again. A resolved layer first marks its dependent linetype resolved, a resolved linetype the
// dependent text styles of its shapes, so that the passes run layers, linetypes, text styles.
void odXrefPurgeDependentRecords(OdDbDatabase* host, OdDbXrefTable which,
                                 const OdDbObjectId& blockId, const OdString& blockName);
