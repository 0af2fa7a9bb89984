// Drawing a multileader from its context: each leader line (segments or a spline through its
// points, ending at its root's connection point) with its arrowhead, each root's dog-leg, then
// the content: the multiline text laid out at its location, or the block drawn under the
// content's placement. A property whose override bit is clear takes the multileader style's
// value. What a context lacks (no roots, no content, a block that does not open) is left out
// and the rest drawn.
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContentHit.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/leaders/OdDbMLeaderMarkers.h"
#include "db/annotation/mtext/OdMTextBackground.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/filers/OdDbStub.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMLeader, OdDbEntity, OdDbMLeaderImpl, u"AcDbMLeader")

namespace {
constexpr double kMLeaderZero = 1e-10;

OdDbObjectPtr mleaderOpen(const OdDbObjectId& id) {
  if (id.isNull()) return OdDbObjectPtr();
  try {
    return id.openObject(OdDb::kForRead);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

// The properties drawing takes from the entity or, without its override, from the style.
struct MLeaderLook {
  OdInt16 lineType = 1;
  OdCmColor lineColor;
  OdDbObjectId linetypeId;
  OdInt32 lineweight = -2;
  OdDbObjectId arrowheadId;
  bool doglegEnabled = true;
  OdDbObjectId textStyleId;
  OdCmColor textColor;
  OdCmColor blockColor;
};

MLeaderLook mleaderLook(const OdDbMLeaderImpl& m) {
  MLeaderLook look;
  look.lineType = m.m_leaderLineType;
  look.lineColor = m.m_leaderLineColor;
  look.linetypeId = m.m_leaderLinetypeId;
  look.lineweight = m.m_leaderLineWeight;
  look.arrowheadId = m.m_arrowheadId;
  look.doglegEnabled = m.m_doglegEnabled;
  look.textStyleId = m.m_textStyleId;
  look.textColor = m.m_textColor;
  look.blockColor = m.m_blockColor;
  OdDbObjectPtr object = mleaderOpen(m.m_styleId);
  const OdDbMLeaderStyle* style = OdDbMLeaderStyle::cast(object.get());
  if (!style) return look;
  const OdUInt32 flags = m.m_overrideFlags;
  if (!(flags & OdDbMLeaderImpl::kOverrideLineType)) look.lineType = style->fetchLeaderLineType();
  if (!(flags & OdDbMLeaderImpl::kOverrideLineColor))
    look.lineColor = style->fetchLeaderLineColor();
  if (!(flags & OdDbMLeaderImpl::kOverrideLinetype))
    look.linetypeId = style->fetchLeaderLineTypeId();
  if (!(flags & OdDbMLeaderImpl::kOverrideLineWeight))
    look.lineweight = style->fetchLeaderLineWeight();
  if (!(flags & OdDbMLeaderImpl::kOverrideArrowhead))
    look.arrowheadId = style->fetchArrowSymbolId();
  if (!(flags & OdDbMLeaderImpl::kOverrideDoglegEnabled))
    look.doglegEnabled = style->fetchEnableDogleg();
  if (!(flags & OdDbMLeaderImpl::kOverrideTextStyle)) look.textStyleId = style->fetchTextStyleId();
  if (!(flags & OdDbMLeaderImpl::kOverrideTextColor)) look.textColor = style->fetchTextColor();
  if (!(flags & OdDbMLeaderImpl::kOverrideBlockColor)) look.blockColor = style->fetchBlockColor();
  return look;
}

// Ends a model transform also when a nested drawable throws.
class MLeaderTransform {
 public:
  MLeaderTransform(OdGiGeometry& geometry, const OdGeMatrix3d& xform) : m_geometry(geometry) {
    m_geometry.beginModelTransform(xform);
  }
  ~MLeaderTransform() { m_geometry.endModelTransform(); }
  MLeaderTransform(const MLeaderTransform&) = delete;
  MLeaderTransform& operator=(const MLeaderTransform&) = delete;

 private:
  OdGiGeometry& m_geometry;
};

void drawMLeaderArrow(const OdGiCommonDraw* draw, OdGiGeometry& geometry, const OdDbMLeaderImpl& m,
                      const OdGePoint3d& tip, const OdGePoint3d& from, const OdGeVector3d& normal,
                      double size, const OdDbObjectId& arrowheadId) {
  const OdGeVector3d toTip = tip - from;
  if (toTip.isZeroLength() || std::fabs(size) <= kMLeaderZero) return;
  const OdGeMatrix3d toPlane = OdGeMatrix3d::planeToWorld(normal);
  const OdGeVector3d local = toPlane.inverse() * toTip;
  const double rotation = std::atan2(local.y, local.x);
  const OdGeMatrix3d xform = OdGeMatrix3d::translation(tip.asVector()) * toPlane *
                             OdGeMatrix3d::rotation(rotation, OdGeVector3d::kZAxis) *
                             OdGeMatrix3d::scaling(size);
  const OdDbStub* self = m.stub();
  OdDbObjectPtr block =
      self && self->owner() == arrowheadId ? OdDbObjectPtr() : mleaderOpen(arrowheadId);
  if (OdDbBlockTableRecord::cast(block.get())) {
    MLeaderTransform scope(geometry, xform);
    geometry.drawNested(static_cast<const OdGiDrawable*>(block.get()));
    return;
  }
  OdGePoint3d corners[3] = {OdGePoint3d(-1.0, 1.0 / 6.0, 0.0), OdGePoint3d::kOrigin,
                            OdGePoint3d(-1.0, -1.0 / 6.0, 0.0)};
  for (OdGePoint3d& corner : corners) corner.transformBy(xform);
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdGiFillType previous = traits.currentFillType();
  const OdDbDatabase* db = m.database();
  traits.assignFillType(!db || db->getFILLMODE() ? kOdGiFillAlways : kOdGiFillNever);
  geometry.drawPolygon(3, corners);
  traits.assignFillType(previous);
}

// Whether the arrowhead leaves the line whole (ticks, dots and none sit on the line).
bool mleaderArrowKeepsLine(const OdDbObjectId& arrowheadId) {
  return !arrowheadId.isNull() && odIsTickArrowName(odArrowBlockNameFromId(arrowheadId));
}

// A straight leader line with the gaps of its break records left out: each record's gaps lie on
// its segment, in order along the line. A record that names no segment of the line, or whose
// gaps lack an end, ends the line there.
void drawMLeaderBrokenLine(OdGiGeometry& geometry, const std::vector<OdGePoint3d>& points,
                           const std::vector<OdMLeaderBreak>& breaks, const OdGeVector3d& normal) {
  std::vector<OdGePoint3d> run;
  std::size_t next = 0;
  const auto flush = [&] {
    if (run.size() >= 2) geometry.drawPolyline(OdInt32(run.size()), run.data(), &normal);
    run.clear();
  };
  for (const OdMLeaderBreak& gap : breaks) {
    if (gap.segment < 0 || std::size_t(gap.segment) + 1 >= points.size() || gap.gaps.empty()) break;
    while (next <= std::size_t(gap.segment)) run.push_back(points[next++]);
    for (const auto& [start, end] : gap.gaps) {
      run.push_back(start);
      flush();
      run.push_back(end);
    }
  }
  while (next < points.size()) run.push_back(points[next++]);
  flush();
}

// Where a line ends at block content whose root draws no dog-leg: the edge of what the block
// draws, seen from the middle of its extents towards the root (from its insertion point towards
// the line's last vertex when the leaders connect at the insertion point). Null without block
// content, or when the block reference cannot be made.
bool mleaderLineEndAtBlock(const OdDbMLeaderImpl& m, const OdMLeaderContext& context,
                           const OdMLeaderRoot& root, const OdMLeaderLine& line, OdGePoint3d& end) {
  if (!context.hasBlock || !context.block) return false;
  try {
    const OdDbEntityPtr reference = m.makeContentBlockReference(nullptr, context, nullptr);
    if (reference.isNull()) return false;
    if (context.blockConnection != 0) {
      const OdGePoint3d from = context.block->location;
      const OdGePoint3d toward = line.vertices.empty() ? root.connection : line.vertices.back();
      end = odMLeaderRayContentHit(reference.get(), from, toward - from);
      return true;
    }
    OdGeExtents3d extents;
    if (reference->geometricExtents(extents) != eOk || !extents.isValidExtents()) return false;
    const OdGePoint3d middle = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
    const OdGeVector3d direction =
        root.doglegDirection.isZeroLength() ? OdGeVector3d::kXAxis : root.doglegDirection;
    end = odMLeaderRayContentHit(reference.get(), middle, -direction);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// With SPLFRAME on (in the multileader's drawing, else the draw context's) a spline leader line
// shows its control frame too, unpatterned; an explode leaves the frame out.
void drawMLeaderSplineFrame(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                            const OdDbMLeaderImpl& m, const OdGeNurbCurve3d& spline,
                            const OdGeVector3d& normal) {
  if (draw->regenerationKind() == kOdGiForExplode) return;
  const OdDbDatabase* db = m.database();
  if (!db && draw->drawContext())
    db = dynamic_cast<const OdDbDatabase*>(draw->drawContext()->database());
  if (!odDbSplineFrameShown(db) || spline.numControlPoints() < 2) return;
  OdGiSubEntityTraits& traits = draw->entityTraits();
  OdDbStub* const linetype = traits.currentLineType();
  odDbUseContinuousLinetype(db, draw);
  const OdGePoint3dArray& frame = spline.controlPoints();
  geometry.drawPolyline(OdInt32(frame.size()), frame.data(), &normal);
  traits.assignLineType(linetype);
}

// A leader's colour by block or by layer is the multileader's own, which the traits hold
// already: a yellow multileader on a red layer draws its by-layer leaders yellow.
bool leaderTakesOwnColor(const OdCmColor& color) {
  return odIsByBlockColor(color) || color.isByLayer();
}

// A line's own colour while it is drawn; the leaders' colour again after it.
class MLeaderLineColor {
 public:
  MLeaderLineColor(OdGiSubEntityTraits& traits, const OdCmColor& color)
      : m_traits(traits), m_before(traits.currentTrueColor()) {
    if (!leaderTakesOwnColor(color)) m_traits.assignTrueColor(color.entityColor());
  }
  ~MLeaderLineColor() { m_traits.assignTrueColor(m_before); }
  MLeaderLineColor(const MLeaderLineColor&) = delete;
  MLeaderLineColor& operator=(const MLeaderLineColor&) = delete;

 private:
  OdGiSubEntityTraits& m_traits;
  OdCmEntityColor m_before;
};

// The multileader's own linetype and lineweight, which its arrowheads take, and the leaders'
// own, which its lines and dog-legs take; the multileader's own again when drawing is done.
class MLeaderLinePen {
 public:
  MLeaderLinePen(const OdGiCommonDraw* draw, const OdDbMLeaderImpl& m)
      : m_draw(draw),
        m_traits(draw->entityTraits()),
        m_ownLinetype(m_traits.currentLineType()),
        m_ownLineweight(m_traits.currentLineWeight()),
        m_db(m.database()) {}
  ~MLeaderLinePen() { useOwn(); }
  MLeaderLinePen(const MLeaderLinePen&) = delete;
  MLeaderLinePen& operator=(const MLeaderLinePen&) = delete;

  void useOwn() {
    m_traits.assignLineType(m_ownLinetype);
    m_traits.assignLineWeight(m_ownLineweight);
  }
  // A by-block linetype and a by-block lineweight leave the multileader's own, except in an
  // explode, where the entities it makes keep them.
  void useLeaders(const OdDbObjectId& linetypeId, OdInt32 lineweight) {
    const bool explode = m_draw->regenerationKind() == kOdGiForExplode;
    if (!linetypeId.isNull() && (explode || !m_db || linetypeId != m_db->idOfByBlockLinetype()))
      m_traits.assignLineType(linetypeId.stub());
    if (explode || lineweight != -2) m_traits.assignLineWeight(lineweight);
  }

 private:
  const OdGiCommonDraw* m_draw;
  OdGiSubEntityTraits& m_traits;
  OdDbStub* m_ownLinetype;
  OdInt32 m_ownLineweight;
  const OdDbDatabase* m_db;
};

void drawMLeaderLine(const OdGiCommonDraw* draw, OdGiGeometry& geometry, const OdDbMLeaderImpl& m,
                     const OdMLeaderContext& context, const MLeaderLook& look,
                     const OdMLeaderRoot& root, const OdMLeaderLine& line,
                     const OdGeVector3d& normal, MLeaderLinePen& pen) {
  std::vector<OdGePoint3d> points = line.vertices;
  OdGePoint3d end = root.connection;
  const bool doglegDrawn = look.doglegEnabled && root.attachmentDirection != 1 &&
                           root.doglegLength > 1e-8 && look.lineType != 2;
  // Without a drawn dog-leg the line runs on to where the dog-leg would end (to the block's
  // edge for block content).
  if (!doglegDrawn && !mleaderLineEndAtBlock(m, context, root, line, end)) {
    end = root.connection;
    if (root.attachmentDirection != 1 && !root.doglegDirection.isZeroLength())
      end += root.doglegDirection.normal() * root.doglegLength;
  }
  points.push_back(end);
  if (points.size() < 2) return;
  // What the line overrides of its multileader, by its own override bits.
  enum : OdInt32 {
    kLineType = 0x1,
    kLineColor = 0x2,
    kLineLinetype = 0x4,
    kLineArrowSize = 0x10,
    kLineArrowhead = 0x20
  };
  const OdInt32 own = line.overrideFlags;
  const OdInt16 type = (own & kLineType) ? line.leaderType : look.lineType;
  if (type != 1 && type != 2) return;
  const double arrowSize = (own & kLineArrowSize) ? line.arrowSize : context.arrowSize;
  const OdDbObjectId arrowheadId = (own & kLineArrowhead) && !line.arrowheadId.isNull()
                                       ? line.arrowheadId
                                       : m.arrowheadForLine(line.index, look.arrowheadId);
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const MLeaderLineColor lineColor(traits, (own & kLineColor) ? line.color : look.lineColor);
  pen.useOwn();
  // No arrowhead on a first segment shorter than twice its size: the line stays whole.
  if (std::fabs(arrowSize) > kMLeaderZero && points[0].distanceTo(points[1]) >= 2.0 * arrowSize) {
    traits.assignSelectionMarker(OdInt32(kMLeaderMarkerFirstArrowhead + line.index));
    drawMLeaderArrow(draw, geometry, m, points[0], points[1], normal, arrowSize, arrowheadId);
    if (type == 1 && !mleaderArrowKeepsLine(arrowheadId))
      points[0] += (points[1] - points[0]).normal() * arrowSize;
  }
  traits.assignSelectionMarker(OdInt32(kMLeaderMarkerFirstLine + line.index));
  pen.useLeaders((own & kLineLinetype) ? line.linetypeId : look.linetypeId, look.lineweight);
  if (type == 2) {
    // A spline through points that repeat one another is no curve: the line is left out.
    OdGePoint3dArray fit;
    for (const OdGePoint3d& point : points) {
      if (!fit.isEmpty() && point.isEqualTo(fit.last())) return;
      fit.append(point);
    }
    const OdGeVector3d startTangent = fit[1] - fit[0];
    OdGeVector3d endTangent = root.doglegDirection;
    if (root.attachmentDirection != 0 || endTangent.isZeroLength())
      endTangent = fit[fit.size() - 1] - fit[fit.size() - 2];
    try {
      const OdGeNurbCurve3d spline(fit, startTangent.normal(), endTangent.normal(), true, true);
      geometry.drawNurbs(spline);
      drawMLeaderSplineFrame(draw, geometry, m, spline, normal);
      return;
    } catch (const OdError&) {
      // Points the fit refuses are drawn as the polyline through them.
    }
  }
  if (type == 1 && !line.breaks.empty() && m.database()) {
    drawMLeaderBrokenLine(geometry, points, line.breaks, normal);
    return;
  }
  geometry.drawPolyline(OdInt32(points.size()), points.data(), &normal);
}

// What the leaders take from the drawn text: its laid-out width, the widths of its first and
// last lines, its box (top left, top right, bottom right, bottom left) and whether it is framed.
struct MLeaderTextShape {
  bool drawn = false;
  bool framed = false;
  double width = 0.0;
  std::vector<double> lineWidths;
  OdGePoint3d box[4];
  OdGeVector3d xAxis, yAxis;
};

// Line widths: the advances of each line's fragments summed (a trailing line counts when it has
// any width).
std::vector<double> mleaderTextLineWidths(const OdMTextLayout& layout) {
  std::vector<double> widths;
  for (const OdMTextLaidLine& line : layout.lines) {
    double width = 0.0;
    for (const TextProps& fragment : line.fragments) width += fragment.advance;
    const bool last = &line == &layout.lines.back();
    if (!last || std::fabs(width) > kMLeaderZero) widths.push_back(width);
  }
  return widths;
}

// The background mask under the text, as the multiline text the record stands for draws it: the
// record's fill colour, or the drawing's background colour when the record asks for it or gives
// no colour. An exploded multileader keeps the words without the fill.
void drawMLeaderTextBackground(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                               const OdMLeaderTextContent& text, const OdMTextLayoutParams& params,
                               const OdMTextLayout& layout, const OdGePoint3d& origin,
                               const OdGeVector3d& xAxis, const OdGeVector3d& yAxis) {
  if (!text.backgroundFill || draw->regenerationKind() == kOdGiForExplode) return;
  OdMTextBackgroundInput input;
  input.flags = 0x01 | (text.useBackgroundColor ? 0x02 : 0);
  if (text.backgroundScale > 0.0) input.scaleFactor = text.backgroundScale;
  input.isVertical = params.vertical;
  OdMTextBackgroundBoxes boxes;
  odMTextBackgroundBoxes(input, params, layout, boxes);
  OdCmEntityColor fill = text.backgroundColor.entityColor();
  const bool noColour = text.backgroundColor.colorMethodByte() == 0xC8;
  if ((text.useBackgroundColor || noColour) && draw->drawContext() &&
      draw->regenerationKind() != kOdGiForExtents) {
    const OdUInt32 rgb = draw->drawContext()->screenBackground();
    fill = OdCmEntityColor(OdUInt8(rgb), OdUInt8(rgb >> 8), OdUInt8(rgb >> 16));
  }
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();
  const OdGiFillType ownFill = traits.currentFillType();
  traits.assignTrueColor(fill);
  traits.assignFillType(kOdGiFillAlways);
  OdGePoint3d corners[4];
  for (const std::vector<OdGePoint3d>& box : boxes.boxes) {
    if (box.size() < 4) continue;
    for (int i = 0; i < 4; ++i) corners[i] = origin + xAxis * box[i].x + yAxis * box[i].y;
    geometry.drawPolygon(4, corners);
  }
  traits.assignFillType(ownFill);
  traits.assignTrueColor(ownColor);
}

MLeaderTextShape drawMLeaderText(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                                 const OdDbMLeaderImpl& m, const OdMLeaderContext& context,
                                 const MLeaderLook& look, const OdGeVector3d& normal) {
  MLeaderTextShape shape;
  const OdMLeaderTextContent& text = *context.text;
  TextProps base;
  base.textStyle.edit().assignFontFileName(u"txt");
  OdDbObjectId styleId = text.textStyleId.isNull() ? look.textStyleId : text.textStyleId;
  if (styleId.isNull() && m.database()) styleId = m.database()->idOfStandardTextStyle();
  odGiTextStyleFromStyleId(styleId, base.textStyle.edit());
  if (context.textHeight > kMLeaderZero) base.textStyle.edit().setTextSize(context.textHeight);
  if (!(base.textStyle->textSize() > kMLeaderZero)) return shape;
  OdMTextLayoutParams params;
  params.base = base;
  params.referenceWidth = std::fabs(text.boundaryWidth) > kMLeaderZero ? text.boundaryWidth : 0.0;
  const int column = text.alignment >= 1 && text.alignment <= 3 ? text.alignment - 1 : 0;
  params.attachment = 1 + column;  // the top row: the text hangs from its location
  params.lineSpacingFactor = text.lineSpacingFactor > 0.0 ? text.lineSpacingFactor : 1.0;
  params.lineSpacingStyle = text.lineSpacingStyle == 2 ? 2 : 1;
  params.vertical = text.flowDirection == 3;
  params.keepLines = true;
  OdMTextLayout layout;
  odLayOutMText(draw->drawContext(), text.contents, params, layout);

  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();
  traits.assignSelectionMarker(OdInt32(kMLeaderMarkerText));
  OdGeVector3d xAxis = text.direction;
  if (xAxis.isZeroLength()) xAxis = OdGeVector3d::kXAxis;
  xAxis.normalize();
  const OdGeVector3d textNormal = text.normal.isZeroLength() ? normal : text.normal.normal();
  const OdGeVector3d yAxis = textNormal.crossProduct(xAxis);
  drawMLeaderTextBackground(draw, geometry, text, params, layout, text.location, xAxis, yAxis);
  // The text record's colour only under the multileader's override; by block keeps the
  // multileader's own.
  const OdCmColor& color =
      (m.m_overrideFlags & OdDbMLeaderImpl::kOverrideTextColor) ? text.color : look.textColor;
  if (!odIsByBlockColor(color)) traits.assignTrueColor(color.entityColor());
  odDrawMTextFragments(draw, geometry, layout, base.color, text.location, xAxis, textNormal);
  const auto corner = [&](double x, double y) { return text.location + xAxis * x + yAxis * y; };
  shape.xAxis = xAxis;
  shape.yAxis = yAxis;
  shape.width = layout.actualWidth;
  shape.lineWidths = mleaderTextLineWidths(layout);
  shape.box[0] = corner(layout.boxMin.x, layout.boxMax.y);
  shape.box[1] = corner(layout.boxMax.x, layout.boxMax.y);
  shape.box[2] = corner(layout.boxMax.x, layout.boxMin.y);
  shape.box[3] = corner(layout.boxMin.x, layout.boxMin.y);
  // Empty text, or text of no size, gets neither frame nor extension lines.
  shape.drawn = !text.contents.isEmpty() && std::fabs(layout.actualWidth) > 1e-100 &&
                std::fabs(layout.actualHeight) > 1e-100;
  shape.framed = shape.drawn && m.m_textFrameEnabled;
  // The frame: the text's box grown by the landing gap on every side.
  if (shape.framed) {
    const double gap = context.landingGap;
    const double left = layout.boxMin.x - gap, right = layout.boxMax.x + gap;
    const double bottom = layout.boxMin.y - gap, top = layout.boxMax.y + gap;
    const OdGePoint3d frame[5] = {corner(left, top), corner(right, top), corner(right, bottom),
                                  corner(left, bottom), corner(left, top)};
    traits.assignSelectionMarker(OdInt32(kMLeaderMarkerFrame));
    geometry.drawPolyline(5, frame, &textNormal);
  }
  traits.assignTrueColor(ownColor);
  return shape;
}

// How far a root's dog-leg runs on under text whose first (or last) line is shorter than the
// text: only with the leader extended to the text, horizontal attachment, and for a root on the
// side the text's alignment leaves open.
double mleaderDoglegExtension(const OdDbMLeaderImpl& m, const OdMLeaderContext& context,
                              const MLeaderTextShape& text, const OdMLeaderRoot& root) {
  if (!m.m_leaderExtendedToText || !text.drawn || m.m_textAttachmentDirection != 0 ||
      text.lineWidths.empty())
    return 0.0;
  const bool left = text.xAxis.dotProduct(root.doglegDirection) >= 0.0;
  const int alignment = context.textAlignment;
  if (left ? (alignment != 1 && alignment != 2) : (alignment != 1 && alignment != 0)) return 0.0;
  const int type = left ? context.textLeftAttachment : context.textRightAttachment;
  if (type != 0 && type != 1 && type != 3 && type != 4 && type != 7) return 0.0;
  const double w = text.box[0].distanceTo(text.box[1]);
  const double first = text.lineWidths.front(), last = text.lineWidths.back();
  if (w < first - kMLeaderZero || w < last - kMLeaderZero) return 0.0;
  const double e = w - ((type == 3 || type == 4) ? last : first);
  return alignment == 1 ? e / 2.0 : e;
}

// Lines under or over unframed text: beside it along the root's side for the underline kinds
// (5, 6 and 8) of horizontal attachment, over or under its box for vertical attachment kind 10.
void drawMLeaderTextExtensions(OdGiGeometry& geometry, const OdMLeaderContext& context,
                               const MLeaderTextShape& text, const OdGeVector3d& normal) {
  bool over = false, under = false;
  for (const OdMLeaderRoot& root : context.roots) {
    if (root.doglegDirection.isZeroLength()) continue;
    const OdGeVector3d D = root.doglegDirection.normal();
    if (root.attachmentDirection == 0) {
      const bool left = D.isEqualTo(text.xAxis);
      const int type = left ? context.textLeftAttachment : context.textRightAttachment;
      if (type != 5 && type != 6 && type != 8) continue;
      const OdGePoint3d ends[2] = {
          root.connection + D * root.doglegLength,
          root.connection + D * (text.width + root.doglegLength + context.landingGap)};
      geometry.drawPolyline(2, ends, &normal);
      continue;
    }
    const OdGePoint3d topMiddle = text.box[0] + (text.box[1] - text.box[0]) * 0.5;
    const OdGePoint3d bottomMiddle = text.box[3] + (text.box[2] - text.box[3]) * 0.5;
    const bool nearerTop =
        root.connection.distanceTo(topMiddle) <= root.connection.distanceTo(bottomMiddle);
    over = over || (nearerTop && context.textTopAttachment == 10);
    under = under || (!nearerTop && context.textBottomAttachment == 10);
  }
  const OdGeVector3d lift = text.yAxis * context.landingGap;
  if (over) {
    const OdGePoint3d side[2] = {text.box[0] + lift, text.box[1] + lift};
    geometry.drawPolyline(2, side, &normal);
  }
  if (under) {
    const OdGePoint3d side[2] = {text.box[3] - lift, text.box[2] - lift};
    geometry.drawPolyline(2, side, &normal);
  }
}

void drawMLeaderBlock(const OdGiCommonDraw* draw, OdGiGeometry& geometry, const OdDbMLeaderImpl& m,
                      const MLeaderLook& look, const OdMLeaderContext& context) {
  const OdMLeaderBlockContent& content = *context.block;
  // A multileader that shows the block holding it would draw itself without end.
  const OdDbStub* self = m.stub();
  if (self && self->owner() == content.blockId) return;
  OdDbObjectPtr block = mleaderOpen(content.blockId);
  if (!OdDbBlockTableRecord::cast(block.get())) return;
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();
  const OdCmColor& color = odIsByBlockColor(content.color) ? look.blockColor : content.color;
  if (!odIsByBlockColor(color)) traits.assignTrueColor(color.entityColor());
  traits.assignSelectionMarker(OdInt32(kMLeaderMarkerBlock));
  const OdGeMatrix3d placement = m.blockContentPlacement(nullptr, context);
  {
    MLeaderTransform scope(geometry, placement);
    geometry.drawNested(static_cast<const OdGiDrawable*>(block.get()));
  }
  for (const OdDbEntityPtr& attribute :
       m.makeContentAttributes(placement, draw->regenerationKind() == kOdGiForExplode))
    geometry.drawNested(attribute.get());
  traits.assignTrueColor(ownColor);
}

void drawMLeaderContext(const OdGiCommonDraw* draw, OdGiGeometry& geometry,
                        const OdDbMLeaderImpl& m, const OdMLeaderContext& context) {
  const MLeaderLook look = mleaderLook(m);
  OdGeVector3d normal = context.planeNormal();
  if (context.normalReversed) normal = -normal;
  OdGiSubEntityTraits& traits = draw->entityTraits();
  const OdCmEntityColor ownColor = traits.currentTrueColor();
  MLeaderLinePen pen(draw, m);
  // The content first, then the leaders over it.
  MLeaderTextShape text;
  if (context.hasText && context.text) {
    text = drawMLeaderText(draw, geometry, m, context, look, normal);
    if (text.drawn && !text.framed) {
      traits.assignSelectionMarker(OdInt32(kMLeaderMarkerFrame));
      pen.useLeaders(look.linetypeId, look.lineweight);
      drawMLeaderTextExtensions(geometry, context, text, normal);
      pen.useOwn();
    }
  }
  if (context.hasBlock && context.block) drawMLeaderBlock(draw, geometry, m, look, context);
  if (look.lineType == 0) return;
  if (!leaderTakesOwnColor(look.lineColor)) traits.assignTrueColor(look.lineColor.entityColor());
  for (const OdMLeaderRoot& root : context.roots) {
    // A dog-leg takes the pen of the line drawn last before it.
    for (const OdMLeaderLine& line : root.lines)
      drawMLeaderLine(draw, geometry, m, context, look, root, line, normal, pen);
    // The dog-leg: from the connection point towards the content.
    if (look.doglegEnabled && root.attachmentDirection == 0 && look.lineType != 2 &&
        std::fabs(root.doglegLength) > 1e-8 && !root.doglegDirection.isZeroLength() &&
        !root.lines.empty()) {
      const double run = root.doglegLength + mleaderDoglegExtension(m, context, text, root);
      const OdGePoint3d start = root.connection;
      const OdGePoint3d end = root.connection + root.doglegDirection.normal() * run;
      traits.assignSelectionMarker(OdInt32(kMLeaderMarkerFirstDogleg + root.index));
      // In a drawing the dog-leg's gaps are left out: pieces from each gap's end to the next
      // gap's start.
      OdGePoint3d from = start;
      if (m.database())
        for (const auto& [gapStart, gapEnd] : root.doglegBreaks) {
          const OdGePoint3d piece[2] = {from, gapStart};
          geometry.drawPolyline(2, piece, &normal);
          from = gapEnd;
        }
      const OdGePoint3d last[2] = {from, end};
      geometry.drawPolyline(2, last, &normal);
    }
  }
  traits.assignTrueColor(ownColor);
}
// An extents pass measures the context the view shows without laying the text out for display:
// the leaders without their arrowheads, and the content as its extents say (the pass measures
// multileaders nested in blocks too, so the text may not be left out).
void declareMLeaderExtents(OdGiWorldDraw* worldDraw, const OdDbMLeader* mleader,
                           const OdDbMLeaderImpl& m) {
  const OdMLeaderContext* context = &m.m_context;
  odDbTakeFiledScaleRecords(mleader, m.m_scaleRecordsTaken);
  const OdDbContextDataSet::Contexts* records = m.annotationScaleRecords();
  if (m.isAnnotativeMLeader(mleader) && records && !records->empty()) {
    OdDbObjectContextData* shown = nullptr;
    double factor = 1.0;
    if (!odAnnoScaleForDraw(worldDraw, mleader, shown, factor, true)) return;
    if (const auto* record = dynamic_cast<const OdDbMLeaderObjectContextData*>(shown))
      context = &record->context;
  }
  OdGeExtents3d extents;
  m.leaderExtents(*context, extents, false);
  m.contentExtents(mleader, *context, extents);
  if (!extents.isValidExtents()) return;
  const OdGePoint3d box[2] = {extents.minPoint(), extents.maxPoint()};
  worldDraw->worldGeometry().declareExtents(box);
}
}  // namespace

OdUInt32 OdDbMLeader::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return OdDbEntity::applyTraitsImpl(traits) | OdGiDrawable::kDrawableIsAnEntity |
         OdGiDrawable::kDrawableIsCompoundObject;
}

bool OdDbMLeader::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  if (worldDraw->regenerationKind() == kOdGiForExtents) {
    declareMLeaderExtents(worldDraw, this, m);
    return true;
  }
  // An annotative multileader with per-scale records is drawn per viewport at its scale (an
  // explode takes its own context).
  if (worldDraw->regenerationKind() < kOdGiForExplode) {
    odDbTakeFiledScaleRecords(this, m.m_scaleRecordsTaken);
    const OdDbContextDataSet::Contexts* records = m.annotationScaleRecords();
    if (m.isAnnotativeMLeader(this) && records && !records->empty()) return false;
  }
  drawMLeaderContext(worldDraw, worldDraw->worldGeometry(), m, m.m_context);
  return true;
}

void OdDbMLeader::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdDbObjectContextData* shown = nullptr;
  double factor = 1.0;
  if (!odAnnoScaleForDraw(viewportDraw, this, shown, factor, true)) return;
  // The record holds the whole context of its scale, its sizes already scaled.
  const auto* record = dynamic_cast<const OdDbMLeaderObjectContextData*>(shown);
  drawMLeaderContext(viewportDraw, viewportDraw->viewportGeometry(), m,
                     record ? record->context : m.m_context);
}

OdDbObjectId OdDbMLeader::mleaderStyle() const {
  assertReadEnabled();
  return OdDbMLeaderImpl::getImpl(this)->m_styleId;
}

int OdDbMLeader::contentType() const {
  assertReadEnabled();
  return OdDbMLeaderImpl::getImpl(this)->m_contentType;
}

int OdDbMLeader::leaderRootCount() const {
  assertReadEnabled();
  return int(OdDbMLeaderImpl::getImpl(this)->m_context.roots.size());
}

std::vector<OdGePoint3d> OdDbMLeader::leaderLinePoints(int root, int line) const {
  assertReadEnabled();
  const std::vector<OdMLeaderRoot>& roots = OdDbMLeaderImpl::getImpl(this)->m_context.roots;
  if (root < 0 || size_t(root) >= roots.size()) throw OdError(eInvalidIndex);
  const OdMLeaderRoot& r = roots[size_t(root)];
  if (line < 0 || size_t(line) >= r.lines.size()) throw OdError(eInvalidIndex);
  std::vector<OdGePoint3d> points = r.lines[size_t(line)].vertices;
  points.push_back(r.connection);
  return points;
}
