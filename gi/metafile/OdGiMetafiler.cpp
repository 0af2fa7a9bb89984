// Recording primitives and trait changes into a geometry metafile.
#include "gi/metafile/OdGiMetafiler.h"
#include <bit>
#include <cmath>
#include "gi/metafile/OdGiMetafileRecords.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace OdGiMetafileRecords;

// Turns drawing calls and trait changes into a linked list of records in a geometry metafile.
// Announced traits wait as pending until the next primitive flushes them, and are then compared
// with the last recorded ones to decide what to write. Compatible polylines and plain shells
// gather in two buffers, each of which becomes one record; a primitive that gets a record of its
// own first flushes everything waiting, so the records keep the drawing order. Appending needs a
// metafile set through startMetafile or continueMetafile; without one a record is deleted.
ODRX_CONS_DEFINE_MEMBERS(OdGiMetafiler, OdGiConveyorNode, OdGiMetafilerImpl)

// ---- traits recorder ----

namespace {
// Two null mappers do not differ and a null differs from a present one; contents are compared only
// when both are present.
bool mapperDiffers(const OdGiMapper* a, const OdGiMapper* b) {
  if (!a || !b) return a != b;
  return odMapperDiffers(*a, *b);
}
bool modifiersDiffer(const OdGiLineStyleModifiers* a, const OdGiLineStyleModifiers* b) {
  if (!a || !b) return a != b;
  return !(*a == *b);
}
}  // namespace

// Returns one bit for each trait that differs from the last recorded value. The mask starts from
// the forced bits, so those traits are reported even when their values are equal. The bit numbers
// are shared with attributeMask and with the table of kinds in recordChanges, so a bit added or
// moved here has to change there too. Without `live` the fill plane is not looked at.
OdUInt32 OdGiTraitsRecorder::compareWith(const OdGiSubEntityTraitsData& t,
                                         const OdGiSubEntityTraits* live, bool liveScale) {
  const OdGiSubEntityTraitsData& l = m_last;
  OdUInt32 mask = m_forced;
  if (l.color != t.color) mask |= 0x1;
  if (l.fillType != t.fillType) mask |= 0x2;
  // With colour and layer both changed the mask ends as 0x4 and not 0x5, and one layer record
  // stands for both; recordChanges then updates both fields of m_last. This has to follow the
  // colour test, which would otherwise set the bit again. A forced colour bit is dropped in the
  // same way.
  if (l.layer != t.layer) mask = (mask | 0x4) & ~0x1u;  // the layer record carries the colour
  // With a live scale the one in `t` is ignored. recordChanges stores the same live value in
  // m_last; storing the scale of `t` instead would make the next comparison report a line type
  // change that did not happen.
  const double scale = liveScale && live ? live->currentLineTypeScale() : t.lineTypeScale;
  if (l.lineType != t.lineType || l.lineTypeScale != scale) mask |= 0x8;
  if (l.lineWeight != t.lineWeight) mask |= 0x10;
  if (l.plotStyleNameType != t.plotStyleNameType || l.plotStyleNameId != t.plotStyleNameId)
    mask |= 0x20;
  if (l.material != t.material) mask |= 0x40;
  if (mapperDiffers(l.mapperPtr(), t.mapperPtr())) mask |= 0x80;
  if (l.visualStyle != t.visualStyle) mask |= 0x100;
  if (l.transparency != t.transparency) mask |= 0x200;
  if (l.drawFlags != t.drawFlags) mask |= 0x400;
  if (l.selectionGeom() != t.selectionGeom()) mask |= 0x800;
  if (l.shadowFlags != t.shadowFlags) mask |= 0x1000;
  if (l.sectionable() != t.sectionable()) mask |= 0x2000;
  if (l.selectionFlags() != t.selectionFlags()) mask |= 0x4000;
  if (l.secondaryColor != t.secondaryColor) mask |= 0x10000;
  if (modifiersDiffer(l.lineStyleModifiersPtr(), t.lineStyleModifiersPtr())) mask |= 0x20000;
  // Fills are compared as pointers, so an equal fill held in another object counts as a change.
  if (l.fill.get() != t.fill.get()) mask |= 0x40000;
  if (live && takeFillPlane(*live)) mask |= kFillPlaneBit;
  return mask;
}

// Compares the current fill plane with the remembered one and remembers it when it differs, so a
// given change is answered with true once. recordChanges depends on this: its fill plane record is
// filled from the members set here.
bool OdGiTraitsRecorder::takeFillPlane(const OdGiSubEntityTraits& live) {
  OdGeVector3d plane;
  const bool has = live.currentFillPlane(plane);
  // With no plane before and none now there is no change, whatever vector is left in `plane`; the
  // vectors count only when both states have a plane.
  if (has == m_hasFillPlane && (!has || plane == m_fillPlane)) return false;
  m_hasFillPlane = has;
  m_fillPlane = plane;
  return true;
}

// Tells which traits a primitive overrides through its own per-edge, per-face or per-vertex data,
// in the bits of compareWith. A shell with face colours and face materials gives 0x1 | 0x40 =
// 0x41. Data that replaces no trait, such as normals or visibility, adds no bit.
OdUInt32 OdGiTraitsRecorder::attributeMask(const OdGiEdgeData* e, const OdGiFaceData* f,
                                           const OdGiVertexData* v) {
  OdUInt32 mask = 0;
  if (e) {
    if (e->colors() || e->trueColors()) mask |= 0x1;
    if (e->layerIds()) mask |= 0x4;
    if (e->linetypeIds()) mask |= 0x8;
  }
  if (f) {
    if (f->colors() || f->trueColors()) mask |= 0x1;
    if (f->layerIds()) mask |= 0x4;
    if (f->mappers()) mask |= 0x80;
    if (f->materials()) mask |= 0x40;
    if (f->transparency()) mask |= 0x200;
  }
  if (v && v->trueColors()) mask |= 0x1;
  return mask;
}

// Appends the records that lead from the last recorded traits to `traits`; false means that
// nothing differed and nothing was appended. The first recording, and a change of nine or more
// bits, gives one full record; a smaller change gives one record per bit. m_last has to follow
// exactly what is appended, because the next comparison is made against it. Whatever is written
// uses up the forced bits.
template <class Append>
bool OdGiTraitsRecorder::recordChanges(Append append, const OdGiSubEntityTraitsData& traits,
                                       const OdGiSubEntityTraits* live, OdUInt32 drawContextFlags) {
  const bool liveScale = (drawContextFlags & 0x800) && live;
  OdUInt32 mask;
  if (m_recorded) {
    mask = compareWith(traits, live, liveScale);
    if (mask == 0) return false;
  } else {
    // Before the first recording there is nothing to compare with, and the full record carries the
    // traits anyway. Only the fill plane needs a look, since it travels in a record of its own.
    mask = live && takeFillPlane(*live) ? OdUInt32(kFillPlaneBit) : 0u;
  }
  // A record made while there is no fill plane leaves its fillPlane field unset, which is how the
  // end of a plane is told apart from a new one.
  auto fillPlaneRecord = [&](bool notify) {
    auto* record = new RecTrait;
    record->kind = TraitKind::kFillPlane;
    record->notify = notify;
    if (m_hasFillPlane) record->fillPlane = m_fillPlane;
    append(record);
  };
  // The fill plane bit counts here as well: eight changed traits are written singly, but eight
  // traits and the plane make nine and give a full record.
  const int n = std::popcount(mask);
  if (m_recorded && n < 9) {
    const OdUInt32 traitBits = mask & ~kFillPlaneBit;
    // The index is the bit number in the mask: 0x10000 is bit 16 and picks kSecondaryTrueColor.
    // Reordering this table without the tests in compareWith would label records with the wrong
    // trait.
    static const TraitKind kinds[19] = {TraitKind::kTrueColor,
                                        TraitKind::kFillType,
                                        TraitKind::kLayer,
                                        TraitKind::kLineType,
                                        TraitKind::kLineWeight,
                                        TraitKind::kPlotStyle,
                                        TraitKind::kMaterial,
                                        TraitKind::kMapper,
                                        TraitKind::kVisualStyle,
                                        TraitKind::kTransparency,
                                        TraitKind::kDrawFlags,
                                        TraitKind::kSelectionGeom,
                                        TraitKind::kShadowFlags,
                                        TraitKind::kSectionable,
                                        TraitKind::kSelectionFlags,
                                        TraitKind::kFillPlane,
                                        TraitKind::kSecondaryTrueColor,
                                        TraitKind::kLineStyleModifiers,
                                        TraitKind::kFill};
    // The highest set bit is the last one the loop reaches. For layer and line type the bits are
    // 0xC, which has 28 leading zeros, so lastBit is 31 - 28 = 3: the layer record stays quiet and
    // the line type record notifies.
    const int lastBit = traitBits ? 31 - std::countl_zero(traitBits) : -1;
    const bool fillPlaneFollows = (mask & kFillPlaneBit) && live;
    for (int bit = 0; bit < 19; ++bit) {
      if (!(traitBits & (1u << bit))) continue;
      auto* record = new RecTrait;
      record->kind = kinds[bit];
      // Only the last record of the group notifies: the fill plane's when it follows.
      record->notify = bit == lastBit && !fillPlaneFollows;
      // The whole traits data is copied, but `kind` names the one trait that the record stands
      // for.
      record->value = traits;
      if (record->kind == TraitKind::kLineType && liveScale)
        record->value.lineTypeScale = live->currentLineTypeScale();
      append(record);
      switch (record->kind) {
        case TraitKind::kTrueColor:
          m_last.color = traits.color;
          break;
        case TraitKind::kFillType:
          m_last.fillType = traits.fillType;
          break;
        case TraitKind::kLayer:
          m_last.layer = traits.layer;
          m_last.color = traits.color;
          break;
        case TraitKind::kLineType:
          m_last.lineType = traits.lineType;
          m_last.lineTypeScale = record->value.lineTypeScale;
          break;
        case TraitKind::kLineWeight:
          m_last.lineWeight = traits.lineWeight;
          break;
        case TraitKind::kPlotStyle:
          m_last.plotStyleNameType = traits.plotStyleNameType;
          m_last.plotStyleNameId = traits.plotStyleNameId;
          break;
        case TraitKind::kMaterial:
          m_last.material = traits.material;
          break;
        case TraitKind::kMapper:
          m_last.mapper = traits.mapper;
          break;
        case TraitKind::kVisualStyle:
          m_last.visualStyle = traits.visualStyle;
          break;
        case TraitKind::kTransparency:
          m_last.transparency = traits.transparency;
          break;
        case TraitKind::kDrawFlags:
          m_last.drawFlags = traits.drawFlags;
          break;
        // These three traits share one word, so the first of them to be recorded already brings
        // m_last up to date for all three. The others are still written, because the mask was
        // worked out before the loop.
        case TraitKind::kSelectionGeom:
        case TraitKind::kSectionable:
        case TraitKind::kSelectionFlags:
          m_last.selectionWord = traits.selectionWord;
          break;
        case TraitKind::kShadowFlags:
          m_last.shadowFlags = traits.shadowFlags;
          break;
        case TraitKind::kSecondaryTrueColor:
          m_last.secondaryColor = traits.secondaryColor;
          break;
        case TraitKind::kLineStyleModifiers:
          m_last.lineStyleModifiers = traits.lineStyleModifiers;
          break;
        case TraitKind::kFill:
          m_last.fill = traits.fill;
          break;
        case TraitKind::kFillPlane:
          break;
      }
    }
    // After trait records the plane's record closes the group and notifies; a plane that changed
    // alone is recorded with notify off.
    if (fillPlaneFollows) fillPlaneRecord(traitBits != 0);
    m_forced = 0;
    return true;
  }
  m_last = traits;
  // The plane goes in front of the full record, so it does not notify: it is not the last of the
  // group.
  if ((mask & kFillPlaneBit) && live) fillPlaneRecord(false);
  // The live scale has to be in m_last before sharedRecord is called, since the full record takes
  // its traits from there.
  if (drawContextFlags & 0x800 && live) m_last.lineTypeScale = live->currentLineTypeScale();
  auto* full = new RecTraits;
  full->traits = sharedRecord(m_last);
  append(full);
  m_recorded = true;
  m_forced = 0;
  return true;
}

namespace {
// Equal for every field a full traits record plays; records with a mapper or line style
// modifiers are never taken as equal, which costs only a copy.
bool sameFullTraits(const OdGiSubEntityTraitsData& a, const OdGiSubEntityTraitsData& b) {
  return a.flags == b.flags && a.selectionWord == b.selectionWord &&
         a.color.color() == b.color.color() && a.layer == b.layer && a.lineType == b.lineType &&
         a.fillType == b.fillType && a.lineWeight == b.lineWeight &&
         a.lineTypeScale == b.lineTypeScale && a.thickness == b.thickness &&
         a.plotStyleNameType == b.plotStyleNameType && a.plotStyleNameId == b.plotStyleNameId &&
         a.material == b.material && !a.mapper && !b.mapper && a.visualStyle == b.visualStyle &&
         a.transparency == b.transparency && a.drawFlags == b.drawFlags &&
         a.shadowFlags == b.shadowFlags && a.secondaryColor.color() == b.secondaryColor.color() &&
         !a.lineStyleModifiers && !b.lineStyleModifiers && a.fill.get() == b.fill.get();
}
}  // namespace

// Returns the traits object for a full record, reusing the previous one when its values are the
// same, so that repeated full records share one object. On a difference a new object is made and
// the old one is left unchanged, because earlier records may still refer to it.
OdGiSharedTraitsPtr OdGiTraitsRecorder::sharedRecord(const OdGiSubEntityTraitsData& traits) {
  if (m_shared.isNull() || !sameFullTraits(m_shared->data, traits))
    m_shared = OdRxObjectImpl<OdGiSharedTraits>::createObject(traits);
  return m_shared;
}

// ---- the metafiler ----

OdGiMetafilerPtr OdGiMetafilerImpl::createObject() {
  // detach gives up the reference without releasing it and kOdRxObjAttach takes it over without
  // adding one, so the returned pointer is the sole owner.
  return OdGiMetafilerPtr(
      static_cast<OdGiMetafiler*>(OdRxObjectImpl<OdGiMetafilerImpl>::createObject().detach()),
      kOdRxObjAttach);
}

// Begins a new recording, or ends the current one when `metafile` is null. Buffered geometry is
// flushed before m_metafile changes, as it belongs to the old recording. With the tail cleared,
// the next record becomes the first of the new metafile. The reset of the recorder makes the new
// recording open with a full traits record, so it does not depend on what was recorded elsewhere.
void OdGiMetafilerImpl::startMetafile(OdGiGeometryMetafile* metafile) {
  if (m_metafile) flushBuffers(false);
  m_tail = nullptr;
  m_metafile = metafile;
  m_hasPendingTraits = false;
  if (metafile) m_traitsRecorder.reset();
}

// Goes on at the end of a metafile that may already hold records. The tail is found by walking the
// whole list, so the cost grows with its length. Unlike startMetafile this keeps the recorder's
// state and the pending traits: later changes are written as differences from the traits recorded
// last.
void OdGiMetafilerImpl::continueMetafile(OdGiGeometryMetafile* metafile) {
  if (m_metafile) flushBuffers(false);
  m_metafile = metafile;
  m_tail = metafile ? metafile->firstRecord() : nullptr;
  while (m_tail && m_tail->next()) m_tail = m_tail->next();
}

// Takes ownership of `record` in every case: it is linked behind the tail, or deleted when there
// is no metafile. Callers therefore fill a record completely before passing it and do not touch it
// afterwards. A null tail means that the list is empty and the record becomes its head.
void OdGiMetafilerImpl::appendRecord(OdGiGeometryMetafile::Record* record) {
  if (!m_metafile) {
    delete record;
    return;
  }
  if (m_tail)
    m_tail->setNext(record);
  else
    m_metafile->setFirstRecord(record);
  m_tail = record;
}

// Announces the context's effective traits as if they had just been set; without a context this
// does nothing.
void OdGiMetafilerImpl::recordResolvedTraits() {
  if (OdGiGeometrySimplifier::m_context)
    noteTraits(OdGiGeometrySimplifier::m_context->effectiveTraits());
}

// Keeps the traits as pending instead of recording them at once. A second announcement before any
// primitive replaces the first, so red, then blue, then a line records blue only. Buffered
// geometry was drawn under the earlier traits and is therefore flushed first. False means that
// there is no metafile and nothing was kept.
bool OdGiMetafilerImpl::noteTraits(const OdGiSubEntityTraitsData& traits) {
  // Draw flag 0x2: an announcement that changes nothing lets a polyline run go on.
  if (traits.drawFlags & 0x2) {
    const bool liveScale = OdGiGeometrySimplifier::m_context &&
                           (OdGiGeometrySimplifier::m_context->drawContextFlags() & 0x800);
    const OdGiSubEntityTraits* live = OdGiGeometrySimplifier::m_context
                                          ? &OdGiGeometrySimplifier::m_context->subEntityTraits()
                                          : nullptr;
    // The polyline run survives only if a full traits record exists and nothing differs from it;
    // forced bits count as a difference. Shells are flushed either way.
    if (m_traitsRecorder.recorded() && m_traitsRecorder.compareWith(traits, live, liveScale) == 0)
      flushPending(kFlushShells);
    else
      flushPending(kFlushPolylines | kFlushShells);
  } else {
    flushPending(kFlushPolylines | kFlushShells);
  }
  if (!m_metafile) return false;
  m_pendingTraits = traits;
  m_hasPendingTraits = true;
  return true;
}

// Without `force`, pending traits alone are not written: they matter only to geometry, and none is
// waiting. With buffered geometry or with `force` everything goes out.
void OdGiMetafilerImpl::flushBuffers(bool force) {
  if (!force && m_plines.counts.empty() && m_shells.entries.empty()) return;
  flushPending(kFlushAll);
}

// Writes the waiting parts chosen by `mask`, traits first. The order of the two buffers does not
// matter, because they are not filled together: drawPolyline flushes the shells before it adds
// points, and recordShell flushes the polylines before it adds a shell.
void OdGiMetafilerImpl::flushPending(int mask) {
  if ((mask & kFlushTraits) && m_hasPendingTraits) {
    m_hasPendingTraits = false;
    if (m_metafile) {
      m_traitsRecorder.recordChanges(
          [this](OdGiGeometryMetafile::Record* r) { appendRecord(r); }, m_pendingTraits,
          OdGiGeometrySimplifier::m_context ? &OdGiGeometrySimplifier::m_context->subEntityTraits()
                                            : nullptr,
          OdGiGeometrySimplifier::m_context ? OdGiGeometrySimplifier::m_context->drawContextFlags()
                                            : 0);
    }
  }
  if ((mask & kFlushPolylines) && !m_plines.counts.empty()) flushPolylineBuffer();
  if ((mask & kFlushShells) && !m_shells.entries.empty()) flushShellBuffer();
}

// Turns the run into one record. A single polyline of two points with neither normal nor extrusion
// becomes the smaller line record. The number of counts is tested too, because two polylines of
// one point each also make two points.
void OdGiMetafilerImpl::flushPolylineBuffer() {
  PolylineBuffer buffer;
  std::swap(buffer, m_plines);  // the buffer is empty afterwards whatever happens
  if (buffer.points.size() == 2 && buffer.counts.size() == 1 && !buffer.hasNormal &&
      !buffer.hasExtrusion) {
    auto* line = new RecLine;
    line->points[0] = buffer.points[0];
    line->points[1] = buffer.points[1];
    line->marker = buffer.marker;
    appendRecord(line);
    return;
  }
  auto* record = new RecPolylineArray;
  record->points = std::move(buffer.points);
  // Counts are stored only for several polylines: runs of 2 and 3 points give 5 points and counts
  // {2, 3}. For a single polyline the counts stay empty and all points belong to it.
  if (buffer.counts.size() > 1) record->counts = std::move(buffer.counts);
  if (buffer.hasNormal) record->normal = buffer.normal;
  record->setExtrusion(buffer.hasExtrusion ? &buffer.extrusion : nullptr);
  record->baseMarker = buffer.marker;
  appendRecord(record);
}

// Turns the buffered shells into one record. Each entry holds the vertex count, face list size,
// normal count and flag count of one shell, in the order in which offerShell pushed them; these
// numbers are what divides the joined arrays into shells again.
void OdGiMetafilerImpl::flushShellBuffer() {
  ShellBuffer buffer;
  std::swap(buffer, m_shells);
  auto* record = new RecShellArray;
  for (const auto& e : buffer.entries) record->entries.push_back({e[0], e[1], e[2], e[3]});
  // The extents have to be gathered here, while the buffer still has its vertices; they are moved
  // into the record below.
  if (m_extentsMode != 0) {
    for (const OdGePoint3d& p : buffer.vertices) {
      record->extentsMin.set(std::min(record->extentsMin.x, p.x),
                             std::min(record->extentsMin.y, p.y),
                             std::min(record->extentsMin.z, p.z));
      record->extentsMax.set(std::max(record->extentsMax.x, p.x),
                             std::max(record->extentsMax.y, p.y),
                             std::max(record->extentsMax.z, p.z));
    }
  }
  record->extentsMode = m_extentsMode;
  record->vertices = std::move(buffer.vertices);
  record->normals = std::move(buffer.normals);
  record->faceLists = std::move(buffer.faceLists);
  record->flags = std::move(buffer.flags);
  appendRecord(record);
}

// Adds a polyline to the run, or returns false and leaves the buffer as it was. One record holds a
// single normal, extrusion and marker for all its polylines, so these must agree. The first
// polyline of a run sets them, which means that an offer to an empty buffer succeeds.
bool OdGiMetafilerImpl::offerPolyline(OdInt32 count, const OdGePoint3d* points,
                                      const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                      OdInt32 marker) {
  auto close = [](const OdGeVector3d& a, const OdGeVector3d& b) {
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 &&
           std::fabs(a.z - b.z) <= 1e-10;
  };
  PolylineBuffer& b = m_plines;
  if (!b.counts.empty()) {
    // Having a normal and having none do not match. Later normals are held against the first one
    // of the run, within 1e-10 per component, so small differences cannot add up along a long run.
    // The extrusion follows the same rule.
    if ((normal != nullptr) != b.hasNormal || (normal && !close(*normal, b.normal))) return false;
    if ((extrusion != nullptr) != b.hasExtrusion || (extrusion && !close(*extrusion, b.extrusion)))
      return false;
    if (marker != b.marker) return false;
  } else {
    b.hasNormal = normal != nullptr;
    if (normal) b.normal = *normal;
    b.hasExtrusion = extrusion != nullptr;
    if (extrusion) b.extrusion = *extrusion;
    b.marker = marker;
  }
  b.points.insert(b.points.end(), points, points + count);
  b.counts.push_back(count);
  return true;
}

// Buffered shells are flushed because they were drawn earlier, while buffered polylines stay so
// that this one can join them. When it does not fit, the run is written out and the second offer
// starts a new one, which cannot be refused.
void OdGiMetafilerImpl::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                     const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                     OdInt32 baseSubEntMarker) {
  if (numPoints <= 0 || !vertexList) return;
  flushPending(kFlushTraits | kFlushShells);
  if (!offerPolyline(numPoints, vertexList, normal, extrusion, baseSubEntMarker)) {
    flushPending(kFlushPolylines);
    offerPolyline(numPoints, vertexList, normal, extrusion, baseSubEntMarker);
  }
}

// Draw context flag 0x800 keeps the polyline whole, in a record with its transform and segment
// range. Without the flag, or without a context, the base class handles it.
void OdGiMetafilerImpl::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                  OdUInt32 firstSegment, OdUInt32 numSegments) {
  if (!OdGiGeometrySimplifier::m_context ||
      !(OdGiGeometrySimplifier::m_context->drawContextFlags() & 0x800)) {
    OdGiGeometrySimplifier::plineProc(polyline, xform, firstSegment, numSegments);
    return;
  }
  flushPending(kFlushAll);
  auto* record = new RecPline;
  record->pline.assignFrom(polyline);
  if (xform) record->xform = *xform;
  record->first = firstSegment;
  record->bound = numSegments;
  appendRecord(record);
}

// The points are copied, so the caller's array need not outlive the call. Polygons are not
// buffered: each gets its own record.
void OdGiMetafilerImpl::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                    const OdGeVector3d* normal, const OdGeVector3d* extrusion) {
  if (numPoints <= 0 || !vertexList) return;
  flushPending(kFlushAll);
  auto* record = new RecPolygon;
  record->points.assign(vertexList, vertexList + numPoints);
  if (normal) record->normal = *normal;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

// Prepares the traits around a primitive that carries component data, and so has to run before
// that primitive's record is appended. The forced bits are cleared for the flush and set only
// after it, because recordChanges would use them up. With face colours the mask is 0x1, and while
// it stands compareWith reports the colour even if its value is unchanged.
void OdGiMetafilerImpl::captureAttributes(const OdGiEdgeData* edges, const OdGiFaceData* faces,
                                          const OdGiVertexData* vertices) {
  const OdUInt32 mask = OdGiTraitsRecorder::attributeMask(edges, faces, vertices);
  m_traitsRecorder.setForcedChanges(mask);
  if (mask == 0) return;
  // The device re-announces its traits; they are recorded in front of the primitive, and the
  // traits that the primitive changes per component are recorded again at the next change.
  m_traitsRecorder.setForcedChanges(0);
  if (OdGiGeometrySimplifier::m_context) OdGiGeometrySimplifier::m_context->onTraitsModified();
  flushPending(kFlushTraits);
  m_traitsRecorder.setForcedChanges(mask);
}

void OdGiMetafilerImpl::drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                                 const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                 const OdGiVertexData* vertexData) {
  // The product is formed in 64 bits so that the test itself cannot overflow. A grid of 50000 by
  // 50000 has 2,500,000,000 vertices, more than 2,147,483,647, and is dropped without a record.
  if (rows <= 0 || columns <= 0 || !vertexList ||
      static_cast<long long>(rows) * columns > 0x7FFFFFFF)
    return;
  captureAttributes(edgeData, faceData, vertexData);
  flushPending(kFlushAll);
  auto* record = new RecMesh;
  record->rows = rows;
  record->columns = columns;
  record->vertices.assign(vertexList, vertexList + rows * columns);
  // Edges along the rows come first in this count, then those along the columns. A grid of 3 rows
  // and 4 columns has 3 * 3 + 4 * 2 = 17 edges, 2 * 3 = 6 faces and 12 vertices, and the attribute
  // arrays are copied by these counts.
  record->attributes.copyEdges(rows * (columns - 1) + columns * (rows - 1), edgeData);
  record->attributes.copyFaces((rows - 1) * (columns - 1), faceData);
  record->attributes.copyVertices(rows * columns, vertexData);
  appendRecord(record);
}

// Adds a shell to the run, or returns false before the buffer is touched. Among the attributes
// only face normals are accepted, because the joined record has no place for the others. Presence
// of normals or flags may vary within a run, since each entry has its own counts for them.
bool OdGiMetafilerImpl::offerShell(OdInt32 numVertices, const OdGePoint3d* vertices,
                                   OdInt32 faceListSize, const OdInt32* faceList,
                                   const OdGiEdgeData* edges, const OdGiFaceData* faces,
                                   const OdGiVertexData* vertexData, const OdUInt8* flags) {
  if (edges || vertexData) return false;
  if (faces &&
      (faces->colors() || faces->trueColors() || faces->layerIds() || faces->selectionMarkers() ||
       faces->visibility() || faces->materials() || faces->mappers() || faces->transparency()))
    return false;
  ShellBuffer& b = m_shells;
  b.vertices.insert(b.vertices.end(), vertices, vertices + numVertices);
  // Face lists are joined as given, without shifting their vertex indices: the indices of each
  // shell still count from its own first vertex, not from the start of the joined array.
  b.faceLists.insert(b.faceLists.end(), faceList, faceList + faceListSize);
  OdInt32 normals = 0;
  if (faces && faces->normals()) {
    OdInt32 edgeCount = 0;
    // There is one normal per face, so the number to copy is the face count, which has to be
    // worked out from the face list.
    odGiFaceListCounts(faceListSize, faceList, edgeCount, normals);
    b.normals.insert(b.normals.end(), faces->normals(), faces->normals() + normals);
  }
  OdInt32 flagCount = 0;
  if (flags) {
    b.flags.insert(b.flags.end(), flags, flags + numVertices);
    flagCount = numVertices;
  }
  b.entries.push_back({numVertices, faceListSize, normals, flagCount});
  return true;
}

// Common path of drawShell and drawTtfPolygons, which have already turned away empty input. The
// traits and any polylines go out first, then the shell either joins the run or gets a record of
// its own.
void OdGiMetafilerImpl::recordShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                    OdInt32 faceListSize, const OdInt32* faceList,
                                    const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                    const OdGiVertexData* vertexData, const OdUInt8* flags) {
  captureAttributes(edgeData, faceData, vertexData);
  flushPending(kFlushTraits | kFlushPolylines);
  // Plain shells join the run of the shells before them; one with per-edge or per-vertex data
  // (or colours per face) ends the run and stands alone.
  if (offerShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData, vertexData,
                 flags))
    return;
  flushPending(kFlushShells);
  auto* record = new RecShell;
  record->vertices.assign(vertexList, vertexList + numVertices);
  record->faceList.assign(faceList, faceList + faceListSize);
  // Has to come before the attributes are copied: it fills in the edge and face counts that tell
  // how many items to take from the caller's arrays.
  odGiFaceListCounts(faceListSize, faceList, record->edges, record->faces);
  record->attributes.copyEdges(record->edges, edgeData);
  record->attributes.copyFaces(record->faces, faceData);
  record->attributes.copyVertices(numVertices, vertexData);
  appendRecord(record);
}

void OdGiMetafilerImpl::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                  OdInt32 faceListSize, const OdInt32* faceList,
                                  const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                  const OdGiVertexData* vertexData) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  recordShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData, vertexData,
              nullptr);
}

namespace {
// Copies one text so that the record does not depend on the caller's buffers. A length of zero or
// more takes exactly that many characters; a negative one means that the text ends at its zero and
// is counted here. The length is stored as given, so playback passes on the same value.
OdGiMetafileRecords::RecTexts::Text textRecordOf(const OdGePoint3d& position, const OdChar* msg,
                                                 OdInt32 length, const void* passedOn) {
  OdGiMetafileRecords::RecTexts::Text text;
  text.position = position;
  text.length = length;
  if (msg) {
    std::size_t count = 0;
    if (length >= 0)
      count = static_cast<std::size_t>(length);
    else
      while (msg[count] != 0) ++count;
    text.chars.assign(msg, count);
  }
  // A non-null `passedOn` is read as an array of two points, so callers must pass exactly that
  // layout.
  if (passedOn) {
    const auto* box = static_cast<const OdGePoint3d*>(passedOn);
    text.hasBox = true;
    text.box[0] = box[0];
    text.box[1] = box[1];
  }
  return text;
}
}  // namespace

// Replays the texts through the same kind of call that recorded them: a measured run as one call
// with all its texts, the other kinds as one call per text. A missing style or box is passed as
// null again.
void OdGiMetafileRecords::RecTexts::playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const {
  const OdGiTextStyle* textStyle = style ? &*style : nullptr;
  if (kind == kMeasuredRun) {
    // The items built here only point into this record's strings and boxes, so they are valid for
    // the length of the call and no longer than the record.
    std::vector<OdGiTextWithExtents> run(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      run[i].position = texts[i].position;
      run[i].msg = texts[i].chars.c_str();
      run[i].length = texts[i].length;
      run[i].passedOn = texts[i].hasBox ? texts[i].box : nullptr;
    }
    d.drawTextsWithExtents(u, v, raw, textStyle, extrusion(), run.data(),
                           static_cast<OdUInt32>(run.size()));
    return;
  }
  for (const Text& t : texts) {
    if (kind == kMeasured)
      d.drawTextWithExtents(t.position, u, v, t.chars.c_str(), t.length, raw, textStyle,
                            extrusion(), t.hasBox ? t.box : nullptr);
    else
      d.drawText(t.position, u, v, t.chars.c_str(), t.length, raw, textStyle, extrusion());
  }
}

// Counts the characters in use, not the capacity of the strings: a text of 10 characters adds
// sizeof(Text) + 10 * sizeof(OdChar).
OdUInt64 OdGiMetafileRecords::RecTexts::memoryUsage() const {
  OdUInt64 bytes = sizeof(*this);
  for (const Text& t : texts) bytes += sizeof(Text) + t.chars.size() * sizeof(OdChar);
  return bytes;
}

// Text is recorded as text only when recording as given and with a metafile set; otherwise the
// base class handles it. The style is copied by value, so later changes to the caller's style do
// not reach the record. drawTextWithExtents, drawTextsWithExtents and drawShape follow the same
// pattern.
void OdGiMetafilerImpl::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                                 const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw,
                                 const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  if (!m_recordsAsGiven || !m_metafile) {
    OdGiGeometrySimplifier::drawText(position, u, v, msg, length, raw, style, extrusion);
    return;
  }
  flushPending(kFlushAll);
  auto* record = new OdGiMetafileRecords::RecTexts;
  record->kind = OdGiMetafileRecords::RecTexts::kPlain;
  record->u = u;
  record->v = v;
  record->raw = raw;
  if (style) record->style = *style;
  record->setExtrusion(extrusion);
  record->texts.push_back(textRecordOf(position, msg, length, nullptr));
  appendRecord(record);
}

void OdGiMetafilerImpl::drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                                            const OdGeVector3d& v, const OdChar* msg,
                                            OdInt32 length, bool raw, const OdGiTextStyle* style,
                                            const OdGeVector3d* extrusion, const void* passedOn) {
  if (!m_recordsAsGiven || !m_metafile) {
    OdGiGeometrySimplifier::drawTextWithExtents(position, u, v, msg, length, raw, style, extrusion,
                                                passedOn);
    return;
  }
  flushPending(kFlushAll);
  auto* record = new OdGiMetafileRecords::RecTexts;
  record->kind = OdGiMetafileRecords::RecTexts::kMeasured;
  record->u = u;
  record->v = v;
  record->raw = raw;
  if (style) record->style = *style;
  record->setExtrusion(extrusion);
  record->texts.push_back(textRecordOf(position, msg, length, passedOn));
  appendRecord(record);
}

void OdGiMetafilerImpl::drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                                             const OdGiTextStyle* style,
                                             const OdGeVector3d* extrusion,
                                             const OdGiTextWithExtents* texts, OdUInt32 count) {
  if (!m_recordsAsGiven || !m_metafile) {
    OdGiGeometrySimplifier::drawTextsWithExtents(u, v, raw, style, extrusion, texts, count);
    return;
  }
  // An empty run is dropped before the flush, so it does not break up a run of polylines or
  // shells.
  if (count == 0 || !texts) return;
  flushPending(kFlushAll);
  auto* record = new OdGiMetafileRecords::RecTexts;
  record->kind = OdGiMetafileRecords::RecTexts::kMeasuredRun;
  record->u = u;
  record->v = v;
  record->raw = raw;
  if (style) record->style = *style;
  record->setExtrusion(extrusion);
  record->texts.reserve(count);
  for (OdUInt32 i = 0; i < count; ++i)
    record->texts.push_back(
        textRecordOf(texts[i].position, texts[i].msg, texts[i].length, texts[i].passedOn));
  appendRecord(record);
}

void OdGiMetafilerImpl::drawShape(const OdGePoint3d& position, const OdGeVector3d& u,
                                  const OdGeVector3d& v, int shapeNumber,
                                  const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  if (!m_recordsAsGiven || !m_metafile) {
    OdGiGeometrySimplifier::drawShape(position, u, v, shapeNumber, style, extrusion);
    return;
  }
  flushPending(kFlushAll);
  auto* record = new OdGiMetafileRecords::RecShape;
  record->position = position;
  record->u = u;
  record->v = v;
  record->shapeNumber = shapeNumber;
  if (style) record->style = *style;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

void OdGiMetafilerImpl::drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                        OdInt32 faceListSize, const OdInt32* faceList,
                                        const void* passedOn, const OdGiFaceData* faceData) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  // Declared outside the branch because `flags` may point into it until recordShell returns. Flags
  // given by the caller must hold one byte per vertex; without them each vertex gets the value 6.
  std::vector<OdUInt8> onCurve;
  const OdUInt8* flags = static_cast<const OdUInt8*>(passedOn);
  if (!flags) {
    onCurve.assign(static_cast<std::size_t>(numVertices), 6);
    flags = onCurve.data();
  }
  recordShell(numVertices, vertexList, faceListSize, faceList, nullptr, faceData, nullptr, flags);
}

// Like the other curve calls below, this keeps the defining values as given and does not check
// them, so degenerate input is recorded too. The flush comes first so that buffered runs stay in
// front of the curve.
void OdGiMetafilerImpl::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                      const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  flushPending(kFlushAll);
  auto* record = new RecCircle3pt;
  record->points[0] = p1;
  record->points[1] = p2;
  record->points[2] = p3;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

void OdGiMetafilerImpl::drawCircle(const OdGePoint3d& center, double radius,
                                   const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  flushPending(kFlushAll);
  auto* record = new RecCircle;
  record->center = center;
  record->radius = radius;
  record->normal = normal;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

void OdGiMetafilerImpl::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                           const OdGePoint3d& end, OdGiArcType arcType,
                                           const OdGeVector3d* extrusion) {
  flushPending(kFlushAll);
  auto* record = new RecCircularArc3pt;
  record->points[0] = start;
  record->points[1] = point;
  record->points[2] = end;
  record->arcType = arcType;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

void OdGiMetafilerImpl::drawCircularArc(const OdGePoint3d& center, double radius,
                                        const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                        double sweepAngle, OdGiArcType arcType,
                                        const OdGeVector3d* extrusion) {
  flushPending(kFlushAll);
  auto* record = new RecCircularArc;
  record->center = center;
  record->radius = radius;
  record->normal = normal;
  record->startVector = startVector;
  record->sweep = sweepAngle;
  record->arcType = arcType;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

void OdGiMetafilerImpl::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                     const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                     const OdGeVector3d* extrusion) {
  flushPending(kFlushAll);
  auto* record = new RecEllipArc;
  record->arc = ellipArc;
  // The overrides are two points, start and end. hasEnds marks them as set, so that an arc without
  // overrides is not played with the record's initial points.
  if (endPointOverrides) {
    record->ends[0] = endPointOverrides[0];
    record->ends[1] = endPointOverrides[1];
    record->hasEnds = true;
  }
  record->arcType = arcType;
  record->setExtrusion(extrusion);
  appendRecord(record);
}

// Recording as given keeps the caller's boundary untouched, even when it is empty or has two
// points. Otherwise the boundary is written out as a polygon, so that a reader of the record need
// not know the short forms.
void OdGiMetafilerImpl::drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u,
                                        const OdGeVector3d& v, const OdGiRasterImage* image,
                                        const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                                        bool transparency, double brightness, double contrast,
                                        double fade) {
  if (!image) return;
  flushPending(kFlushAll);
  auto* record = new RecRasterImage;
  record->origin = origin;
  record->u = u;
  record->v = v;
  record->image = image;
  const double w = image->widthInPixels(), h = image->heightInPixels();
  if (m_recordsAsGiven) {
    // An image with no bytes per row has no pixels to offer, so the record gets an object of its
    // own holding just the description.
    if (image->rowByteSize() == 0) {
      auto copy = OdRxObjectImpl<OdGiRasterImageDesc>::createObject();
      copy->copyDescriptionFrom(*image);
      record->image = copy.get();
    }
    if (uvBoundary && numBoundPts > 0)
      record->boundary.assign(uvBoundary, uvBoundary + numBoundPts);
    record->brightness = brightness;
    record->contrast = contrast;
    record->fade = fade;
  } else if (!uvBoundary || numBoundPts == 0) {
    // No boundary means the whole image. The corners lie half a pixel outside the pixel centres:
    // an image of 640 by 480 gives a rectangle from (-0.5, -0.5) to (639.5, 479.5).
    record->boundary = {{-0.5, -0.5}, {-0.5, h - 0.5}, {w - 0.5, h - 0.5}, {w - 0.5, -0.5}};
  } else if (numBoundPts == 2) {
    const OdGePoint2d p0 = uvBoundary[0], p1 = uvBoundary[1];
    // Two points are opposite corners of a rectangle: (10, 20) and (30, 50) become (10, 20), (10,
    // 50), (30, 50), (30, 20).
    record->boundary = {p0, {p0.x, p1.y}, p1, {p1.x, p0.y}};
  } else {
    record->boundary.assign(uvBoundary, uvBoundary + numBoundPts);
  }
  record->transparency = transparency;
  appendRecord(record);
}

// The embedded metafile is referred to by one record and not expanded into its contents. Such a
// record refers to memory of the process, so odGiWriteMetafileRecords returns false for a
// recording that has one.
void OdGiMetafilerImpl::drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u,
                                     const OdGeVector3d& v, const OdGiMetafile* metafile,
                                     bool dcAligned, bool allowClipping) {
  flushPending(kFlushAll);
  auto* record = new RecMetafile;
  record->origin = origin;
  record->u = u;
  record->v = v;
  record->metafile = metafile;
  record->dcAligned = dcAligned;
  record->allowClipping = allowClipping;
  appendRecord(record);
}

// Each optional array must hold numPoints items when it is given. One that is not given stays
// empty in the record, which tells it apart from an array of default values.
void OdGiMetafilerImpl::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                      const OdCmEntityColor* colors, const OdUInt32* transparency,
                                      const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                                      const OdInt32* subEntMarkers, OdInt32 pointSize) {
  if (numPoints <= 0 || !vertexList) return;
  flushPending(kFlushAll);
  auto* record = new RecPolypoint;
  const std::size_t n = static_cast<std::size_t>(numPoints);
  record->points.assign(vertexList, vertexList + n);
  if (colors) record->colors.assign(colors, colors + n);
  if (transparency) record->transparency.assign(transparency, transparency + n);
  if (normals) record->normals.assign(normals, normals + n);
  if (extrusions) record->extrusions.assign(extrusions, extrusions + n);
  if (subEntMarkers) record->markers.assign(subEntMarkers, subEntMarkers + n);
  record->pointSize = pointSize;
  appendRecord(record);
}

// The row is stored as start, step and count and is not expanded into points, so its size does not
// grow with the number of dots.
void OdGiMetafilerImpl::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                      const OdGeVector3d& step) {
  flushPending(kFlushAll);
  auto* record = new RecRowOfDots;
  record->count = numPoints;
  record->start = startPoint;
  record->step = step;
  appendRecord(record);
}

// Records deep copies of the curves, since the caller's pointers may not outlive the call. Null
// entries are skipped, so the record can hold fewer curves than were passed; a list without curves
// still gives a record.
void OdGiMetafilerImpl::edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) {
  flushPending(kFlushAll);
  auto* record = new RecEdge;
  for (const OdGeCurve2d* curve : edges) {
    if (!curve) continue;
    std::unique_ptr<OdGeEntity2d> copy = curve->clone();
    // `curves` holds plain pointers for playback and `owned` keeps the copies alive with the
    // record. The pointer is taken before the move, which empties `copy` but leaves the curve
    // where it is.
    record->curves.append(static_cast<OdGeCurve2d*>(copy.get()));
    record->owned.push_back(std::move(copy));
  }
  if (xform) record->xform = *xform;
  appendRecord(record);
}
