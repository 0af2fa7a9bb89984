// The entity's drawing entry: the traits step, the world and viewport draws, visibility with its
// overrule, the transient hidden mark and their partial-undo records.
#include "db/core/entity/OdDbEntityDraw.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityExtension.h"
#include "db/core/xdata/OdResBuf.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/materials/OdGiMapper.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbVisibilityOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDgnLSModifiersPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEntityWithGrDataPE, OdRxObject)

namespace {
// Flags bits of the entity record that the drawing keeps up to date.
constexpr OdUInt8 kDgnModifiersEvaluated = 0x40;
constexpr OdUInt8 kDgnModifiersApply = 0x80;

// Partial-undo opcodes of the entity part.
constexpr OdInt16 kUndoVisibility = 2;
constexpr OdInt16 kUndoTransientHidden = 3;

OdDbVisibilityOverrule* visibilityOverrule(const OdDbEntity* entity) {
  if (!OdDbVisibilityOverrule::desc()) return nullptr;
  OdRxOverrule* found = OdRxOverrule::findApplicable(entity, OdRxOverrule::kVisibility);
  return found && found->isKindOf(OdDbVisibilityOverrule::desc())
             ? static_cast<OdDbVisibilityOverrule*>(found)
             : nullptr;
}

int visibilityThroughOverrule(const OdDbEntity* entity) {
  if (OdDbVisibilityOverrule* overrule = visibilityOverrule(entity))
    return overrule->visibility(entity);
  return entity->visibilityValue();
}

// The DGN line-style modifiers step: keeps flags bits 6 (evaluated) and 7 (apply) up to date and
// lets an attached extension apply the modifiers.
void applyDgnModifiers(const OdDbEntity* entity, OdDbEntityImpl* record,
                       OdGiSubEntityTraits* traits) {
  OdUInt8& flags = record->m_flags;
  if (!(flags & kDgnModifiersEvaluated)) {
    // Without extended data there is nothing to evaluate and nothing to note: an entity drawn by
    // the threads of a parallel regeneration at once is then only read.
    if (!record->xdata() && !(flags & kDgnModifiersApply)) return;
    flags = OdUInt8(flags & ~kDgnModifiersApply);
    if (record->xdata()) {
      if (auto extension = odDbEntityExtension<OdDbDgnLSModifiersPE>(entity);
          !extension.isNull() && extension->apply(entity, traits))
        flags = OdUInt8(flags | kDgnModifiersApply);
    }
    flags = OdUInt8(flags | kDgnModifiersEvaluated);
  } else if (flags & kDgnModifiersApply) {
    auto extension = odDbEntityExtension<OdDbDgnLSModifiersPE>(entity);
    if (!extension.isNull() && !extension->apply(entity, traits))
      flags = OdUInt8(flags & ~kDgnModifiersApply);
  }
}

// The material mapper kept in the entity's extended data ("ACAD_MATERIAL_MAPPER", optionally
// overridden in its tilings by "ACAD_MATERIAL_MAPPER_2"); false when there is none or it is
// malformed.
bool materialMapperOf(const OdDbEntity* entity, OdGiMapper& mapper) {
  if (!OdDbObjectImpl::getImpl(entity)->xdata()) return false;
  OdResBufPtr chain = entity->xdataForApplication(u"ACAD_MATERIAL_MAPPER");
  if (chain.isNull()) return false;
  const OdResBuf* item = chain->next();  // after the application name
  OdInt16 values[3];
  for (OdInt16& value : values) {
    if (!item || item->restype() != 1070) return false;
    value = item->getInt16();
    item = item->next();
  }
  while (item && item->restype() == 1070) item = item->next();
  OdGePoint3d points[4];
  for (OdGePoint3d& point : points) {
    if (!item || item->restype() != 1011) return false;
    point = item->getPoint3d();
    item = item->next();
  }
  mapper.setProjection(OdGiMapper::Projection(values[0]));
  mapper.setUTiling(OdGiMapper::Tiling(values[1]));
  mapper.setVTiling(OdGiMapper::Tiling(values[1]));
  mapper.setAutoTransform(OdGiMapper::AutoTransform(values[2]));
  OdGeMatrix3d transform;
  transform.setCoordSystem(points[0], points[1] - points[0], points[2] - points[0],
                           points[3] - points[0]);
  mapper.setTransform(transform);
  OdResBufPtr second = entity->xdataForApplication(u"ACAD_MATERIAL_MAPPER_2");
  if (!second.isNull()) {
    const OdResBuf* u = second->next();
    const OdResBuf* v = u ? u->next() : nullptr;
    if (u && v && u->restype() == 1070 && v->restype() == 1070) {
      mapper.setUTiling(OdGiMapper::Tiling(u->getInt16()));
      mapper.setVTiling(OdGiMapper::Tiling(v->getInt16()));
    }
  }
  return true;
}

// The plot style of type 3 with a null id reads as the default entry of the database's plot
// style name dictionary.
OdDbObjectId resolvedPlotStyleId(const OdDbEntityImpl* record) {
  if (!record->entityRare().m_plotStyleNameId.isNull() || !record->database())
    return record->entityRare().m_plotStyleNameId;
  const OdDbObjectId dictionaryId = record->database()->idOfPlotStyleNameDictionary(false);
  OdDbObjectPtr dictionary;
  if (dictionaryId.isNull() ||
      dictionaryId.tryOpenReferenced(dictionary, OdDb::kForRead, false) != eOk)
    return OdDbObjectId();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  return entries ? entries->defaultEntryId() : OdDbObjectId();
}
}  // namespace

// ---- traits ------------------------------------------------------------------------------------

OdUInt32 OdDbEntity::setAttributesForDraw(OdGiDrawableTraits* traits) const {
  OdUInt32 result = OdGiDrawable::kDrawableIsAnEntity;
  // Traits that are sub-entity traits themselves are used as they are; others are asked.
  const bool known = traits && OdGiSubEntityTraits::desc();
  OdGiSubEntityTraits* sink = known ? traits->asSubEntityTraits() : nullptr;
  OdGiSubEntityTraitsPtr asked;
  if (!sink && known) {
    asked = OdGiSubEntityTraits::cast(traits);
    sink = asked.get();
  }
  if (sink) {
    assertReadEnabled();
    OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
    const int wanted = sink->traitsModeValue();
    // The ids as the entity holds them; the accessors only fill in one it lacks.
    sink->assignLayer(record->m_layerId.isNull() ? layerId().stub() : record->m_layerId.stub());
    OdCmEntityColor color;
    color.setColor(
        record->m_color);  // by-layer and by-block go on as they are, resolved by the sink
    sink->assignTrueColor(color);
    sink->assignLineType(record->m_linetypeId.isNull() ? linetypeId().stub()
                                                       : record->m_linetypeId.stub());
    sink->assignLineTypeScale(record->entityRare().m_linetypeScale);
    if (!(record->m_flags & kDgnModifiersEvaluated) ||
        (record->m_flags & (kDgnModifiersEvaluated | kDgnModifiersApply)) ==
            (kDgnModifiersEvaluated | kDgnModifiersApply))
      applyDgnModifiers(this, record, sink);
    if (wanted & OdGiSubEntityTraits::kWantsMaterial) {
      sink->assignMaterial(resolvedMaterialId().stub());
      OdGiMapper mapper;
      sink->assignMapper(materialMapperOf(this, mapper) ? &mapper : nullptr);
      const OdUInt32 flags = record->m_flags;
      sink->assignShadowFlags(((flags & 0x1) << 1) | ((flags & 0x2) >> 1));
    }
    sink->assignLineWeight(odDbEntityLineweightOfIndex(record->m_lineweightIndex));
    sink->assignThickness(thicknessForDraw());
    sink->assignTransparency(record->m_transparency);
    if (wanted & OdGiSubEntityTraits::kWantsPlotStyle) {
      const int type = record->m_plotStyleNameType;
      if (type <= 0)
        sink->assignPlotStyleName(0, nullptr);
      else if (type == 3)
        sink->assignPlotStyleName(3, resolvedPlotStyleId(record).stub());
      else
        sink->assignPlotStyleName(type, nullptr);
    }
  }
  // The visual style and visibility are looked at even without a traits sink; only the sink
  // receives the visual style (a sink-less call must not touch one that is not there).
  if (sink) {
    const OdDbObjectId visualStyle =
        OdDbEntityImpl::getImpl(this)->entityRare().m_visualStyleIds[0];
    if (!visualStyle.isNull()) sink->assignVisualStyle(visualStyle.stub());
  }
  if (visibilityThroughOverrule(this) != 0) result |= OdGiDrawable::kDrawableIsInvisible;
  return result;
}

// Reads what setAttributesForDraw above reads: a field it comes to assign from must be
// compared here too.
bool odDbTraitsForDrawAsBefore(const OdDbObject* entity, const OdDbObject* previous) {
  OdDbEntityImpl* next = OdDbEntityImpl::getImpl(entity);
  const OdDbEntityImpl* last = OdDbEntityImpl::getImpl(previous);
  constexpr OdUInt8 kDgn = kDgnModifiersEvaluated | kDgnModifiersApply;
  const OdUInt8 flags = next->m_flags;
  // Asked for every line of a block drawn in place, one after another: the rare fields are
  // told by their pointers (a record without them reads the shared empty ones: no extended
  // data, and the same scale and ids as another without them), an id by its stub before the
  // full comparison.
  const OdDbObjectRareFields* nextRare = next->rareIfAny();
  const OdDbObjectRareFields* lastRare = last->rareIfAny();
  const auto sameId = [](const OdDbObjectId& a, const OdDbObjectId& b) {
    return a.stub() == b.stub() || a == b;
  };
  // Unevaluated modifiers of an entity without extended data evaluate to none (the draw leaves
  // them unevaluated), so the last one must only not apply them.
  if ((last->m_flags & kDgnModifiersApply) || (flags & kDgn) == kDgn ||
      (nextRare && nextRare->m_xdata) || (lastRare && lastRare->m_xdata) ||
      ((flags ^ last->m_flags) & ~kDgn) || next->m_color != last->m_color ||
      next->m_transparency != last->m_transparency ||
      next->m_lineweightIndex != last->m_lineweightIndex ||
      next->m_plotStyleNameType != last->m_plotStyleNameType || next->m_plotStyleNameType == 3 ||
      next->m_layerId.isNull() || !sameId(next->m_layerId, last->m_layerId) ||
      next->m_linetypeId.isNull() || !sameId(next->m_linetypeId, last->m_linetypeId) ||
      next->isMarked(OdDbEntityImpl::kHiddenMark) != last->isMarked(OdDbEntityImpl::kHiddenMark))
    return false;
  // The database of each is its stub's unless its rare fields keep one apart.
  const bool databasesApart =
      (nextRare && nextRare->m_databaseApart) || (lastRare && lastRare->m_databaseApart);
  if ((databasesApart || !next->m_pStub || !last->m_pStub ||
       !next->m_pStub->sharesOriginWith(*last->m_pStub)) &&
      next->database() != last->database())
    return false;
  const OdDbEntityRareFields* nextEntityRare = next->entityRareIfAny();
  const OdDbEntityRareFields* lastEntityRare = last->entityRareIfAny();
  if (nextEntityRare || lastEntityRare) {
    const OdDbEntityRareFields& a = next->entityRare();
    const OdDbEntityRareFields& b = last->entityRare();
    if (!(a.m_linetypeScale == b.m_linetypeScale) || a.m_materialId != b.m_materialId ||
        a.m_visualStyleIds[0] != b.m_visualStyleIds[0])
      return false;
  }
  next->m_flags = OdUInt8((flags & ~kDgnModifiersApply) | kDgnModifiersEvaluated);
  return true;
}

OdUInt32 OdDbEntity::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return setAttributesForDraw(traits);
}

bool OdDbEntity::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  if (auto extension = odDbEntityExtension<OdDbEntityWithGrDataPE>(this); !extension.isNull())
    return extension->worldDraw(this, worldDraw);
  // Every entity class with a drawing of its own overrides this: reaching it means the class
  // cannot draw yet, and the picture silently lacks the entity unless the context is told.
  if (worldDraw != nullptr) odGiReportNotDrawn(worldDraw->drawContext(), *this);
  return true;
}

void OdDbEntity::drawInViewportImpl(OdGiViewportDraw* /*viewportDraw*/) const {}

// ---- visibility --------------------------------------------------------------------------------

// A visibility overrule, when one applies, answers for the entity; otherwise its own bits do.
int OdDbEntity::visibility() const { return visibilityThroughOverrule(this); }

OdResult OdDbEntity::setVisibility(int visibility, bool propagate) {
  if (OdDbVisibilityOverrule* overrule = visibilityOverrule(this))
    return overrule->setVisibility(this, visibility, propagate);
  return setVisibilityValue(visibility, propagate);
}

int OdDbEntity::visibilityValue() const {
  assertReadEnabled();
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  return ((record->m_flags & OdDbEntityImpl::kInvisible) ||
          record->isMarked(OdDbEntityImpl::kHiddenMark))
             ? 1
             : 0;
}

OdResult OdDbEntity::setVisibilityValue(int visibility, bool propagate) {
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (record->m_pStub) {
    assertWriteEnabled(false);
    if (OdDbUndoFiler* undo = undoRecorderForWrite()) {
      undo->wrClass(OdDbEntity::desc());
      undo->wrInt16(kUndoVisibility);
      undo->wrBool((record->m_flags & OdDbEntityImpl::kInvisible) != 0);
      undo->wrBool(propagate);
    }
  }
  if (visibility == 1)
    record->m_flags = OdUInt8(record->m_flags | OdDbEntityImpl::kInvisible);
  else
    record->m_flags = OdUInt8(record->m_flags & ~OdDbEntityImpl::kInvisible);
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setVisibility(visibility, true); });
  return eOk;
}

void OdDbEntity::setTransientHidden(bool hidden) {
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (record->m_pStub) {
    if (OdDbUndoFiler* undo = isOpenForWriteFlag() ? undoRecorderForWrite() : nullptr) {
      undo->wrClass(OdDbEntity::desc());
      undo->wrInt16(kUndoTransientHidden);
      undo->wrBool(record->isMarked(OdDbEntityImpl::kHiddenMark));
    }
  }
  if (hidden)
    record->mark(OdDbEntityImpl::kHiddenMark);
  else
    record->m_setMarks = OdUInt8(record->m_setMarks & ~OdDbEntityImpl::kHiddenMark);
}

bool OdDbEntity::isTransientHidden() const {
  return OdDbEntityImpl::getImpl(this)->isMarked(OdDbEntityImpl::kHiddenMark);
}

OdResult OdDbEntity::applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* cls) {
  if (cls != OdDbEntity::desc()) return OdDbObject::applyPartialUndo(undoFiler, cls);
  switch (undoFiler->rdInt16()) {
    case kUndoVisibility: {
      const bool wasInvisible = undoFiler->rdBool();
      const bool propagate = undoFiler->rdBool();
      if (OdDbVisibilityOverrule* overrule = visibilityOverrule(this))
        return overrule->setVisibility(this, wasInvisible ? 1 : 0, propagate);
      return setVisibilityValue(wasInvisible ? 1 : 0, propagate);
    }
    case kUndoTransientHidden:
      setTransientHidden(undoFiler->rdBool());
      return eOk;
    default:
      return eNotThatKindOfClass;
  }
}

// ---- the visibility overrule's defaults ---------------------------------------------------------

int OdDbVisibilityOverrule::visibility(const OdDbEntity* entity) {
  for (OdRxOverrule* next = this->next(); next; next = next->next())
    if (next->isApplicable(entity) && next->isKindOf(OdDbVisibilityOverrule::desc()))
      return static_cast<OdDbVisibilityOverrule*>(next)->visibility(entity);
  return entity->visibilityValue();
}

OdResult OdDbVisibilityOverrule::setVisibility(OdDbEntity* entity, int visibility, bool propagate) {
  for (OdRxOverrule* next = this->next(); next; next = next->next())
    if (next->isApplicable(entity) && next->isKindOf(OdDbVisibilityOverrule::desc()))
      return static_cast<OdDbVisibilityOverrule*>(next)->setVisibility(entity, visibility,
                                                                       propagate);
  return entity->setVisibilityValue(visibility, propagate);
}

// ---- registration ------------------------------------------------------------------------------

void odDbRegisterEntityDrawClasses() {
  if (!OdDbVisibilityOverrule::desc()) OdDbVisibilityOverrule::rxInitClass();
  if (!OdDbDgnLSModifiersPE::desc()) OdDbDgnLSModifiersPE::rxInitClass();
  if (!OdDbEntityWithGrDataPE::desc()) OdDbEntityWithGrDataPE::rxInitClass();
}

void odDbUnregisterEntityDrawClasses() {
  if (OdDbEntityWithGrDataPE::desc()) OdDbEntityWithGrDataPE::rxUninitClass();
  if (OdDbDgnLSModifiersPE::desc()) OdDbDgnLSModifiersPE::rxUninitClass();
  if (OdDbVisibilityOverrule::desc()) OdDbVisibilityOverrule::rxUninitClass();
}
