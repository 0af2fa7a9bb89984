// The inspection frame of a dimension: the label, the measurement and the rate side by side,
// separated by lines, in a frame whose ends are half circles or points.
#include <cmath>
#include "dimrecompute/OdDimRecomputor.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"

void OdDimRecomputor::createInspectionTexts(const OdDimensionInfo& vars,
                                            OdRecomputorEngine& engine) const {
  if (!inspection) return;
  const bool showLabel = (inspectionFlags & 0x10) != 0, showRate = (inspectionFlags & 0x20) != 0;
  engine.setInspection(showLabel, showRate, (inspectionFlags & 0x03) != 0);
  const auto make = [&](const OdString& contents) {
    OdDbMTextPtr text = initTextEntity(vars);
    text->setLocation(OdGePoint3d(textPosition.x, textPosition.y, 0.0));
    text->setContents(contents);
    return text;
  };
  if (showLabel) engine.inspectionLabelText = make(inspectionLabel);
  if (showRate) engine.inspectionRateText = make(inspectionRate);
  // A measurement text measured already has its companions measured with it.
  if (engine.mainTextBox.isValid())
    engine.measureInspectionTexts(engine.inspectionLabelText.get(), engine.inspectionRateText.get(),
                                  true);
}

void OdDimRecomputor::composeInspectionFrame(const OdDimensionInfo& vars,
                                             OdRecomputorEngine& engine, const OdDbMTextPtr& text,
                                             OdDimEntityList& list) const {
  const double gap = std::fabs(scaled(vars, vars.dimgap)), g2 = 2.0 * gap;
  const bool showLabel = engine.showInspectionLabel, showRate = engine.showInspectionRate;
  const auto widthOf = [](const OdDimTextBox& box) { return box.isValid() ? box.width() : 0.0; };
  const double labelWidth = showLabel ? widthOf(engine.labelBox) : 0.0;
  const double textWidth = widthOf(engine.mainTextBox);
  const double rateWidth = showRate ? widthOf(engine.rateBox) : 0.0;
  const double width =
      labelWidth + textWidth + rateWidth + (showLabel ? g2 : 0.0) + (showRate ? g2 : 0.0);
  double tallest = engine.mainTextBox.isValid() ? engine.mainTextBox.height() : 0.0;
  if (showLabel && engine.labelBox.isValid()) tallest = std::max(tallest, engine.labelBox.height());
  if (showRate && engine.rateBox.isValid()) tallest = std::max(tallest, engine.rateBox.height());
  const double halfHeight = tallest / 2.0 + gap;

  // Positions along the text direction, from the left end of the row.
  const OdGePoint3d t(engine.textPosition.x, engine.textPosition.y, 0.0);
  OdGeVector3d d = engine.textDirection;
  d = d.length() > 1e-10 ? d.normal() : OdGeVector3d::kXAxis;
  const OdGeVector3d up = odDimPerpendicular(d);
  const auto at = [&](double along, double across) {
    return t + d * (along - width / 2.0) + up * across;
  };
  const double textStart = showLabel ? labelWidth + g2 : 0.0;
  const double rateStart = textStart + textWidth + g2;
  const auto place = [&](const OdDbMTextPtr& entity, double centre) {
    if (entity.isNull()) return;
    entity->setDirection(d);
    entity->setLocation(at(centre, 0.0));
    list.push_back(entity);
  };

  // The frame is not cut at breaks: its lines are not the dimension line.
  const auto frameLine = [&](const OdGePoint3d& p, const OdGePoint3d& q) {
    addDimensionLine(p, q, list, vars);
    breakableEntities.pop_back();
  };
  const auto frameArc = [&](double along, double start, double end) {
    const auto normalised = [](double angle) {
      angle = std::fmod(angle, Oda2PI);
      return angle < 0.0 ? angle + Oda2PI : angle;
    };
    const double turn = std::atan2(d.y, d.x);
    addArc(at(along, 0.0), halfHeight, normalised(start + turn), normalised(end + turn), list,
           vars);
    breakableEntities.pop_back();
  };
  if (inspectionFlags & 0x03) {
    frameLine(at(0.0, halfHeight), at(width, halfHeight));
    frameLine(at(0.0, -halfHeight), at(width, -halfHeight));
    if (inspectionFlags & 0x01) {
      frameArc(0.0, OdaPI / 2.0, 3.0 * OdaPI / 2.0);
      frameArc(width, 3.0 * OdaPI / 2.0, OdaPI / 2.0);
    } else {
      frameLine(at(0.0, halfHeight), at(-halfHeight, 0.0));
      frameLine(at(-halfHeight, 0.0), at(0.0, -halfHeight));
      frameLine(at(width, halfHeight), at(width + halfHeight, 0.0));
      frameLine(at(width + halfHeight, 0.0), at(width, -halfHeight));
    }
    if (showLabel) frameLine(at(labelWidth + gap, halfHeight), at(labelWidth + gap, -halfHeight));
    if (showRate) frameLine(at(rateStart - gap, halfHeight), at(rateStart - gap, -halfHeight));
  }
  place(text, textStart + textWidth / 2.0);
  place(engine.inspectionLabelText, labelWidth / 2.0);
  place(engine.inspectionRateText, rateStart + rateWidth / 2.0);
}
