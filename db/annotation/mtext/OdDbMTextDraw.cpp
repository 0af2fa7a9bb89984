// Drawing of multiline text: the background fill and the text frame, then every laid-out fragment
// through the text primitive and every stack bar as a two-point polyline, in the text's plane.
#include <cmath>
#include <memory>
#include <optional>
#include <typeinfo>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextBackground.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/annotation/mtext/OdMTextLayoutsAhead.h"
#include "db/annotation/mtext/OdThreadScratch.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"

namespace {
OdDbObjectId baseStyleId(const OdDbMTextImpl& record, const OdDbDatabase* db) {
  return record.m_styleId.isNull() && db ? db->idOfStandardTextStyle() : record.m_styleId;
}

// The formatting the contents start with: the text style's fonts and factors at the text's own
// height.
TextProps baseFormatting(const OdDbMTextImpl& record, const OdDbDatabase* db) {
  TextProps base;
  OdGiTextStyle& style = base.textStyle.edit();
  // One name shared by every text: no string made per text.
  static const OdString kFallbackFontName(u"txt");
  style.assignFontFileName(kFallbackFontName);
  odGiTextStyleFromStyleId(baseStyleId(record, db), style);
  // The text's own height rules, whatever height the style fixes.
  style.setTextSize(record.m_textHeight);
  return base;
}

// Flow 3 (top to bottom) and the two values that mean it in some files run vertically; flow by
// style (5) follows the style record's vertical flag.
bool flowsVertically(const OdDbMTextImpl& record, const OdDbDatabase* db) {
  const int flow = record.m_flowDirection;
  if (flow == 0 || flow == 3 || flow == 4) return true;
  if (flow < 5) return false;
  const OdDbObjectId styleId =
      record.m_styleId.isNull() && db ? db->idOfStandardTextStyle() : record.m_styleId;
  if (styleId.isNull()) return false;
  OdDbTextStyleTableRecordPtr style =
      OdDbTextStyleTableRecord::cast(styleId.openObject(OdDb::kForRead, true).get());
  return !style.isNull() && style->isVertical();
}
}  // namespace

OdMTextLayoutParams OdDbMTextImpl::layoutParams(const OdDbDatabase* db) const {
  OdMTextLayoutParams params;
  params.base = baseFormatting(*this, db);
  layoutBoxParams(db, params);
  return params;
}

void OdDbMTextImpl::layoutBoxParams(const OdDbDatabase* db, OdMTextLayoutParams& params) const {
  params.referenceWidth = m_width;
  params.attachment = m_attachment;
  params.lineSpacingStyle = m_lineSpacingStyle;
  params.lineSpacingFactor = m_lineSpacingFactor;
  params.definedHeight = m_definedHeight;
  params.columnType = m_columnType;
  params.columnCount = m_columnCount;
  params.columnWidth = m_columnWidth;
  params.gutter = m_gutter;
  params.autoHeight = m_autoHeight;
  params.columnHeights = m_columnHeights;
  params.vertical = flowsVertically(*this, db);
}

namespace {
// Where and how the text shows in one pass: its own values, or those of a per-scale record.
struct MTextShown {
  OdGePoint3d location;
  OdGeVector3d direction;
};

// A background fill or a text frame: their boxes come from the layout.
bool hasBackgroundBoxes(const OdDbMTextImpl& record) { return record.m_backgroundFlags & 0x11; }

// Fields show on their grey boxes while FIELDDISPLAY is on; measuring takes no part of them, and
// an exploded text keeps its words without them, as it does without its background fill.
bool fieldBoxesShown(const OdDbMText* text, const OdGiCommonDraw* draw) {
  const OdGiRegenType kind = draw->regenerationKind();
  if (kind == kOdGiForExtents || kind == kOdGiForExplode) return false;
  const OdGiContext* context = draw->drawContext();
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->database()).get() : nullptr;
  if (!db) db = text->hostDatabase();
  const OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  return host && host->getFIELDDISPLAY() != 0;
}

// A layout made while the text's extents were measured, for its display to draw: laying out
// measures every word, and the display would measure them again to the same result. The
// fragments are kept as runs, small enough for the memo to keep the texts of a whole drawing.
struct MTextLaidOutForDisplay final : OdDbPictureMemo::Made {
  OdMTextDrawRuns runs;
  // Only for a text with a background fill or frame, whose boxes it gives; without its placed
  // fragments, those being `runs`.
  std::unique_ptr<OdMTextLayout> layout;
  // The drawing whose fonts measured it.
  const OdRxObject* measuredIn = nullptr;

  std::size_t bytes() const override {
    std::size_t laidOut = 0;
    if (layout)
      laidOut =
          sizeof(OdMTextLayout) + layout->bars.capacity() * sizeof(OdMTextBar) +
          (layout->columnHeights.capacity() + layout->columnWidths.capacity()) * sizeof(double);
    return sizeof(*this) + runs.bytes() + laidOut;
  }
};

// The layout the text's measuring kept for its display, when `sameEveryPass` (the text's own
// values, not a per-scale or per-viewport variant) and a memo serves it; null otherwise. A
// measuring pass learns in `keepIn` where to keep what it lays out. The memo's owner promises
// the drawing does not change while it lives.
std::unique_ptr<MTextLaidOutForDisplay> keptLayout(const OdDbMText* text,
                                                   const OdGiCommonDraw* draw, bool sameEveryPass,
                                                   OdDbPictureMemo*& keepIn) {
  keepIn = nullptr;
  OdGiContext* context = draw->drawContext();
  OdDbPictureMemo* memo = sameEveryPass && context ? OdDbPictureMemo::serving(*text) : nullptr;
  if (!memo) return nullptr;
  if (draw->regenerationKind() == kOdGiForExtents) {
    keepIn = memo;
    return nullptr;
  }
  std::unique_ptr<OdDbPictureMemo::Made> made = memo->takeMade(*text);
  // The class is final: its type alone tells it, without a search of the class's bases.
  if (!made || typeid(*made) != typeid(MTextLaidOutForDisplay)) return nullptr;
  auto* kept = static_cast<MTextLaidOutForDisplay*>(made.get());
  if (kept->measuredIn != context->database()) return nullptr;
  made.release();
  return std::unique_ptr<MTextLaidOutForDisplay>(kept);
}

// The layout a text without background boxes is laid out into: only its runs are kept, so each
// thread lays text after text out into one layout and reuses its storage.
struct ReusedMTextLayout {
  OdMTextLayout layout;

  // Fragments hold fonts and styles: none outlives its layout.
  void endUse() {
    constexpr std::size_t kKeptFragments = 1024;
    if (layout.placed.capacity() > kKeptFragments)
      std::vector<TextProps>().swap(layout.placed);
    else
      layout.placed.clear();
    layout.lines.clear();
    layout.paragraphs.clear();
    layout.base = TextProps();
  }
};

// The text's layout made ahead for the zoom, or null: the caller lays it out.
std::unique_ptr<MTextLaidOutForDisplay> takeLaidOutAhead(const OdDbMText* text,
                                                         const OdGiCommonDraw* draw,
                                                         OdMTextLayoutsAhead& ahead) {
  OdGiContext* context = draw->drawContext();
  auto laid = std::make_unique<MTextLaidOutForDisplay>();
  if (!ahead.take(*text, context, laid->runs)) return nullptr;
  laid->measuredIn = context ? context->database() : nullptr;
  return laid;
}

// `ahead`: the layouts made ahead for the zoom, when they serve this text's measuring and had
// no layout of it.
std::unique_ptr<MTextLaidOutForDisplay> layOutForDisplay(const OdDbMText* text,
                                                         const OdGiCommonDraw* draw,
                                                         OdMTextLayoutParams& params,
                                                         OdMTextLayoutsAhead* ahead) {
  OdGiContext* context = draw->drawContext();
  auto laid = std::make_unique<MTextLaidOutForDisplay>();
  laid->measuredIn = context ? context->database() : nullptr;
  const OdDbMTextImpl& record = *OdDbMTextImpl::getImpl(text);
  const OdString contents = record.shownContents(text, params.hasTextField);
  if (!hasBackgroundBoxes(record)) {
    if (ahead) {
      // Loaded here as the layout would load them first; texts of the style may then go ahead.
      odLoadMTextBaseFonts(context, params.base.textStyle);
      ahead->styleLoaded(baseStyleId(record, text->hostDatabase()), params.base.textStyle);
    }
    const OdThreadScratchLease<ReusedMTextLayout> reused;
    OdMTextLayout& layout = (*reused).layout;
    odLayOutMText(context, contents, params, layout);
    odCollectMTextRuns(layout, laid->runs);
    return laid;
  }
  laid->layout = std::make_unique<OdMTextLayout>();
  odLayOutMText(context, contents, params, *laid->layout);
  odCollectMTextRuns(*laid->layout, laid->runs);
  laid->layout->placed = {};
  return laid;
}

// `makeParams` gives the layout's parameters; a display drawing a kept layout without a
// background asks for none.
template <class MakeParams>
void drawMTextShown(const OdDbMText* text, const OdGiCommonDraw* worldDraw, OdGiGeometry& geometry,
                    const MTextShown& shown, bool sameEveryPass, const MakeParams& makeParams) {
  const OdDbMTextImpl& record = *OdDbMTextImpl::getImpl(text);
  const OdCmEntityColor baseColor = text->entityColor();
  OdDbPictureMemo* keepIn = nullptr;
  std::unique_ptr<MTextLaidOutForDisplay> laid = keptLayout(text, worldDraw, sameEveryPass, keepIn);
  // A text laid out ahead needs no parameters of its own (its style's record is not opened).
  OdMTextLayoutsAhead* ahead =
      keepIn && !hasBackgroundBoxes(record) ? OdMTextLayoutsAhead::serving(*text) : nullptr;
  if (ahead) laid = takeLaidOutAhead(text, worldDraw, *ahead);
  std::optional<OdMTextLayoutParams> params;
  if (!laid || hasBackgroundBoxes(record)) {
    params.emplace(makeParams());
    params->base.color = baseColor;
    // The runs take their characters from the contents as soon as the text is laid out.
    params->placedInContents = true;
  }
  if (!laid) laid = layOutForDisplay(text, worldDraw, *params, ahead);

  const OdGeVector3d xAxis = shown.direction;
  const OdGeVector3d yAxis = record.m_normal.crossProduct(xAxis).normal();
  auto toWorld = [&](const OdGePoint3d& p) {
    return shown.location + xAxis * p.x + yAxis * p.y + record.m_normal * p.z;
  };
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();

  if (laid->layout && hasBackgroundBoxes(record)) {
    OdMTextBackgroundInput input;
    input.flags = record.m_backgroundFlags;
    input.scaleFactor = record.m_backgroundScaleFactor;
    input.isVertical = params->vertical;
    OdMTextBackgroundBoxes boxes;
    odMTextBackgroundBoxes(input, *params, *laid->layout, boxes);
    std::vector<OdGePoint3d> world;
    auto mapped = [&](const std::vector<OdGePoint3d>& points) -> const std::vector<OdGePoint3d>& {
      world.clear();
      for (const OdGePoint3d& p : points) world.push_back(toWorld(p));
      return world;
    };
    // An exploded text keeps its words; the fill box is no part of what it explodes into.
    if ((record.m_backgroundFlags & 0x01) && worldDraw->regenerationKind() != kOdGiForExplode) {
      OdCmEntityColor fill = record.m_backgroundFillColor.entityColor();
      // A fill without a colour of its own (a file that set the fill but gave no colour) takes
      // the drawing's background colour, as the background-colour flag asks.
      const bool noColour = record.m_backgroundFillColor.colorMethodByte() == 0xC8;
      if (((record.m_backgroundFlags & 0x02) || noColour) && worldDraw->drawContext() &&
          worldDraw->regenerationKind() != kOdGiForExtents) {
        const OdUInt32 rgb = worldDraw->drawContext()->screenBackground();
        fill = OdCmEntityColor(OdUInt8(rgb), OdUInt8(rgb >> 8), OdUInt8(rgb >> 16));
      }
      traits.assignTrueColor(fill);
      traits.assignFillType(kOdGiFillAlways);
      for (const std::vector<OdGePoint3d>& box : boxes.boxes)
        geometry.drawPolygon(4, mapped(box).data());
      traits.assignFillType(kOdGiFillNever);
      traits.assignTrueColor(ownColor);
    }
    if (record.m_backgroundFlags & 0x10) {
      if (!boxes.outline.empty()) {
        geometry.drawPolyline(OdInt32(boxes.outline.size()), mapped(boxes.outline).data());
      } else {
        for (const std::vector<OdGePoint3d>& box : boxes.boxes)
          geometry.drawPolyline(OdInt32(box.size()), mapped(box).data());
      }
    }
  }

  odDrawMTextRuns(worldDraw, geometry, laid->runs, baseColor, shown.location, xAxis,
                  record.m_normal,
                  !laid->runs.fieldBoxes.empty() && fieldBoxesShown(text, worldDraw));
  // The display draws the runs with their boxes: glyphs too small to draw show as those boxes.
  if (keepIn) keepIn->keepMade(*text, std::move(laid));
}
}  // namespace

bool OdDbMText::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdDbMTextImpl& record = *OdDbMTextImpl::getImpl(this);
  // Annotative text looks different per annotation scale: the viewport pass draws it.
  if (worldDraw->regenerationKind() <= kOdGiForExtents) {
    // Extents may be measured before the text was ever drawn: its filed records come in first.
    odDbTakeFiledScaleRecords(this, record.m_scaleRecordsTaken);
    if (record.isAnnotative(this)) {
      if (worldDraw->regenerationKind() < kOdGiForExtents) return false;
      // Extents take the drawing's current annotation scale.
      drawAtAnnotationScale(worldDraw, worldDraw->worldGeometry());
      return true;
    }
  }
  drawMTextShown(this, worldDraw, worldDraw->worldGeometry(),
                 MTextShown{record.m_location, record.m_direction}, true,
                 [&] { return record.layoutParams(hostDatabase()); });
  return true;
}

void OdDbMText::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  drawAtAnnotationScale(viewportDraw, viewportDraw->viewportGeometry());
}

void OdDbMText::drawAtAnnotationScale(const OdGiCommonDraw* draw, OdGiGeometry& geometry) const {
  const OdDbMTextImpl& record = *OdDbMTextImpl::getImpl(this);
  OdDbObjectContextData* context = nullptr;
  double factor = 1.0;
  if (!odAnnoScaleForDraw(draw, this, context, factor, false)) return;
  OdMTextLayoutParams params = record.layoutParams(hostDatabase());
  params.base.textStyle.edit().setTextSize(record.m_textHeight * factor);
  MTextShown shown{record.m_location, record.m_direction};
  if (const auto* scaled = dynamic_cast<const OdDbMTextObjectContextData*>(context);
      scaled && !scaled->fetchIsDefault()) {
    shown.location = scaled->m_location;
    if (!scaled->m_xDirection.isZeroLength()) shown.direction = scaled->m_xDirection.normal();
    params.attachment = scaled->m_attachment;
    params.referenceWidth = scaled->m_definedWidth;
    params.definedHeight = scaled->m_definedHeight;
    if (scaled->m_columnType != 0) {
      params.columnType = scaled->m_columnType;
      params.columnCount = scaled->m_columnCount;
      params.columnWidth = scaled->m_columnWidth;
      params.gutter = scaled->m_gutter;
      params.autoHeight = scaled->m_autoHeight;
      params.columnHeights = scaled->m_columnHeights;
    }
  } else if (factor != 1.0) {
    // Without a record of its own the box grows with the height.
    params.referenceWidth *= factor;
    params.definedHeight *= factor;
  }
  drawMTextShown(this, draw, geometry, shown, false, [&] { return params; });
}

void odDrawMTextFragments(OdGiWorldDraw* worldDraw, const OdMTextLayout& layout,
                          const OdCmEntityColor& baseColor, const OdGePoint3d& location,
                          const OdGeVector3d& xAxis, const OdGeVector3d& normal) {
  odDrawMTextFragments(worldDraw, worldDraw->worldGeometry(), layout, baseColor, location, xAxis,
                       normal);
}

void odDrawMTextFragments(const OdGiCommonDraw* worldDraw, OdGiGeometry& geometry,
                          const OdMTextLayout& layout, const OdCmEntityColor& baseColor,
                          const OdGePoint3d& location, const OdGeVector3d& xAxis,
                          const OdGeVector3d& normal) {
  OdMTextDrawRuns runs;
  odCollectMTextRuns(layout, runs);
  odDrawMTextRuns(worldDraw, geometry, runs, baseColor, location, xAxis, normal);
}

OdDbObjectId odMTextBaseStyleId(const OdDbMText& text) {
  return baseStyleId(*OdDbMTextImpl::getImpl(&text), text.hostDatabase());
}

bool odMTextLayoutAheadInput(const OdDbMText& text, OdMTextLayoutParams& params, OdString& contents,
                             OdDbObjectId& styleId, double& height) {
  const OdDbMTextImpl& record = *OdDbMTextImpl::getImpl(&text);
  // A field's value is composed as the text is laid out.
  if (hasBackgroundBoxes(record) || text.ownsFieldDictionary()) return false;
  // As the text's measuring does first.
  odDbTakeFiledScaleRecords(&text, record.m_scaleRecordsTaken);
  if (record.isAnnotative(&text)) return false;
  record.layoutBoxParams(text.hostDatabase(), params);
  params.base.color = text.entityColor();
  params.placedInContents = true;
  contents = record.m_contents;
  styleId = baseStyleId(record, text.hostDatabase());
  height = record.m_textHeight;
  return true;
}

bool odMTextNamesFont(const OdString& contents) {
  const OdChar* chars = contents.c_str();
  const int length = contents.getLength();
  for (int i = 0; i + 1 < length; ++i)
    if (chars[i] == u'\\' && (chars[i + 1] == u'f' || chars[i + 1] == u'F')) return true;
  return false;
}
