// The base of the recomputors of the dimension kinds: reads a dimension and its effective
// variables, measures, composes the entities of its block (in the dimension's plane, z 0) and
// writes the text position back. It holds the building blocks every kind shares: the
// measurement text entity, extension lines, arrowheads, the text frame and definition points.
#pragma once

#include <memory>
#include <vector>
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/OdDimensionInfo.h"
#include "dimrecompute/OdDimMeasurementText.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/kernel/OdError.h"

using OdDimEntityList = std::vector<OdDbEntityPtr>;

// The dimension as its kind's class; OdError_NotThatKindOfClass when it is another.
template <class Kind>
const Kind* odDimAsKind(const OdDbDimension* dimension) {
  const Kind* kind = Kind::cast(dimension).get();
  if (!kind) throw OdError_NotThatKindOfClass(dimension->isA()->name(), Kind::desc()->name());
  return kind;
}

class OdRecomputorEngine;

class OdDimRecomputor : public OdDimValueWriter {
 public:
  ~OdDimRecomputor() override = default;

  double measurement = -1.0;
  OdString dimensionText;
  OdDbObjectId entityLinetype;
  double linetypeScale = 1.0;
  int lineweight = -1;
  OdUInt32 transparency = 0;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  bool userTextPosition = false;
  OdGePoint3d textPosition;  // in the plane; z is the elevation
  double horizontalRotation = 0.0;
  double textRotation = 0.0;
  OdDbDatabase* database = nullptr;
  double linearFactor = 1.0;
  bool toleranceAlignment = false;
  int lineSpacingStyle = 1;
  double lineSpacingFactor = 1.0;
  int attachment = 5;
  OdInt16 textFill = 0;
  OdCmColor fillColor;
  bool fixedExtensionLines = false;
  double fixedExtensionLength = 0.0;
  OdDbObjectId dimLineLinetype, extLine1Linetype, extLine2Linetype;
  bool arrow1Flipped = false, arrow2Flipped = false;
  // Inspection dimensions: flags bit 1 rounded frame ends, bit 2 pointed ones, 0x10 the label
  // shown, 0x20 the rate shown.
  bool inspection = false;
  OdInt16 inspectionFlags = 0;
  OdString inspectionLabel, inspectionRate;
  // Built for an annotation scale's record: DIMSCALE sizes the text style's fixed height too.
  bool perScaleRecord = false;
  // The measurement text's width and height as already measured (x and y; 0 when not known):
  // then the text is not laid out with the fonts at hand.
  OdGeVector2d knownTextExtents;
  // The lines and arcs that break data may cut, with the index the break data names them by:
  // 0 the first extension line, 1 the second, 3 the dimension line's pieces and arcs.
  mutable std::vector<std::pair<const OdDbEntity*, int>> breakableEntities;

  // The world-to-plane and plane-to-world matrices of the dimension's normal.
  OdGeMatrix3d toPlane() const { return OdGeMatrix3d::worldToPlane(normal); }
  OdGeMatrix3d toWorld() const { return OdGeMatrix3d::planeToWorld(normal); }

  virtual void fetchDimensionParams(const OdDbDimension* dimension, const OdDimensionInfo& vars);
  virtual void storeDimensionParams(OdDbDimension* dimension) const;
  virtual void composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) = 0;
  virtual void adjustDefinitionPoints(const OdDimensionInfo&) {}
  virtual void computeMeasurement(const OdDimensionInfo& vars) = 0;
  // The measurement text; the base replaces its first "\X" by a paragraph break, as arc
  // length and large radial dimensions show it.
  virtual OdString formatMeasurementText(const OdDimensionInfo& vars) const;
  virtual int dimensionTypeCode() const = 0;

  // ---- building blocks ----
  static double scaled(const OdDimensionInfo& vars, double size) { return size * vars.dimscale; }
  // A multiline text with the dimension's text properties (style, height, colour, fill).
  OdDbMTextPtr initTextEntity(const OdDimensionInfo& vars) const;
  // The measurement text at the text position, or none for a dimension text of one blank.
  OdDbMTextPtr createMeasurementMText(const OdDimensionInfo& vars) const;
  // The composition without the base's "\X" replacement.
  OdString composeText(const OdDimensionInfo& vars) const;
  void addExtensionLine1(const OdGePoint3d& from, const OdGePoint3d& to, OdDimEntityList& list,
                         const OdDimensionInfo& vars, double textWidth,
                         const OdGeVector3d& fallback, double oblique) const;
  void addExtensionLine2(const OdGePoint3d& from, const OdGePoint3d& to, OdDimEntityList& list,
                         const OdDimensionInfo& vars, double textWidth,
                         const OdGeVector3d& fallback, double oblique) const;
  void addExtensionLine(const OdGePoint3d& from, const OdGePoint3d& to, OdDimEntityList& list,
                        const OdDimensionInfo& vars, double textWidth, const OdGeVector3d& fallback,
                        double oblique) const;
  void addFirstArrowhead(const OdGePoint3d& tip, const OdGeVector3d& direction,
                         OdDimEntityList& list, const OdDimensionInfo& vars) const;
  void addSecondArrowhead(const OdGePoint3d& tip, const OdGeVector3d& direction,
                          OdDimEntityList& list, const OdDimensionInfo& vars) const;
  void addArrowhead(const OdGePoint3d& tip, const OdGeVector3d& direction, OdDimEntityList& list,
                    const OdDimensionInfo& vars, const OdDbObjectId& arrowBlock) const;
  void addTextFrameBox(const OdDimensionInfo& vars, OdDbMText* text, OdDimEntityList& list) const;
  // Inspection dimensions: hands the flags to the engine and makes the label and rate texts
  // that are shown, which the engine then measures with the measurement text.
  void createInspectionTexts(const OdDimensionInfo& vars, OdRecomputorEngine& engine) const;
  // Lays the label, the measurement and the rate out side by side along the engine's text
  // direction, centred on its text position, and adds the frame round them when it has a
  // shape; then the three texts.
  void composeInspectionFrame(const OdDimensionInfo& vars, OdRecomputorEngine& engine,
                              const OdDbMTextPtr& text, OdDimEntityList& list) const;
  // The text after the last "\X" of the measurement text, cut off into a second text by the
  // engine's rule; null when there is none.
  OdDbMTextPtr splitMeasurementText(OdRecomputorEngine& engine, OdDbMText* text,
                                    const OdDimensionInfo& vars) const;
  // The measurement text as the engine placed it and, when "\X" split it, the second text
  // under it (DIMTOLJ's alignment, one frame round both); else the text's own frame.
  void addMeasurementTexts(OdRecomputorEngine& engine, const OdDbMTextPtr& text,
                           const OdDbMTextPtr& lower, OdDimEntityList& list,
                           const OdDimensionInfo& vars) const;
  // The measurement text placed at `at` along `direction`, appended with its frame; then given
  // the dimension's attachment, keeping its place.
  void addMeasurementText(const OdDbMTextPtr& text, const OdGePoint3d& at,
                          const OdGeVector3d& direction, OdDimEntityList& list,
                          const OdDimensionInfo& vars) const;
  // A line with the dimension line's properties (DIMCLRD, DIMLWD, DIMLTYPE).
  void addDimensionLine(const OdGePoint3d& from, const OdGePoint3d& to, OdDimEntityList& list,
                        const OdDimensionInfo& vars) const;
  void addArc(const OdGePoint3d& center, double radius, double startAngle, double endAngle,
              OdDimEntityList& list, const OdDimensionInfo& vars) const;
  // A definition point on the layer "Defpoints"; in the plane at z 0 unless `keepZ`.
  void addDefinitionPoint(const OdGePoint3d& at, OdDimEntityList& list, bool keepZ = false) const;
  // The arrow block of end 0 or 1: DIMBLK1 / DIMBLK2 when DIMSAH is on, else DIMBLK; null (the
  // filled arrowhead) when its object is missing.
  static OdDbObjectId arrowBlockOf(const OdDimensionInfo& vars, int end);
  static bool isTickArrow(const OdDbObjectId& arrowBlock);
  // The X and Y axes of the plane turned by minus the horizontal rotation.
  void planeDirections(OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
  OdGePoint3d planePoint(const OdGePoint3d& world) const;
  // The point in the plane at z 0, where the block's entities lie.
  OdGePoint3d flatPlanePoint(const OdGePoint3d& world) const {
    const OdGePoint3d p = planePoint(world);
    return OdGePoint3d(p.x, p.y, 0.0);
  }
  OdGePoint3d worldPoint(const OdGePoint3d& plane) const;

 protected:
  OdDimTextInputs textInputs(const OdDimensionInfo& vars) const;
  mutable OdDbObjectId defpointsLayer;
  void applyLineProperties(OdDbEntity* entity, const OdDimensionInfo& vars) const;
};

// The variables a rebuild works with: the dimension's style with its overrides, then those of
// its per-scale record when it is annotative (`perScale` receives whether it is); otherwise a
// DIMSCALE of (nearly) 0 takes the scale of the paper viewport it is seen through.
OdDimensionInfo odDimRecomputeVariables(const OdDbDimension* dimension, bool* perScale = nullptr);
// Reads the dimension, adjusts its points, measures and composes the block's entities.
void odDimRunRecomputor(OdDimRecomputor& recomputor, const OdDbDimension* dimension,
                        OdDimensionInfo& vars, OdDimEntityList& entities);

// The recomputor of a dimension's kind; null for a kind without one.
std::unique_ptr<OdDimRecomputor> odDimMakeRecomputor(const OdDbDimension* dimension);

// Builds the entities of the dimension's block in its plane without touching the dimension:
// what a rebuild would store. `measurement` receives the measured value. Throws OdError when
// the dimension's kind has no recomputor.
// `knownTextExtents` (width, height), when given, stands for the measured size of the
// measurement text: a check against a stored block passes that block's text extents, which the
// fonts at hand may not reproduce.
OdDimEntityList odDimComposeBlockEntities(const OdDbDimension* dimension,
                                          double* measurement = nullptr,
                                          const OdGeVector2d* knownTextExtents = nullptr);
