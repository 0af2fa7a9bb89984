// The record kinds of a geometry metafile: one per recorded primitive, traits records that
// replay trait changes through the context's traits sink, and the arrays the metafiler builds
// from runs of polylines and shells.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/raster/OdGiRasterImage.h"
#include "gi/simplifier/OdGiShellDataCopy.h"
#include "gi/traits/OdGiSharedTraits.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeEllipArc3d.h"

namespace OdGiMetafileRecords {

using Record = OdGiGeometryMetafile::Record;

// A primitive with an optional extrusion.
class RecExtruded : public Record {
 public:
  void setExtrusion(const OdGeVector3d* extrusion) {
    m_hasExtrusion = extrusion != nullptr;
    if (extrusion) m_extrusion = *extrusion;
  }
  const OdGeVector3d* extrusion() const { return m_hasExtrusion ? &m_extrusion : nullptr; }

 private:
  OdGeVector3d m_extrusion;
  bool m_hasExtrusion = false;
};

struct RecCircle : RecExtruded {
  OdGePoint3d center;
  double radius = 0.0;
  OdGeVector3d normal;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawCircle(center, radius, normal, extrusion());
  }
  OdUInt64 memoryUsage() const override { return 96; }
};

struct RecCircle3pt : RecExtruded {
  OdGePoint3d points[3];
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawCircle3pt(points[0], points[1], points[2], extrusion());
  }
  OdUInt64 memoryUsage() const override { return 112; }
};

struct RecCircularArc : RecExtruded {
  OdGePoint3d center;
  double radius = 0.0;
  OdGeVector3d normal, startVector;
  double sweep = 0.0;
  OdGiArcType arcType = kOdGiArcSimple;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawCircularArc(center, radius, normal, startVector, sweep, arcType, extrusion());
  }
  OdUInt64 memoryUsage() const override { return 136; }
};

struct RecCircularArc3pt : RecExtruded {
  OdGePoint3d points[3];
  OdGiArcType arcType = kOdGiArcSimple;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawCircularArc3pt(points[0], points[1], points[2], arcType, extrusion());
  }
  OdUInt64 memoryUsage() const override { return 120; }
};

struct RecEllipArc : RecExtruded {
  OdGeEllipArc3d arc;
  OdGePoint3d ends[2];
  bool hasEnds = false;
  OdGiArcType arcType = kOdGiArcSimple;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawEllipArc(arc, hasEnds ? ends : nullptr, arcType, extrusion());
  }
  OdUInt64 memoryUsage() const override { return 104; }
};

struct RecPolygon : RecExtruded {
  std::vector<OdGePoint3d> points;
  std::optional<OdGeVector3d> normal;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawPolygon(static_cast<OdInt32>(points.size()), points.data(), normal ? &*normal : nullptr,
                  extrusion());
  }
  OdUInt64 memoryUsage() const override { return 64 + 24 * points.size(); }
};

// Consecutive polylines with one normal, extrusion and base marker. A single polyline keeps no
// counts.
struct RecPolylineArray : RecExtruded {
  std::vector<OdGePoint3d> points;
  std::vector<OdInt32> counts;
  std::optional<OdGeVector3d> normal;
  OdInt32 baseMarker = -1;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override { return 68 + 24 * points.size(); }
};

// One plain segment, the commonest recording of all (a drawing of lines): held in place rather
// than in the arrays of a polyline run.
struct RecLine : Record {
  OdGePoint3d points[2];
  OdInt32 marker = -1;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawPolyline(2, points, nullptr, nullptr, marker);
  }
  OdUInt64 memoryUsage() const override { return 60; }
};

// Texts kept as they came, for a destination that draws text its own way: one text
// (drawText), one measured text (drawTextWithExtents) or measured texts of one style and axes
// (drawTextsWithExtents). The strings, the style and each measured box are copies.
struct RecTexts : RecExtruded {
  enum Kind : OdUInt8 { kPlain, kMeasured, kMeasuredRun };
  struct Text {
    OdGePoint3d position;
    std::u16string chars;
    OdInt32 length = 0;  // as given: negative for a string that ends at its first zero
    bool hasBox = false;
    OdGePoint3d box[2];
  };
  Kind kind = kPlain;
  OdGeVector3d u, v;
  bool raw = false;
  std::optional<OdGiTextStyle> style;
  std::vector<Text> texts;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override;
};

// A shape of a shape font, kept as it came.
struct RecShape : RecExtruded {
  OdGePoint3d position;
  OdGeVector3d u, v;
  int shapeNumber = 0;
  std::optional<OdGiTextStyle> style;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawShape(position, u, v, shapeNumber, style ? &*style : nullptr, extrusion());
  }
  OdUInt64 memoryUsage() const override { return sizeof(*this); }
};

struct RecPline : Record {
  OdGiRPlPlineProc pline;
  std::optional<OdGeMatrix3d> xform;
  OdUInt32 first = 0, bound = 0;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.plineProc(pline, xform ? &*xform : nullptr, first, bound);
  }
  OdUInt64 memoryUsage() const override { return 144 + 64 * pline.segments.size(); }
};

struct RecMesh : Record {
  OdInt32 rows = 0, columns = 0;
  std::vector<OdGePoint3d> vertices;
  OdGiShellDataCopy attributes;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawMesh(rows, columns, vertices.data(), attributes.edges(), attributes.faces(),
               attributes.vertices());
  }
  OdUInt64 memoryUsage() const override {
    const OdUInt64 r = OdUInt64(rows), c = OdUInt64(columns);
    const OdUInt64 e = r * (c ? c - 1 : 0) + c * (r ? r - 1 : 0),
                   f = (r ? r - 1 : 0) * (c ? c - 1 : 0);
    return 92 + 24 * e + 44 * f + 40 * r * c;
  }
};

struct RecShell : Record {
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faceList;
  OdGiShellDataCopy attributes;
  OdInt32 edges = 0, faces = 0;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawShell(static_cast<OdInt32>(vertices.size()), vertices.data(),
                static_cast<OdInt32>(faceList.size()), faceList.data(), attributes.edges(),
                attributes.faces(), attributes.vertices());
  }
  OdUInt64 memoryUsage() const override {
    return 100 + 40 * vertices.size() + 4 * faceList.size() + 44 * OdUInt64(faces) +
           24 * OdUInt64(edges);
  }
};

// Consecutive plain shells (and outline-font polygon sets, which keep their flag bytes).
struct RecShellArray : Record {
  struct Entry {
    OdInt32 vertexCount = 0, faceListSize = 0, normalCount = 0, flagCount = 0;
  };
  std::vector<Entry> entries;
  std::vector<OdGePoint3d> vertices;
  std::vector<OdGeVector3d> normals;
  std::vector<OdInt32> faceLists;
  std::vector<OdUInt8> flags;
  OdGePoint3d extentsMin{1e20, 1e20, 1e20}, extentsMax{-1e20, -1e20, -1e20};
  OdInt32 extentsMode = 0;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override;
};

struct RecPolypoint : Record {
  std::vector<OdGePoint3d> points;
  std::vector<OdCmEntityColor> colors;
  std::vector<OdUInt32> transparency;
  std::vector<OdGeVector3d> normals, extrusions;
  std::vector<OdInt32> markers;
  OdInt32 pointSize = 0;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override {
    return 12 + 24 * (points.size() + normals.size() + extrusions.size()) +
           4 * (colors.size() + transparency.size() + markers.size());
  }
};

struct RecRowOfDots : Record {
  OdInt32 count = 0;
  OdGePoint3d start;
  OdGeVector3d step;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawRowOfDots(count, start, step);
  }
  OdUInt64 memoryUsage() const override { return 64; }
};

struct RecRasterImage : Record {
  OdGePoint3d origin;
  OdGeVector3d u, v;
  OdGiRasterImagePtr image;
  std::vector<OdGePoint2d> boundary;
  bool transparency = false;
  // The adjustments played: none (50, 50, 0) unless the image was recorded as it came, when an
  // empty boundary stands for none given too.
  double brightness = 50.0, contrast = 50.0, fade = 0.0;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawRasterImage(origin, u, v, image.get(), boundary.empty() ? nullptr : boundary.data(),
                      static_cast<OdUInt32>(boundary.size()), transparency, brightness, contrast,
                      fade);
  }
  OdUInt64 memoryUsage() const override { return 96; }
};

struct RecMetafile : Record {
  OdGePoint3d origin;
  OdGeVector3d u, v;
  const OdGiMetafile* metafile = nullptr;
  bool dcAligned = true, allowClipping = false;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.drawMetafile(origin, u, v, metafile, dcAligned, allowClipping);
  }
  OdUInt64 memoryUsage() const override { return 88; }
};

struct RecEdge : Record {
  std::vector<std::unique_ptr<OdGeEntity2d>> owned;
  OdArray<OdGeCurve2d*> curves;
  std::optional<OdGeMatrix3d> xform;
  void playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const override {
    d.edgeProc(curves, xform ? &*xform : nullptr);
  }
  OdUInt64 memoryUsage() const override { return 140 + 12 * curves.size(); }
};

// ---- traits ----

// Every trait of a traits record, set in a fixed order, then one notification. Entities drawn
// with the same traits share one record of them: a drawing of a million lines has a handful.
struct RecTraits : Record {
  OdGiSharedTraitsPtr traits;
  // Every trait of `traits` into the context's traits sink, then one notice.
  static void play(const OdGiSubEntityTraitsData& traits, OdGiConveyorContext& context);
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext& context) const override {
    play(traits->data, context);
  }
  OdUInt64 memoryUsage() const override { return 96; }
};

// One trait. The notifying form calls onTraitsModified after setting.
enum class TraitKind {
  kTrueColor,
  kLayer,     // with its colour
  kLineType,  // with its scale
  kFillType,
  kLineWeight,
  kPlotStyle,
  kMaterial,
  kMapper,
  kVisualStyle,
  kTransparency,
  kDrawFlags,
  kSelectionGeom,
  kShadowFlags,
  kSectionable,
  kSelectionFlags,
  kSecondaryTrueColor,
  kLineStyleModifiers,
  kFill,
  kFillPlane,
};

struct RecTrait : Record {
  TraitKind kind = TraitKind::kTrueColor;
  bool notify = false;
  // The values the record sets, in a traits record (only the kind's fields are used).
  OdGiSubEntityTraitsData value;
  std::optional<OdGeVector3d> fillPlane;
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext& context) const override;
};

}  // namespace OdGiMetafileRecords
