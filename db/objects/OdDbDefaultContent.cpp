// The default content of a new database. The order is fixed: every object takes the next free
// handle when it is added, so the order decides the handles of a new drawing (layer "0" at 0x10,
// "Standard" at 0x11, "ACAD" at 0x12, the special linetypes at 0x14 and 0x15, "Continuous" at
// 0x16; no object at 4 or 0x13, which HANDSEED skips).
#include "db/objects/OdDbDefaultContent.h"
#include "db/annotation/OdDbAnnotationModule.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
using namespace OdDbCore;

// The position in this list is the index into m_tableIds, so it has to agree with the table
// enumerators. It is also the order of creation: where handles start at 1, the block table takes
// 1, the layer table 2, the text style table 3 and the linetype table 5.
const OdChar* const kTableClasses[OdDbDatabaseImpl::kTableCount] = {
    u"AcDbBlockTable",    u"AcDbLayerTable", u"AcDbTextStyleTable", u"AcDbLinetypeTable",
    u"AcDbViewTable",     u"AcDbUCSTable",   u"AcDbViewportTable",  u"AcDbRegAppTable",
    u"AcDbDimStyleTable", u"AcDbVXTable"};

// Falls back to kOdSystemCodePage when there is no system services object.
OdCodePageId systemCodePage() {
  OdRxSystemServices* services = odrxSystemServices();
  return services ? services->systemCodePage() : kOdSystemCodePage;
}

// A new record of the class with its name, added to the table; answers its id.
OdDbObjectId addNamedRecord(const OdDbObjectId& tableId, const OdChar* className,
                            const OdString& name, void (*setUp)(OdDbObject*) = nullptr) {
  // The record is named while it is still outside the database. A table that cannot be opened
  // throws before anything is added.
  OdDbObjectPtr record = newObjectOfClass(className);
  asNamedRecord(record.get())->setRecordName(name);
  if (setUp) setUp(record.get());
  OdDbObjectPtr table = tableId.openReferencedOrThrow(OdDb::kForWrite);
  return asTable(table.get())->addRecord(record.get());
}

// A new dictionary (of the class) stored in `ownerId` under `key`.
OdDbObjectId addDictionary(const OdDbObjectId& ownerId, const OdChar* key,
                           const OdChar* className = u"AcDbDictionary") {
  // storeEntry both adds the dictionary to the database and files it under the key, so the new id
  // comes from that call.
  OdDbObjectPtr dict = newObjectOfClass(className);
  OdDbObjectPtr owner = ownerId.openReferencedOrThrow(OdDb::kForWrite);
  return asDictionary(owner.get())->storeEntry(key, dict.get());
}

// Changes the name on the record itself, so ids already held by the caller stay valid.
void renameRecord(const OdDbObjectId& id, const OdChar* name) {
  OdDbObjectPtr record = id.openReferencedOrThrow(OdDb::kForWrite);
  asNamedRecord(record.get())->setRecordName(name);
}
}  // namespace

// Runs in two modes chosen by m_beingLoaded. A new database gets everything. One being loaded gets
// no second paper layout, dimension style, active viewport, materials or scale list, and with a
// loader kind other than 1 also no layer "0", "Standard" text style, "ACAD" application or
// "Continuous" linetype.
void odDbCreateDefaultContent(OdDbDatabase* db, int measurement) {
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  const bool loading = rec->m_beingLoaded;
  // The destructor clears the flag on every way out, including an exception from
  // openReferencedOrThrow, so the database is not left marked as still being filled.
  struct MakingDefaultContent {
    OdDbDatabaseImpl* rec;
    explicit MakingDefaultContent(OdDbDatabaseImpl* r) : rec(r) { rec->m_makingDefaultContent = true; }
    ~MakingDefaultContent() { rec->m_makingDefaultContent = false; }
  } making(rec);
  // 33 keeps a new database clear of the version < 17 renames below; a load replaces it with the
  // loaded version.
  int version = 33;
  bool skipStandard = false;
  if (!loading) {
    // The dimension block recompute module is loaded when the host asks for it; a program
    // without it simply has none.
    if (rec->m_pHostApp && rec->m_pHostApp->getRecomputeDimBlocksRequired())
      odrxLoadModule(u"RecomputeDimBlock", true);
    // Has to run before the header ids cmlstyle, celtype and dimstyle are assigned further down,
    // so that it cannot overwrite them.
    rec->setHeaderDefaults(measurement);
  } else {
    version = rec->m_loadedVersion;
    skipStandard = rec->m_loaderKind != 1;  // the DWG readers bring their own records
    rec->m_header.insunits = 0;
  }
  // Written in both modes, and after setHeaderDefaults, so this code page is the one that stays.
  rec->m_header.dwgCodePage = systemCodePage();

  // The ten tables and the root dictionary, owned by no one.
  for (int table = 0; table < OdDbDatabaseImpl::kTableCount; ++table) {
    OdDbObjectPtr made = newObjectOfClass(kTableClasses[table]);
    rec->m_tableIds[table] = db->addObjectWithOwner(made.get(), OdDbObjectId());
    // After the third table the next handle is 4 if numbering began at 1; the seed then moves to
    // 5, which the linetype table takes. With another starting handle the test fails and nothing
    // is skipped.
    if (table == OdDbDatabaseImpl::kTextStyleTable && db->nextFreeHandle() == 4) db->setHandseed(5);
  }
  {
    // The root has to exist before the first addDictionary call, which opens it through
    // m_rootDictionaryId.
    OdDbObjectPtr root = newObjectOfClass(u"AcDbDictionary");
    rec->m_rootDictionaryId = db->addObjectWithOwner(root.get(), OdDbObjectId());
  }
  rec->m_caches[OdDbDatabaseImpl::kGroupDict] = addDictionary(rec->m_rootDictionaryId, u"ACAD_GROUP");
  const OdDbObjectId plotStyles =
      addDictionary(rec->m_rootDictionaryId, u"ACAD_PLOTSTYLENAME", u"AcDbDictionaryWithDefault");
  rec->m_caches[OdDbDatabaseImpl::kPlotStyleNameDict] = plotStyles;
  // Declared outside the block because layer "0" takes this id as its plot style. The placeholder
  // is stored first, since storeEntry supplies the id that setDefaultEntryId needs.
  OdDbObjectId normalId;
  {
    OdDbObjectPtr normal = newObjectOfClass(u"AcDbPlaceHolder");
    OdDbObjectPtr dict = plotStyles.openReferencedOrThrow(OdDb::kForWrite);
    OdDbEntryDictionary* entries = asDictionary(dict.get());
    normalId = entries->storeEntry(u"Normal", normal.get());
    entries->setDefaultEntryId(normalId);
  }

  // Both ids stay null when skipStandard is set. That happens only during a load, so the dimension
  // style code below, which runs only for a new database, gets a filled standardText.
  OdDbObjectId layerZero, standardText;
  if (!skipStandard) {
    {
      OdDbObjectPtr layer = newObjectOfClass(u"AcDbLayerTableRecord");
      asNamedRecord(layer.get())->setRecordName(u"0");
      OdDbLayerTableRecordPtr(layer)->setPlotStyleName(normalId);
      OdDbObjectPtr table = db->idOfLayerTable().openReferencedOrThrow(OdDb::kForWrite);
      layerZero = asTable(table.get())->addRecord(layer.get());
      rec->m_caches[OdDbDatabaseImpl::kLayerZero] = layerZero;
    }
    {
      OdDbObjectPtr style = newObjectOfClass(u"AcDbTextStyleTableRecord");
      asNamedRecord(style.get())->setRecordName(u"Standard");
      odSetUpStandardTextStyle(style.get(), measurement);
      OdDbObjectPtr table = db->idOfTextStyleTable().openReferencedOrThrow(OdDb::kForWrite);
      standardText = asTable(table.get())->addRecord(style.get());
    }
    db->addRegisteredApplication(u"ACAD");
    // In a new drawing the tables, the root, its two dictionaries and the placeholder reach 0xF,
    // and the three records here take 0x10 to 0x12. The next would be 0x13, so the seed moves to
    // 0x14 for "ByBlock".
    if (db->nextFreeHandle() == 0x13) db->setHandseed(0x14);
  }

  // "ByBlock" and "ByLayer" are made even when skipStandard is set, because the multiline style
  // and celtype below need the "ByLayer" id.
  rec->m_caches[OdDbDatabaseImpl::kByBlock] =
      addNamedRecord(db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"ByBlock");
  rec->m_caches[OdDbDatabaseImpl::kByLayer] =
      addNamedRecord(db->idOfLinetypeTable(), u"AcDbLinetypeTableRecord", u"ByLayer");
  if (!skipStandard) {
    OdDbObjectPtr linetype = newObjectOfClass(u"AcDbLinetypeTableRecord");
    asNamedRecord(linetype.get())->setRecordName(u"Continuous");
    OdDbLinetypeTableRecordPtr(linetype)->setComments(u"Solid line");
    OdDbObjectPtr table = db->idOfLinetypeTable().openReferencedOrThrow(OdDb::kForWrite);
    rec->m_caches[OdDbDatabaseImpl::kContinuous] = asTable(table.get())->addRecord(linetype.get());
  }

  const OdDbObjectId mlineStyles = addDictionary(rec->m_rootDictionaryId, u"ACAD_MLINESTYLE");
  rec->m_caches[OdDbDatabaseImpl::kMlineStyleDict] = mlineStyles;
  {
    // Takes the cached "ByLayer" id, so the linetypes must be made before the multiline style.
    OdDbObjectPtr style = odCreateStandardMlineStyle(rec->m_caches[OdDbDatabaseImpl::kByLayer]);
    OdDbObjectPtr dict = mlineStyles.openReferencedOrThrow(OdDb::kForWrite);
    rec->m_header.cmlstyle = asDictionary(dict.get())->storeEntry(u"Standard", style.get());
  }

  rec->m_caches[OdDbDatabaseImpl::kPlotSettingsDict] =
      addDictionary(rec->m_rootDictionaryId, u"ACAD_PLOTSETTINGS");
  rec->m_caches[OdDbDatabaseImpl::kLayoutDict] = addDictionary(rec->m_rootDictionaryId, u"ACAD_LAYOUT");

  // Files of R12 and older name the space blocks "$PAPER_SPACE" and "$MODEL_SPACE"; the table
  // learns them as the space blocks under their usual names first.
  const OdDbObjectId paperBlock =
      addNamedRecord(db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Paper_Space");
  // The rename comes before the layout is made. Version 16 gives "$PAPER_SPACE", version 17 keeps
  // "*Paper_Space".
  if (version < 17) renameRecord(paperBlock, u"$PAPER_SPACE");
  odCreatePaperLayout(db, db->idOfPaperSpaceBlock(), 1);
  const OdDbObjectId modelBlock =
      addNamedRecord(db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Model_Space");
  if (version < 17) renameRecord(modelBlock, u"$MODEL_SPACE");
  // The slot is reset to null before the model space block is asked for, so an id stored earlier
  // does not linger in it.
  rec->m_caches[OdDbDatabaseImpl::kModelSpace] = OdDbObjectId();
  odCreateModelLayout(db, db->idOfModelSpaceBlock());

  OdDbObjectId dimStyle;
  if (!loading) {
    // This block is added under the same name as the first one, so the layout is given the id
    // returned here and not one looked up as the paper space block.
    const OdDbObjectId secondPaper =
        addNamedRecord(db->idOfBlockTable(), u"AcDbBlockTableRecord", u"*Paper_Space");
    odCreatePaperLayout(db, secondPaper, 2);
    OdDbObjectPtr style = newObjectOfClass(u"AcDbDimStyleTableRecord");
    asNamedRecord(style.get())->setRecordName(measurement ? u"ISO-25" : u"Standard");
    odSetUpDefaultDimStyle(style.get(), measurement, standardText);
    OdDbObjectPtr table = db->idOfDimStyleTable().openReferencedOrThrow(OdDb::kForWrite);
    dimStyle = asTable(table.get())->addRecord(style.get());
  }

  // One handle is left out after the content a file read may replace.
  db->setHandseed(db->nextFreeHandle() + 1);

  // The viewport is the first object after the gap: if the next free handle was N, it takes N + 1.
  if (!loading) {
    OdDbObjectPtr viewport = newObjectOfClass(u"AcDbViewportTableRecord");
    asNamedRecord(viewport.get())->setRecordName(u"*Active");
    odSetUpActiveViewportDefaults(viewport.get(), measurement);
    {
      // The inner scope lets go of the viewport table before the calls that follow, which add
      // further objects in a fixed order.
      OdDbObjectPtr table = db->idOfViewportTable().openReferencedOrThrow(OdDb::kForWrite);
      asTable(table.get())->addRecord(viewport.get());
    }
    odEnsureVisualStyleDictionary(db);
    odCreateDefaultMaterials(db);
    odFillDefaultScaleList(db);
    odEnsureStandardTableStyle(db);
    odEnsureCurrentMLeaderStyle(db);
  }

  // Without the standard records both ids are null, so the current layer and text styles are left
  // as they are.
  if (!skipStandard) {
    db->setCLAYER(layerZero);
    db->setTEXTSTYLE(standardText);
    db->setDIMTXSTY(standardText);
  }
  rec->m_header.celtype = rec->m_caches[OdDbDatabaseImpl::kByLayer];
  // Null during a load, as no dimension style was made here.
  rec->m_header.dimstyle = dimStyle;
  db->initTimeStamps();
  rec->endFirstContentUndoHold();
  rec->m_currentSpaceBlockId = db->idOfModelSpaceBlock();
}

namespace {
// Forwards each call of the extension interface to the matching free function, so the core reaches
// this code through the database class. The object holds no state of its own.
class DefaultContent : public OdDbDefaultContentPE {
 public:
  void createDefaultContent(OdDbDatabase* db, int measurement) override {
    odDbCreateDefaultContent(db, measurement);
  }
  OdDbObjectPtr createStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId) override {
    return odCreateStandardMlineStyle(byLayerLinetypeId);
  }
  void fillDefaultScaleList(OdDbDatabase* db) override { odFillDefaultScaleList(db); }
  void createDefaultMaterials(OdDbDatabase* db) override { odCreateDefaultMaterials(db); }
  void ensureVisualStyleDictionary(OdDbDatabase* db) override { odEnsureVisualStyleDictionary(db); }
  void setLinetypeComments(OdDbObject* record, const OdString& text) override {
    OdDbLinetypeTableRecordPtr(record)->setComments(text);
  }
  OdRxObjectPtr createObjectContextManager(OdDbDatabase* db) override {
    return odCreateObjectContextManager(db);
  }
  OdRxObjectPtr pickAnnotationScale(OdDbDatabase* db, const OdString& name) override {
    return odPickAnnotationScale(db, name);
  }
};

// Registered by address in odDbAttachDefaultContent, so it has static lifetime and outlasts the
// attachment.
OdStaticRxObject<DefaultContent> g_defaultContent;
}  // namespace

void odDbAttachDefaultContent() {
  // The database class must already be registered, because its descriptor is used directly.
  OdDbDatabase::desc()->addX(OdDbDefaultContentPE::desc(), &g_defaultContent);
}

void odDbDetachDefaultContent() {
  // The descriptor may already be gone at shutdown; there is then nothing to detach from.
  if (OdDbDatabase::desc()) OdDbDatabase::desc()->delX(OdDbDefaultContentPE::desc());
}
