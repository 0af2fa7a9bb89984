// Laying out and drawing a feature control frame. Its text is cut into rows (line breaks) and
// compartments ("%%v"); each compartment is laid out as multiline text and boxed with a gap of
// half the text height on both sides; rows are twice the text height, the first centred on the
// location. The layout works in the frame's own axes (x along the rows, y up, origin at the
// location) and is carried into place by the frame's direction and normal.
#include <algorithm>
#include <cmath>

#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/dimensions/OdDbGdtSymbols.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/OdGiTextServices.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFcf, OdDbEntity, OdDbFcfImpl, u"AcDbFcf")

namespace {
// Lengths and scales at or below this size count as zero, and an annotation scale this close to 1
// counts as 1:1.
constexpr double kFcfZero = 1e-10;
// Text beyond this many rows or compartments is not laid out: a frame from a file is small.
constexpr size_t kFcfMaxCells = 4096;

struct FcfPiece {
  OdMTextLayout text;
  OdGePoint3d at;  // frame units: where the laid-out text's location goes
  // A symbol drawn as strokes instead (frame units, in place).
  std::vector<std::vector<OdGePoint3d>> strokes;
};

// A stretch of a compartment: text laid out as multiline text, or one character of the symbol
// font drawn as strokes.
struct FcfRun {
  bool symbol = false;
  OdString text;
};

// Cuts a compartment into runs: the characters written in the symbol font become symbol runs,
// everything else (format codes too) stays text.
std::vector<FcfRun> fcfRuns(const OdString& cell) {
  // There is one text run from the start and a fresh one after each symbol, so runs.back() is
  // always a text run that can be added to. The runs left empty are skipped by layOutFcf. For
  // example "{\Fgdt;j}" becomes the text "{", the symbol "j" and the text "}", if j has strokes.
  std::vector<FcfRun> runs(1);
  // The font state at each open brace: a font switch inside a group ends with the group. A closing
  // brace without a partner leaves the state as it is.
  std::vector<bool> saved;
  bool inSymbols = false;
  const OdChar* p = cell.c_str();
  const int length = cell.getLength();
  for (int i = 0; i < length; ++i) {
    const OdChar c = p[i];
    if (c == u'{') {
      saved.push_back(inSymbols);
      runs.back().text += c;
      continue;
    }
    if (c == u'}') {
      if (!saved.empty()) {
        inSymbols = saved.back();
        saved.pop_back();
      }
      runs.back().text += c;
      continue;
    }
    // A switch to the symbol font is left out of the text, since strokes stand in for its
    // characters; a switch to another font is copied with its ';'. The index stops on the ';' and
    // the loop steps past it. Without a ';' the rest of the compartment is taken as the font name.
    if (c == u'\\' && i + 1 < length && (p[i + 1] == u'F' || p[i + 1] == u'f')) {
      const int end = cell.find(u';', i);
      const int stop = end < 0 ? length : end;
      const OdString name = cell.mid(i + 2, stop - i - 2);
      inSymbols = odIsGdtFontName(name);
      if (!inSymbols) runs.back().text += cell.mid(i, stop - i + 1);
      i = stop;
      continue;
    }
    // Other codes are copied as a pair, so an escaped brace is not mistaken for the start or end
    // of a group.
    if (c == u'\\' && i + 1 < length) {
      runs.back().text += c;
      runs.back().text += p[++i];
      continue;
    }
    OdGdtSymbol symbol;
    // A character of the symbol font that has no strokes falls through and stays in the text run.
    if (inSymbols && odGdtSymbolFor(c, symbol)) {
      runs.push_back(FcfRun{true, OdString(c, 1)});
      runs.emplace_back();
      continue;
    }
    runs.back().text += c;
  }
  return runs;
}

// Whether the symbol font is missing, so its characters are drawn as strokes.
bool fcfSymbolFontMissing(OdGiContext* context) {
  // Has the text services load a style that names the symbol font, then looks at the font file
  // they settled on: a substitute has another name, which shows that the font is missing. Without
  // text services it counts as missing too.
  OdGiTextServicesPtr services = odGiTextServices();
  if (services.isNull()) return true;
  OdGiTextStyle style;
  style.assignFontFileName(u"gdt");
  services->loadStyleFonts(style, context ? context->database() : nullptr);
  return !odIsGdtFontName(style.resolvedFontPath());
}

// A plain search of the text, made before fcfSymbolFontMissing so that a frame without the symbol
// font never causes a font load. Lower-casing first lets one pattern match both "\F" and "\f".
bool fcfUsesSymbolFont(const OdString& text) {
  OdString lower = text;
  lower.makeLower();
  return lower.find(OdString(u"\\fgdt")) >= 0;
}

// The result of layOutFcf, in frame units until toWorld is applied. `pieces` is one flat list in
// row order. `separators` holds, per row, the x of each vertical line from left to right, at least
// two of them. `halfHeights` runs parallel to it but can be one entry longer, because an empty
// last row is dropped from `separators` alone; loops over rows must therefore go by `separators`.
struct FcfLayout {
  std::vector<FcfPiece> pieces;
  std::vector<std::vector<double>> separators;
  std::vector<double> halfHeights;
  OdGeMatrix3d toWorld;
  double locationY = 0.0;
  // The first two rows share their first compartment: one symbol between them.
  bool mergedFirstCompartment = false;
};

// The characters a compartment shows, without its format codes and braces.
OdString fcfPlainText(const OdString& cell) {
  // Serves to compare the opening compartments of two rows regardless of their formatting:
  // "{\Fgdt;j}" and "j" both give "j". A lone backslash at the end is kept as a character.
  OdString plain;
  const OdChar* p = cell.c_str();
  const int length = cell.getLength();
  for (int i = 0; i < length; ++i) {
    const OdChar c = p[i];
    if (c == u'{' || c == u'}') continue;
    if (c != u'\\' || i + 1 >= length) {
      plain += c;
      continue;
    }
    const OdChar code = p[++i];
    if (code == u'\\' || code == u'{' || code == u'}') {
      plain += code;
      continue;
    }
    // Codes with a value run to their ';', the others are two characters long.
    if (OdString(u"FfHhCcAaQqTtWwp").find(code) >= 0) {
      const int end = cell.find(u';', i);
      i = end < 0 ? length : end;
    }
  }
  return plain;
}

// The rows of the text, each a list of compartment texts.
std::vector<std::vector<OdString>> fcfCells(const OdString& text) {
  // The result has at least one row with one compartment, even for an empty text, so callers can
  // index the first row without a check. "a%%vb\Pc" gives the rows {a, b} and {c}.
  std::vector<std::vector<OdString>> rows(1, std::vector<OdString>(1));
  size_t cells = 1;
  const OdChar* p = text.c_str();
  const int length = text.getLength();
  for (int i = 0; i < length && cells < kFcfMaxCells; ++i) {
    const OdChar c = p[i];
    // An escaped backslash is taken as a pair and stays escaped for the multiline layout. Read one
    // character at a time, its second half together with a following P would look like a line
    // break.
    if (c == u'\\' && i + 1 < length && (p[i + 1] == u'P' || p[i + 1] == u'\\')) {
      if (p[i + 1] == u'P') {
        rows.emplace_back(1);
        ++cells;
      } else {
        rows.back().back() += u"\\\\";
      }
      ++i;
      continue;
    }
    if (c == u'\n') {
      rows.emplace_back(1);
      ++cells;
      continue;
    }
    // A "%%v" at the very end opens an empty compartment, which the layout passes over.
    if (c == u'%' && i + 2 < length && p[i + 1] == u'%' && (p[i + 2] == u'v' || p[i + 2] == u'V')) {
      rows.back().emplace_back();
      ++cells;
      i += 2;
      continue;
    }
    rows.back().back() += c;
  }
  return rows;
}

// The base style starts from the "txt" font and is then filled from DIMTXSTY, or from the
// drawing's standard text style when that is null. `height` only fills in for a text size of zero;
// a style with a fixed size keeps it.
TextProps fcfBaseFormatting(const OdDimensionInfo& vars, const OdDbDatabase* db, double height) {
  TextProps base;
  base.textStyle.edit().assignFontFileName(u"txt");
  OdDbObjectId styleId = vars.dimtxsty;
  if (styleId.isNull() && db) styleId = db->idOfStandardTextStyle();
  odGiTextStyleFromStyleId(styleId, base.textStyle.edit());
  if (std::fabs(base.textStyle->textSize()) <= kFcfZero) base.textStyle.edit().setTextSize(height);
  return base;
}

// A drawing scale of 1 makes layOutFcf size the frame by DIMSCALE.
OdDbFcfPlacement fcfOwnPlacement(const OdDbFcfImpl& frame) {
  return OdDbFcfPlacement{frame.m_location, frame.m_direction, 1.0};
}

// Works row by row and, within a row, from left to right. The runs of a compartment are first
// placed from x = 0 to find their ink extent, then all moved to their final x, because the gap is
// measured from the ink and that is known only once every run is laid out.
FcfLayout layOutFcf(const OdDbFcfImpl& frame, const OdDimensionInfo& vars, OdGiContext* context,
                    const OdDbFcfPlacement& placement) {
  FcfLayout layout;
  // At an annotation scale DIMTXT is a size on paper, whatever DIMSCALE holds.
  const double factor = std::fabs(1.0 - placement.drawingScale) > kFcfZero ? placement.drawingScale
                        : std::fabs(vars.dimscale) <= kFcfZero             ? 1.0
                                                                           : vars.dimscale;
  const double textHeight = vars.dimtxt;
  // With DIMTXT 0.18 and a factor of 2 the gap is 0.18 and half a row is 0.36, so each row is 0.72
  // high.
  const double gap = 0.5 * textHeight * factor;
  const double half = textHeight * factor;
  OdMTextLayoutParams params;
  params.base = fcfBaseFormatting(vars, frame.database(),
                                  std::fabs(textHeight) > kFcfZero ? textHeight * factor : factor);
  params.attachment = 4;  // middle left: the text's middle on the row's middle line
  // The size the text really gets. It scales the symbol strokes and sets the width of an empty
  // row, and differs from DIMTXT times the factor where the text style has a fixed size.
  const double size = params.base.textStyle->textSize();

  OdGeVector3d xAxis = placement.direction;
  OdGeVector3d normal = frame.m_normal;
  // Vectors of zero length cannot be normalized, so the world X and Z axes take their place.
  if (xAxis.isZeroLength()) xAxis = OdGeVector3d::kXAxis;
  if (normal.isZeroLength()) normal = OdGeVector3d::kZAxis;
  xAxis.normalize();
  normal.normalize();
  // The cross product vanishes when the direction lies along the normal; a vector perpendicular to
  // the normal then serves as the Y axis.
  OdGeVector3d yAxis = normal.crossProduct(xAxis);
  if (yAxis.isZeroLength()) yAxis = normal.perpVector();
  yAxis.normalize();
  layout.toWorld.setCoordSystem(placement.location, xAxis, yAxis, normal);

  double middle = 0.0;
  bool lastRowEmpty = false;
  const std::vector<std::vector<OdString>> rows = fcfCells(frame.m_text);
  // Per row: the text of its first compartment with characters and where its pieces lie.
  struct FirstCompartment {
    OdString text;
    size_t begin = 0, end = 0;
  };
  // Indexed by row. A row without visible text keeps begin equal to end, which rules it out of the
  // merge below.
  std::vector<FirstCompartment> firsts(rows.size());
  const bool strokeSymbols = fcfUsesSymbolFont(frame.m_text) && fcfSymbolFontMissing(context);
  for (size_t r = 0; r < rows.size(); ++r) {
    // The first row's middle is at y = 0 and each further one a full row height lower.
    if (r > 0) middle -= 2.0 * half;
    std::vector<double> separators;
    double cursor = 0.0;
    for (const OdString& cell : rows[r]) {
      // An empty compartment gets no box, and neither does one whose runs lay out to nothing: the
      // next compartment takes its place.
      if (cell.isEmpty()) continue;
      std::vector<FcfPiece> pieces;
      double advance = 0.0, inkMin = 0.0, inkMax = 0.0;
      bool inked = false;
      const std::vector<FcfRun> runs = strokeSymbols ? fcfRuns(cell) : std::vector<FcfRun>{FcfRun{false, cell}};
      for (const FcfRun& run : runs) {
        FcfPiece piece;
        double from = 0.0, to = 0.0, width = 0.0;
        OdGdtSymbol symbol;
        if (run.symbol && odGdtSymbolFor(run.text.getAt(0), symbol)) {
          for (const std::vector<OdGePoint2d>& stroke : symbol.strokes) {
            std::vector<OdGePoint3d>& placed = piece.strokes.emplace_back();
            for (const OdGePoint2d& p : stroke) placed.emplace_back(advance + p.x * size, middle + p.y * size, 0.0);
          }
          to = symbol.advance * size;
          width = to;
        } else {
          if (run.text.isEmpty()) continue;
          odLayOutMText(context, run.text, params, piece.text);
          if (piece.text.placed.empty()) continue;
          from = piece.text.inkMin.x;
          to = piece.text.inkMax.x;
          width = piece.text.actualWidth;
          piece.at = OdGePoint3d(advance, middle, 0.0);
        }
        // The first run sets both limits. Starting from the zeros instead would count the blank
        // space before the first ink as part of the compartment.
        inkMin = inked ? std::min(inkMin, advance + from) : advance + from;
        inkMax = inked ? std::max(inkMax, advance + to) : advance + to;
        inked = true;
        advance += width;
        pieces.push_back(std::move(piece));
      }
      if (!inked) continue;
      // The left edge is added only with the first compartment that shows something, so a row of n
      // such compartments ends up with n + 1 separators.
      if (separators.empty()) {
        separators.push_back(cursor);
        firsts[r].text = cell;
        firsts[r].begin = layout.pieces.size();
        firsts[r].end = layout.pieces.size() + pieces.size();
      }
      // Blank space before the ink is taken out, so that the ink starts one gap after the
      // separator. With cursor 0, gap 0.09 and ink from 0.02 to 0.5, x is 0.07 and the next
      // separator stands at 0.66. Ink left of zero is not made up for and reaches into the gap.
      const double x = cursor + gap - std::max(0.0, inkMin);
      for (FcfPiece& piece : pieces) {
        piece.at.x += x;
        for (std::vector<OdGePoint3d>& stroke : piece.strokes)
          for (OdGePoint3d& p : stroke) p.x += x;
        layout.pieces.push_back(std::move(piece));
      }
      cursor = x + inkMax + gap;
      separators.push_back(cursor);
    }
    lastRowEmpty = separators.empty();
    // A row without text still gets a box, one text size wide.
    if (separators.empty()) separators = {cursor, cursor + size};
    layout.separators.push_back(std::move(separators));
    layout.halfHeights.push_back(half);
  }
  // A line break at the end of the text leaves an empty last row, which is dropped. A sole row
  // stays even when empty, so at least one row remains.
  if (lastRowEmpty && layout.separators.size() > 1) layout.separators.pop_back();
  // A composite frame: the first two rows open with the same single symbol, which is drawn once,
  // centred between them, in one compartment two rows high.
  if (firsts.size() >= 2 && layout.separators.size() >= 2 && firsts[0].end > firsts[0].begin &&
      firsts[1].end > firsts[1].begin) {
    const OdString first = fcfPlainText(firsts[0].text), second = fcfPlainText(firsts[1].text);
    if (first.getLength() == 1 && first.getAt(0) != 0 && first == second) {
      layout.mergedFirstCompartment = true;
      // The second row's symbol moves up half a row, onto the edge between the rows: with half
      // 0.36, from -0.72 to -0.36. Only then is the first row's symbol removed, since the erase
      // shifts the indices of the pieces after it and firsts[1] would no longer fit.
      for (size_t i = firsts[1].begin; i < firsts[1].end; ++i) {
        FcfPiece& piece = layout.pieces[i];
        piece.at.y += layout.halfHeights[1];
        for (std::vector<OdGePoint3d>& stroke : piece.strokes)
          for (OdGePoint3d& p : stroke) p.y += layout.halfHeights[1];
      }
      layout.pieces.erase(layout.pieces.begin() + std::ptrdiff_t(firsts[0].begin),
                          layout.pieces.begin() + std::ptrdiff_t(firsts[0].end));
    }
  }
  return layout;
}


void drawFcfLine(OdGiGeometry& geometry, const OdGeMatrix3d& toWorld, double x0, double y0,
                 double x1, double y1) {
  const OdGePoint3d points[2] = {toWorld * OdGePoint3d(x0, y0, 0.0), toWorld * OdGePoint3d(x1, y1, 0.0)};
  geometry.drawPolyline(2, points);
}
}  // namespace

OdDimensionInfo OdDbFcf::effectiveDimensionVariables() const {
  assertReadEnabled();
  return odEffectiveDimensionVariables(this, OdDbFcfImpl::getImpl(this)->m_dimStyleId);
}

bool OdDbFcf::drawsPerScale() const {
  const OdDbFcfImpl& frame = *OdDbFcfImpl::getImpl(this);
  // The filed records have to be in memory before the set is tested, or a frame whose records are
  // still only filed would pass for one without any.
  odDbTakeFiledScaleRecords(this, frame.m_scaleRecordsTaken);
  const OdDbContextDataSet::Contexts* records = frame.annotationScaleRecords();
  return frame.isAnnotative(this) && records && !records->empty();
}

bool OdDbFcf::placementAtScale(const OdGiCommonDraw* draw, OdDbFcfPlacement& placement) const {
  const OdDbFcfImpl& frame = *OdDbFcfImpl::getImpl(this);
  OdDbObjectContextData* shown = nullptr;
  double factor = 1.0;
  // Set before anything can fail, so the frame's own values stand wherever the record gives none:
  // with a default record, a direction of zero length or a scale without a ratio.
  placement = fcfOwnPlacement(frame);
  if (!odAnnoScaleForDraw(draw, this, shown, factor, false)) return false;
  const auto* record = dynamic_cast<const OdDbFcfObjectContextData*>(shown);
  if (record && !record->fetchIsDefault()) {
    placement.location = record->location;
    if (!record->direction.isZeroLength()) placement.direction = record->direction;
  }
  double ratio = 0.0;
  // The ratio is paper units per drawing unit: 1:50 gives 0.02 and so a drawing scale of 50.
  if (odAnnoScaleRatio(shown, ratio)) placement.drawingScale = 1.0 / ratio;
  return true;
}

bool OdDbFcf::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbFcfImpl& frame = *OdDbFcfImpl::getImpl(this);
  // An annotative frame with per-scale records is drawn per viewport at its scale, and measured
  // for the extents at the drawing's current one (an explode takes its own place).
  const OdGiRegenType regen = worldDraw->regenerationKind();
  if ((regen < kOdGiForExplode || regen == kOdGiForExtents) && drawsPerScale()) {
    // False hands the frame on to drawInViewportImpl. The extents pass gets true even when the
    // current scale shows nothing, as the frame then simply adds nothing to the extents.
    if (regen != kOdGiForExtents) return false;
    OdDbFcfPlacement placement;
    if (placementAtScale(worldDraw, placement))
      drawFcf(worldDraw, worldDraw->worldGeometry(), placement);
    return true;
  }
  drawFcf(worldDraw, worldDraw->worldGeometry(), fcfOwnPlacement(frame));
  return true;
}

void OdDbFcf::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  OdDbFcfPlacement placement;
  if (placementAtScale(viewportDraw, placement))
    drawFcf(viewportDraw, viewportDraw->viewportGeometry(), placement);
}

// Draws the texts and symbols in DIMCLRT, then the lines in DIMCLRD. The entity's own colour is
// read before either is set, because it stands in for a ByBlock value of both.
void OdDbFcf::drawFcf(const OdGiCommonDraw* draw, OdGiGeometry& geometry, const OdDbFcfPlacement& placement) const {
  const OdDbFcfImpl& frame = *OdDbFcfImpl::getImpl(this);
  const OdDimensionInfo vars = effectiveDimensionVariables();
  const FcfLayout layout = layOutFcf(frame, vars, draw->drawContext(), placement);
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();

  traits.assignTrueColor(odIsByBlockColor(vars.dimclrt) ? ownColor : vars.dimclrt.entityColor());
  const OdGeVector3d xAxis = layout.toWorld * OdGeVector3d::kXAxis;
  const OdGeVector3d normal = layout.toWorld * OdGeVector3d::kZAxis;
  for (const FcfPiece& piece : layout.pieces) {
    // A piece holds either strokes or laid-out text; without strokes it is text.
    if (piece.strokes.empty()) {
      odDrawMTextFragments(draw, geometry, piece.text, OdCmEntityColor(OdCmEntityColor::kByColor),
                           layout.toWorld * piece.at, xAxis, normal);
      continue;
    }
    for (const std::vector<OdGePoint3d>& stroke : piece.strokes) {
      std::vector<OdGePoint3d> world;
      for (const OdGePoint3d& p : stroke) world.push_back(layout.toWorld * p);
      geometry.drawPolyline(OdInt32(world.size()), world.data());
    }
  }

  traits.assignTrueColor(odIsByBlockColor(vars.dimclrd) ? ownColor : vars.dimclrd.entityColor());
  if (layout.separators.empty()) return;
  // The location is on the middle line of the first row, so the frame's top edge lies half a row
  // above it.
  double top = layout.halfHeights[0];
  // A frame that shows no text at all is drawn as the top edge of its empty first row, a single
  // line one text size long.
  if (layout.pieces.empty()) {
    const std::vector<double>& row = layout.separators[0];
    if (row.size() >= 2) drawFcfLine(geometry, layout.toWorld, row[0], top, row[1], top);
    return;
  }
  // Walks down the rows, each bottom becoming the next top. Neighbouring rows both draw the edge
  // they share, since they can differ in width and the longer one must be closed over its full
  // length.
  for (size_t i = 0; i < layout.separators.size(); ++i) {
    const std::vector<double>& row = layout.separators[i];
    const double bottom = top - 2.0 * layout.halfHeights[i];
    for (double x : row) drawFcfLine(geometry, layout.toWorld, x, top, x, bottom);
    if (row.size() >= 2) {
      // The edge between the two rows of a merged first compartment leaves that compartment out.
      const bool mergedTop = layout.mergedFirstCompartment && i == 1;
      const bool mergedBottom = layout.mergedFirstCompartment && i == 0;
      // In a merged frame row[1] is the right side of the shared compartment, so the edge starts
      // there. The vertical lines are drawn for both rows all the same and close the compartment
      // at its sides.
      drawFcfLine(geometry, layout.toWorld, row[mergedTop ? 1 : 0], top, row.back(), top);
      drawFcfLine(geometry, layout.toWorld, row[mergedBottom ? 1 : 0], bottom, row.back(), bottom);
    }
    top = bottom;
  }
  traits.assignTrueColor(ownColor);
}

void OdDbFcf::boxCorners(OdGiContext* context, std::vector<OdGePoint3d>& corners) const {
  assertReadEnabled();
  const OdDbFcfImpl& frame = *OdDbFcfImpl::getImpl(this);
  OdDbFcfPlacement placement = fcfOwnPlacement(frame);
  // The null draw selects the drawing's current annotation scale. Where that scale shows nothing
  // of the frame, its own place is used, so the caller still gets corners.
  if (drawsPerScale() && !placementAtScale(nullptr, placement)) placement = fcfOwnPlacement(frame);
  const FcfLayout layout = layOutFcf(frame, effectiveDimensionVariables(), context, placement);
  corners.clear();
  if (layout.separators.empty()) return;
  const double top = layout.halfHeights[0];
  const double left = layout.separators[0].front();
  // The box spans the widest row and reaches down to the last one. A frame without text gives the
  // box of its empty row.
  double right = left, bottom = top;
  double rowTop = top;
  for (size_t i = 0; i < layout.separators.size(); ++i) {
    const double rowBottom = rowTop - 2.0 * layout.halfHeights[i];
    if (layout.separators[i].size() >= 2) {
      right = std::max(right, layout.separators[i].back());
      bottom = rowBottom;
    }
    rowTop = rowBottom;
  }
  for (const OdGePoint3d& p : {OdGePoint3d(left, top, 0.0), OdGePoint3d(right, top, 0.0),
                               OdGePoint3d(right, bottom, 0.0), OdGePoint3d(left, bottom, 0.0)})
    corners.push_back(layout.toWorld * p);
}

OdResult OdDbFcf::transformByDefault(const OdGeMatrix3d& xform) {
  // Tested before the write check and before any change, so a refused transform leaves the frame
  // as it was. The text size is not touched: it comes from the dimension variables, not from the
  // frame.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbFcfImpl& frame = *OdDbFcfImpl::getImpl(this);
  frame.m_location.transformBy(xform);
  if (xform.det() < 0.0) {
    frame.m_direction = -frame.m_direction;
    frame.m_normal = -frame.m_normal;
  } else {
    frame.m_direction.transformBy(xform);
    frame.m_normal.transformBy(xform);
    // A uniform scale also changes the length of the vectors, so they are brought back to unit
    // length. The directions in the scale records are left as transformed; layOutFcf normalizes
    // the one it uses.
    if (!frame.m_direction.isZeroLength()) frame.m_direction.normalize();
    if (!frame.m_normal.isZeroLength()) frame.m_normal.normalize();
  }
  // Each scale's record moves with the frame.
  odDbTakeFiledScaleRecords(this, frame.m_scaleRecordsTaken);
  // Records still only filed had to be taken in first, or they would keep the old place. The set
  // can be null, and records of another class are passed over.
  if (const OdDbContextDataSet::Contexts* records = frame.annotationScaleRecords()) {
    for (const OdDbObjectContextDataPtr& each : *records) {
      auto* scaled = dynamic_cast<OdDbFcfObjectContextData*>(each.get());
      if (!scaled) continue;
      scaled->location.transformBy(xform);
      if (xform.det() < 0.0)
        scaled->direction = -scaled->direction;
      else
        scaled->direction.transformBy(xform);
    }
  }
  transformXdataByMatrix(xform);
  return eOk;
}

#define FCF_GETTER(Type, name, field)       \
  Type OdDbFcf::name() const {              \
    assertReadEnabled();                    \
    return OdDbFcfImpl::getImpl(this)->field; \
  }
FCF_GETTER(OdString, text, m_text)
FCF_GETTER(OdGePoint3d, location, m_location)
FCF_GETTER(OdGeVector3d, normal, m_normal)
FCF_GETTER(OdGeVector3d, direction, m_direction)
FCF_GETTER(OdDbObjectId, dimensionStyle, m_dimStyleId)
#undef FCF_GETTER

void OdDbFcf::setText(const OdString& text) {
  assertWriteEnabled();
  OdDbFcfImpl::getImpl(this)->m_text = text;
}

void OdDbFcf::setLocation(const OdGePoint3d& location) {
  assertWriteEnabled();
  OdDbFcfImpl::getImpl(this)->m_location = location;
}

// Both vectors are stored as given, without normalizing them or making them perpendicular;
// layOutFcf copes with other lengths, zero included, each time the frame is laid out.
void OdDbFcf::setOrientation(const OdGeVector3d& normal, const OdGeVector3d& direction) {
  assertWriteEnabled();
  OdDbFcfImpl::getImpl(this)->m_normal = normal;
  OdDbFcfImpl::getImpl(this)->m_direction = direction;
}

void OdDbFcf::setDimensionStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  OdDbFcfImpl::getImpl(this)->m_dimStyleId = styleId;
}
