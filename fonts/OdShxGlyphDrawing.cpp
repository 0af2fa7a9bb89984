// Building shape glyphs into their cache slots and replaying them into a conveyor sink or a
// draw context, with underline, overline and strike-through.
#include <cmath>
#include "fonts/OdFallbackFont.h"
#include "fonts/OdShxFont.h"
#include "fonts/OdShxInterpreter.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiConveyorGeometry.h"
#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

const OdGeVector3d kNormal(0.0, 0.0, 1.0);

bool isUnitScale(double sx, double sy) {
  return std::fabs(sx - 1.0) <= OdGeDefaultTol && std::fabs(sy - 1.0) <= OdGeDefaultTol;
}

OdGePoint3d at(const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, 0.0); }

constexpr OdUInt16 kDecorationFlags =
    GlyphDrawProps::kUnderline | GlyphDrawProps::kOverline | GlyphDrawProps::kStrikeThrough;

bool hasExtentsBox(const ShxGlyph& glyph) { return glyph.hasExtentsBox(); }

// Sends the glyph's polylines, arcs and circles to either destination.
template <class Polyline, class Arc, class Circle>
void replay(const ShxGlyph& glyph, Polyline polyline, Arc arc, Circle circle) {
  const OdGePoint3d* points = glyph.points.data();
  for (OdInt32 count : glyph.counts) {
    polyline(count, points);
    points += count;
  }
  for (const ShxGlyph::Arc& a : glyph.arcs) arc(at(a.start), at(a.middle), at(a.end));
  for (const ShxGlyph::Circle& c : glyph.circles) circle(at(c.centre), c.radius);
}

}  // namespace

SequenceHandlePtr odCreateSequenceHandle() {
  return OdRxObjectImpl<SequenceHandle>::createObject();
}

ShxGlyph* OdShxFont::buildGlyph(OdUInt16 code, const GlyphDrawProps& props, bool extentsPass,
                                SequenceHandle* handle) {
  OdMutexAutoLock guard(lock());
  return buildGlyphLocked(code, props, extentsPass, handle);
}

ShxGlyph* OdShxFont::buildGlyphLocked(OdUInt16 code, const GlyphDrawProps& props, bool extentsPass,
                                      SequenceHandle* handle) {
  double& scaleX = handle ? handle->scaleX : m_defaultScaleX;
  double& scaleY = handle ? handle->scaleY : m_defaultScaleY;
  if (code == 0) {  // drawing character 0 resets a scale that a shape left changed
    scaleX = scaleY = 1.0;
    return nullptr;
  }
  // The lock is held already: the shapes are looked up without taking it again per glyph.
  auto shapeEntry = [this](OdUInt16 wanted) { return entryFor(wanted); };
  OdUInt16 found = code;
  ShxShapeEntry* entry = shapeEntry(code);
  if (!entry) {
    // A blank is no character to mark as missing: a space the font lacks never draws as "?".
    if (code == 32 || (code == 160 && !shapeEntry(32))) return missingBlankGlyph(props);
    found = code == 160 ? 32 : 63;
    entry = shapeEntry(found);
    if (!entry) return nullptr;
  }
  const bool measureOnly = props.flags & GlyphDrawProps::kMeasureOnly;
  int slot = ((props.flags & GlyphDrawProps::kVertical) ? 2 : 0) + (measureOnly ? 1 : 0);
  bool reuse = entry->slots[slot].valid && (!measureOnly || extentsPass);
  bool useHandle = measureOnly && !extentsPass;
  if (!isUnitScale(scaleX, scaleY)) {
    reuse = false;
    slot = ShxShapeEntry::kScratchSlot;
    useHandle = true;
  }
  ShxGlyph& record = (useHandle && handle) ? handle->glyph : entry->slots[slot];
  if (reuse) return &record;

  record.clearGeometry();
  ShxInterpreter run(*this, flags(), scaleX, scaleY);
  run.measure = measureOnly;
  run.collect = !measureOnly;
  run.props = props;
  run.glyph = &record;
  OdGePoint2d end;
  OdResult result;
  try {
    result = run.runShape(found, end, false);
  } catch (const OdError&) {
    // A definition running past the image: draw what was collected, as for any failed shape.
    result = eInvalidIndex;
  }
  if (result == eOk) {
    if (!run.drawn) {
      record.boxMin = OdGePoint2d(0, 0);
      record.boxMax = measureOnly ? end : OdGePoint2d(0, 0);
    } else {
      record.boxMin = run.box.minPoint();
      record.boxMax = run.box.maxPoint();
    }
    record.advance = end;
    record.summarizeGeometry();
    record.valid = slot != ShxShapeEntry::kScratchSlot && isUnitScale(run.scaleX, run.scaleY);
    if (record.valid && &record == &entry->slots[slot]) {
      entry->published[slot].store(true, std::memory_order_release);
      if (found < kPlainCodes && found != 0 && found != u'%' && found != u'\\')
        m_plainPublished[std::size_t(slot)][found].store(&record, std::memory_order_release);
    }
  }
  scaleX = run.scaleX;
  scaleY = run.scaleY;
  return &record;
}

ShxGlyph* OdShxFont::missingBlankGlyph(const GlyphDrawProps& props) {
  const bool measureOnly = props.flags & GlyphDrawProps::kMeasureOnly;
  const bool vertical = props.flags & GlyphDrawProps::kVertical;
  const int slot = (vertical ? 2 : 0) + (measureOnly ? 1 : 0);
  ShxGlyph& record = m_missingBlank.slots[std::size_t(slot)];
  if (record.valid) return &record;
  record.clearGeometry();
  const double width = missingBlankWidth();
  // Vertical text steps down its column as its characters do.
  record.advance = vertical ? OdGePoint2d(0.0, -width) : OdGePoint2d(width, 0.0);
  record.boxMin = OdGePoint2d(0, 0);
  record.boxMax = measureOnly ? record.advance : OdGePoint2d(0, 0);
  record.summarizeGeometry();
  record.valid = true;
  m_missingBlank.published[std::size_t(slot)].store(true, std::memory_order_release);
  m_plainPublished[std::size_t(slot)][u' '].store(&record, std::memory_order_release);
  return &record;
}

double OdShxFont::missingBlankWidth() {
  if (m_missingBlankWidth >= 0.0) return m_missingBlankWidth;
  const double above = std::fabs(getAbove()) <= OdGeDefaultTol ? 1.0 : getAbove();
  // Without a system font: the built-in text font's space, 12 of its 21 units of height.
  double width = above * 12.0 / 21.0;
  if (OdFont* fallback = odFallbackFontForBlank()) {
    GlyphDrawProps plain;
    OdGePoint2d advance(0.0, 0.0);
    const double fallbackAbove = fallback->getAbove();
    if (fallback->drawCharacter(u' ', advance, nullptr, plain) == eOk && std::isfinite(advance.x) &&
        advance.x > 0.0 && std::isfinite(fallbackAbove) &&
        std::fabs(fallbackAbove) > OdGeDefaultTol)
      width = advance.x * above / fallbackAbove;
  }
  m_missingBlankWidth = width;
  return width;
}

// Asked for every character of every text: inline where it is asked.
[[gnu::always_inline]] inline const ShxGlyph* OdShxFont::publishedGlyph(
    OdUInt16 code, const GlyphDrawProps& props, bool extentsPass,
    const SequenceHandle* handle) const {
  // The same choice of slot and reuse as buildGlyphLocked, for the one case that changes nothing.
  if (!handle || code == 0 || code >= m_lowCodes.size() ||
      !isUnitScale(handle->scaleX, handle->scaleY))
    return nullptr;
  if (!m_lowCodesMade.load(std::memory_order_acquire) || m_lowCodesFrom != m_shapes.size())
    return nullptr;
  const ShxShapeEntry* entry = m_lowCodes[code];
  if (!entry) return nullptr;
  const bool measureOnly = props.flags & GlyphDrawProps::kMeasureOnly;
  if (measureOnly && !extentsPass) return nullptr;
  const int slot = ((props.flags & GlyphDrawProps::kVertical) ? 2 : 0) + (measureOnly ? 1 : 0);
  if (!entry->published[slot].load(std::memory_order_acquire)) return nullptr;
  return &entry->slots[slot];
}

std::size_t OdShxFont::publishedPlainGlyphs(std::span<const OdChar> text,
                                            const GlyphDrawProps& props, bool extentsPass,
                                            const SequenceHandle* handle,
                                            std::span<const ShxGlyph*> glyphs) const {
  // publishedGlyph's questions about the font, the run and the slot are the same for every
  // character: asked once. A published glyph leaves the run's scale as it is, so the answer
  // holds for each character in turn.
  if (text.empty() || text.size() > glyphs.size() || !handle ||
      !isUnitScale(handle->scaleX, handle->scaleY))
    return 0;
  if (!m_lowCodesMade.load(std::memory_order_acquire) || m_lowCodesFrom != m_shapes.size())
    return 0;
  const bool measureOnly = props.flags & GlyphDrawProps::kMeasureOnly;
  if (measureOnly && !extentsPass) return 0;
  const int slot = ((props.flags & GlyphDrawProps::kVertical) ? 2 : 0) + (measureOnly ? 1 : 0);
  // A code that is not plain, or whose glyph is not published, has no glyph there.
  const auto& published = m_plainPublished[std::size_t(slot)];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const OdChar c = text[i];
    if (c >= kPlainCodes) return 0;
    const ShxGlyph* glyph = published[c].load(std::memory_order_acquire);
    if (!glyph) return 0;
    glyphs[i] = glyph;
  }
  return text.size();
}

OdResult OdShxFont::drawGlyphToSink(OdUInt16 code, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                                    const GlyphDrawProps& props, SequenceHandle* handle) {
  // The lock covers the replay too: records rebuilt on every use are shared by all callers. A
  // published glyph is never rebuilt, so it is replayed without the lock.
  const ShxGlyph* published = publishedGlyph(code, props, false, handle);
  OdMutexAutoLock guard(published ? nullptr : &lock());
  const ShxGlyph* glyph = published ? published : buildGlyphLocked(code, props, false, handle);
  OdResult result = eOk;
  if (!glyph) {
    advance = OdGePoint2d(0, 0);
    result = eCharacterNotFound;
  } else {
    advance = glyph->advance;
    if (sink) {
      replay(
          *glyph,
          [&](OdInt32 n, const OdGePoint3d* p) { sink->drawPolyline(n, p, &kNormal, nullptr, -1); },
          [&](const OdGePoint3d& s, const OdGePoint3d& m, const OdGePoint3d& e) {
            sink->drawCircularArc3pt(s, m, e, kOdGiArcSimple, nullptr);
          },
          [&](const OdGePoint3d& c, double r) { sink->drawCircle(c, r, kNormal, nullptr); });
      const double a = getAbove();
      OdGePoint3d line[2] = {OdGePoint3d(-0.15 * a, 0, 0), OdGePoint3d(advance.x - 0.15 * a, 0, 0)};
      auto decorate = [&](OdUInt16 flag, double y) {
        if (!(props.flags & flag)) return;
        line[0].y = line[1].y = y;
        sink->drawPolyline(2, line, &kNormal, nullptr, -1);
      };
      decorate(GlyphDrawProps::kUnderline, -0.2 * a);
      decorate(GlyphDrawProps::kOverline, 1.2 * a);
      decorate(GlyphDrawProps::kStrikeThrough, 0.5 * a);
    }
  }
  advance.x *= props.trackingFactor;
  return result;
}

OdResult OdShxFont::drawGlyphInContext(OdUInt16 code, OdGePoint2d& advance, OdGiCommonDraw* context,
                                       const GlyphDrawProps& props, SequenceHandle* handle) {
  const bool extentsPass = context && context->regenerationKind() == kOdGiForExtents;
  const ShxGlyph* published = publishedGlyph(code, props, extentsPass, handle);
  OdMutexAutoLock guard(published ? nullptr : &lock());
  const ShxGlyph* glyph =
      published ? published : buildGlyphLocked(code, props, extentsPass, handle);
  if (!glyph) {
    advance = OdGePoint2d(0, 0);
    advance.x *= props.trackingFactor;
    return eCharacterNotFound;
  }
  advance = glyph->advance;
  if (context) {
    // Two points shared by the box diagonal and the decoration lines.
    OdGePoint3d line[2];
    if (!extentsPass) {
      replay(
          *glyph,
          [&](OdInt32 n, const OdGePoint3d* p) {
            context->plainGeometry().drawPolyline(n, p, &kNormal, -1);
          },
          [&](const OdGePoint3d& s, const OdGePoint3d& m, const OdGePoint3d& e) {
            context->plainGeometry().drawCircularArc3pt(s, m, e, kOdGiArcSimple);
          },
          [&](const OdGePoint3d& c, double r) {
            context->plainGeometry().drawCircle(c, r, kNormal);
          });
    } else if (hasExtentsBox(*glyph)) {
      line[0] = at(glyph->boxMin);
      line[1] = at(glyph->boxMax);
      context->plainGeometry().drawPolyline(2, line, nullptr, -1);
      // And the other diagonal: under a back slant the box's top left and bottom right corners
      // reach farthest out.
      line[0] = at(OdGePoint2d(glyph->boxMin.x, glyph->boxMax.y));
      line[1] = at(OdGePoint2d(glyph->boxMax.x, glyph->boxMin.y));
      context->plainGeometry().drawPolyline(2, line, nullptr, -1);
    }
    const double a = getAbove();
    const bool emptyBox = glyph->boxMin.x == glyph->boxMax.x && glyph->boxMin.y == glyph->boxMax.y;
    const bool oneSided = extentsPass && emptyBox;
    line[0].x = -0.15 * a;
    line[1].x = advance.x - 0.15 * a;
    line[0].z = line[1].z = 0.0;
    // In an extents pass an empty glyph's underline sets only the start height and its overline
    // only the end height, so together they span the decoration heights diagonally.
    if (props.flags & GlyphDrawProps::kUnderline) {
      line[0].y = -0.2 * a;
      if (!oneSided) line[1].y = -0.2 * a;
      context->plainGeometry().drawPolyline(2, line, &kNormal, -1);
    }
    if (props.flags & GlyphDrawProps::kOverline) {
      line[1].y = 1.2 * a;
      if (!oneSided) line[0].y = 1.2 * a;
      context->plainGeometry().drawPolyline(2, line, &kNormal, -1);
    }
    if (props.flags & GlyphDrawProps::kStrikeThrough) {
      line[0].y = line[1].y = 0.5 * a;
      context->plainGeometry().drawPolyline(2, line, &kNormal, -1);
    }
  }
  advance.x *= props.trackingFactor;
  return eOk;
}

bool OdShxFont::strokesOfPublishedGlyph(OdUInt16 code, const GlyphDrawProps& props,
                                        const SequenceHandle* handle, OdShxStrokeSink& strokes,
                                        OdGePoint2d& advance) const {
  if (props.flags & kDecorationFlags) return false;
  const ShxGlyph* glyph = publishedGlyph(code, props, false, handle);
  if (!glyph || !glyph->arcs.empty() || !glyph->circles.empty()) return false;
  advance = glyph->advance;
  if (!glyph->counts.empty()) strokes.addStrokes(glyph->counts, glyph->points.data());
  advance.x *= props.trackingFactor;
  return true;
}

bool OdShxFont::extentsOfPublishedGlyph(OdUInt16 code, const GlyphDrawProps& props,
                                        const SequenceHandle* handle, const OdGeMatrix3d& pen,
                                        OdShxGlyphBoxSink& boxes, OdGePoint2d& advance) const {
  if (props.flags & kDecorationFlags) return false;
  const ShxGlyph* glyph = publishedGlyph(code, props, true, handle);
  if (!glyph) return false;
  advance = glyph->advance;
  if (hasExtentsBox(*glyph)) boxes.addGlyphBox(pen, at(glyph->boxMin), at(glyph->boxMax));
  advance.x *= props.trackingFactor;
  return true;
}

OdResult OdShxFont::drawCharacter(OdUInt16 code, OdGePoint2d& advance, OdGiConveyorGeometry* sink,
                                  GlyphDrawProps& props) {
  return drawGlyphToSink(code, advance, sink, props, nullptr);
}

OdResult OdShxFont::drawCharacterInContext(OdUInt16 code, OdGePoint2d& advance,
                                           OdGiCommonDraw* context, GlyphDrawProps& props) {
  return drawGlyphInContext(code, advance, context, props, nullptr);
}

void OdShxFont::getDecorationGeometry(OdUInt16 code, OdGePoint2d& advance, OdGePoint3d* overline,
                                      OdGePoint3d* underline, GlyphDrawProps& props) {
  OdMutexAutoLock guard(lock());
  if (const ShxGlyph* glyph = buildGlyphLocked(code, props, false, nullptr)) {
    advance = glyph->advance;
    const double a = getAbove();
    const double x0 = -0.15 * a, x1 = x0 + advance.x;
    if ((props.flags & GlyphDrawProps::kUnderline) && underline) {
      underline[0] = OdGePoint3d(x0, -0.2 * a, 0);
      underline[1] = OdGePoint3d(x1, -0.2 * a, 0);
    }
    if ((props.flags & GlyphDrawProps::kOverline) && overline) {
      overline[0] = OdGePoint3d(x0, 1.2 * a, 0);
      overline[1] = OdGePoint3d(x1, 1.2 * a, 0);
    }
  }
  advance.x *= props.trackingFactor;
}
