// The multileader's public interface: its stored properties and override bits as they stand
// (the style is not consulted here), its content, and its leader branches, lines and vertices
// in the current context (the current annotation scale's record, else its own context). The
// last vertex of a leader line is not stored: it is the root's connection point, or the
// dog-leg's far end when the dog-leg is not drawn.
#include <algorithm>
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {
// A scale whose magnitude does not exceed this is not used as a divisor.
constexpr double kMLeaderInterfaceZero = 1e-10;

// Searches the lines of all roots, so a line index has to be unique across the whole context; on a
// duplicate the first match wins. The owner is written only when a line is found. Both results
// point into the context's vectors and go stale once roots or lines are added or erased.
OdMLeaderLine* findMLeaderLine(OdMLeaderContext& context, int lineIndex, OdMLeaderRoot** owner) {
  for (OdMLeaderRoot& root : context.roots)
    for (OdMLeaderLine& line : root.lines)
      if (line.index == lineIndex) {
        if (owner) *owner = &root;
        return &line;
      }
  return nullptr;
}

// A null id, an object of another class and a failed open all give false. The exception stops here
// so that auditObject can report the bad reference and go on to its next check.
bool mleaderObjectOpensAs(const OdDbObjectId& id, const OdRxClass* cls) {
  if (id.isNull()) return false;
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    return !object.isNull() && object->isKindOf(cls);
  } catch (const OdError&) {
    return false;
  }
}
}  // namespace

// The result is writable although the method is const: the store methods edit through it, so their
// changes land in the current scale's record or in m_context, whichever is returned.
OdMLeaderContext& OdDbMLeaderImpl::currentContext(const OdDbObject* entity) const {
  auto& own = const_cast<OdMLeaderContext&>(m_context);
  if (!isAnnotativeMLeader(entity)) return own;
  odDbTakeFiledScaleRecords(entity, m_scaleRecordsTaken);
  const OdDbContextDataSet* set = contextDataSetToRead();
  if (!set) return own;
  const OdRxObjectPtr scale = odAnnotationScaleForDraw(nullptr, entity);
  OdDbObjectContextData* record =
      set->contextForScale(kOdDbAnnotationScalesCollection, scale.get());
  if (!record) record = set->defaultContext(kOdDbAnnotationScalesCollection);
  // The cast gives null for a missing record as well as for one of another kind, and both fall
  // back to the multileader's own context.
  auto* scaled = dynamic_cast<OdDbMLeaderObjectContextData*>(record);
  return scaled ? scaled->context : own;
}

// fetchLastVertex and storeLastVertex both decide by this test, which keeps them inverse to one
// another. The enabled flag alone is not enough: a length of 1e-9, for example, counts as no
// dog-leg.
bool OdDbMLeaderImpl::isDoglegDrawn(const OdMLeaderRoot& root) const {
  return m_doglegEnabled && root.attachmentDirection != 1 && root.doglegLength > 1e-8 &&
         m_leaderLineType != 2;
}

OdMLeaderRoot& OdDbMLeaderImpl::appendRoot(OdMLeaderContext& context, int& rootIndex) const {
  int index = 0;
  // Takes the lowest free index, which may fill a gap: with roots 0, 1 and 3 the new one gets 2.
  while (std::any_of(context.roots.begin(), context.roots.end(),
                     [index](const OdMLeaderRoot& root) { return root.index == index; }))
    ++index;
  // Growing the vector can move its elements, so a reference to another root taken before this
  // call must not be used after it.
  OdMLeaderRoot& root = context.roots.emplace_back();
  root.index = index;
  root.connectionSet = false;
  root.directionSet = true;
  root.doglegDirection = OdGeVector3d::kXAxis;
  root.attachmentDirection = m_textAttachmentDirection;
  // m_doglegLength already contains the scale, which fetchEntityDoglegLength divides out again, so
  // nothing is multiplied here.
  root.doglegLength = m_doglegLength;
  rootIndex = index;
  return root;
}

// Takes a bit position, not one of the kOverride masks: 3 tests the mask value 8. The range check
// is needed because a shift by a negative count, or by the type's full width, is undefined.
bool OdDbMLeader::isPropertyOverridden(int bit) const {
  assertReadEnabled();
  if (bit < 0 || bit > 31) return false;
  return (OdDbMLeaderImpl::getImpl(this)->m_overrideFlags >> bit) & 1u;
}

// An annotative multileader reports 0.0 in place of its stored factor, so the result must not be
// used as a divisor unchecked.
double OdDbMLeader::fetchScale() const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  return m.m_annotative ? 0.0 : m.m_scaleFactor;
}

bool OdDbMLeader::fetchDoglegEnabled() const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  return m.m_textAttachmentDirection == 0 && m.m_doglegEnabled;
}

// Goes by what the context holds before the stored type. A block wins over a text. With neither, a
// stored type 2 is still reported when the text flag is off, while a text flag without its record
// gives 0.
int OdDbMLeader::fetchContentType() const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  if (context.hasBlock && context.block) return 1;
  if (context.hasText && context.text) return 2;
  return m.m_contentType == 2 && !context.hasText ? 2 : 0;
}

bool OdDbMLeader::hasValidContent() const {
  assertReadEnabled();
  const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(this)->currentContext(this);
  // A block is judged alone: with a null block id the answer is false even if a text is present
  // too.
  if (context.hasBlock && context.block) return !context.block->blockId.isNull();
  return context.hasText && context.text && !context.text->contents.isEmpty();
}

OdGePoint3d OdDbMLeader::fetchTextLocation() const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  if (context.hasText && context.text) return context.text->location;
  // In this state fetchContentType can report 2 without a text record, so the caller gets the
  // origin rather than an exception.
  if (m.m_contentType == 2 && !context.hasText) return OdGePoint3d::kOrigin;
  throw OdError(eInvalidContextOfExecution);
}

OdGePoint3d OdDbMLeader::fetchBlockPosition() const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  if (m.m_context.hasBlock && context.block) return context.block->location;
  throw OdError(eInvalidContextOfExecution);
}

void OdDbMLeader::collectRootIndexes(std::vector<int>& indexes) const {
  assertReadEnabled();
  indexes.clear();
  for (const OdMLeaderRoot& root : OdDbMLeaderImpl::getImpl(this)->currentContext(this).roots)
    indexes.push_back(root.index);
}

void OdDbMLeader::collectLineIndexes(int rootIndex, std::vector<int>& indexes) const {
  assertReadEnabled();
  // Cleared before the search, so the list is empty when an unknown root throws. A root without
  // lines also gives an empty list, but no exception.
  indexes.clear();
  for (const OdMLeaderRoot& root : OdDbMLeaderImpl::getImpl(this)->currentContext(this).roots) {
    if (root.index != rootIndex) continue;
    for (const OdMLeaderLine& line : root.lines) indexes.push_back(line.index);
    return;
  }
  throw OdError(eInvalidIndex);
}

OdResult OdDbMLeader::countVertices(int lineIndex, int& count) const {
  assertReadEnabled();
  const OdMLeaderLine* line =
      findMLeaderLine(OdDbMLeaderImpl::getImpl(this)->currentContext(this), lineIndex, nullptr);
  if (!line) return eInvalidIndex;
  // One is added for the derived last vertex: two stored vertices count as 3, and a line with none
  // still counts as 1.
  count = int(line->vertices.size()) + 1;
  return eOk;
}

OdResult OdDbMLeader::fetchLastVertex(int lineIndex, OdGePoint3d& point) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdMLeaderRoot* root = nullptr;
  if (!findMLeaderLine(m.currentContext(this), lineIndex, &root)) return eInvalidIndex;
  point = root->connection;
  // With the connection at (10,0), direction +X and length 4, an undrawn dog-leg gives (14,0) and
  // a drawn one (10,0).
  if (!m.isDoglegDrawn(*root) && m.m_textAttachmentDirection != 1)
    point += root->doglegDirection * root->doglegLength;
  return eOk;
}

OdGePoint3d OdDbMLeader::fetchVertex(int lineIndex, int vertexIndex) const {
  assertReadEnabled();
  const OdMLeaderLine* line =
      findMLeaderLine(OdDbMLeaderImpl::getImpl(this)->currentContext(this), lineIndex, nullptr);
  if (!line) throw OdError(eInvalidIndex);
  const int count = int(line->vertices.size());
  // An index equal to the stored count is valid and stands for the derived last vertex.
  if (vertexIndex < 0 || vertexIndex > count) throw OdError(eInvalidVertexIndex);
  if (vertexIndex < count) return line->vertices[std::size_t(vertexIndex)];
  OdGePoint3d last;
  fetchLastVertex(lineIndex, last);
  return last;
}

OdResult OdDbMLeader::storeVertex(int lineIndex, int vertexIndex, const OdGePoint3d& point) {
  assertWriteEnabled();
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdMLeaderContext& context = m.currentContext(this);
  OdMLeaderLine* line = findMLeaderLine(context, lineIndex, nullptr);
  if (!line) return eInvalidIndex;
  const int count = int(line->vertices.size());
  if (vertexIndex < 0 || vertexIndex > count) return eInvalidVertexIndex;
  // Marked only after both indexes have passed, so a refused call leaves the pending flags alone.
  // A pending grip move keeps its own flag and does not get the layout flag added.
  if (!(m.m_pendingUpdate & OdDbMLeaderImpl::kPendingGripMove))
    m.m_pendingUpdate |= OdDbMLeaderImpl::kPendingLayout;
  if (vertexIndex == count) return storeLastVertex(lineIndex, point);
  // Stored vertices are kept in the context's plane, so a point off it is projected onto it.
  line->vertices[std::size_t(vertexIndex)] =
      point.orthoProject(OdGePlane(context.planeOrigin, context.planeNormal()));
  return eOk;
}

OdResult OdDbMLeader::storeLastVertex(int lineIndex, const OdGePoint3d& point) {
  assertWriteEnabled();
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdMLeaderContext& context = m.currentContext(this);
  OdMLeaderRoot* root = nullptr;
  if (!findMLeaderLine(context, lineIndex, &root)) return eInvalidIndex;
  OdGePoint3d target = point.orthoProject(OdGePlane(context.planeOrigin, context.planeNormal()));
  // Undoes the offset that fetchLastVertex adds. With the connection at (10,0), direction +X,
  // length 4 and no drawn dog-leg, storing (20,0) gives the target (16,0) and a shift of 6, and
  // reading back gives (20,0).
  if (!m.isDoglegDrawn(*root) && m.m_textAttachmentDirection != 1)
    target -= root->doglegDirection * root->doglegLength;
  // The content and every branch move with the line's end.
  const OdGeVector3d shift = target - root->connection;
  context.contentBasePoint += shift;
  if (context.text) context.text->location += shift;
  if (context.block) {
    context.block->location += shift;
    // The translation is multiplied on the left so that it acts after the block's own scale and
    // rotation and moves it by exactly the shift.
    context.block->transform = OdGeMatrix3d::translation(shift) * context.block->transform;
  }
  for (OdMLeaderRoot& each : context.roots) each.connection += shift;
  return eOk;
}

OdGeVector3d OdDbMLeader::fetchDoglegDirection(int rootIndex) const {
  assertReadEnabled();
  for (const OdMLeaderRoot& root : OdDbMLeaderImpl::getImpl(this)->currentContext(this).roots)
    if (root.index == rootIndex) return root.doglegDirection;
  throw OdError(eInvalidIndex);
}

void OdDbMLeader::storeDoglegLength(int rootIndex, double length) {
  assertWriteEnabled();
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdMLeaderContext& context = m.currentContext(this);
  for (OdMLeaderRoot& root : context.roots) {
    if (root.index != rootIndex) continue;
    // The caller's length is unscaled and the stored one is scaled: 2 at a context scale of 10 is
    // kept as 20, and fetchDoglegLength divides it back to 2.
    root.doglegLength = length * context.scale;
    m.m_overrideFlags |= OdDbMLeaderImpl::kOverrideDoglegLength;
    return;
  }
}

double OdDbMLeader::fetchDoglegLength(int rootIndex) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  for (const OdMLeaderRoot& root : context.roots) {
    if (root.index != rootIndex) continue;
    if (m.m_textAttachmentDirection != 0) return 0.0;
    return std::fabs(context.scale) > kMLeaderInterfaceZero ? root.doglegLength / context.scale
                                                            : root.doglegLength;
  }
  throw OdError(eInvalidInput);
}

double OdDbMLeader::fetchEntityDoglegLength() const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  // The first root speaks for the entity. Without roots the entity's own length is divided by its
  // own scale factor, not by the context's: 8 at a factor of 4 gives 2.
  if (!context.roots.empty()) return fetchDoglegLength(context.roots.front().index);
  return std::fabs(m.m_scaleFactor) > kMLeaderInterfaceZero ? m.m_doglegLength / m.m_scaleFactor
                                                            : m.m_doglegLength;
}

void OdDbMLeader::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(this);
  OdDbDatabase* db = hostDatabase();
  int errors = 0, fixed = 0;
  if (!mleaderObjectOpensAs(m.m_leaderLinetypeId, OdDbLinetypeTableRecord::desc())) {
    ++errors;
    OdString value;
    value.format(u"LineType Id %ls", OdDbHandle(m.m_leaderLinetypeId.handle()).ascii().c_str());
    auditInfo->printError(name, value, u"Invalid", u"Set to default LineType \"ByLayer\"");
    // The replacement id comes from the database, so without one the error is reported and counted
    // but not as fixed.
    if (fix && db) {
      assertWriteEnabled();
      m.m_leaderLinetypeId = db->idOfByLayerLinetype();
      ++fixed;
    }
  }
  if (m.m_contentType == 2) {
    OdMLeaderContext& context = m.currentContext(this);
    if (context.hasText && context.text) {
      if (!mleaderObjectOpensAs(context.text->textStyleId, OdDbTextStyleTableRecord::desc())) {
        ++errors;
        OdString value;
        value.format(u"TextStyle (%ls)",
                     OdDbHandle(context.text->textStyleId.handle()).ascii().c_str());
        auditInfo->printError(name, value, u"Invalid", u"Set to Default");
        if (fix && db) {
          assertWriteEnabled();
          context.text->textStyleId = db->idOfStandardTextStyle();
          ++fixed;
        }
      }
    } else {
      ++errors;
      auditInfo->printError(name, u"Content type (2)", u"No text content", u"Set to none");
      // Unlike the two id repairs, this one needs no database, since it only resets the stored
      // type.
      if (fix) {
        assertWriteEnabled();
        m.m_contentType = 0;
        ++fixed;
      }
    }
  }
  auditInfo->addErrorsFound(errors);
  auditInfo->addErrorsFixed(fixed);
}
