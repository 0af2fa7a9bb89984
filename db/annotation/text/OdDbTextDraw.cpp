// Drawing a single-line text: the Gi text style from the style record and the text's own size,
// width and mirroring, the place and direction in world coordinates, the field display, and the
// justification that derives the insertion point from the alignment point by measuring.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
// The database the drawing context works for comes first, and the text's own is the fallback. Both
// can be missing, which is why the callers test the result before they ask it for system
// variables.
OdDbDatabase* databaseOf(const OdGiCommonDraw* draw, const OdDbObject* self) {
  if (draw && draw->drawContext()) {
    if (OdDbDatabase* db = OdDbDatabase::cast(draw->drawContext()->database()).get()) return db;
  }
  return self->hostDatabase();
}

// A text style with characters from right-to-left scripts needs their Windows character set.
int charsetNeeded(OdChar c) {
  // Returns -1 for a character that makes no demand, so Latin letters, digits and spaces leave the
  // style's character set alone.
  if (c >= 0x0590 && c <= 0x05FF) return 177;  // Hebrew
  if (c >= 0x0600 && c <= 0x06FF) return 178;  // Arabic
  return -1;
}

// The first character that needs another character set than the face has decides for the whole
// string, and the scan stops there. With set 0 and a text of "abc" followed by U+05D0, three
// characters return -1, the fourth needs 177, and the face is assigned again with 177. A style
// without a typeface name is left as it is.
void switchCharsetForText(OdGiTextStyle& style, const OdString& text) {
  if (text.isEmpty() || style.typeface().isEmpty()) return;
  OdString face;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.typefaceInfo(face, bold, italic, charset, pitch);
  for (int i = 0; i < text.getLength(); ++i) {
    const int needed = charsetNeeded(text[i]);
    if (needed < 0 || needed == charset) continue;
    // Another face: the fonts loaded for the style's own go with it, as when it came unloaded.
    style.setFont(OdRxObjectPtr());
    style.setBigFont(OdRxObjectPtr());
    style.setResolvedPaths(OdString(), OdString());
    style.assignTypeface(face, bold, italic, needed, pitch);
    return;
  }
}

// Extents of a string as the drawing context measures it (control codes interpreted), with
// the end of the pen.
struct Box {
  // The advance is where the pen stops, not where the ink ends: trailing spaces move the pen but
  // not max.x, and a last glyph may lean past it. The justification chooses between the two.
  OdGePoint3d min, max, end;
  double advance() const { return end.x; }
};

// A negative length stands for the whole string. Without a context nothing is measured and the box
// stays as constructed, so callers that divide by a measured size compare it with the tolerance
// first.
Box measure(OdGiContext* context, const OdGiTextStyle& style, const OdString& text,
            int length = -1) {
  Box box;
  if (!context) return box;
  if (length < 0) length = text.getLength();
  context->textExtentsBox(style, text.c_str(), length, 0, box.min, box.max, &box.end);
  return box;
}

// A measuring context bound to the database when no drawing supplies one.
OdGiContextPtr measuringContext(OdDbDatabase* db) {
  // The caller has to hold the returned pointer for as long as it measures, because justify() is
  // handed the bare context.
  OdSmartPtr<OdGiContextForDbDatabase> context = OdGiContextForDbDatabase::createViaClass();
  context->bindDatabase(db, false);
  return OdGiContextPtr(context.get());
}

// Turns the vector (x, y) counter-clockwise by an angle in radians: (1, 0) turned by a quarter
// becomes (0, 1).
OdGeVector2d rotated(double x, double y, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGeVector2d(x * c - y * s, x * s + y * c);
}

bool endsWithSpace(const OdString& text) {
  return text.getLength() > 0 && text[text.getLength() - 1] == u' ';
}

// The runs of a field-marked string in order, each with whether it is a field's text.
std::vector<std::pair<OdString, bool>> markedRuns(const OdString& marked) {
  // The marks themselves go into no run, and empty runs are dropped: "A%<12>%B" gives "A" (plain),
  // "12" (field) and "B" (plain). A ">%" met outside a field is kept as ordinary text, and a field
  // left open at the end of the string still counts as a field.
  std::vector<std::pair<OdString, bool>> runs;
  std::u16string run;
  bool inField = false;
  const int n = marked.getLength();
  auto flush = [&](bool wasField) {
    if (!run.empty()) runs.emplace_back(OdString(run), wasField);
    run.clear();
  };
  for (int i = 0; i < n; ++i) {
    if (i + 1 < n && marked[i] == u'%' && marked[i + 1] == u'<') {
      flush(inField);
      inField = true;
      ++i;
    } else if (i + 1 < n && marked[i] == u'>' && marked[i + 1] == u'%' && inField) {
      flush(true);
      inField = false;
      ++i;
    } else {
      run.push_back(char16_t(marked[i]));
    }
  }
  flush(inField);
  return runs;
}

// Tabs go as well as spaces here, while endsWithSpace() looks for a space alone.
OdString withoutTrailingSpace(OdString text) {
  int n = text.getLength();
  while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\t')) --n;
  return text.left(n);
}

// Removes every "%<" and ">%" of a field-marked string.
OdString withoutFieldMarks(OdString text) {
  text.replace(OdString(u"%<"), OdString());
  text.replace(OdString(u">%"), OdString());
  return text;
}
}  // namespace

// The style record is loaded first and the text's own values are laid over it, so the order
// matters: size, width and slant from the record are replaced, while its mirroring is combined
// with the text's.
void OdDbTextImpl::fillGiStyle(const OdDbObject* self, OdDbDatabase* db, OdGiTextStyle& style,
                               double size, double oblique, bool withFonts) const {
  const auto fromStyleId = withFonts ? odGiTextStyleWithFontsFromStyleId : odGiTextStyleFromStyleId;
  fromStyleId(styleIdOrStandard(self), style);
  // Text is never drawn with a shape file: such a style stands for the standard one.
  if (style.isShape() && db) {
    OdGiTextStyle standard;
    fromStyleId(db->idOfStandardTextStyle(), standard);
    style = standard;
  }
  style.setTextSize(size);
  style.assignXScale(std::fabs(m_widthFactor));
  style.assignObliqueAngle(oblique);
  // Either the text or its style can turn mirroring on; a cleared flag in the text does not cancel
  // the style's. The negative width then flips the result: a text flagged backward with width
  // factor -0.8 is drawn at scale 0.8 and reads forward again.
  const bool upsideDown = (m_generationFlags & kUpsideDown) || style.isUpsideDown();
  bool backward = (m_generationFlags & kBackward) || style.isBackward();
  // A negative width factor mirrors the text as well.
  if (m_widthFactor < -OdGeDefaultTol) backward = !backward;
  style.markUpsideDown(upsideDown);
  style.markBackward(backward);
}

// Lays a grey box behind each field's part of the text. The runs are measured one after another
// along the base line in the text's own units, and each box is carried to the world by one matrix
// that repeats the slant and mirroring the text itself gets.
void OdDbTextImpl::drawFieldBackgrounds(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                                        const OdString& marked, const OdGiTextStyle& style,
                                        const OdGePoint3d& position, const OdGeVector3d& direction,
                                        const OdGeVector3d& normal) const {
  OdGiContext* context = draw ? draw->drawContext() : nullptr;
  if (!context || direction.isZeroLength() || normal.isZeroLength()) return;
  // From the text's own units (x along the base line, y up) to the world: shear, mirrors, frame.
  OdGeMatrix3d shape;
  // Slants near 90 degrees get no shear, since the tangent runs off to infinity there. A backward
  // slant may be held as nearly a full turn: 345 degrees passes through the second test, as 360 -
  // 345 = 15 is below 85, and its tangent is -0.27.
  const double oblique = style.obliquingAngle();
  constexpr double kObliqueLimit = 1.4835298641951802;  // 85 degrees
  if (std::fabs(oblique) > OdGeDefaultTol && (oblique < kObliqueLimit || Oda2PI - oblique < kObliqueLimit))
    shape.entry[0][1] = std::tan(oblique);
  OdGeMatrix3d mirror;
  if (style.isBackward()) mirror.entry[0][0] = -1.0;
  if (style.isUpsideDown()) mirror.entry[1][1] = -1.0;
  shape.preMultBy(mirror);
  // The y axis is the normal crossed with the direction, which makes a right-handed frame whose x
  // axis is the base line and whose origin is the insertion point.
  const OdGeVector3d x = direction.normal(), z = normal.normal();
  OdGeMatrix3d frame;
  frame.setCoordSystem(position, x, z.crossProduct(x), z);
  const OdGeMatrix3d toWorld = frame * shape;

  // The boxes reach from the bottom to the top of "Ay/" in the style.
  const Box reference = measure(context, style, OdString(u"Ay/"));
  OdGiSubEntityTraits& traits = draw->entityTraits();
  // The traits are shared with the text drawn right after the boxes, so colour and fill are put
  // back at the end; otherwise the text would come out grey.
  const OdCmEntityColor savedColor = traits.currentTrueColor();
  const OdGiFillType savedFill = traits.currentFillType();
  traits.assignTrueColor(OdCmEntityColor(192, 192, 192));
  traits.assignFillType(kOdGiFillAlways);
  double pen = 0.0;
  for (const auto& [text, isField] : markedRuns(marked)) {
    // The pen moves by the whole run, but the box stops before trailing blanks. If each character
    // of "12 " is one unit wide, the box ends 2 units from the pen while the next run starts at 3.
    const Box whole = measure(context, style, text);
    if (isField) {
      const Box shown = measure(context, style, withoutTrailingSpace(text));
      // A glyph that reaches left of the pen widens the box; one that starts to the right of it
      // does not narrow it.
      const double left = pen + std::min(shown.min.x, 0.0), right = pen + shown.advance();
      OdGePoint3d corners[4] = {
          OdGePoint3d(left, reference.min.y, 0), OdGePoint3d(left, reference.max.y, 0),
          OdGePoint3d(right, reference.max.y, 0), OdGePoint3d(right, reference.min.y, 0)};
      for (OdGePoint3d& corner : corners) corner.transformBy(toWorld);
      geometry.drawPolygon(4, corners);
    }
    pen += whole.advance();
  }
  traits.assignTrueColor(savedColor);
  traits.assignFillType(savedFill);
}

// Both kinds of text end here, plain and field. Size, rotation, justification and points are
// collected first, from the text or from the record of the current scale, and the members are left
// untouched, so one text can be drawn at several scales in turn.
void OdDbTextImpl::drawTextString(const OdDbObject* self, OdGiGeometry& geometry,
                                  const OdGiCommonDraw* draw, const OdString& text, bool annotation,
                                  const OdString& marked) const {
  OdDbDatabase* db = databaseOf(draw, self);
  double size = std::fabs(m_height);
  double rotation = m_rotation;
  OdGePoint3d position = positionWcs();
  OdGePoint3d alignment = alignmentPointWcs();
  OdInt16 horizontalMode = m_horizontalMode;
  if (annotation && isAnnotative(self)) {
    OdDbObjectContextData* record = nullptr;
    double factor = 1.0;
    // False means that the text has nothing to show at this scale, so nothing is drawn.
    if (!odAnnoScaleForDraw(draw, self, record, factor, false)) return;
    // The factor applies whether or not the record is the default one: a height of 2.5 at a factor
    // of 50 is drawn 125 high.
    size = m_height * factor;
    // The default record's values are the text's own.
    const auto* scaled = dynamic_cast<const OdDbTextObjectContextData*>(record);
    if (scaled && !scaled->fetchIsDefault()) {
      rotation = scaled->rotation();
      horizontalMode = scaled->horizontalMode();
      // A record holds a flat point in the text's plane, so the elevation comes from the text
      // before the point is turned into world coordinates.
      position =
          odDbPlaneToWorld(m_normal, OdGePoint3d(scaled->position().x, scaled->position().y, elevation()));
      alignment = alignmentPointWcs(record);
    }
  }
  // A text without a height is drawn at the database's TEXTSIZE. Without a database the size stays
  // zero.
  if (size == 0.0 && db) size = db->getTEXTSIZE();
  OdGiTextStyle style;
  // The style has to be complete before the character set is switched, because the switch reads
  // the typeface the record supplied. An empty string skips the font loading.
  fillGiStyle(self, db, style, size, m_oblique, !text.isEmpty());
  switchCharsetForText(style, text);

  OdGeVector3d direction = OdGeVector3d::kXAxis;
  // A huge or NaN rotation fails this test and leaves the text along the x axis.
  if (std::fabs(rotation) < 1e16) {
    const OdGeVector2d d = rotated(1.0, 0.0, rotation);
    direction = OdGeVector3d(d.x, d.y, 0.0);
  }
  direction = odDbPlaneToWorld(m_normal, direction);
  OdGeVector3d normal = m_normal;
  // The boxes are drawn before the string so that they lie behind it. Plain text passes an empty
  // marked string and gets none.
  if (!marked.isEmpty())
    drawFieldBackgrounds(draw, geometry, marked, style, position, direction, normal);
  // Paper-oriented annotative text reads across the sheet whatever its rotation: it turns back
  // about its alignment point.
  if (annotation && draw && draw->regenerationKind() < kOdGiForExplode &&
      odIsAnnoPaperOriented(self)) {
    // A text placed by its insertion point alone turns about that point and needs no move. For the
    // others the vector to the alignment point is turned back: with position (10, -4), alignment
    // (10, 0) and a quarter turn, (0, 4) becomes (4, 0) and the text now starts at (6, 0) and
    // still ends at (10, 0).
    if (std::fabs(rotation) > OdGeDefaultTol && (horizontalMode != 0 || m_verticalMode != 0)) {
      const OdGeVector2d d = rotated(alignment.x - position.x, alignment.y - position.y, -rotation);
      position.x = alignment.x - d.x;
      position.y = alignment.y - d.y;
    }
    normal = OdGeVector3d::kZAxis;
    direction = OdGeVector3d::kXAxis;
    const auto* viewportDraw = dynamic_cast<const OdGiViewportDraw*>(draw);
    // With TILEMODE 0 a layout is current, and the viewport may look at the model from another
    // direction. Taking the axes from eye to model coordinates keeps the text level and facing the
    // viewer.
    if (viewportDraw && db && !db->getTILEMODE()) {
      const OdGeMatrix3d eyeToModel = viewportDraw->viewportInfo().eyeToModelMatrix();
      normal.transformBy(eyeToModel);
      direction.transformBy(eyeToModel);
    }
  }
  geometry.drawText(position, normal, direction, text.c_str(), text.getLength(), false, &style);
}

// Chooses the string: the field's text with its backgrounds, or the display string. The scale
// records are brought in first because the scale lookup in drawTextString() depends on them.
void OdDbTextImpl::drawText(const OdDbObject* self, OdGiGeometry& geometry,
                            const OdGiCommonDraw* draw, bool annotation) const {
  ensureScaleRecords(self);
  // For extents the field branch is skipped, so the grey boxes take no part in them.
  const bool forExtents = draw && draw->regenerationKind() == kOdGiForExtents;
  if (!forExtents && self->ownsFieldDictionary()) {
    OdDbDatabase* db = databaseOf(draw, self);
    OdDbHostAppServices* host = db ? db->appServices() : nullptr;
    OdDbFieldPtr field = OdDbField::cast(self->openFieldByName(u"TEXT").get());
    // With FIELDDISPLAY off the field is not consulted further and the display string is drawn
    // without boxes.
    if (!field.isNull() && host && host->getFIELDDISPLAY() != 0) {
      // The marked string is kept beside the stripped one, since its marks tell where the boxes
      // go. An empty field, "%<>%", shows as four dashes and has no run to put a box behind.
      const OdString marked = field->composeFieldCode(0x12);
      OdString shown = withoutFieldMarks(marked);
      if (shown.isEmpty()) shown = OdString(u"----");
      drawTextString(self, geometry, draw, shown, annotation, marked);
      return;
    }
  }
  drawTextString(self, geometry, draw, displayString(self), annotation);
}

bool OdDbText::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbTextImpl* impl = textImpl();
  impl->ensureScaleRecords(this);
  // Annotative text is drawn per viewport, at each viewport's scale.
  const bool annotative = impl->isAnnotative(this);
  // Returning false asks for a call of drawInViewportImpl() in each viewport. Extents and the
  // regeneration kinds after it have no such second pass to wait for, so the text is drawn here at
  // once.
  if (annotative && worldDraw->regenerationKind() < kOdGiForExtents) return false;
  impl->drawText(this, worldDraw->worldGeometry(), worldDraw, annotative);
  return true;
}

void OdDbText::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  // Passing true is right for plain text too, as drawTextString() checks for itself whether the
  // text is annotative before it applies a scale.
  textImpl()->drawText(this, viewportDraw->viewportGeometry(), viewportDraw, true);
}

// ---- justification
// ---------------------------------------------------------------------------------

void OdDbText::recomputeAlignmentPoints(OdDbDatabase* db) {
  assertWriteEnabled();
  OdDbTextImpl* impl = textImpl();
  // Modes outside the known ranges leave the text as it is, and this is tested before the
  // database, so such a text does not throw even when it belongs to none.
  if (impl->m_verticalMode < 0 || impl->m_verticalMode > 3 || impl->m_horizontalMode < 0 ||
      impl->m_horizontalMode > 5)
    return;
  if (!db) db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  // This pointer keeps the context alive while justify() measures through the bare one.
  OdGiContextPtr context = measuringContext(db);
  impl->justify(this, db, context.get());
}

// The modes follow DXF groups 72 and 73: h is 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5
// fit; v is 0 base line, 1 bottom, 2 middle, 3 top. Mostly the alignment point is given and the
// insertion point follows from it. In horizontal styles, aligned and fit take both points as given
// and derive rotation and size instead.
void OdDbTextImpl::justify(OdDbText* self, OdDbDatabase* db, OdGiContext* context) {
  OdDbTextImpl* impl = this;
  const int h = impl->m_horizontalMode;
  int v = impl->m_verticalMode;
  if (v < 0 || v > 3 || h < 0 || h > 5) return;

  const OdGeVector3d& normal = impl->m_normal;
  const OdGePoint3d alignment(impl->m_alignmentPoint.x, impl->m_alignmentPoint.y,
                              impl->elevation());
  const OdString text = impl->displayString(self);
  const int n = text.getLength();
  OdGiTextStyle style;
  // Measured without slant, which would shift the extents. The width factor is then set again with
  // its sign, where fillGiStyle() stored its absolute value.
  impl->fillGiStyle(self, db, style, impl->m_height, 0.0);
  style.assignXScale(impl->m_widthFactor);
  const bool shx = style.isShxFont();
  const bool backward = style.isBackward();
  const bool upsideDown = style.isUpsideDown();
  OdGeVector2d offset(0.0, 0.0);

  // Takes an offset from the alignment point in the unrotated, unmirrored text and stores the
  // resulting insertion point. For a right-justified text 30 wide, turned a quarter and aligned at
  // (100, 50), the offset (-30, 0) becomes (0, -30) and the text starts at (100, 20).
  auto place = [&](OdGeVector2d o, bool mirror) {
    if (mirror) {
      if (backward) o.x = -o.x;
      if (upsideDown) o.y = -o.y;
      o = rotated(o.x, o.y, impl->m_rotation);
    }
    impl->setTextPositionWcs(
        odDbPlaneToWorld(normal, OdGePoint3d(alignment.x + o.x, alignment.y + o.y, alignment.z)));
  };

  // In a vertical style the characters run down a column, so the offsets come from the box's
  // height instead of its width.
  if (style.isVertical()) {
    switch (h) {
      case 0:
        if (v != 0)
          place(OdGeVector2d(0.0, 0.0), false);
        else
          impl->setAlignmentPointWcs(odDbPlaneToWorld(normal, OdGePoint3d(0.0, 0.0, alignment.z)));
        return;
      case 2: {
        const Box box = measure(context, style, text);
        // The column ends at the alignment point: a box from -12 to 0 gives an offset of 12, so
        // the text starts 12 above. The default case below takes half of that and centres the
        // column.
        place(OdGeVector2d(0.0, -(box.min.y + box.max.y)), true);
        return;
      }
      case 3: {
        const OdGePoint3d position = impl->m_position;
        // Coinciding points give no direction. The text stands upright where it is and the
        // alignment point drops to the foot of the column; the local copy of the old alignment
        // point then serves as the insertion point.
        if (std::fabs(position.x - alignment.x) <= OdGeDefaultTol &&
            std::fabs(position.y - alignment.y) <= OdGeDefaultTol) {
          impl->m_rotation = 0.0;
          const Box box = measure(context, style, text);
          const double oy = -(box.min.y + box.max.y);
          impl->setAlignmentPointWcs(
              odDbPlaneToWorld(normal, OdGePoint3d(alignment.x, alignment.y - oy, alignment.z)));
          place(OdGeVector2d(0.0, 0.0), false);
          return;
        }
        // At size 1 the box height is the column's length per unit of text height. Points 12 apart
        // and a measured height of 4 give a text height of 3. The angle is zero when the insertion
        // point lies straight above the alignment point.
        style.setTextSize(1.0);
        const Box box = measure(context, style, text);
        const OdGeVector2d d(position.x - alignment.x, position.y - alignment.y);
        double angle = std::atan2(-d.x, d.y);
        if (backward) {
          angle += OdaPI;
          if (angle > Oda2PI) angle -= Oda2PI;
        }
        impl->m_rotation = angle;
        impl->m_widthFactor = 1.0;
        const double tall = box.max.y - box.min.y;
        if (std::fabs(tall) > OdGeDefaultTol) impl->m_height = d.length() / tall;
        return;
      }
      case 5:
        place(OdGeVector2d(0.0, 0.0), false);
        return;
      default: {
        const Box box = measure(context, style, text);
        place(OdGeVector2d(0.0, -(box.min.y + box.max.y) / 2.0), true);
        return;
      }
    }
  }

  // For left text on the base line the insertion point is the one that counts. The alignment point
  // goes back to the plane's origin at the same elevation, which also lets the compact DWG form
  // leave it out.
  if (h == 0 && v == 0) {
    impl->setAlignmentPointWcs(odDbPlaneToWorld(normal, OdGePoint3d(0.0, 0.0, alignment.z)));
    return;
  }
  // Left middle and left top need no measuring: the text starts at the alignment point's x and
  // moves down by half the height or all of it.
  if (h == 0 && v == 2) {
    place(OdGeVector2d(0.0, -impl->m_height / 2.0), true);
    return;
  }
  if (h == 0 && v == 3) {
    place(OdGeVector2d(0.0, -impl->m_height), true);
    return;
  }

  if (h == 3 || h == 5) {
    if (h == 3) style.setTextSize(1.0);
    style.assignXScale(1.0);
    const OdGePoint3d position = impl->m_position;
    if (std::fabs(position.x - alignment.x) <= OdGeDefaultTol &&
        std::fabs(position.y - alignment.y) <= OdGeDefaultTol) {
      impl->m_rotation = 0.0;
      impl->m_widthFactor = 1.0;
      return;
    }
    const OdGeVector2d d(alignment.x - position.x, alignment.y - position.y);
    const Box box = measure(context, style, text);
    double m = box.advance();
    // In an SHX font the pen runs on past the last glyph, so the ink's edge is used. After a
    // trailing space the advance is used, as the space would otherwise be lost.
    if (shx && (n < 1 || !endsWithSpace(text))) m = box.max.x;
    double angle = std::atan2(d.y, d.x);
    if (angle < 0.0) angle += Oda2PI;
    // Backward text runs against its direction, so a half turn makes it cover the same base line;
    // 270 degrees becomes 450 and is brought back to 90.
    if (backward) {
      angle += OdaPI;
      if (angle > Oda2PI) angle -= Oda2PI;
    }
    self->storeRotation(angle);
    if (h == 3) {
      impl->m_widthFactor = 1.0;
      if (std::fabs(m) > OdGeDefaultTol) self->storeHeight(d.length() / m);
    } else {
      impl->m_widthFactor = std::fabs(m) > OdGeDefaultTol ? d.length() / m : 1.0;
    }
    return;
  }

  const Box box = measure(context, style, text);
  if (h == 1 || h == 4) {
    // Middle justification ignores the stored vertical mode. The change is local and the member
    // keeps its value.
    if (h == 4) v = 2;
    double w;
    if (shx && n > 0) {
      // Adding the left gap centres the ink: with ink from 1 to 21 the width is 22 and the offset
      // -11, so the ink lies from -10 to 10.
      w = endsWithSpace(text) ? box.advance()
                              : (box.min.x > 0.0 ? box.max.x + box.min.x : box.max.x);
    } else {
      w = box.advance() + (box.min.x < 0.0 ? box.min.x : 0.0);
    }
    offset.x = -w / 2.0;
  } else if (h == 2) {
    // A trailing space counts as part of right-justified text, so the visible letters end short of
    // the alignment point.
    offset.x = (!shx || (n > 0 && endsWithSpace(text))) ? -box.advance() : -box.max.x;
  }
  switch (v) {
    case 1: {
      // How far the font reaches below the base line: the lowest point of a probe with
      // descenders, measured in the same style.
      const Box probe = measure(context, style, OdString(u"Ay/"));
      // The probe makes the bottom line the same for every string in the style, whether or not its
      // own letters have descenders.
      offset.y = std::fabs(probe.min.y);
      break;
    }
    case 2:
      // Middle text is centred on its measured box, the others on half the nominal height. A box
      // from -1 to 3 moves middle text down by 1, while a height of 3 moves the others down by
      // 1.5.
      offset.y = impl->m_horizontalMode == 4 ? -(box.max.y + box.min.y) / 2.0
                                             : offset.y - impl->m_height / 2.0;
      break;
    case 3:
      offset.y -= impl->m_height;
      break;
    default:
      break;
  }
  place(offset, true);
}
