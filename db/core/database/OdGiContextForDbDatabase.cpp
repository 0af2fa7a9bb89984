/*
 * Answers the graphics pipeline's questions from the database held in m_holder, with a fixed
 * fallback for each when none is bound. Header values come straight from the database, host
 * settings through its appServices(), and objects are opened for read by id. Plot styles need a
 * table loaded first by loadPlotStyleTable; the lookups by colour index and by name then share
 * fillFromStyle and fall back to the default data. The bound pointer is not owned: it is cleared
 * by the reactor, by a new binding or by the destructor. Classes must be registered before
 * createViaClass is used.
 */
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "gi/OdGiGeometry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxOverruleCount.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiContextForDbDatabase, OdGiDefaultContext, OdGiContextForDbDatabase)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAbstractViewportData, OdRxObject)

namespace {

// The object of a stub opened for read (not erased), or null.
OdDbObjectPtr openForRead(OdDbStub* id) {
  OdDbObjectPtr object;
  // A null id, an erased object and a failed open all give the same null result, so callers test
  // one thing only.
  if (!id || OdDbObjectId(id).tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return OdDbObjectPtr();
  return object;
}

// The object of `id` as a dictionary; null when it does not open, NotThatKindOfClass when it is
// something else.
OdDbObjectPtr openDictionary(const OdDbObjectId& id, OdDbEntryDictionary*& entries) {
  // Cleared first so that callers can test entries alone, whether or not the object opened.
  entries = nullptr;
  OdDbObjectPtr object = openForRead(id.stub());
  if (object.isNull()) return object;
  entries = odDbEntryDictionary(object.get());
  if (!entries) odThrowNotThatKindOfClass(object->isA(), nullptr);
  return object;
}

// Takes no account of a missing database: callers test the bound pointer first and give their
// fallback themselves.
const OdDbHeaderValues& headerOf(const OdDbDatabase* database) {
  return OdDbDatabaseImpl::getImpl(database)->m_header;
}
}  // namespace

// Only the pointer is cleared; kReactorAttached stays set in the context. That is why the removals
// below test the pointer as well as the flag.
void OdGiContextForDbDatabase::DatabaseHolder::goodbye(const OdDbDatabase* database) {
  if (database == m_pDatabase) m_pDatabase = nullptr;
}

OdGiContextForDbDatabase::OdGiContextForDbDatabase() = default;

OdGiContextForDbDatabase::~OdGiContextForDbDatabase() {
  // The holder is a member of this context, so a database still listing it as a reactor would be
  // left with a pointer to a destroyed object.
  if (m_holder.m_pDatabase && (m_flags & kReactorAttached))
    m_holder.m_pDatabase->removeReactor(&m_holder);
  m_holder.m_pDatabase = nullptr;
}

OdGiContextForDbDatabasePtr OdGiContextForDbDatabase::createViaClass() {
  if (!desc()) throw OdError(eNotInitializedYet);
  return OdGiContextForDbDatabasePtr(desc()->create());
}

// Bound without a reactor, the context is not told when the database goes, so the caller must
// unbind it or destroy the context first.
void OdGiContextForDbDatabase::bindDatabase(OdDbDatabase* database, bool attachReactor) {
  // The old database is let go before the new one is stored, so binding the same database again
  // does not leave the holder registered twice.
  if (m_holder.m_pDatabase && (m_flags & kReactorAttached))
    m_holder.m_pDatabase->removeReactor(&m_holder);
  m_holder.m_pDatabase = database;
  if (database && attachReactor) {
    database->addReactor(&m_holder);
    m_flags |= kReactorAttached;
  } else {
    m_flags &= ~kReactorAttached;
  }
}

void OdGiContextForDbDatabase::loadPlotStyleTable(OdStreamBuf* stream) {
  OdRxModulePtr module = odrxLoadModule(u"PlotStyleServices", true);
  // Without the module the stream is not touched and the present table stays in use.
  if (module.isNull()) return;
  OdPsPlotStyleServicesPtr services = module;  // another class raises NotThatKindOfClass
  OdPsPlotStyleTablePtr table = services->readPlotStyleTable(stream);
  // The result replaces the held table even when it is null, and plotStyleKind then answers 0.
  if (table.get() != m_plotStyleTable.get()) m_plotStyleTable = table;
}

// The two bits are compared together, so a word with both set (0x1800) matches neither case and
// reads as 0.
int OdGiContextForDbDatabase::modeSelector() const {
  switch (m_flags & kModeMask) {
    case 0x800:
      return 1;
    case 0x1000:
      return 2;
    default:
      return 0;
  }
}

void OdGiContextForDbDatabase::setModeSelector(int mode) {
  // Both bits go first: changing from mode 1 to mode 2 would otherwise leave 0x1800, which
  // modeSelector reads as 0.
  m_flags &= ~kModeMask;
  if (mode == 1) m_flags |= 0x800;
  if (mode == 2) m_flags |= 0x1000;
}

// ---- answers -----------------------------------------------------------------------------------

OdRxObject* OdGiContextForDbDatabase::database() const { return m_holder.m_pDatabase; }

OdGiDrawablePtr OdGiContextForDbDatabase::openDrawable(OdDbStub* drawableId) {
  OdDbObjectPtr object = openForRead(drawableId);
  return OdGiDrawablePtr(object.get());
}

// Answers a line without opening its object. When a test fails the result is false, and
// line.drawable and line.id are left as they were.
bool OdGiContextForDbDatabase::keptLineOf(OdDbStub* id, OdGiNestedLine& line,
                                          const void*& drawsLike) {
  // The flags read once: a block of lines asks for each of them.
  if (!id || (id->flags() & kOdDbStubKeptLineMask) != OdDbStubFlags::kUnloaded) return false;
  const OdDbDatabaseLink* link = id->link();
  // Several threads on the drawing or any attached overrule rule the shortcut out, because the
  // line is read here without the object an overrule would act on.
  if (!link || link->multiThreadMode() != 0 || odRxAnyOverruleAttached()) return false;
  // An unloaded stub holds its source in the object's place.
  auto* source = static_cast<OdDbOnDemandSource*>(id->objectRaw());
  if (!source || !source->keptLineOf(id, line.ends, line.normal, drawsLike)) return false;
  // A null drawable with the id set marks a line for which no object was opened.
  line.drawable = nullptr;
  line.id = id;
  return true;
}

OdUInt32 OdGiContextForDbDatabase::keptLinesLike(OdDbStub* const* ids, OdUInt32 count,
                                                 const void* drawsLike, OdGiNestedLine* lines) {
  // Asked as keptLineOf asks them, of the first: the others are answered only by the first's
  // source, whose stubs are of the same drawing.
  OdDbStub* const first = count ? ids[0] : nullptr;
  // With a count of 0 the array is not read at all. The unloaded test must also precede the cast
  // below, since only an unloaded stub has a source in that place.
  if (!first || (first->flags() & kOdDbStubKeptLineMask) != OdDbStubFlags::kUnloaded) return 0;
  const OdDbDatabaseLink* link = first->link();
  if (!link || link->multiThreadMode() != 0 || odRxAnyOverruleAttached()) return 0;
  auto* source = static_cast<OdDbOnDemandSource*>(first->objectRaw());
  return source ? OdUInt32(source->keptLinesLike(ids, count, drawsLike, lines)) : 0;
}

// The value belongs to the host, not to the drawing's header, so a database without host services
// answers 0 just as a missing one does.
OdUInt32 OdGiContextForDbDatabase::defaultLineWeight() const {
  const OdDbDatabase* db = m_holder.m_pDatabase;
  if (!db || !db->appServices()) return 0;
  return OdUInt32(db->appServices()->getLWDEFAULT());
}

double OdGiContextForDbDatabase::headerLinetypeScale() const {
  return m_holder.m_pDatabase ? m_holder.m_pDatabase->getLTSCALE() : 1.0;
}

void OdGiContextForDbDatabase::fillDefaultTextStyle(OdGiTextStyle& /*textStyle*/) {
  // The default style stays as made: a style record with its fonts becomes a graphics text style
  // through the text services, which are not built yet.
}

// The two failures differ: a viewport that does not open gives 100, while one that opens but whose
// class has no viewport data extension raises NotThatKindOfClass.
OdUInt16 OdGiContextForDbDatabase::circleZoomPercent(OdDbStub* viewportId) const {
  OdDbObjectPtr viewport = openForRead(viewportId);
  if (viewport.isNull()) return 100;
  OdRxObjectPtr extension = OdDbAbstractViewportData::desc()
                                ? viewport->isA()->getX(OdDbAbstractViewportData::desc())
                                : OdRxObjectPtr();
  if (extension.isNull())
    odThrowNotThatKindOfClass(viewport->isA(), OdDbAbstractViewportData::desc());
  OdSmartPtr<OdDbAbstractViewportData> pe = extension;
  return pe->circleZoomPercent(viewport.get());
}

bool OdGiContextForDbDatabase::textFillEnabled() const {
  const OdDbDatabase* db = m_holder.m_pDatabase;
  if (!db || !db->appServices()) return true;
  return db->appServices()->getTEXTFILL() != 0;
}

OdUInt32 OdGiContextForDbDatabase::isolineCount() const {
  // The header value is cut to 16 bits before it is widened, so -1 would come out as 65535 and not
  // as 4294967295.
  return m_holder.m_pDatabase ? OdUInt16(headerOf(m_holder.m_pDatabase).isolines) : 4;
}

bool OdGiContextForDbDatabase::fillModeEnabled() const {
  return m_holder.m_pDatabase ? m_holder.m_pDatabase->getFILLMODE() : true;
}

bool OdGiContextForDbDatabase::quickTextEnabled() const {
  return m_holder.m_pDatabase ? headerOf(m_holder.m_pDatabase).qtextmode : false;
}

OdUInt16 OdGiContextForDbDatabase::textQualityPercent() const {
  return m_holder.m_pDatabase ? OdUInt16(headerOf(m_holder.m_pDatabase).textqlty) : 50;
}

// Each missing link on the way (database, dictionary, variables object, quality interface) answers
// high; only a stored value of 0 answers false.
bool OdGiContextForDbDatabase::rasterImageQualityHigh() const {
  const OdDbDatabase* db = m_holder.m_pDatabase;
  if (!db) return true;
  OdDbEntryDictionary* root = nullptr;
  // root is a bare pointer into the opened dictionary, so holder has to live as long as root is
  // used, although it is not read itself.
  OdDbObjectPtr holder = openDictionary(db->idOfNamedObjectsDictionary(), root);
  if (!root) return true;
  OdDbObjectPtr vars = openForRead(root->findIdByName(u"ACAD_IMAGE_VARS").stub());
  if (vars.isNull()) return true;
  // The class name must match exactly; any other object under this entry raises an error instead
  // of counting as missing.
  if (vars->isA()->name() != OdString(u"AcDbRasterVariables"))
    odThrowNotThatKindOfClass(vars->isA(), nullptr);
  const auto* quality = dynamic_cast<const OdDbImageQualitySource*>(vars.get());
  return !quality || quality->imageQualityValue() != 0;
}

// Kind 0 is the locked-layer fade, 1 the DWG external-reference fade and 2 the older
// external-reference fade; any other kind gives 0.
OdInt16 OdGiContextForDbDatabase::kindSetting(int kind) const {
  const OdDbDatabase* db = m_holder.m_pDatabase;
  if (!db || !db->appServices()) return 0;
  const OdDbHostAppServices* host = db->appServices();
  OdInt16 value = 0;
  switch (kind) {
    case 0:
      value = host->getLAYLOCKFADECTL();
      break;
    case 1:
      value = host->getXDWGFADECTL();
      break;
    case 2:
      value = host->getXFADECTL();
      break;
    default:
      return 0;
  }
  // Negative settings are answered as no fading: -70 gives 0, 70 stays 70.
  return value < 0 ? 0 : value;
}

bool OdGiContextForDbDatabase::hasSynergyData(OdDbStub* viewportId) const {
  OdDbObjectPtr object = openForRead(viewportId);
  return !object.isNull() && !object->xdataForApplication(u"AcSynergy").isNull();
}

bool OdGiContextForDbDatabase::takesOverDrawable(OdUInt32 classification,
                                                 const OdGiDrawable* drawable,
                                                 OdUInt32 drawFlags) const {
  // Bit 0 of the classification must be set, bit 0x1000000 of the draw flags clear, and the
  // drawable must have an object id.
  if (!(classification & 0x1) || (drawFlags & 0x1000000) || !drawable || !drawable->objectIdOf())
    return false;
  return drawable->isA() && drawable->isA()->name() == OdString(u"AcModelDocObj");
}

// 0 means no table is loaded. With one, a nonzero PSTYLEMODE (colour-dependent styles) or no
// database gives 1, and named styles give 2.
int OdGiContextForDbDatabase::plotStyleKind() const {
  if (m_plotStyleTable.isNull()) return 0;
  if (!m_holder.m_pDatabase) return 1;
  return m_holder.m_pDatabase->getPSTYLEMODE() ? 1 : 2;
}

// Reads m_plotStyleTable without a test, so callers must have checked that a table is loaded.
// False means there was no style, and data is then untouched.
bool OdGiContextForDbDatabase::fillFromStyle(const OdPsPlotStyle* style,
                                             OdPsPlotStyleData& data) const {
  if (!style) return false;
  style->fillPlotStyleData(data);
  // The record holds a 1-based index into the table's lineweights; 0 (or less) means the
  // object's own lineweight. An index past the table's list counts the same: a table that
  // names a lineweight it does not have must not read outside the list.
  const double position = data.lineweight - 1.0;
  // With five lineweights, a stored 3 gives position 2 and reads the third entry. A stored 0 gives
  // position -1, which is returned as it is, and a stored 12 gives position 11, which is past the
  // list and also becomes -1.
  if (position < 0.0 || position >= double(m_plotStyleTable->lineweightCount()))
    data.lineweight = position < 0.0 ? position : -1.0;
  else
    data.lineweight = m_plotStyleTable->lineweightAt(OdUInt32(position));
  return true;
}

// Colour index 1 is the table's style 0, so index 7 reads style 6. Testing for at least 1 comes
// before the unsigned cast, where 0 - 1 would turn into a huge number.
void OdGiContextForDbDatabase::plotStyleForColorIndex(int colorIndex,
                                                      OdPsPlotStyleData& data) const {
  if (!m_plotStyleTable.isNull() && colorIndex >= 1 &&
      OdUInt32(colorIndex - 1) < m_plotStyleTable->plotStyleCount()) {
    OdPsPlotStylePtr style = m_plotStyleTable->plotStyleAt(OdUInt32(colorIndex - 1));
    if (fillFromStyle(style.get(), data)) return;
  }
  data = OdPsPlotStyleData::defaultData();
}

void OdGiContextForDbDatabase::plotStyleForNameId(OdDbStub* plotStyleNameId,
                                                  OdPsPlotStyleData& data) const {
  OdDbDatabase* db = m_holder.m_pDatabase;
  if (!m_plotStyleTable.isNull() && db) {
    OdDbEntryDictionary* names = nullptr;
    OdDbObjectPtr holder = openDictionary(db->idOfPlotStyleNameDictionary(false), names);
    // hasEntry is asked before nameOfId, so an id that is not in the dictionary goes to the
    // default data without a lookup in the table.
    if (names && plotStyleNameId && names->hasEntry(OdDbObjectId(plotStyleNameId))) {
      OdPsPlotStylePtr style =
          m_plotStyleTable->findPlotStyle(names->nameOfId(OdDbObjectId(plotStyleNameId)));
      if (fillFromStyle(style.get(), data)) return;
    }
  }
  data = OdPsPlotStyleData::defaultData();
}

OdDbStub* OdGiContextForDbDatabase::idForHandle(OdUInt64 handle) const {
  return m_holder.m_pDatabase ? m_holder.m_pDatabase->getOdDbObjectId(handle).stub() : nullptr;
}

OdDbStub* OdGiContextForDbDatabase::materialIdByName(const OdString& name) const {
  OdDbDatabase* db = m_holder.m_pDatabase;
  if (!db) return nullptr;
  OdDbEntryDictionary* materials = nullptr;
  OdDbObjectPtr holder = openDictionary(db->idOfMaterialDictionary(false), materials);
  return materials ? materials->findIdByName(name).stub() : nullptr;
}

// Zero while DISPSILH is off, whatever the flags. When it is on, bit 0x2 is set, and bit 0x1 joins
// it if either kSilhouettes or kPlotGeneration is set, giving 3 instead of 2.
OdUInt32 OdGiContextForDbDatabase::hiddenLineOptions() const {
  if (!m_holder.m_pDatabase) return 0;
  if (!headerOf(m_holder.m_pDatabase).dispsilh) return 0;
  return (m_flags & (kSilhouettes | kPlotGeneration)) ? 3u : 2u;
}

OdRxObjectPtr OdGiContextForDbDatabase::sectionGeometryManager() const {
  return odrxGetService(u"OdGiSectionGeometryManager");
}

bool OdGiContextForDbDatabase::lineSmoothingEnabled() const {
  const OdDbDatabase* db = m_holder.m_pDatabase;
  if (!db || !db->appServices()) return false;
  // Only the lowest bit counts: a setting of 2 answers false and 3 answers true.
  return (db->appServices()->getLINESMOOTHING() & 0x1) != 0;
}

bool OdGiContextForDbDatabase::xrefOverride() const {
  // Read as a signed 16-bit value, so a negative setting counts as off.
  return m_holder.m_pDatabase ? OdInt16(headerOf(m_holder.m_pDatabase).xrefoverride) > 0 : false;
}

// ---- registration ------------------------------------------------------------------------------

void odDbRegisterDrawContextClasses() {
  // The desc() tests make a repeated call harmless, and createViaClass throws eNotInitializedYet
  // until the context class is registered here.
  odgiEnsureDrawableClasses();
  if (!OdGiContextForDbDatabase::desc()) OdGiContextForDbDatabase::rxInitClass();
  if (!OdDbAbstractViewportData::desc()) OdDbAbstractViewportData::rxInitClass();
}

// Goes in the reverse order of registration. Contexts can no longer be made through createViaClass
// afterwards.
void odDbUnregisterDrawContextClasses() {
  if (OdDbAbstractViewportData::desc()) OdDbAbstractViewportData::rxUninitClass();
  if (OdGiContextForDbDatabase::desc()) OdGiContextForDbDatabase::rxUninitClass();
}
