// The block of a jogged radius dimension, after its engine: the line from the override centre,
// the jog, the chord-side segment (broken by the text on it), the arrowhead, the text, the
// extension arc and the definition points.
#include <cmath>
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRadialLargeRecomputorEngine.h"
#include "platform/ge/OdGe.h"

// The order matters: the jog is worked out first, then the text is placed against the chord-side
// segment, then that segment is cut, and just then are the lines added.
void OdRadialDimLargeRecomputor::composeBlockEntities(OdDimEntityList& list,
                                                      OdDimensionInfo& vars) {
  OdRadialLargeRecomputorEngine engine;
  engine.center = center;
  engine.chordPoint = chordPoint;
  engine.overrideCenter = overrideCenter;
  engine.jogPoint = jogPoint;
  // The four points must be set before this call, which takes them into the dimension's plane.
  engine.transformToPlane(toPlane());
  planeDirections(engine.horizontalAxis, engine.verticalAxis);
  engine.jogAngle = jogAngle;
  engine.setTextLayout(vars.dimjust, vars.dimtad, scaled(vars, vars.dimgap));
  createInspectionTexts(vars, engine);
  OdDbMTextPtr text = createMeasurementMText(vars);
  engine.textPosition.set(textPosition.x, textPosition.y, 0.0);
  engine.measureMainText(text.get(), false);
  const double arrowSize = scaled(vars, vars.dimasz);
  // A tick takes no length from the line, so the segment is computed with arrow size 0 and reaches
  // the chord point.
  engine.computeJogGeometry(isTickArrow(arrowBlockOf(vars, 0)) ? 0.0 : arrowSize);

  // Text: level (DIMTIH), turned by the dimension's rotation, or along the line.
  if (!text.isNull()) {
    if (std::fabs(textRotation) > 1e-10 || vars.dimtih) {
      engine.textRotation = textRotation;
      engine.textHorizontal = vars.dimtih;
      engine.textFixedRotation = !vars.dimtih;
    }
    // Placing the text depends on its direction, so this comes before either placement call.
    engine.computeTextDirection();
    if (userTextPosition)
      engine.offsetTextFromLine(vars.dimtmove);
    else
      engine.placeDefaultText(vars.dimtmove);
    OdGeVector3d direction = engine.horizontalAxis;
    // A rotation of the text's own wins over DIMTIH and is counted from the horizontal axis.
    // Without one, the text is level under DIMTIH or follows the line.
    if (std::fabs(textRotation) > 1e-10)
      direction.rotateBy(textRotation, OdGeVector3d::kZAxis);
    else if (!vars.dimtih)
      direction = engine.textDirection;
    text->setLocation(engine.textPosition);
    text->setDirection(direction);
    // The final direction goes back to the engine so that cutSegmentAtText below works with the
    // text as drawn.
    engine.textDirection = direction;
    engine.textRotation = std::atan2(direction.y, direction.x);
    textPosition.set(engine.textPosition.x, engine.textPosition.y, textPosition.z);
  }
  engine.cutSegmentAtText();

  // A flipped arrowhead points back along the line from outside the circle, with a tail.
  if (arrow1Flipped && arrowSize > 0.0) {
    // Turned round only after the cut, which still needs the line's own direction. The arrowhead
    // added below uses the reversed one.
    engine.lineDirection = -engine.lineDirection;
    // The tail covers one to two arrow sizes beyond the chord point; the first size is taken by
    // the arrowhead.
    addDimensionLine(engine.chordPoint + engine.lineDirection * arrowSize,
                     engine.chordPoint + engine.lineDirection * (2.0 * arrowSize), list, vars);
    // With the arrowhead outside, the segment runs right up to the chord point.
    engine.arrowTailPoint = engine.chordPoint;
  }

  addDimensionLine(engine.overrideCenter, engine.overrideJogCorner, list, vars);
  addDimensionLine(engine.chordJogCorner, engine.overrideJogCorner, list, vars);
  // Two cut points leave a piece on either side of the text, one count leaves a single piece
  // between the two points, and none leaves the segment whole.
  if (engine.cutCount == 2) {
    addDimensionLine(engine.chordJogCorner, engine.farCutPoint, list, vars);
    addDimensionLine(engine.nearCutPoint, engine.arrowTailPoint, list, vars);
  } else if (engine.cutCount == 1) {
    addDimensionLine(engine.nearCutPoint, engine.farCutPoint, list, vars);
  } else {
    addDimensionLine(engine.chordJogCorner, engine.arrowTailPoint, list, vars);
  }
  addFirstArrowhead(engine.chordPoint, engine.lineDirection, list, vars);

  if (!text.isNull()) addMeasurementTexts(engine, text, OdDbMTextPtr(), list, vars);
  if (hasExtensionArc &&
      engine.computeExtensionArc(extensionArcStart, extensionArcEnd, scaled(vars, vars.dimexe),
                                 scaled(vars, vars.dimexo))) {
    const double start = engine.arcStart, end = engine.arcEnd;
    // The arc lies on the real circle, so it uses the true centre and not the override centre.
    addArc(engine.center, engine.chordPoint.distanceTo(engine.center),
           start > Oda2PI ? start - Oda2PI : start, end > Oda2PI ? end - Oda2PI : end, list, vars);
    // Both settings go to the last entity in the list, so they must directly follow addArc.
    list.back()->setColor(vars.dimclre);
    list.back()->setLineweight(vars.dimlwe);
  }
  if (!text.isNull() && attachment >= 1 && attachment <= 9)
    text->setAttachmentKeepPosition(attachment);
  // The true centre gets no definition point; the chord point, override centre and jog point do,
  // in this order.
  addDefinitionPoint(engine.chordPoint, list);
  addDefinitionPoint(engine.overrideCenter, list);
  addDefinitionPoint(engine.jogPoint, list);
}
