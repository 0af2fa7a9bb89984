/*
 * Lays text out along an arc one character at a time, draws it, stores it in DWG and DXF, and
 * keeps it in step with the arc it is bound to. layOut computes a placement for each character in
 * the arc's own plane with the centre at the origin; drawInWorldImpl runs it when no placements
 * are held and moves the results into the world. The placements are a cache over the other fields,
 * so code that changes a field must clear them. The text holds its own copy of the arc's geometry,
 * which setArcId takes once and arcModified takes again whenever the arc changes.
 */
#include "db/annotation/text/OdDbArcAlignedText.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include "db/annotation/dimensions/OdDbExplodeForSave.h"
#include "db/annotation/text/OdDbTextStyleLookup.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdGiDrawObjectForExplodeMText.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/entities/curves/OdDbArc.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbArcAlignedText, OdDbEntity, OdDbArcAlignedTextImpl,
                          u"AcDbArcAlignedText")

namespace {
// Written as the DXF subclass marker and looked for on reading, so both sides must use the same
// string.
const OdChar* const kArcAlignedTextSubclass = u"AcDbArcAlignedText";
// A text longer than this is not laid out character by character: nobody bends a book round
// an arc, and a hostile file must not make the drawing loop without end.
constexpr std::size_t kMostCharacters = 4096;

// Gives a writable record even for a const text; that is what lets drawing, a const operation,
// fill the placement cache.
OdDbArcAlignedTextImpl* recordOf(const OdDbArcAlignedText* text) {
  return static_cast<OdDbArcAlignedTextImpl*>(OdDbObjectImpl::getImpl(text));
}

// The characters of the text, each with its escape: "\U+XXXX" and "\M+NXXXX" count as one, as
// does a surrogate pair.
std::vector<OdString> splitCharacters(const OdString& text) {
  // "A\U+00B0B" gives the three entries "A", "\U+00B0" and "B". Characters beyond the limit are
  // left out.
  std::vector<OdString> out;
  const OdChar* chars = text.c_str();
  const int n = text.getLength();
  for (int i = 0; i < n && out.size() < kMostCharacters;) {
    int take = 1;
    // The seven units of the escape must all be there, the last at i + 6. A cut-off "\U+00" falls
    // through and is split unit by unit.
    if (chars[i] == u'\\' && i + 6 < n + 0 && (chars[i + 1] == u'U' || chars[i + 1] == u'u') &&
        chars[i + 2] == u'+')
      take = 7;
    else if (chars[i] == u'\\' && i + 7 < n + 0 && (chars[i + 1] == u'M' || chars[i + 1] == u'm') &&
             chars[i + 2] == u'+')
      take = 8;
    else if (chars[i] >= 0xD800 && chars[i] < 0xDC00 && i + 1 < n)
      take = 2;
    take = std::min(take, n - i);
    out.emplace_back(chars + i, take);
    i += take;
  }
  return out;
}

// Turns about the z axis, counter-clockwise for a positive angle, and leaves z as it is.
OdGeVector3d turned(const OdGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// A ratio that rounding pushes just past 1 would make asin return NaN and spoil all later
// positions; clamped, it gives a quarter turn.
double safeAsin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }

// Seven significant digits: 1234.56789 is kept as "1234.568". The DWG code stores heights,
// spacings and offsets this way, so they come back rounded.
OdString realAsString(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return OdString(buffer);
}

// Text that is no number gives 0, as strtod does, and so do infinities and NaN.
double realFromString(const OdString& text) {
  const std::string bytes = text.toUtf8().c_str();
  const double value = std::strtod(bytes.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// The centre, radius, both angles and the normal are copied together, since the angles only mean
// something in the plane of that normal.
void copyArcGeometry(OdDbArcAlignedTextImpl* record, const OdDbArc* arc) {
  record->m_center = arc->centerPoint();
  record->m_radius = arc->radiusValue();
  record->m_startAngle = arc->startAngleValue();
  record->m_endAngle = arc->endAngleValue();
  record->m_normal = arc->normalValue();
}

// The notification comes from the arc the text is bound to, and is no echo of a read or an
// undo: a drawing being read or undone already holds the text as it belongs to the arc.
bool heardFromBoundArc(const OdDbArcAlignedTextImpl* record, const OdDbObject* object) {
  if (!object || record->m_arcId.isNull() || object->selfId() != record->m_arcId) return false;
  const OdDbDatabase* db = object->hostDatabase();
  return !object->isUndoing() && !(db && db->isBeingLoaded());
}

// An object still being read may have no database yet, so the filer's stands in.
OdDbDatabase* databaseOf(const OdDbObject* object, const OdDbFiler* filer) {
  return object->hostDatabase() ? object->hostDatabase() : filer->database();
}

// Files before 2007 hold the characters as 8 bits: those of a text with its own big font are in
// the big font's code page.
OdString textForFiler(const OdDbArcAlignedText* object, const OdDbFiler* filer) {
  const OdDbArcAlignedTextImpl* r = recordOf(object);
  if (!odFilerHoldsEightBitText(filer)) return r->m_text;
  return odTextForBigFontFile(r->m_text, databaseOf(object, filer), r->m_bigFontName);
}

// Needs both m_text and m_bigFontName already read, since the font name chooses the code page.
void takeTextFromFiler(OdDbArcAlignedText* object, const OdDbFiler* filer) {
  OdDbArcAlignedTextImpl* r = recordOf(object);
  if (odFilerHoldsEightBitText(filer))
    r->m_text = odTextFromBigFontFile(r->m_text, databaseOf(object, filer), r->m_bigFontName);
}

}  // namespace

// ---- layout ----

void OdDbArcAlignedTextImpl::layOut(OdGiContext* context, const OdGiTextStyle& style, double h) {
  // Measures the characters first, then finds the angles b0 and b1 the text spans, then steps a
  // direction u from one character to the next. An early return leaves the placements empty, so
  // nothing is drawn and the next draw tries again.
  m_placements.clear();
  const std::vector<OdString> characters = splitCharacters(m_text);
  if (characters.empty() || !std::isfinite(m_radius) || !std::isfinite(h)) return;
  // Alignment 1 spreads the characters over the whole arc, so the spacing follows from the room
  // and the stored one is not used.
  const double s = m_alignment == 1 ? 0.0 : m_charSpacing;
  const double a0 = m_startAngle;
  double a1 = m_endAngle;
  if (!std::isfinite(a0) || !std::isfinite(a1)) return;
  // Brings the end past the start by whole turns: from 270 to 90 degrees the end becomes 450, a
  // span of 180.
  if (a1 < a0) a1 += std::ceil((a0 - a1) / Oda2PI) * Oda2PI;
  const bool counter = m_direction == 2;
  // In direction 2 the text runs counter-clockwise, so its first character is at the other end of
  // the arc. Swapping 2 and 3 keeps alignment 2 anchored at the first character and 3 at the last.
  int alignment = m_alignment;
  if (counter && alignment == 2)
    alignment = 3;
  else if (counter && alignment == 3)
    alignment = 2;
  // The baseline radius. With radius 10, offset 1 and height 2, side 1 gives 11 and the other side
  // 7. In direction 2 the characters' tops point to the centre, so the baseline moves out by the
  // height, to 13 or 9, and the text fills the same band.
  double r = m_side == 1 ? m_radius + m_offsetFromArc : m_radius - m_offsetFromArc - h;
  if (counter) r += h;
  // The angles below come from dividing by r, so a baseline shrunk to the centre has no layout.
  if (!(std::fabs(r) > 1e-10) || !std::isfinite(r)) return;

  std::vector<OdString> ordered = characters;
  if (m_reverseOrder) std::reverse(ordered.begin(), ordered.end());
  double total = 0.0;
  for (const OdString& c : ordered) {
    ArcCharPlacement p;
    p.text = c;
    OdGePoint3d minPoint, maxPoint, end;
    if (context)
      context->textExtentsBox(style, c.c_str(), c.getLength(), 0, minPoint, maxPoint, &end);
    const bool space = c == OdString(u" ");
    // A blank takes no width of its own and moves the text on by the character spacing alone. In
    // alignment 1 it takes part in the even spread like any other character.
    p.width = space ? 0.0 : std::max(0.0, maxPoint.x - minPoint.x);
    p.advance = end.x;
    p.minX = minPoint.x;
    // A character is a straight chord whose middle touches the baseline circle, so its corners lie
    // slightly farther out. For width 6 and r = 4 the corner distance is 5 and the chord spans 2 *
    // asin(3/5), about 73.7 degrees.
    p.distance = std::sqrt((p.width / 2) * (p.width / 2) + r * r);
    p.chordAngle = 2 * safeAsin(p.width / (2 * p.distance));
    total += 2 * safeAsin((p.width + s) / (2 * p.distance));
    m_placements.push_back(p);
  }
  // The total counts a spacing after each character; the one after the last is taken off.
  const double span = total - 2 * safeAsin(s / (2 * r));

  double b0 = 0.0, b1 = 0.0;
  // The offsets are lengths along the baseline, so dividing by r makes them angles: 2 at radius 10
  // is 0.2 radians. Alignment 1 uses both ends, 2 is fixed at the end angle, 3 at the start angle,
  // and 4 is centred. With another value the text begins at angle 0.
  switch (alignment) {
    case 1: {
      const double o = m_endAngle < m_startAngle ? m_rightOffset + m_leftOffset : m_rightOffset;
      b0 = a0 + o / r;
      b1 = a1 - m_leftOffset / r;
      break;
    }
    case 2:
      b1 = a1 - m_leftOffset / r;
      b0 = b1 - span - (counter ? m_placements.back().chordAngle : 0.0);
      break;
    case 3:
      b0 = a0 + m_rightOffset / r;
      b1 = b0 + span;
      break;
    case 4:
      b0 = a0 + (a1 - a0) / 2 - span / 2;
      b1 = b0 + span;
      break;
    default:
      break;
  }
  // The sense in which u turns: counter-clockwise from b0, or clockwise from b1.
  const double q = counter ? 1.0 : -1.0;
  OdGeVector3d u = turned(OdGeVector3d::kXAxis, counter ? b0 : b1);
  const std::size_t n = m_placements.size();
  // The angle from one character's middle to the next one's. A range of 1.0 with a first chord of
  // 0.1 and four characters gives 0.3. A single character has no gap and stays where the text
  // begins.
  const double gap =
      alignment == 1 && n >= 2 ? (b1 - b0 - m_placements.front().chordAngle) / double(n - 1) : 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    ArcCharPlacement& p = m_placements[i];
    // u points at the character's starting corner, but the baseline must be tangent at its middle,
    // half a chord further on. phi is that half: atan(3/4), about 36.9 degrees, in the example of
    // width 6 and r = 4.
    const double phi = std::atan((p.width / 2) / r);
    p.textDirection = -q * turned(u.crossProduct(OdGeVector3d::kZAxis), q * phi);
    p.position = OdGePoint3d::kOrigin + u * p.distance;
    if (m_underline) {
      p.hasUnderline = true;
      const OdGeVector3d up = p.textDirection.crossProduct(-OdGeVector3d::kZAxis).normal();
      // The underline sits a fifth of the height below the baseline.
      const OdGePoint3d base = p.position + up * (-0.2 * h);
      // SHX text is underlined under its ink. Other fonts are underlined over the full advance, so
      // that the pieces under neighbouring characters cover the room between the glyphs too.
      const double start = m_shxFont ? p.minX : std::min(p.minX, 0.0);
      const double length = m_shxFont ? p.width : p.advance;
      p.underlineStart = base + p.textDirection * start;
      p.underlineEnd = p.underlineStart + p.textDirection * length;
    }
    // Half of this chord minus half of the next turns the middle-to-middle gap into a step between
    // starting corners, which is what u needs when widths differ.
    double step;
    if (alignment == 1)
      step = i + 1 < n ? p.chordAngle / 2 - m_placements[i + 1].chordAngle / 2 + gap : 0.0;
    else
      step = 2 * safeAsin((p.width + s) / (2 * p.distance));
    u = turned(u, q * step);
  }
}

// Settles style, font and height before the layout, because the measured widths and the baseline
// radius depend on them. Placements already held are drawn as they are, without measuring again.
bool OdDbArcAlignedText::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  OdDbArcAlignedTextImpl* record = recordOf(this);
  OdDbObjectId styleId = record->m_styleId;
  if (styleId.isNull() && hostDatabase()) styleId = hostDatabase()->idOfStandardTextStyle();
  OdGiTextStyle style;
  style.assignFontFileName(u"txt");
  odGiTextStyleFromStyleId(styleId, style);
  double h = record->m_textHeight;
  // A text without a height of its own takes the style's.
  if (std::fabs(h) < 1e-10) h = style.textSize();
  if (!std::isfinite(h)) return true;
  // The text's own font replaces the style's. A big font is only applied along with an SHX font.
  if (!record->m_fontName.isEmpty()) {
    if (record->m_shxFont) {
      style.assignFontFileName(record->m_fontName);
      if (!record->m_bigFontName.isEmpty()) style.assignBigFontFileName(record->m_bigFontName);
    } else {
      style.assignTypeface(record->m_fontName, record->m_bold, record->m_italic, record->m_charset,
                           record->m_pitchAndFamily);
    }
  }
  // Set after the style lookup so that the text's own height and width factor win over the
  // style's; the style's slant is dropped.
  style.setTextSize(h);
  style.assignXScale(record->m_widthFactor);
  style.assignObliqueAngle(0.0);
  OdGiContext* context = worldDraw->drawContext();
  if (record->m_placements.empty()) record->layOut(context, style, h);

  // The matrices apply from right to left: a placement is first turned from the arc's plane into
  // the world, then moved to the centre. The move affects points only, so text directions are just
  // turned.
  OdGeMatrix3d frame = OdGeMatrix3d::planeToWorld(record->m_normal);
  frame = OdGeMatrix3d().setToTranslation(record->m_center - OdGePoint3d::kOrigin) * frame;
  const OdGeVector3d normal = record->m_normal.normal();
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  for (const ArcCharPlacement& p : record->m_placements) {
    geometry.drawText(frame * p.position, normal, frame * p.textDirection, p.text.c_str(),
                      p.text.getLength(), true, &style);
    if (p.hasUnderline) {
      const OdGePoint3d points[2] = {frame * p.underlineStart, frame * p.underlineEnd};
      geometry.drawPolyline(2, points);
    }
  }
  return true;
}

OdResult OdDbArcAlignedText::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  // An uneven scale would turn the arc into an ellipse, which a centre and one radius cannot hold.
  // Both refusals come before any field is changed.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  OdDbArcAlignedTextImpl* r = recordOf(this);
  OdGeVector3d normal = xform * r->m_normal;
  if (normal.isZeroLength()) return eCannotScaleNonUniformly;
  normal.normalize();
  // The angles are measured in the arc's plane, so they turn with it: each end's direction is
  // carried through the matrix and measured again in the new plane. A mirror runs the arc the
  // other way round, so its ends trade places.
  const OdGeMatrix3d oldPlane = OdGeMatrix3d::planeToWorld(r->m_normal);
  const OdGeMatrix3d newPlane = OdGeMatrix3d::worldToPlane(normal);
  auto carried = [&](double angle) {
    const OdGeVector3d along =
        newPlane * (xform * (oldPlane * turned(OdGeVector3d::kXAxis, angle)));
    return std::atan2(along.y, along.x);
  };
  double start = carried(r->m_startAngle), end = carried(r->m_endAngle);
  const OdGeVector3d x = xform * OdGeVector3d::kXAxis, y = xform * OdGeVector3d::kYAxis,
                     z = xform * OdGeVector3d::kZAxis;
  // A negative triple product of the transformed axes means the matrix mirrors.
  if (x.crossProduct(y).dotProduct(z) < 0.0) std::swap(start, end);
  r->m_center = xform * r->m_center;
  r->m_normal = normal;
  r->m_radius *= xform.scale();
  // atan2 gives angles from -pi to pi; negative ones are brought up by a full turn, so -90 degrees
  // is stored as 270.
  r->m_startAngle = start < 0.0 ? start + Oda2PI : start;
  r->m_endAngle = end < 0.0 ? end + Oda2PI : end;
  r->m_placements.clear();
  transformXdataByMatrix(xform);
  return eOk;
}

void OdDbArcAlignedText::closeHook() {
  OdDbEntity::closeHook();
  // Catches changes made while the text was open that did not clear the placements themselves.
  if (isModified()) recordOf(this)->m_placements.clear();
}

// ---- accessors ----

OdString OdDbArcAlignedText::textString() const {
  assertReadEnabled();
  return recordOf(this)->m_text;
}
void OdDbArcAlignedText::setTextString(const OdString& text) {
  assertWriteEnabled();
  recordOf(this)->m_text = text;
  recordOf(this)->m_placements.clear();
}
// Leaves the normal and the arc binding as they are, so a text still bound to an arc takes that
// arc's geometry again at its next change.
void OdDbArcAlignedText::setArcGeometry(const OdGePoint3d& center, double radius, double startAngle,
                                        double endAngle) {
  assertWriteEnabled();
  OdDbArcAlignedTextImpl* record = recordOf(this);
  record->m_center = center;
  record->m_radius = radius;
  record->m_startAngle = startAngle;
  record->m_endAngle = endAngle;
  record->m_placements.clear();
}
// These setters differ only in the field; each also drops the layout, since otherwise the next
// draw would show the old one. Values are stored unchecked.
#define KX_ARC_TEXT_SETTER(Name, Type, field) \
  void OdDbArcAlignedText::Name(Type value) { \
    assertWriteEnabled();                     \
    recordOf(this)->field = value;            \
    recordOf(this)->m_placements.clear();     \
  }
KX_ARC_TEXT_SETTER(setAlignment, int, m_alignment)
KX_ARC_TEXT_SETTER(setTextHeight, double, m_textHeight)
KX_ARC_TEXT_SETTER(setCharSpacing, double, m_charSpacing)
KX_ARC_TEXT_SETTER(setSide, int, m_side)
KX_ARC_TEXT_SETTER(setDirection, int, m_direction)
KX_ARC_TEXT_SETTER(setReverseOrder, bool, m_reverseOrder)
KX_ARC_TEXT_SETTER(setUnderline, bool, m_underline)
#undef KX_ARC_TEXT_SETTER
void OdDbArcAlignedText::setOffsets(double fromArc, double right, double left) {
  assertWriteEnabled();
  OdDbArcAlignedTextImpl* record = recordOf(this);
  record->m_offsetFromArc = fromArc;
  record->m_rightOffset = right;
  record->m_leftOffset = left;
  record->m_placements.clear();
}
OdDbObjectId OdDbArcAlignedText::arcId() const {
  assertReadEnabled();
  return recordOf(this)->m_arcId;
}
// Binds the text to an arc, or frees it when the id is null; a freed text keeps the geometry it
// last had. The new arc is opened and its kind checked before the old one is let go, so a wrong
// object throws with the old binding still whole.
void OdDbArcAlignedText::setArcId(const OdDbObjectId& arcId) {
  assertWriteEnabled();
  OdDbArcAlignedTextImpl* record = recordOf(this);
  // Setting the same arc again does not copy its geometry anew.
  if (arcId == record->m_arcId) return;
  OdDbArcPtr arc;
  if (!arcId.isNull()) {
    OdDbObjectPtr object = arcId.openObject(OdDb::kForRead);
    arc = OdDbArc::cast(object.get());
    if (arc.isNull()) throw OdError_NotThatKindOfClass();
  }
  // Only a text with an id can listen to an arc; a free-standing one just copies its geometry.
  const OdDbObjectId self = selfId();
  if (!self.isNull() && !record->m_arcId.isNull()) {
    OdDbObjectPtr old;
    // An old arc that can no longer be opened is passed over; the new binding goes ahead.
    if (record->m_arcId.tryOpenReferenced(old, OdDb::kForWrite, false) == eOk && !old.isNull())
      old->detachPersistentReactorId(self);
  }
  record->m_arcId = arcId;
  if (!arc.isNull()) {
    if (!self.isNull()) {
      // The arc was opened for reading and is raised to writing only here, because adding a
      // reactor changes it.
      arc->upgradeToWrite();
      arc->attachPersistentReactorId(self);
    }
    copyArcGeometry(record, arc.get());
  }
  record->m_placements.clear();
}

// Passes the notice on after the base class has had it; arcModified decides whether it concerns
// this text.
void OdDbArcAlignedText::modified(const OdDbObject* object) {
  OdDbEntity::modified(object);
  arcModified(object);
}

void OdDbArcAlignedText::erased(const OdDbObject* object, bool erasing) {
  OdDbEntity::erased(object, erasing);
  arcErased(object, erasing);
}

void OdDbArcAlignedText::arcModified(const OdDbObject* object) {
  assertIsNotifying();
  OdDbArcAlignedTextImpl* record = recordOf(this);
  // An erased text (one a save replaced by its pieces) follows nothing.
  if (isMarkedErased() || !heardFromBoundArc(record, object)) return;
  // A notification runs inside the arc's close, where nothing may throw: an object of another
  // kind under the arc's id (a damaged file) gives no geometry to follow.
  const auto* arc = dynamic_cast<const OdDbArc*>(object);
  if (!arc) return;
  // The arc's change reaches a text that is not open for writing, so it has to be raised before
  // its fields change.
  upgradeToWrite();
  copyArcGeometry(record, arc);
  record->m_placements.clear();
}

// The text outlives its arc: it keeps the last copied geometry and only loses the binding. A
// notice that the arc is restored is ignored, so nothing is bound again here.
void OdDbArcAlignedText::arcErased(const OdDbObject* object, bool erasing) {
  assertIsNotifying();
  OdDbArcAlignedTextImpl* record = recordOf(this);
  if (!erasing || isMarkedErased() || !heardFromBoundArc(record, object)) return;
  upgradeToWrite();
  record->m_arcId = OdDbObjectId();
}

// Empty until the text is drawn, and again after each change.
const std::vector<ArcCharPlacement>& OdDbArcAlignedText::placements() const {
  assertReadEnabled();
  return recordOf(this)->m_placements;
}

// ---- DWG ----

OdResult OdDbArcAlignedText::readDwgFields(OdDbDwgFiler* filer) {
  // The DWG fields carry no tags, so this sequence must match writeDwgFields item for item,
  // including which numbers travel as strings.
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbArcAlignedTextImpl* r = recordOf(this);
  r->m_placements.clear();
  r->m_textHeight = realFromString(filer->rdString());
  r->m_widthFactor = realFromString(filer->rdString());
  r->m_charSpacing = realFromString(filer->rdString());
  const OdString style = filer->rdString();
  r->m_fontName = filer->rdString();
  r->m_bigFontName = filer->rdString();
  r->m_text = filer->rdString();
  r->m_offsetFromArc = realFromString(filer->rdString());
  r->m_rightOffset = realFromString(filer->rdString());
  r->m_leftOffset = realFromString(filer->rdString());
  r->m_center = filer->rdPoint3d();
  r->m_radius = filer->rdDouble();
  r->m_startAngle = filer->rdDouble();
  r->m_endAngle = filer->rdDouble();
  r->m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this);
  r->m_textColorIndex = filer->rdInt32();
  r->m_charset = filer->rdInt16();
  r->m_pitchAndFamily = filer->rdInt16();
  r->m_shxFont = filer->rdInt16() != 0;
  r->m_bold = filer->rdInt16() != 0;
  r->m_italic = filer->rdInt16() != 0;
  r->m_underline = filer->rdInt16() != 0;
  r->m_alignment = filer->rdInt16();
  r->m_reverseOrder = filer->rdInt16();
  r->m_fileFlag = filer->rdInt16();
  r->m_side = filer->rdInt16();
  r->m_direction = filer->rdInt16();
  // Read as the kind it is written: a copy through memory must give back what it took.
  r->m_arcId = filer->rdHardPointerId();
  // Comes after the big font name and the text have both been read.
  takeTextFromFiler(this, filer);
  OdDbDatabase* db = databaseOf(this, filer);
  const OdDbObjectId id = odTextStyleIdByName(db, style);
  // The style is stored by name. A name the database does not know leaves the style the text
  // already had.
  if (!id.isNull()) r->m_styleId = id;
  return eOk;
}

void OdDbArcAlignedText::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const OdDbArcAlignedTextImpl* r = recordOf(this);
  filer->wrString(realAsString(r->m_textHeight));
  filer->wrString(realAsString(r->m_widthFactor));
  filer->wrString(realAsString(r->m_charSpacing));
  filer->wrString(odTextStyleNameOf(r->m_styleId));
  filer->wrString(r->m_fontName);
  filer->wrString(r->m_bigFontName);
  filer->wrString(textForFiler(this, filer));
  filer->wrString(realAsString(r->m_offsetFromArc));
  filer->wrString(realAsString(r->m_rightOffset));
  filer->wrString(realAsString(r->m_leftOffset));
  filer->wrPoint3d(r->m_center);
  filer->wrDouble(r->m_radius);
  filer->wrDouble(r->m_startAngle);
  filer->wrDouble(r->m_endAngle);
  filer->wrVector3d(r->m_normal);
  filer->wrInt32(r->m_textColorIndex);
  // The order in this list is the file order and must agree with the reads. The flags are cast
  // because the elements of a braced list in a loop must share one type.
  for (OdInt16 value :
       {r->m_charset, r->m_pitchAndFamily, OdInt16(r->m_shxFont), OdInt16(r->m_bold),
        OdInt16(r->m_italic), OdInt16(r->m_underline), r->m_alignment, r->m_reverseOrder,
        r->m_fileFlag, r->m_side, r->m_direction})
    filer->wrInt16(value);
  filer->wrHardPointerId(r->m_arcId);
}

// ---- DXF ----

OdResult OdDbArcAlignedText::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Data without this subclass is no error: the fields keep their values and the read succeeds.
  if (!filer->atSubclassData(kArcAlignedTextSubclass)) return eOk;
  OdDbArcAlignedTextImpl* r = recordOf(this);
  r->m_placements.clear();
  std::vector<OdUInt8> graphics;
  // Groups may come in any order, and a field whose group is missing keeps its value. The loop
  // stops ahead of extended data.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 1:
        r->m_text = filer->rdString();
        break;
      case 2:
        r->m_fontName = filer->rdString();
        break;
      case 3:
        r->m_bigFontName = filer->rdString();
        break;
      case 7: {
        OdDbDatabase* db = hostDatabase() ? hostDatabase() : filer->database();
        const OdDbObjectId id = odTextStyleIdByName(db, filer->rdString());
        if (!id.isNull()) r->m_styleId = id;
        break;
      }
      case 10:
        r->m_center = filer->rdPoint3d();
        break;
      case 40:
        r->m_radius = filer->rdDouble();
        break;
      case 41:
        r->m_widthFactor = filer->rdDouble();
        break;
      case 42:
        r->m_textHeight = filer->rdDouble();
        break;
      case 43:
        r->m_charSpacing = filer->rdDouble();
        break;
      case 44:
        r->m_offsetFromArc = filer->rdDouble();
        break;
      case 45:
        r->m_rightOffset = filer->rdDouble();
        break;
      case 46:
        r->m_leftOffset = filer->rdDouble();
        break;
      // DXF holds the angles in degrees and the record in radians: 180 in the file becomes pi.
      // writeDxfFields multiplies by the same constant.
      case 50:
        r->m_startAngle = filer->rdDouble() / OdaDegreesPerRadian;
        break;
      case 51:
        r->m_endAngle = filer->rdDouble() / OdaDegreesPerRadian;
        break;
      case 70:
        r->m_reverseOrder = filer->rdInt16();
        break;
      case 71:
        r->m_direction = filer->rdInt16();
        break;
      case 72:
        r->m_alignment = filer->rdInt16();
        break;
      case 73:
        r->m_side = filer->rdInt16();
        break;
      case 74:
        r->m_bold = filer->rdInt16() != 0;
        break;
      case 75:
        r->m_italic = filer->rdInt16() != 0;
        break;
      case 76:
        r->m_underline = filer->rdInt16() != 0;
        break;
      case 77:
        r->m_charset = filer->rdInt16();
        break;
      case 78:
        r->m_pitchAndFamily = filer->rdInt16();
        break;
      case 79:
        r->m_shxFont = filer->rdInt16() != 0;
        break;
      case 90:
        r->m_textColorIndex = filer->rdInt32();
        break;
      case 210:
        r->m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this);
        break;
      case 280:
        r->m_fileFlag = filer->rdInt16();
        break;
      case 330:
        r->m_arcId = filer->rdObjectId();
        break;
      default:
        r->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  // Must wait for the end of the loop, since the big font name in group 3 can follow the text in
  // group 1.
  takeTextFromFiler(this, filer);
  return eOk;
}

void OdDbArcAlignedText::writeDxfFields(OdDbDxfFiler* filer) const {
  // Each group code must stay paired with the same field as in readDxfFields. Heights, spacings
  // and offsets go out as doubles here, without the rounding of the DWG strings.
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const OdDbArcAlignedTextImpl* r = recordOf(this);
  filer->wrSubclassMarker(kArcAlignedTextSubclass);
  filer->wrString(1, textForFiler(this, filer));
  filer->wrString(2, r->m_fontName);
  filer->wrString(3, r->m_bigFontName);
  filer->wrString(7, odTextStyleNameOf(r->m_styleId));
  filer->wrPoint3d(10, r->m_center);
  filer->wrDouble(40, r->m_radius);
  filer->wrDouble(41, r->m_widthFactor);
  filer->wrDouble(42, r->m_textHeight);
  filer->wrDouble(43, r->m_charSpacing);
  filer->wrDouble(44, r->m_offsetFromArc);
  filer->wrDouble(45, r->m_rightOffset);
  filer->wrDouble(46, r->m_leftOffset);
  filer->wrDouble(50, r->m_startAngle * OdaDegreesPerRadian);
  filer->wrDouble(51, r->m_endAngle * OdaDegreesPerRadian);
  filer->wrInt16(70, r->m_reverseOrder);
  filer->wrInt16(71, r->m_direction);
  filer->wrInt16(72, r->m_alignment);
  filer->wrInt16(73, r->m_side);
  filer->wrInt16(74, r->m_bold ? 1 : 0);
  filer->wrInt16(75, r->m_italic ? 1 : 0);
  filer->wrInt16(76, r->m_underline ? 1 : 0);
  filer->wrInt16(77, r->m_charset);
  filer->wrInt16(78, r->m_pitchAndFamily);
  filer->wrInt16(79, r->m_shxFont ? 1 : 0);
  filer->wrInt32(90, r->m_textColorIndex);
  filer->wrVector3d(210, r->m_normal);
  filer->wrInt8(280, OdInt8(r->m_fileFlag));
  filer->wrObjectId(330, r->m_arcId);
}

OdResult OdDbArcAlignedText::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdGiDrawObjectForExplodeMText sink(hostDatabase(), OdDbObjectId());
  return sink.explodeEntity(this, pieces);
}

void OdDbArcAlignedTextImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                                   bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // For formats up to this version a text in a database is exploded into simpler geometry; one
  // outside a database is left as it is. The base class converts first, while the text is still
  // whole.
  if (version <= OdDb::vAC21 && object->isInDatabase()) odExplodeGeometryForSave(static_cast<OdDbEntity*>(object), true);
}
