#include "BlockShapes.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbSolid.h"

namespace {
bool shapePointLess(const OdGePoint3d& a, const OdGePoint3d& b) {
  if (std::fabs(a.x - b.x) > 1e-9) return a.x < b.x;
  if (std::fabs(a.y - b.y) > 1e-9) return a.y < b.y;
  return a.z < b.z;
}

// A multiline text opens with the code of its vertical alignment (\A1;); it does not change what
// the text says, and single-line text has no such code. The sign codes %%c, %%d and %%p show
// the characters that some programs store in their place.
std::string shapeTextAsShown(const std::string& text) {
  std::string shown =
      text.size() >= 4 && text.compare(0, 2, "\\A") == 0 && text[3] == ';' ? text.substr(4) : text;
  static const std::pair<const char*, const char*> kSigns[] = {
      {"%%c", "\u2205"}, {"%%C", "\u2205"}, {"%%d", "\u00b0"},
      {"%%D", "\u00b0"}, {"%%p", "\u00b1"}, {"%%P", "\u00b1"}};
  for (const auto& [code, sign] : kSigns)
    for (std::size_t at = shown.find(code); at != std::string::npos; at = shown.find(code, at))
      shown.replace(at, 3, sign);
  return shown;
}

OdGePoint3d shapeAt(const OdGeMatrix3d& m, const OdGePoint3d& p) { return m * p; }

std::string kindCounts(const std::vector<BlockShape>& shapes) {
  std::map<std::string, int> counts;
  for (const BlockShape& shape : shapes) ++counts[shape.kind];
  std::string text;
  for (const auto& [kind, count] : counts)
    text += (text.empty() ? "" : " ") + kind + "x" + std::to_string(count);
  return text;
}
// Older releases centred single-line text by the sum of its characters' advances; the multiline
// layout measures the text to the end of its last character's shape. So the two lie on the same
// baseline, and their starts along it differ by half the space after the last character, which
// is less than half the text's height.
bool singleAndMultilineTextMeet(const BlockShape& singleLine, const BlockShape& multiline,
                                double tolerance) {
  if (singleLine.baselineStart.size() != 1 || multiline.baselineStart.size() != 1) return false;
  const OdGeVector3d offset = singleLine.baselineStart[0] - multiline.baselineStart[0];
  const double along = offset.dotProduct(multiline.baselineDirection);
  const double across = (offset - multiline.baselineDirection * along).length();
  return across <= tolerance && std::fabs(along) <= 0.5 * multiline.textHeight;
}
}  // namespace

BlockShape blockShapeOf(const OdDbEntity* entity, const OdGeMatrix3d& m) {
  BlockShape shape;
  if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
    shape.kind = "line";
    shape.points = {shapeAt(m, line->startPointValue()), shapeAt(m, line->endPointValue())};
  } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
    shape.kind = "arc";
    OdGePoint3d start, end;
    arc->startPointOf(start);
    arc->endPointOf(end);
    shape.points = {shapeAt(m, start), shapeAt(m, end)};
  } else if (const OdDbSolid* solid = OdDbSolid::cast(entity).get()) {
    shape.kind = "solid";
    for (unsigned i = 0; i < 4; ++i) shape.points.push_back(shapeAt(m, solid->cornerPoint(i)));
  } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
    shape.kind = "insert";
    shape.points = {shapeAt(m, reference->position())};
    shape.text = odArrowBlockNameFromId(reference->blockTableRecord()).toUtf8();
  } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
    shape.kind = "point";
    shape.points = {shapeAt(m, point->position())};
  } else if (const OdDbMText* text = OdDbMText::cast(entity).get()) {
    shape.kind = "text";
    shape.points = {shapeAt(m, text->location())};
    shape.text = shapeTextAsShown(text->contents().toUtf8());
    OdGePoint3d corners[4];
    text->boxCorners(corners, 0.0, 0.0);
    shape.baselineStart = {shapeAt(m, corners[2])};
    shape.baselineDirection = (m * text->direction()).normal();
    shape.textHeight = text->textHeight();
  } else if (const OdDbText* singleLine = OdDbText::cast(entity).get()) {
    // Blocks of older releases hold the measurement as single-line text: it counts as the same
    // text as a rebuilt multiline one on the same baseline (singleAndMultilineTextMeet).
    shape.kind = "text";
    shape.singleLine = true;
    const bool justified =
        singleLine->fetchHorizontalMode() != 0 || singleLine->fetchVerticalMode() != 0;
    shape.points = {
        shapeAt(m, justified ? singleLine->fetchAlignmentPoint() : singleLine->fetchPosition())};
    if (!justified) shape.baselineStart = shape.points;
    shape.text = shapeTextAsShown(singleLine->fetchTextString().toUtf8());
  } else {
    shape.kind = entity->isA()->name().toUtf8();
  }
  std::sort(shape.points.begin(), shape.points.end(), shapePointLess);
  return shape;
}

std::string compareBlockShapes(const std::vector<BlockShape>& stored,
                               const std::vector<BlockShape>& rebuilt, double tolerance) {
  if (kindCounts(stored) != kindCounts(rebuilt))
    return "entities: stored " + kindCounts(stored) + ", rebuilt " + kindCounts(rebuilt);
  std::vector<bool> used(rebuilt.size(), false);
  for (const BlockShape& want : stored) {
    bool found = false, textFound = false;
    for (std::size_t i = 0; i < rebuilt.size() && !found; ++i) {
      const BlockShape& got = rebuilt[i];
      if (used[i] || got.kind != want.kind || got.points.size() != want.points.size()) continue;
      if (got.text != want.text) continue;
      textFound = true;
      bool near = true;
      if (got.singleLine != want.singleLine) {
        near = singleAndMultilineTextMeet(want.singleLine ? want : got,
                                          want.singleLine ? got : want, tolerance);
      } else {
        for (std::size_t k = 0; k < got.points.size() && near; ++k)
          near = got.points[k].distanceTo(want.points[k]) <= tolerance;
      }
      if (near) found = used[i] = true;
    }
    if (!found) {
      if (!textFound && !want.text.empty()) return "text: stored '" + want.text + "'";
      return "points of a " + want.kind;
    }
  }
  return std::string();
}
