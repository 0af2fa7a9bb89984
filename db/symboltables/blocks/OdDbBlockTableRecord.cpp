#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/database/OdDbReadOpenScope.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/symboltables/blocks/OdDbBlockNestingWalk.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdThreadLocal.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockTableRecord, OdDbSymbolTableRecord, OdDbBlockTableRecordImpl,
                          u"AcDbBlockTableRecord")

namespace {
bool startsWithStar(const OdString& name) { return !name.isEmpty() && name[0] == u'*'; }

bool isOfClass(const OdRxClass* cls, const OdChar* name) {
  OdRxClassPtr other = odrxFindClass(OdString(name));
  return cls && other && cls->isDerivedFrom(other.get());
}

// True when the class or one of its ancestors has one of the names. The parent chain is walked
// rather than the class dictionary asked: every entity appended to a block asks this.
bool isOfClassNamed(const OdRxClass* cls, std::initializer_list<std::u16string_view> names) {
  // The depth bound guards against a parent cycle, as isDerivedFrom's does.
  for (int depth = 0; cls && depth < 4096; cls = cls->parent(), ++depth) {
    const OdString name = cls->name();
    const std::u16string_view text = name.view();
    for (const std::u16string_view n : names)
      if (text == n) return true;
  }
  return false;
}

bool isAttributeDefinition(const OdDbObject* object) {
  return object && isOfClassNamed(object->isA(), {u"AcDbAttributeDefinition"});
}

OdDbBlockTableImpl* blockTableImplOf(const OdDbObject* table) {
  return dynamic_cast<const OdDbBlockTable*>(table)
             ? static_cast<OdDbBlockTableImpl*>(OdDbObjectImpl::getImpl(table))
             : nullptr;
}

}  // namespace

// ---- names --------------------------------------------------------------------------------------

namespace {
// The base of a numbered anonymous name ("*D" of "*D12"): one text for every block of a capital
// letter, made once, as a drawing may hold a block for each of its hundreds of thousands of
// dimensions.
OdString anonymousBase(const OdString& name) {
  static const std::array<OdString, 26> kBases = [] {
    std::array<OdString, 26> bases;
    for (std::size_t i = 0; i < bases.size(); ++i) {
      const char16_t text[3] = {u'*', char16_t(u'A' + i), u'\0'};
      bases[i] = OdString(text);
    }
    return bases;
  }();
  const OdChar letter = name[1];
  if (letter >= u'A' && letter <= u'Z') return kBases[std::size_t(letter - u'A')];
  return name.left(2);
}
}  // namespace

OdString odModelSpaceName(int version) {
  return OdString(version <= 16 ? u"$MODEL_SPACE" : u"*Model_Space");
}
OdString odPaperSpaceName(int version) {
  return OdString(version <= 16 ? u"$PAPER_SPACE" : u"*Paper_Space");
}
bool odIsModelSpaceName(const OdString& name, int version) {
  return name.iCompare(odModelSpaceName(version)) == 0;
}
bool odIsPaperSpaceName(const OdString& name, int version) {
  return name.iCompare(odPaperSpaceName(version)) == 0;
}

bool odNormalizeBlockName(OdString& name, OdString& fullName, int version) {
  fullName = name;
  if (!startsWithStar(name)) return true;
  OdString upper = name;
  upper.makeUpper();
  for (const OdString& form : {odPaperSpaceName(version), odModelSpaceName(version)}) {
    OdString upperForm = form;
    upperForm.makeUpper();
    if (upper.left(upperForm.getLength()) == upperForm) {
      name = name.left(upperForm.getLength());
      return true;
    }
  }
  if (name == u"*") {
    name = fullName = OdString(u"*U");
    return true;
  }
  int firstDigit = -1;
  for (int i = 0; i < name.getLength() && firstDigit < 0; ++i)
    if (name[i] >= u'0' && name[i] <= u'9') firstDigit = i;
  if (firstDigit == 2) {
    name = anonymousBase(name);
    return true;
  }
  return version <= 16;
}

OdDbBlockTableRecordImpl::OdDbBlockTableRecordImpl() = default;

OdDbBlockTableRecordImpl::RareFields::RareFields() {
  // Every record that names a path is given this text: made once, then shared.
  static const OdString kXrefFeature(u"Acad:XRef");
  xrefPath.init(kXrefFeature);
}

const std::vector<OdDbObjectPtr>& OdDbBlockTableRecordImpl::memoryEntities() const {
  static const std::vector<OdDbObjectPtr> kNone;
  return m_rare ? m_rare->memoryEntities : kNone;
}
const std::vector<OdUInt8>& OdDbBlockTableRecordImpl::preview() const {
  static const std::vector<OdUInt8> kNone;
  return m_rare ? m_rare->preview : kNone;
}
const OdString& OdDbBlockTableRecordImpl::description() const {
  return m_rare ? m_rare->description : OdString::kEmpty;
}
void OdDbBlockTableRecordImpl::setOriginField(const OdGePoint3d& origin) {
  // Nothing apart only for the origin itself, signs and all.
  const bool atOrigin = origin.x == 0.0 && origin.y == 0.0 && origin.z == 0.0 &&
                        !std::signbit(origin.x) && !std::signbit(origin.y) &&
                        !std::signbit(origin.z);
  if (m_rare || !atOrigin) editRare().origin = origin;
}
const OdString& OdDbBlockTableRecordImpl::xrefPathName() const {
  return m_rare ? m_rare->xrefPath.fileName() : OdString::kEmpty;
}
const OdDbObjectIdArray& OdDbBlockTableRecordImpl::nestedXrefIds() const {
  static const OdDbObjectIdArray kNone;
  return m_rare ? m_rare->nestedXrefIds : kNone;
}
void OdDbBlockTableRecordImpl::changeXrefPath(const OdString& path, OdDbDatabase* database,
                                              bool updateList) {
  if (!m_rare && path.isEmpty()) return;  // empty to empty
  editRare().xrefPath.changeFileName(path, database, updateList);
}

OdDbBlockTableRecordImpl::~OdDbBlockTableRecordImpl() { setXrefDatabase(nullptr); }

void OdDbBlockTableRecordImpl::setXrefDatabase(OdDbDatabase* database) {
  OdDbDatabase* previous = heldXrefDatabase();
  if (database == previous) return;
  if (database) database->addRef();
  if (database || m_rare) editRare().xrefDatabase = database;
  if (previous) previous->release();
}

void OdDbBlockTableRecordImpl::assignName(const OdString& name) {
  m_fullName = name;
  OdString base = name;
  OdString full;
  odNormalizeBlockName(base, full, 33);
  m_name = base;
}

int OdDbBlockTableRecordImpl::verifyName(const OdString& name, bool /*allowAnonymous*/) const {
  // A block may be given a generated prefix ("*U"); the table numbers it.
  return verifyNameCharacters(name, true);
}

void OdDbBlockTableRecordImpl::setNameFromFile(const OdString& name, int version, bool recover) {
  OdString read = name;
  if (read.isEmpty()) {
    if (!recover) throw OdError(eEmptyRecordName);
    read = OdString(u",");
  }
  OdString base = read;
  OdString full;
  const bool recognised = odNormalizeBlockName(base, full, version);
  m_fullName = read;
  m_name = base;
  setSecondFlag(kNameNotGenerated, !recognised);
}

OdString OdDbBlockTableRecordImpl::composeNumberedName(const OdString& base,
                                                       const OdDbObject* table, int number) const {
  const OdDbBlockTableImpl* tableImpl = blockTableImplOf(table);
  const OdDbObjectId self = objectId();
  if (!tableImpl || self.isNull() || self == tableImpl->m_modelSpaceId ||
      self == tableImpl->m_paperSpaceId)
    return base;
  if (number == -1) {
    OdUInt32 position = 0;
    if (tableImpl->findSortedEntryOfId(self, position)) number = int(position);
  }
  if (number == -1) return base;
  // Made to its length: a drawing of dimensions keeps one such name for each of its blocks, and
  // a formatted text's buffer is reserved for longer texts than "*D12345" (which needs none).
  char digits[16];
  const int count = std::snprintf(digits, sizeof digits, "%d", number);
  std::u16string full(base.view());
  full.append(digits, digits + count);
  return OdString(full);  // a copy, whose buffer is the text's length
}

void OdDbBlockTableRecordImpl::renumberAnonymousName(const OdDbObject* table, int number) {
  OdString base = m_name;
  if (!startsWithStar(base)) return;
  if (m_secondFlags & kNameNotGenerated) {
    OdString full;
    const int version = database() ? database()->fileVersion() : 33;
    if (!odNormalizeBlockName(base, full, version)) base = base.left(2);
  }
  m_fullName = composeNumberedName(base, table, number);
  m_name = base;
}

void OdDbBlockTableRecordImpl::setNameAndIndex(const OdString& newName) {
  if (newName == m_fullName) return;
  if (newName.isEmpty()) throw OdError(eEmptyRecordName);
  OdDbDatabase* db = database();
  const bool undoing = db && db->isUndoing();
  if (!startsWithStar(newName) || odIsModelSpaceName(newName) || odIsPaperSpaceName(newName)) {
    setFlag(kAnonymous, false);
  } else if (newName.getLength() < 3 || undoing) {
    setFlag(kAnonymous, true);
  } else {
    throw OdError(eInvalidBlockName);
  }
  if (!stub() || undoing) {
    assignName(newName);
    return;
  }
  OdDbObjectId tableId = stub()->owner();
  if (tableId.isNull() && db) tableId = db->idOfBlockTable();
  OdDbObjectPtr table = tableId.openObject(OdDb::kForWrite, true);
  OdDbBlockTableImpl* tableImpl = blockTableImplOf(table.get());
  if (!tableImpl) {
    assignName(newName);
    return;
  }
  const OdDbObjectId self = objectId();
  if (self == tableImpl->m_modelSpaceId || self == tableImpl->m_paperSpaceId) {
    assignName(newName);
    return;
  }
  OdString full = newName;
  OdUInt32 position = 0;
  if (startsWithStar(newName) && tableImpl->findSortedEntryOfId(self, position))
    full = composeNumberedName(newName, table.get(), -1);
  const OdResult result = tableImpl->renameInIndex(m_fullName, full, self);
  if (result == eDuplicateRecordName)
    throw OdError_DuplicateRecordName(tableImpl->findIdOfName(full, false).handle());
  if (result != eOk && result != eKeyNotFound) throw OdError(result);
  m_fullName = full;
  m_name = newName;
}

bool OdDbBlockTableRecordImpl::acceptsEntityClass(const OdRxClass* cls) {
  if (!cls || !OdDbEntity::desc() || !cls->isDerivedFrom(OdDbEntity::desc())) return false;
  return !isOfClassNamed(cls, {u"AcDbBlockBegin", u"AcDbBlockEnd", u"AcDbSequenceEnd",
                               u"AcDbVertex", u"AcDbFaceRecord", u"AcDbAttribute"});
}
namespace {
// The extents each block reached within one walk: a block inserted many times over, at any
// depth, is measured once per walk rather than once per path to it. An answer that something
// cut short counts as a cut again wherever it is reused, so that no block measured from it is
// kept beyond the walk.
struct KnownExtents {
  OdResult result = eOk;
  OdGeExtents3d extents;
  bool cut = false;
};
struct ExtentsOfWalk {
  std::uint64_t walk = 0;
  std::unordered_map<const OdDbStub*, KnownExtents> blocks;
};
thread_local OdThreadLocal<ExtentsOfWalk> t_extentsOfWalk;

// The blocks this thread is measuring, while the database is drawn by several threads: another
// thread measuring the same block is no sign of the block containing itself, so the busy bit
// of the record, which every thread sees, cannot tell.
thread_local OdThreadLocal<std::vector<const OdDbBlockTableRecordImpl*>> t_measuring;

bool drawnByThreads(const OdDbDatabase* database) {
  return database && database->multiThreadMode() == 1;
}

// Marks the block as being measured for one scope, on the record or for this thread alone; an
// exception that leaves the scope clears the mark too, so no block stays marked for good.
class MeasuringScope {
 public:
  explicit MeasuringScope(const OdDbBlockTableRecordImpl* record)
      : m_record(record), m_ofThread(drawnByThreads(record->database())) {
    if (m_ofThread)
      t_measuring.get().push_back(record);
    else
      writable()->setSecondFlag(OdDbBlockTableRecordImpl::kComputingExtents, true);
  }
  ~MeasuringScope() {
    if (!m_ofThread) {
      writable()->setSecondFlag(OdDbBlockTableRecordImpl::kComputingExtents, false);
      return;
    }
    std::vector<const OdDbBlockTableRecordImpl*>& measuring = t_measuring.get();
    if (!measuring.empty() && measuring.back() == m_record) measuring.pop_back();
  }
  MeasuringScope(const MeasuringScope&) = delete;
  MeasuringScope& operator=(const MeasuringScope&) = delete;
  static bool busy(const OdDbBlockTableRecordImpl* record) {
    if (!drawnByThreads(record->database()))
      return (record->m_secondFlags & OdDbBlockTableRecordImpl::kComputingExtents) != 0;
    const std::vector<const OdDbBlockTableRecordImpl*>* measuring = t_measuring.ifMade();
    return measuring && std::find(measuring->begin(), measuring->end(), record) != measuring->end();
  }

 private:
  OdDbBlockTableRecordImpl* writable() const {
    return const_cast<OdDbBlockTableRecordImpl*>(m_record);
  }
  const OdDbBlockTableRecordImpl* m_record;
  bool m_ofThread;
};
}  // namespace

OdResult OdDbBlockTableRecordImpl::computeExtents(OdGeExtents3d& extents) const {
  // A block that contains itself is met again while its extents are being computed.
  if (MeasuringScope::busy(this)) {
    OdDbBlockNestingWalk::noteCut();
    return eInvalidExtents;
  }
  OdDbBlockNestingWalk walk(database());
  if (!walk.mayEnter()) return eInvalidExtents;
  ExtentsOfWalk& ofWalk = t_extentsOfWalk.get();
  if (ofWalk.walk != OdDbBlockNestingWalk::currentWalk()) {
    // Forgotten entry by entry, at the cost of what the last walk measured: clearing sweeps
    // every bucket the largest walk grew the table to (all the blocks of a drawing, for its
    // model space), and each insert of a drawing's many blocks begins a walk of its own.
    for (auto known = ofWalk.blocks.begin(); known != ofWalk.blocks.end();)
      known = ofWalk.blocks.erase(known);
    ofWalk.walk = OdDbBlockNestingWalk::currentWalk();
  }
  const OdDbStub* key = stub();
  // An external reference's record may gain its entities when its drawing loads: its answer
  // is never kept beyond the walk, nor that of a block holding it.
  if (isXrefOrOverlay()) OdDbBlockNestingWalk::noteCut();
  OdDbPictureMemo* memo = key ? OdDbPictureMemo::servingDrawing(database()) : nullptr;
  if (key) {
    if (auto known = ofWalk.blocks.find(key); known != ofWalk.blocks.end()) {
      if (known->second.cut) OdDbBlockNestingWalk::noteCut();
      extents = known->second.extents;
      return known->second.result;
    }
    OdResult kept = eOk;
    if (memo && memo->findBlock(key, kept, extents)) return kept;
  }
  const std::uint64_t cutsBefore = OdDbBlockNestingWalk::cutsSoFar();
  const OdResult result = measureEntities(extents, walk);
  const bool cut = isXrefOrOverlay() || OdDbBlockNestingWalk::cutsSoFar() != cutsBefore;
  if (key) {
    ofWalk.blocks[key] = KnownExtents{result, extents, cut};
    if (memo && !cut) memo->keepBlock(key, result, extents);
  }
  return result;
}

namespace {
// The drawing's frozen layer records, found once for the picture the memo serves.
const std::vector<const OdDbStub*>& frozenLayersOfPicture(OdDbPictureMemo& memo,
                                                          const OdDbDatabase* database) {
  if (const std::vector<const OdDbStub*>* kept = memo.frozenLayers()) return *kept;
  std::vector<const OdDbStub*> frozen;
  OdDbObjectPtr tableObject = database->idOfLayerTable().openObject();
  if (const auto* table = dynamic_cast<const OdDbSymbolTable*>(tableObject.get())) {
    for (const OdDbObjectId& id : table->recordIds()) {
      OdDbObjectPtr record = id.openObject();
      const auto* layer = dynamic_cast<const OdDbLayerTableRecord*>(record.get());
      if (layer && layer->isFrozen()) frozen.push_back(id.stub());
    }
  }
  std::sort(frozen.begin(), frozen.end());
  memo.keepFrozenLayers(std::move(frozen));
  return *memo.frozenLayers();
}

// The record a layer id stands for: an external reference's layers stand for the records of the
// drawing that attaches it.
const OdDbStub* finalLayer(const OdDbStub* layer) {
  OdDbObjectId id(const_cast<OdDbStub*>(layer));
  id.resolveRedirect();
  return id.stub();
}

// While an external reference's drawing is measured for a picture of the drawing that attaches
// it (no memo serves the reference's own drawing): the attaching drawing's frozen layers.
thread_local const std::vector<const OdDbStub*>* t_frozenLayersOfHost = nullptr;
}  // namespace

bool OdDbBlockTableRecordImpl::LeftOutOfPicture::leavesOut(const OdDbStub* layer) const {
  if (!any()) return false;
  layer = finalLayer(layer);
  return layer != inherited && std::binary_search(frozen->begin(), frozen->end(), layer);
}

OdDbBlockTableRecordImpl::LeftOutOfPicture OdDbBlockTableRecordImpl::leftOutOfPicture() const {
  // For a picture, what its display leaves out: an invisible entity, and what lies on a frozen
  // layer (a drawing's zoom to extents would otherwise take in what it does not show). An
  // entity on layer "0" of a block that is no layout's draws on its reference's layer, which is
  // not frozen when the reference is measured at all.
  // An external reference's drawing is measured with the attaching drawing's frozen layers,
  // its model space as a block: its layer "0" draws on the reference's layer too.
  OdDbPictureMemo* const memo = OdDbPictureMemo::servingDrawing(database());
  const bool ofReference = !memo && t_frozenLayersOfHost;
  LeftOutOfPicture rule;
  rule.frozen = memo && stub() ? &frozenLayersOfPicture(*memo, database())
                               : (ofReference ? t_frozenLayersOfHost : nullptr);
  rule.invisible = (memo && stub()) || ofReference;
  if (rule.any() && (layoutId().isNull() || ofReference))
    rule.inherited = finalLayer(database()->idOfLayerZero().stub());
  return rule;
}

OdResult OdDbBlockTableRecordImpl::measureEntities(OdGeExtents3d& extents,
                                                   OdDbBlockNestingWalk& walk) const {
  MeasuringScope busy(this);
  // A loaded external reference holds no entities of its own: it measures what it draws, the
  // model space of its drawing.
  if (heldXrefDatabase()) return measureXrefModelSpace(extents);
  OdGeExtents3d box;
  bool any = false;
  // The memo serving the drawing's picture, when one does.
  OdDbPictureMemo* const memo = OdDbPictureMemo::servingDrawing(database());
  const LeftOutOfPicture leftOut = leftOutOfPicture();
  const bool leavesFrozen = leftOut.any();
  auto frozenLayer = [&](const OdDbStub* layer) { return leftOut.leavesOut(layer); };
  auto leftOutOfMeasure = [&](const OdDbObject* object) {
    if (!leavesFrozen && !leftOut.invisible) return false;
    // A class test through the class tree: a cross-cast per entity cost more than its extents.
    if (!object || !object->isKindOf(OdDbEntity::desc())) return false;
    const auto* entity = static_cast<const OdDbEntity*>(object);
    return (leftOut.invisible && entity->visibility() != 0) ||
           (leavesFrozen && frozenLayer(entity->layerId().stub()));
  };
  auto addEntity = [&](const OdDbObject* entity) {
    OdGeExtents3d own;
    if (leftOutOfMeasure(entity)) return;
    if (entity && entity->geometricExtents(own) == eOk) {
      box.addExt(own);
      any = true;
    }
  };
  // Shared with the block's list, as it was when the measure began.
  const OdDbCompactIdList ids = m_entities;
  // Entities a load left in their file with their extents noted are not read again for them;
  // their union leaves out the frozen layers.
  const OdDbNotedExtents noted(database(), ids,
                               leavesFrozen ? OdDbOnDemandSource::LayerLeftOut(frozenLayer)
                                            : OdDbOnDemandSource::LayerLeftOut(),
                               stub());
  // The entities read back from their file for this, held for the block's draw that follows.
  const bool holdReadBack = memo && stub() && ids.size() <= OdDbPictureMemo::kReadBackHeld;
  // The boxes of an anonymous block's entities are asked again only with the block's, which the
  // memo keeps: a drawing of dimensions would hold one for each dimension's text until the end
  // of its picture. A layout's entities are measured again one by one for the display.
  OdDbPictureMemo* const forgetBoxesIn = isAnonymous() && layoutId().isNull() ? memo : nullptr;
  std::vector<OdDbObjectPtr> readBack;
  std::size_t spentOn = 0;
  bool ranOut = false;
  // The runs of ids the noted union stands for are passed over whole, their visits counted at
  // once: Dynblocks' blocks hold some 29,000 such lines.
  static const std::vector<OdDbNotedExtents::Run> kNoRuns;
  const std::vector<OdDbNotedExtents::Run>& covered = noted.holds() ? noted.coveredRuns() : kNoRuns;
  std::size_t nextRun = 0;
  for (OdDbCompactIdList::size_type i = 0; i < ids.size(); ++i) {
    if (nextRun < covered.size() && covered[nextRun].begin == i) {
      const OdDbNotedExtents::Run run = covered[nextRun++];
      const std::uint64_t spent = walk.spendUpTo(run.end - run.begin);
      spentOn += spent;
      if (spent < run.end - run.begin) {
        ranOut = true;
        break;
      }
      i = run.end - 1;
      continue;
    }
    const OdDbObjectId id = ids[i];
    if (id.isErased()) continue;
    if (!walk.spend()) {
      ranOut = true;
      break;
    }
    ++spentOn;
    // A plain LINE is measured where it lies: a space of tens of thousands of them spent a
    // third of its measure opening and closing each.
    if (leavesFrozen) {
      // A closed entity's layer is read where it lies too.
      const OdDbStub* layer = odDbEntityLayerInPlace(id);
      if (layer && frozenLayer(layer)) continue;
      if (layer && odDbAddExtentsInPlace(id, box, leftOut.invisible)) {
        any = true;
        continue;
      }
    } else if (odDbAddExtentsInPlace(id, box, leftOut.invisible)) {
      any = true;
      continue;
    }
    const bool inFile = holdReadBack && odDbIsUnloaded(id.stub());
    const OdDbReadOpenScope entity(id);
    addEntity(entity.get());
    if (forgetBoxesIn) forgetBoxesIn->forget(id.stub());
    if (inFile && entity.get()) readBack.emplace_back(const_cast<OdDbObject*>(entity.get()));
  }
  if (!readBack.empty()) memo->holdReadBack(stub(), std::move(readBack));
  if (noted.holds() && !ranOut) {
    // Nothing of it when every noted entity lies on a frozen layer.
    if (noted.extents().isValidExtents()) {
      box.addExt(noted.extents());
      any = true;
    }
  } else if (noted.holds()) {
    // The walk ran out of budget part way: only the entities it reached count, as without the
    // noted extents.
    box = OdGeExtents3d();
    any = false;
    for (const OdDbObjectId id : ids) {
      if (spentOn == 0) break;
      if (id.isErased()) continue;
      --spentOn;
      OdDbObjectPtr entity = id.openObject();
      addEntity(entity.get());
    }
  }
  for (const OdDbObjectPtr& entity : memoryEntities()) {
    if (!walk.spend()) break;
    addEntity(entity.get());
  }
  extents = box;
  if (!any) return eInvalidExtents;
  if (!origin().isEqualTo(OdGePoint3d::kOrigin)) extents.translate(-origin().asVector());
  return eOk;
}

OdResult OdDbBlockTableRecordImpl::measureXrefModelSpace(OdGeExtents3d& extents) const {
  OdDbObjectPtr model = heldXrefDatabase()->idOfModelSpaceBlock().openObject();
  if (!dynamic_cast<OdDbBlockTableRecord*>(model.get())) return eInvalidExtents;
  OdGeExtents3d box;
  // For a picture, the reference's drawing leaves out what lies on layers frozen here.
  const std::vector<const OdDbStub*>* const outer = t_frozenLayersOfHost;
  if (OdDbPictureMemo* memo = OdDbPictureMemo::servingDrawing(database()))
    t_frozenLayersOfHost = &frozenLayersOfPicture(*memo, database());
  struct Restore {
    const std::vector<const OdDbStub*>* outer;
    ~Restore() { t_frozenLayersOfHost = outer; }
  } restore{outer};
  const OdResult result = getImpl(model.get())->computeExtents(box);
  if (result != eOk) return result;
  extents = box;
  if (!origin().isEqualTo(OdGePoint3d::kOrigin)) extents.translate(-origin().asVector());
  return eOk;
}

// ---- accessors ----------------------------------------------------------------------------------

OdDbObjectId OdDbBlockTableRecord::getLayoutId() const {
  assertReadEnabled();
  return blockImpl()->layoutId();
}
bool OdDbBlockTableRecord::isLayout() const { return !getLayoutId().isNull(); }
bool OdDbBlockTableRecord::hasAttributeDefinitions() const {
  assertReadEnabled();
  return (blockImpl()->flags() & OdDbBlockTableRecordImpl::kHasAttributeDefinitions) != 0;
}
bool OdDbBlockTableRecord::isAnonymous() const {
  assertReadEnabled();
  return blockImpl()->isAnonymous();
}
bool OdDbBlockTableRecord::isFromExternalReference() const {
  assertReadEnabled();
  return (blockImpl()->flags() & OdDbBlockTableRecordImpl::kExternalReference) != 0;
}
bool OdDbBlockTableRecord::isFromOverlayReference() const {
  assertReadEnabled();
  return (blockImpl()->flags() & OdDbBlockTableRecordImpl::kOverlay) != 0;
}
bool OdDbBlockTableRecord::isUnloaded() const {
  assertReadEnabled();
  return (blockImpl()->m_secondFlags & OdDbBlockTableRecordImpl::kXrefUnloaded) != 0;
}
OdString OdDbBlockTableRecord::pathName() const {
  assertReadEnabled();
  return blockImpl()->xrefPathName();
}
OdDbDatabase* OdDbBlockTableRecord::xrefDatabase() const {
  assertReadEnabled();
  return blockImpl()->heldXrefDatabase();
}
OdUInt8 OdDbBlockTableRecord::blockScaling() const {
  assertReadEnabled();
  return blockImpl()->m_blockScaling;
}
bool OdDbBlockTableRecord::isExplodable() const {
  assertReadEnabled();
  return blockImpl()->m_explodable != 0;
}
OdGePoint3d OdDbBlockTableRecord::origin() const {
  assertReadEnabled();
  return blockImpl()->origin();
}
OdString OdDbBlockTableRecord::comments() const {
  assertReadEnabled();
  return blockImpl()->description();
}
OdInt16 OdDbBlockTableRecord::blockInsertUnits() const {
  assertReadEnabled();
  return blockImpl()->m_insertUnits;
}
OdUInt16 OdDbBlockTableRecord::secondFlags() const {
  assertReadEnabled();
  return blockImpl()->m_secondFlags;
}

int OdDbBlockTableRecord::xrefStatus() const {
  assertReadEnabled();
  using Impl = OdDbBlockTableRecordImpl;
  const Impl* record = blockImpl();
  if (!(record->flags() & Impl::kExternalReference)) return 0;
  // A reference cut as circular draws nothing, as an unloaded one.
  if (record->m_secondFlags & (Impl::kXrefUnloaded | Impl::kXrefCircular)) return 2;
  if (record->flags() & OdDbSymbolTableRecordImpl::kXrefResolved) return 1;
  if (record->m_secondFlags & Impl::kXrefFileNotFound) return 4;
  if (!(record->flags() & OdDbSymbolTableRecordImpl::kReferenced) && !hasReferences()) return 3;
  return 5;
}

void OdDbBlockTableRecord::setLayoutId(const OdDbObjectId& id) {
  assertWriteEnabled();
  blockImpl()->setLayoutIdField(id);
}
void OdDbBlockTableRecord::setUnloaded(bool unloaded) {
  assertWriteEnabled();
  blockImpl()->setSecondFlag(OdDbBlockTableRecordImpl::kXrefUnloaded, unloaded);
}
void OdDbBlockTableRecord::setPathName(const OdString& path) {
  assertWriteEnabled();
  OdDbBlockTableRecordImpl* record = blockImpl();
  if (path == record->xrefPathName()) return;
  record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefFileNotFound, false);
  record->changeXrefPath(path, hostDatabase(), true);
}
void OdDbBlockTableRecord::setBlockScaling(OdUInt8 scaling) {
  assertWriteEnabled();
  blockImpl()->m_blockScaling = scaling;
}
void OdDbBlockTableRecord::setExplodable(bool explodable) {
  assertWriteEnabled();
  blockImpl()->m_explodable = explodable ? 1 : 0;
}
void OdDbBlockTableRecord::setOrigin(const OdGePoint3d& origin) {
  assertWriteEnabled();
  blockImpl()->setOriginField(origin);
}
void OdDbBlockTableRecord::setComments(const OdString& text) {
  assertWriteEnabled();
  blockImpl()->setDescriptionField(text);
}
void OdDbBlockTableRecord::setBlockInsertUnits(OdInt16 units) {
  assertWriteEnabled();
  blockImpl()->m_insertUnits = units;
}

void OdDbBlockTableRecord::attachXrefDatabase(OdDbDatabase* database) {
  assertWriteEnabled();
  OdDbBlockTableRecordImpl* record = blockImpl();
  record->setXrefDatabase(database);
  if (database) {
    OdDbDatabase* own = hostDatabase();
    if (own && own->multiThreadMode() == 1) database->setMultiThreadMode(1);
    record->m_insertUnits = database->getINSUNITS();
    record->setOriginField(database->getINSBASE());
  }
  record->setFlag(OdDbSymbolTableRecordImpl::kXrefResolved, database != nullptr);
  record->setSecondFlag(OdDbBlockTableRecordImpl::kXrefLoadFailed, false);
}

// ---- entities -----------------------------------------------------------------------------------

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbObject* entity) {
  assertWriteEnabled();
  if (!entity) throw OdError(eNullObjectPointer);
  if (!OdDbBlockTableRecordImpl::acceptsEntityClass(entity->isA()))
    throw OdError(eIllegalEntityType);
  OdDbBlockTableRecordImpl* record = blockImpl();
  const OdDbObjectId self = selfId();
  OdDbObjectId id = entity->selfId();
  if (!id.isNull()) {
    const OdDbObjectId owner = entity->owningObjectId();
    if (!owner.isNull()) throw OdError(eAlreadyInDb);
    if (self.isNull()) throw OdError(eOwnerNotInDatabase);
    entity->assignOwner(self);
    record->m_entities.append(id);
  } else if (!self.isNull()) {
    id = hostDatabase()->addObjectWithOwner(entity, self);
    if (id.isNull()) id = entity->selfId();
    record->m_entities.append(id);
  } else {
    record->editRare().memoryEntities.emplace_back(entity);
  }
  record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  if (isAttributeDefinition(entity))
    record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, true);
  return id;
}

OdResult OdDbBlockTableRecord::assumeOwnershipOf(const OdDbObjectIdArray& ids) {
  assertWriteEnabled();
  const OdDbObjectId self = selfId();
  if (self.isNull()) return eNotDatabaseResident;
  struct Move {
    OdDbObjectPtr entity;
    OdDbObjectPtr owner;
  };
  std::vector<Move> moves;
  bool attributeDefinitions = false;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    const OdResult opened = id.tryOpenReferenced(object, OdDb::kForWrite);
    if (opened != eOk || object.isNull()) return opened == eOk ? eNotOpenForWrite : opened;
    if (!object->isKindOf(OdDbEntity::desc())) return eNotAnEntity;
    if (!object->hostDatabase()) return eNoDatabase;
    if (object->hostDatabase() != hostDatabase()) return eWrongDatabase;
    if (isOfClass(object->isA(), u"AcDbViewport") || isOfClass(object->isA(), u"AcDbBlockBegin") ||
        isOfClass(object->isA(), u"AcDbBlockEnd"))
      return eIllegalEntityType;
    attributeDefinitions = attributeDefinitions || isAttributeDefinition(object.get());
    OdDbObjectPtr owner = object->owningObjectId().openObject(OdDb::kForWrite);
    if (owner.isNull() || !dynamic_cast<OdDbBlockTableRecord*>(owner.get())) return eNotInBlock;
    moves.push_back({object, owner});
  }
  for (Move& move : moves) {
    OdDbCompactIdList& from = OdDbBlockTableRecordImpl::getImpl(move.owner.get())->m_entities;
    const OdDbObjectId id = move.entity->selfId();
    from.remove(id);
    move.entity->assignOwner(self);
    blockImpl()->m_entities.append(id);
    OdDbBlockTableRecordImpl::getImpl(move.owner.get())
        ->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  }
  blockImpl()->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  if (attributeDefinitions)
    blockImpl()->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, true);
  return eOk;
}

OdDbObjectPtr OdDbBlockTableRecord::openMarker(OdDbObjectId& slot, const OdChar* className,
                                               OdDb::OpenMode mode) {
  if (!slot.isNull()) {
    OdDbObjectPtr marker = slot.openObject(mode, true);
    if (!marker.isNull() && !isOfClass(marker->isA(), className))
      throw OdError_NotThatKindOfClass();
    return marker;
  }
  OdDbDatabase* db = hostDatabase();
  if (!db || selfId().isNull()) return OdDbObjectPtr();
  OdDbObjectPtr marker = OdDbObject::cast(odrxCreateObject(OdString(className)).get());
  if (marker.isNull()) return marker;
  upgradeToWrite();
  marker->suppressUndoRecording(true);
  slot = db->addObjectWithOwner(marker.get(), selfId());
  marker->suppressUndoRecording(false);
  marker.release();
  return slot.openObject(mode, true);
}

OdDbObjectPtr OdDbBlockTableRecord::openBlockBegin(OdDb::OpenMode mode) {
  assertReadEnabled();
  return openMarker(blockImpl()->m_beginId, u"AcDbBlockBegin", mode);
}
OdDbObjectPtr OdDbBlockTableRecord::openBlockEnd(OdDb::OpenMode mode) {
  assertReadEnabled();
  return openMarker(blockImpl()->m_endId, u"AcDbBlockEnd", mode);
}
void OdDbBlockTableRecord::ensureMarker(OdDbObjectId& slot, std::u16string_view className) {
  const OdDbObject* resident = slot.isNull() ? nullptr : odDbResidentObject(slot.stub());
  if (resident && resident->isA() && resident->isA()->name().view() == className) return;
  // One left in its file is of the class its record was: it is not read for this.
  const OdRxClass* unloaded = odDbUnloadedClass(slot.stub());
  if (unloaded && unloaded->name().view() == className) return;
  openMarker(slot, OdString(className).c_str(), OdDb::kForRead);
}

void OdDbBlockTableRecord::ensureBoundaryMarkers() {
  assertReadEnabled();
  ensureMarker(blockImpl()->m_beginId, u"AcDbBlockBegin");
  ensureMarker(blockImpl()->m_endId, u"AcDbBlockEnd");
}

OdDbObjectId OdDbBlockTableRecord::blockBeginId() const {
  assertReadEnabled();
  return blockImpl()->m_beginId;
}
OdDbObjectId OdDbBlockTableRecord::blockEndId() const {
  assertReadEnabled();
  return blockImpl()->m_endId;
}

OdResult OdDbBlockTableRecord::geometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  return blockImpl()->computeExtents(extents);
}

void OdDbBlockTableRecord::closeHook() {
  OdDbSymbolTableRecord::closeHook();
  OdDbBlockTableRecordImpl* record = blockImpl();
  OdDbDatabase* db = hostDatabase();
  const bool fixedHandles = db && OdDbDatabaseImpl::getImpl(db)->m_makingDefaultContent;
  if (db && !db->isBeingLoaded() && !fixedHandles && !selfId().isNull() &&
      (isNewObject() || isModified())) {
    if (record->m_beginId.isNull()) openBlockBegin(OdDb::kForRead);
    if (record->m_endId.isNull()) openBlockEnd(OdDb::kForRead);
    if (record->m_secondFlags & OdDbBlockTableRecordImpl::kEntityListChanged) {
      OdDbObjectPtr table = getSortentsTable(false);
      if (auto* drawOrder = dynamic_cast<OdDbDrawOrderTable*>(table.get()))
        drawOrder->invalidateCache();
    }
  }
  record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, false);
  if (!isMarkedErased() && record->m_rare) record->m_rare->xrefPath.registerEntry(db);
}

OdResult OdDbBlockTableRecord::eraseHook(bool erasing) {
  const OdResult refused = OdDbSymbolTableRecord::eraseHook(erasing);
  if (refused != eOk) return refused;
  if (blockImpl()->m_rare) blockImpl()->m_rare->xrefPath.unregisterEntry(erasing, hostDatabase());
  return eOk;
}

// ---- references ---------------------------------------------------------------------------------

bool OdDbBlockTableRecord::addReferenceId(OdDbObject* record, const OdDbObjectId& referenceId) {
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(record);
  if (!block || referenceId.isNull()) return false;
  OdDbBlockTableRecordImpl* impl = block->blockImpl();
  impl->m_referenceIds.append(referenceId);
  impl->setSecondFlag(OdDbBlockTableRecordImpl::kReferencesChanged, true);
  if (OdDbDatabaseLink* link = impl->link()) link->markDatabaseModified();
  return true;
}

bool OdDbBlockTableRecord::addReferenceIds(OdDbObject* record,
                                           const std::vector<OdDbObjectId>& referenceIds) {
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(record);
  if (!block) return false;
  OdDbBlockTableRecordImpl* impl = block->blockImpl();
  impl->m_referenceIds.reserve(impl->m_referenceIds.size() + OdUInt32(referenceIds.size()));
  bool added = false;
  for (const OdDbObjectId& id : referenceIds) {
    if (id.isNull()) continue;
    impl->m_referenceIds.append(id);
    added = true;
  }
  if (!added) return true;
  impl->setSecondFlag(OdDbBlockTableRecordImpl::kReferencesChanged, true);
  if (OdDbDatabaseLink* link = impl->link()) link->markDatabaseModified();
  return true;
}

bool OdDbBlockTableRecord::addReferenceIdIfMissing(const OdDbObjectId& recordId,
                                                   const OdDbObjectId& referenceId) {
  if (recordId.isNull() || referenceId.isNull()) return false;
  if (recordId.isErased()) {
    OdDbObjectPtr erased = recordId.openObject(OdDb::kForWrite, true);
    if (auto* block = dynamic_cast<OdDbBlockTableRecord*>(erased.get()))
      removeReferenceId(block, referenceId);
    return false;
  }
  OdDbObjectPtr object = recordId.openObject(OdDb::kForRead);
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!block) return false;
  OdDbBlockTableRecordImpl* impl = block->blockImpl();
  if (!impl->m_referenceIds.contains(referenceId)) {
    impl->m_referenceIds.append(referenceId);
    impl->setSecondFlag(OdDbBlockTableRecordImpl::kReferencesChanged, true);
  }
  return true;
}

bool OdDbBlockTableRecord::removeReferenceId(OdDbObject* record, const OdDbObjectId& referenceId) {
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(record);
  if (!block || referenceId.isNull()) return false;
  OdDbBlockTableRecordImpl* impl = block->blockImpl();
  for (OdDbObjectId& id : impl->m_referenceIds) {
    if (id == referenceId) {
      // The list keeps its length: positions stay valid for undo.
      id = OdDbObjectId();
      if (OdDbDatabaseLink* link = impl->link()) link->markDatabaseModified();
      return true;
    }
  }
  return false;
}

bool OdDbBlockTableRecord::hasReferences() const {
  assertReadEnabled();
  // Files up to version 21 carry no reference lists: references register themselves as they
  // load, so a partly loaded drawing is loaded completely first.
  if (OdDbDatabase* db = hostDatabase();
      db && OdDbDatabaseImpl::getImpl(db)->m_lastReadVersion <= 21)
    db->readDwgFileContents();
  for (const OdDbObjectId& id : blockImpl()->m_referenceIds)
    if (!id.isErased()) return true;
  return false;
}

void OdDbBlockTableRecord::getBlockReferenceIds(OdDbObjectIdArray& ids, bool directOnly,
                                                bool forceValidity) const {
  if (forceValidity && !hostDatabase()) throw OdError(eNoDatabase);
  assertReadEnabled();
  // Every reference registers itself as it loads: a partly loaded drawing is completed first.
  if (forceValidity) hostDatabase()->readDwgFileContents();
  ids.clear();
  if (directOnly) {
    for (const OdDbObjectId& id : blockImpl()->m_referenceIds)
      if (!id.isErased()) ids.append(id);
    return;
  }
  std::vector<OdDbObjectId> work{selfId()};
  for (std::size_t next = 0; next < work.size(); ++next) {
    OdDbObjectPtr object = work[next].openObject();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    if (!block) continue;
    const OdDbObjectIdArray references = block->blockImpl()->m_referenceIds;
    for (const OdDbObjectId& reference : references) {
      if (reference.isErased()) continue;
      ids.append(reference);
      OdDbObjectPtr insert = reference.openObject();
      if (insert.isNull()) continue;
      const OdDbObjectId owner = insert->owningObjectId();
      if (!owner.isNull() && std::find(work.begin(), work.end(), owner) == work.end())
        work.push_back(owner);
    }
  }
}

OdDbObjectIdArray OdDbBlockTableRecord::nestedXrefIds() const {
  assertReadEnabled();
  return blockImpl()->nestedXrefIds();
}
void OdDbBlockTableRecord::appendNestedXrefId(const OdDbObjectId& id) {
  assertWriteEnabled();
  blockImpl()->editRare().nestedXrefIds.append(id);
}
void OdDbBlockTableRecord::removeNestedXrefId(const OdDbObjectId& id) {
  assertWriteEnabled();
  if (blockImpl()->m_rare) blockImpl()->m_rare->nestedXrefIds.remove(id);
}
void OdDbBlockTableRecord::clearNestedXrefIds() {
  assertWriteEnabled();
  if (blockImpl()->m_rare) blockImpl()->m_rare->nestedXrefIds.clear();
}
