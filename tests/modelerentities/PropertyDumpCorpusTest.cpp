// The corpus keeps, beside many drawings, the authoring program's own dump of each entity's
// property values (NAME.txt beside NAME.dwg). Every entity dumped there is found by its handle in
// the database read from the drawing, and from its DXF twin where one exists, and each property
// our entities hold or compute is compared with the dumped value, to the precision it is printed
// in. A dumped property must have an accessor below or a reason in the list of properties not
// compared; KX_DUMP_COMPARE=1 prints each comparison.
//
// The test sits at this level because helices are modeler entities.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>
#include "ModelerTestSupport.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbMline.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbRay.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/curves/OdDbTrace.h"
#include "db/entities/curves/OdDbXline.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/images/OdDbOle2Frame.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "platform/ge/OdGePlane.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

// One full turn in radians. angleIn2Pi wraps by it, and TotalAngle reports it for an arc whose two
// angles coincide.
constexpr double kTwoPi = 6.283185307179586;

// ---- the dump ----

// A dumped value: numbers (one, or a point's or a list's), a string, or something that carries
// nothing to compare (an object reference, an elided index, nil, an error message).
struct DumpedValue {
  // The default is kOpaque, so a plain DumpedValue{} already means "nothing to compare";
  // parseValue relies on this for its early returns.
  enum Kind { kNumbers, kString, kOpaque } kind = kOpaque;
  // Flat, without point boundaries: a point gives three numbers, a list of two points gives six.
  std::vector<double> numbers;
  // It loosens the length check in agrees: our list may then be longer than what is shown, but not
  // shorter.
  bool elided = false;  // a list that ends in "... ": only its first numbers are shown
  // Set for kString alone, with the enclosing quotes removed.
  std::string text;
};

// One dumped entity. The object name picks the rows of the tables further down, and the handle
// finds the matching entity in the database. Both are copies of entries that also stay in the map,
// so they are compared like other properties.
struct DumpedEntity {
  std::string objectName;
  std::string handle;
  // Being a map, it hands the properties to the test in alphabetical order, and a name that occurs
  // twice in one entity keeps its later value.
  std::map<std::string, DumpedValue> values;  // by property name, "(RO)" dropped
};

// Sorts the printed form into the three kinds. A quoted text becomes a string, "12.5" becomes one
// number, and "(1 2.5 ... )" becomes the numbers 1 and 2.5 with the elided flag set. Whatever has
// a word that does not read fully as a number, such as nil or an error message, comes back opaque.
DumpedValue parseValue(const std::string& raw) {
  DumpedValue value;
  // The size test keeps a lone quote, which is both first and last character, from passing as an
  // empty string. Quotes inside the text are left as they stand.
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    value.kind = DumpedValue::kString;
    value.text = raw.substr(1, raw.size() - 2);
    return value;
  }
  std::string body = raw;
  // The first and last characters differ here, so a raw value that passes has at least two
  // characters and the substr below cannot run past its end.
  const bool list = !raw.empty() && raw.front() == '(' && raw.back() == ')';
  if (list) body = raw.substr(1, raw.size() - 2);
  std::istringstream words(body);
  std::string word;
  while (words >> word) {
    // The mark is accepted inside parentheses alone. In a bare value it goes on to strtod, which
    // reads no number from it, and the value becomes opaque.
    if (list && word == "...") {
      value.elided = true;
      continue;
    }
    char* end = nullptr;
    const double number = std::strtod(word.c_str(), &end);
    // strtod leaves end at the start of the word when it reads nothing, and at the first unread
    // character when it stops early, so "12abc" is rejected as well as "abc". A fresh value is
    // returned in order to drop the numbers collected so far.
    if (end == word.c_str() || *end != '\0') return DumpedValue{};
    value.numbers.push_back(number);
  }
  // A bare value must be exactly one number, so "1 2" without parentheses is opaque while "(5)" is
  // a list of one. "()" and "( ... )" hold no number and are opaque too, which means the test
  // passes over an empty dumped list without comparing it.
  if (value.numbers.empty() || (!list && value.numbers.size() != 1)) return DumpedValue{};
  value.kind = DumpedValue::kNumbers;
  return value;
}

// Entities open with "<DwgEntity" and close with " />"; each property is a line
// ";   Name [(RO)] = value".
std::vector<DumpedEntity> parseDump(const fs::path& path) {
  // If the file cannot be opened, the first getline fails and the result is an empty list.
  std::ifstream in(path);
  std::vector<DumpedEntity> entities;
  std::string line;
  while (std::getline(in, line)) {
    // getline removes the line feed but leaves the carriage return of a Windows line ending. Left
    // in place it would follow the closing quote or parenthesis, and parseValue would no longer
    // recognise a string or a list.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // rfind with position 0 tries that one position, which makes it a prefix test.
    if (line.rfind("<DwgEntity", 0) == 0) {
      // The closing mark is not looked for: property lines belong to the latest opened entity
      // until the next opening line.
      entities.emplace_back();
      continue;
    }
    // Property lines ahead of the first entity are dropped, which also guarantees that
    // entities.back() below has an element to return.
    if (entities.empty() || line.rfind(";   ", 0) != 0) continue;
    // The split is at the first " = ", so a text value that itself contains " = " stays whole.
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    std::string name = line.substr(4, equals - 4);
    // The suffix is five characters long and the size must exceed that, so a name is not cut down
    // to nothing. "Length (RO)" has 11 characters and is cut to the 6 of "Length", the key the
    // accessor table uses.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, " (RO)") == 0)
      name.resize(name.size() - 5);
    const DumpedValue value = parseValue(line.substr(equals + 3));
    DumpedEntity& entity = entities.back();
    // For a value that is not a quoted string the text is empty, and so is the name or handle
    // taken from it.
    if (name == "ObjectName") entity.objectName = value.text;
    if (name == "Handle") entity.handle = value.text;
    entity.values[name] = value;
  }
  return entities;
}

// ---- our side ----

using Ours = std::variant<std::monostate, std::vector<double>, std::string>;

// Scalars become a list of one, the same shape as points and lists, so a single comparison serves
// them all. Where a property does not apply, the readers return {}, which is the variant's first
// alternative, monostate.
Ours num(double value) { return std::vector<double>{value}; }
// True is -1, the automation convention (VARIANT_TRUE), since flags are compared with the dump as
// plain numbers. Returning 1 here would make every true flag disagree.
Ours flag(bool value) { return num(value ? -1.0 : 0.0); }
Ours point(const OdGePoint3d& p) { return std::vector<double>{p.x, p.y, p.z}; }
Ours vector(const OdGeVector3d& v) { return std::vector<double>{v.x, v.y, v.z}; }
// The dump's bytes are compared with this UTF-8 text directly, without a conversion of either
// side.
Ours text(const OdString& s) { return s.toUtf8(); }
// Writes x, y, z of one point after the other, in list order, to match the flat numbers of a
// DumpedValue; an empty list gives an empty result.
Ours points(const std::vector<OdGePoint3d>& list) {
  std::vector<double> flat;
  for (const OdGePoint3d& p : list) flat.insert(flat.end(), {p.x, p.y, p.z});
  return flat;
}
// Brings an angle in radians into the range from 0 up to 2 pi. fmod keeps the sign of its first
// argument, so a negative remainder needs one more turn: -1.5708 becomes 4.7124, while 7 becomes
// 0.7168 by fmod alone and 2 pi becomes 0.
double angleIn2Pi(double angle) {
  angle = std::fmod(angle, kTwoPi);
  return angle < 0 ? angle + kTwoPi : angle;
}

// Names the object behind an id. Two casts are needed because multiline styles are not symbol
// table records, unlike text styles, dimension styles and blocks. An object of another kind gives
// an empty string.
OdString recordName(const OdDbObjectId& id) {
  const OdDbObjectPtr record = id.openObject();
  if (const auto symbol = OdDbSymbolTableRecord::cast(record.get())) return symbol->getName();
  if (const auto style = OdDbMlineStyle::cast(record.get())) return style->name();
  return OdString();
}

// Measures the curve as the distance at its end parameter. The statuses are not looked at; both
// values start at 0, so a call that leaves its output alone contributes 0.
double curveLength(const OdDbCurve* curve) {
  double end = 0, length = 0;
  curve->endParameter(end);
  curve->distanceAtParameter(end, length);
  return length;
}

// Returns the entity as a T, or null when it is of another kind; classes derived from T match too,
// which is how the curve and dimension readers cover their many kinds. The smart pointer made by
// cast is gone on return, so the raw pointer stays valid only while the caller keeps the entity,
// as the test does with its OdDbEntityPtr.
template <class T>
const T* as(const OdDbEntity* entity) {
  return T::cast(entity).get();
}

// Values these entities keep only in their implementation, read there.
const OdDbHatchImpl* hatchImpl(const OdDbEntity* e) {
  // static_cast checks nothing at run time, so the kind must be established first. For other
  // entities the result is null, and the readers test for that.
  return as<OdDbHatch>(e) ? static_cast<const OdDbHatchImpl*>(OdDbObjectImpl::getImpl(e)) : nullptr;
}
// Follows the same pattern as hatchImpl: the implementation pointer is cast down only once the
// entity is known to be a dimension.
const OdDbDimensionImpl* dimensionImpl(const OdDbEntity* e) {
  return as<OdDbDimension>(e) ? static_cast<const OdDbDimensionImpl*>(OdDbObjectImpl::getImpl(e))
                              : nullptr;
}

// The mesh implementation has a typed getImpl of its own, so no cast is needed, but the entity's
// kind must still be checked first.
const OdDbPolygonMeshImpl* meshImpl(const OdDbEntity* e) {
  return as<OdDbPolygonMesh>(e) ? OdDbPolygonMeshImpl::getImpl(e) : nullptr;
}

// One call yields the fit points, the tolerance and both end tangents. The four readers that need
// one of these go through here and ignore the rest. The flag that getFitData returns about the
// tangents is not passed on.
void splineFitData(const OdDbSpline* spline, OdGePoint3dArray& fit, OdGeTol& tolerance,
                   OdGeVector3d& startTangent, OdGeVector3d& endTangent) {
  bool tangents = false;
  spline->nurbsCurve().getFitData(fit, tolerance, tangents, startTangent, endTangent);
}

// Serves both "Extrusion" and "Normal". The first matching kind answers; attribute definitions are
// answered by the text branch. A kind without a branch ends at {}, which the test reports as a
// failure unless the kind is listed as compared in part, so a newly dumped kind with a normal
// needs a line here.
Ours normalOf(const OdDbEntity* e) {
  if (auto* arc = as<OdDbArc>(e)) return vector(arc->normalValue());
  if (auto* circle = as<OdDbCircle>(e)) return vector(circle->normalValue());
  if (auto* line = as<OdDbLine>(e)) return vector(line->normalValue());
  if (auto* pt = as<OdDbPoint>(e)) return vector(pt->normalValue());
  if (auto* ellipse = as<OdDbEllipse>(e)) return vector(ellipse->normalVector());
  if (auto* pline = as<OdDbPolyline>(e)) return vector(pline->normal());
  if (auto* mline = as<OdDbMline>(e)) return vector(mline->normal());
  if (auto* mtext = as<OdDbMText>(e)) return vector(mtext->normal());
  if (auto* txt = as<OdDbText>(e)) return vector(txt->fetchNormal());
  if (auto* ref = as<OdDbBlockReference>(e)) return vector(ref->normal());
  if (auto* trace = as<OdDbTrace>(e)) return vector(trace->normalValue());
  if (auto* leader = as<OdDbLeader>(e)) return vector(leader->normal());
  // A region may fail to give a normal. It then falls through to {} instead of offering a default
  // vector for comparison, and the "*" row for regions lets that pass.
  if (auto* region = as<OdDbRegion>(e)) {
    OdGeVector3d normal;
    if (region->getNormal(normal) == eOk) return vector(normal);
  }
  if (auto* hatch = hatchImpl(e)) return vector(hatch->m_normal);
  // The normal is taken from the dimension's plane, and a failed planeOf leads to {} like a failed
  // region query.
  if (auto* dim = as<OdDbDimension>(e)) {
    OdGePlane plane;
    if (dim->planeOf(plane) == eOk) return vector(plane.normal());
  }
  return {};
}

// Works like normalOf, for the kinds listed here. Other kinds give {}, so a dumped thickness on
// one of them is a failure unless that kind is compared in part.
Ours thicknessOf(const OdDbEntity* e) {
  if (auto* arc = as<OdDbArc>(e)) return num(arc->thicknessValue());
  if (auto* circle = as<OdDbCircle>(e)) return num(circle->thicknessValue());
  if (auto* line = as<OdDbLine>(e)) return num(line->thicknessValue());
  if (auto* pt = as<OdDbPoint>(e)) return num(pt->thicknessValue());
  if (auto* pline = as<OdDbPolyline>(e)) return num(pline->thickness());
  if (auto* txt = as<OdDbText>(e)) return num(txt->fetchThickness());
  if (auto* trace = as<OdDbTrace>(e)) return num(trace->thicknessValue());
  return {};
}

// The vertices of a simple 3D polyline: its parameter counts them.
std::vector<OdGePoint3d> polyline3dVertices(const OdDb3dPolyline* pline) {
  // The parameter grows by one per segment. An open polyline of 4 vertices ends at 3 and needs one
  // added; a closed one has a fourth segment back to the start, ends at 4 and needs none. Rounding
  // first keeps an end such as 2.9999999 from being cut to 2.
  double end = 0;
  pline->endParameter(end);
  const int count = int(std::lround(end)) + (pline->isClosed() ? 0 : 1);
  std::vector<OdGePoint3d> vertices(count);
  // Vertices lie at the whole-number parameters. The vector is sized beforehand because each point
  // is written in place through a reference.
  for (int i = 0; i < count; ++i) pline->pointAtParameter(i, vertices[i]);
  return vertices;
}

// The text's alignment as the dump numbers it: left, center, right, aligned, middle and fit on
// the baseline, then three each for top, middle and bottom.
int textAlignment(const OdDbText* t) {
  // On the baseline (v is 0) the horizontal mode is the number itself, 0 to 5. Above that, v is 3
  // for top, 2 for middle and 1 for bottom: top left gives 6 + 0 + 0 = 6, middle center 6 + 3 + 1
  // = 10, bottom right 6 + 6 + 2 = 14.
  const int h = t->fetchHorizontalMode(), v = t->fetchVerticalMode();
  return v == 0 ? h : 6 + (3 - v) * 3 + h;
}

using Reader = std::function<Ours(const OdDbEntity*)>;

// Dumped property name -> what our entity holds or computes for it (nothing for a kind the
// property does not apply to).
const std::map<std::string, Reader>& accessors() {
  // Built at the first call and then shared, since the test looks up a reader for each dumped
  // property. A key must equal the dumped name exactly, without " (RO)". A reader gets whatever
  // kind of entity carries that name, so it has to test the kind itself and return {} for the
  // others.
  static const std::map<std::string, Reader> table = {
      // Every entity.
      {"Layer", [](const OdDbEntity* e) { return text(e->layerName()); }},
      {"Linetype", [](const OdDbEntity* e) { return text(e->linetypeName()); }},
      {"LinetypeScale", [](const OdDbEntity* e) { return num(e->linetypeScale()); }},
      {"Lineweight", [](const OdDbEntity* e) { return num(e->lineWeight()); }},
      {"Visible", [](const OdDbEntity* e) { return flag(e->visibility() == 0); }},
      {"ObjectName", [](const OdDbEntity* e) { return text(e->isA()->name()); }},
      {"Handle",
       [](const OdDbEntity* e) { return text(OdDbHandle(e->selfId().handle()).ascii()); }},
      {"Extrusion", Reader(normalOf)},
      {"Normal", Reader(normalOf)},
      {"Thickness", Reader(thicknessOf)},
      // Curves.
      {"StartPoint",
       [](const OdDbEntity* e) -> Ours {
         // A ray is a curve but gets no answer under this name; its origin is compared as
         // BasePoint.
         OdGePoint3d p;
         if (auto* c = as<OdDbCurve>(e); c && !as<OdDbRay>(e) && c->startPointOf(p) == eOk)
           return point(p);
         return {};
       }},
      {"EndPoint",
       [](const OdDbEntity* e) -> Ours {
         OdGePoint3d p;
         // The status decides: a curve that reports no end point gives {}, where using p
         // regardless would compare a point that was not filled in.
         if (auto* c = as<OdDbCurve>(e); c && c->endPointOf(p) == eOk) return point(p);
         return {};
       }},
      {"Length",
       [](const OdDbEntity* e) -> Ours {
         // Applies to whatever is a curve, unlike ArcLength, Circumference and TotalLength, which
         // reach the same calculation for one kind each.
         if (auto* c = as<OdDbCurve>(e)) return num(curveLength(c));
         return {};
       }},
      {"ArcLength",
       [](const OdDbEntity* e) -> Ours {
         if (auto* c = as<OdDbArc>(e)) return num(curveLength(c));
         return {};
       }},
      {"Circumference",
       [](const OdDbEntity* e) -> Ours {
         if (auto* c = as<OdDbCircle>(e)) return num(curveLength(c));
         return {};
       }},
      {"TotalLength",
       [](const OdDbEntity* e) -> Ours {
         // For helices this value is held to the wider tolerance in kLooser, because the length
         // comes from the approximating spline.
         if (auto* c = as<OdDbHelix>(e)) return num(curveLength(c));
         return {};
       }},
      {"Area",
       [](const OdDbEntity* e) -> Ours {
         // Curves are asked first, then hatches. A region is neither, so it ends at {} and is
         // excused by its "*" row, as is a hatch whose area call fails.
         double area = 0;
         if (auto* c = as<OdDbCurve>(e); c && c->enclosedArea(area) == eOk) return num(area);
         if (auto* h = as<OdDbHatch>(e); h && h->area(area) == eOk) return num(area);
         return {};
       }},
      {"Center",
       [](const OdDbEntity* e) -> Ours {
         if (auto* arc = as<OdDbArc>(e)) return point(arc->centerPoint());
         if (auto* circle = as<OdDbCircle>(e)) return point(circle->centerPoint());
         if (auto* ellipse = as<OdDbEllipse>(e)) return point(ellipse->centerPoint());
         return {};
       }},
      {"Radius",
       [](const OdDbEntity* e) -> Ours {
         if (auto* arc = as<OdDbArc>(e)) return num(arc->radiusValue());
         if (auto* circle = as<OdDbCircle>(e)) return num(circle->radiusValue());
         return {};
       }},
      {"Diameter",
       [](const OdDbEntity* e) -> Ours {
         // The entity gives a radius, so the diameter is computed from it.
         if (auto* circle = as<OdDbCircle>(e)) return num(2 * circle->radiusValue());
         return {};
       }},
      {"StartAngle",
       [](const OdDbEntity* e) -> Ours {
         // Angles are compared as the entity returns them, without angleIn2Pi, so they have to be
         // in the same turn as the dumped ones.
         if (auto* arc = as<OdDbArc>(e)) return num(arc->startAngleValue());
         if (auto* ellipse = as<OdDbEllipse>(e)) return num(ellipse->startAngleValue());
         return {};
       }},
      {"EndAngle",
       [](const OdDbEntity* e) -> Ours {
         if (auto* arc = as<OdDbArc>(e)) return num(arc->endAngleValue());
         if (auto* ellipse = as<OdDbEllipse>(e)) return num(ellipse->endAngleValue());
         return {};
       }},
      {"TotalAngle",
       [](const OdDbEntity* e) -> Ours {
         auto* arc = as<OdDbArc>(e);
         if (!arc) return {};
         // The sweep runs from start to end and may cross zero: from 6.1087 to 0.1745 the
         // difference is -5.9341, which wraps to 0.3491. Equal angles wrap to 0, which stands for
         // a full turn and is replaced on the next line.
         const double sweep = angleIn2Pi(arc->endAngleValue() - arc->startAngleValue());
         return num(sweep == 0 ? kTwoPi : sweep);
       }},
      // Lines, rays, construction lines.
      {"Delta",
       [](const OdDbEntity* e) -> Ours {
         if (auto* l = as<OdDbLine>(e)) return vector(l->endPointValue() - l->startPointValue());
         return {};
       }},
      {"Angle",
       [](const OdDbEntity* e) -> Ours {
         auto* l = as<OdDbLine>(e);
         if (!l) return {};
         // The angle is measured in the XY plane, with z ignored. atan2 answers between -pi and
         // pi, hence the wrap: a line pointing straight down in Y gives -1.5708 and is reported as
         // 4.7124.
         const OdGeVector3d d = l->endPointValue() - l->startPointValue();
         return num(angleIn2Pi(std::atan2(d.y, d.x)));
       }},
      {"BasePoint",
       [](const OdDbEntity* e) -> Ours {
         if (auto* r = as<OdDbRay>(e)) return point(r->basePoint());
         if (auto* x = as<OdDbXline>(e)) return point(x->basePoint());
         return {};
       }},
      {"DirectionVector",
       [](const OdDbEntity* e) -> Ours {
         if (auto* r = as<OdDbRay>(e)) return vector(r->unitDir());
         if (auto* x = as<OdDbXline>(e)) return vector(x->unitDir());
         return {};
       }},
      {"SecondPoint",
       [](const OdDbEntity* e) -> Ours {
         // The second point is computed, one unit along the direction: a base of (2, 3, 0) with
         // direction (0, 1, 0) gives (2, 4, 0).
         if (auto* r = as<OdDbRay>(e)) return point(r->basePoint() + r->unitDir());
         if (auto* x = as<OdDbXline>(e)) return point(x->basePoint() + x->unitDir());
         return {};
       }},
      // Ellipses.
      {"MajorAxis",
       [](const OdDbEntity* e) -> Ours {
         if (auto* el = as<OdDbEllipse>(e)) return vector(el->majorAxisVector());
         return {};
       }},
      {"MinorAxis",
       [](const OdDbEntity* e) -> Ours {
         if (auto* el = as<OdDbEllipse>(e)) return vector(el->minorAxisVector());
         return {};
       }},
      {"MajorRadius",
       [](const OdDbEntity* e) -> Ours {
         // The axis vector carries the radius as its length, so no separate value is read;
         // MinorRadius works the same way.
         if (auto* el = as<OdDbEllipse>(e)) return num(el->majorAxisVector().length());
         return {};
       }},
      {"MinorRadius",
       [](const OdDbEntity* e) -> Ours {
         if (auto* el = as<OdDbEllipse>(e)) return num(el->minorAxisVector().length());
         return {};
       }},
      {"RadiusRatio",
       [](const OdDbEntity* e) -> Ours {
         if (auto* el = as<OdDbEllipse>(e)) return num(el->radiusRatioValue());
         return {};
       }},
      {"StartParameter",
       [](const OdDbEntity* e) -> Ours {
         // On an ellipse the parameter is generally not the angle to the point. With radii 2 and
         // 1, parameter 0.7854 lies at (1.4142, 0.7071), whose angle is 0.4636. StartAngle and
         // StartParameter are therefore read separately.
         double param = 0;
         if (auto* el = as<OdDbEllipse>(e); el && el->startParameter(param) == eOk)
           return num(param);
         return {};
       }},
      {"EndParameter",
       [](const OdDbEntity* e) -> Ours {
         double param = 0;
         if (auto* el = as<OdDbEllipse>(e); el && el->endParameter(param) == eOk) return num(param);
         return {};
       }},
      // Points, polylines, multilines.
      {"Coordinates",
       [](const OdDbEntity* e) -> Ours {
         // How many numbers a vertex takes depends on the kind, and the lengths must agree with
         // the dump unless its list is elided.
         if (auto* p = as<OdDbPoint>(e)) return point(p->position());
         if (auto* pl = as<OdDbPolyline>(e)) {
           // These vertices are 2D, two numbers each: three vertices give 6 numbers here but 9 for
           // a 3D polyline. The height is compared on its own as Elevation.
           std::vector<double> flat;
           for (unsigned i = 0; i < pl->numVerts(); ++i)
             flat.insert(flat.end(), {pl->point2dAt(i).x, pl->point2dAt(i).y});
           return flat;
         }
         if (auto* pl = as<OdDb3dPolyline>(e)) return points(polyline3dVertices(pl));
         if (auto* leader = as<OdDbLeader>(e)) {
           std::vector<OdGePoint3d> vertices;
           for (int i = 0; i < leader->numVertices(); ++i) vertices.push_back(leader->vertexAt(i));
           return points(vertices);
         }
         if (auto* face = as<OdDbFace>(e)) {
           std::vector<OdGePoint3d> corners;
           // Four corners are listed for a face whatever its shape, so the result has 12 numbers.
           for (int i = 0; i < 4; ++i) corners.push_back(face->vertexAt(i));
           return points(corners);
         }
         if (auto* trace = as<OdDbTrace>(e)) {
           std::vector<OdGePoint3d> corners;
           for (unsigned i = 0; i < 4; ++i) corners.push_back(trace->cornerPoint(i));
           return points(corners);
         }
         if (auto* ml = as<OdDbMline>(e)) {
           std::vector<OdGePoint3d> vertices;
           for (unsigned i = 0; i < ml->numVertices(); ++i) vertices.push_back(ml->vertexAt(i));
           return points(vertices);
         }
         // Polygon meshes, among others, end here: their vertices are not gathered, and the "*"
         // row for the kind accounts for it.
         return {};
       }},
      {"Closed",
       [](const OdDbEntity* e) -> Ours {
         if (auto* pl = as<OdDbPolyline>(e)) return flag(pl->isClosed());
         if (auto* pl = as<OdDb3dPolyline>(e)) return flag(pl->isClosed());
         if (auto* sp = as<OdDbSpline>(e)) return flag(sp->isClosedCurve());
         return {};
       }},
      {"Elevation",
       [](const OdDbEntity* e) -> Ours {
         if (auto* pl = as<OdDbPolyline>(e)) return num(pl->elevation());
         if (auto* h = hatchImpl(e)) return num(h->m_elevation);
         return {};
       }},
      {"ConstantWidth",
       [](const OdDbEntity* e) -> Ours {
         if (auto* pl = as<OdDbPolyline>(e)) return num(pl->constantWidth());
         return {};
       }},
      {"LinetypeGeneration",
       [](const OdDbEntity* e) -> Ours {
         if (auto* pl = as<OdDbPolyline>(e)) return flag(pl->hasPlinegen());
         return {};
       }},
      {"Type",
       [](const OdDbEntity* e) -> Ours {
         // One name with three separate numberings. Polylines and meshes pass on their own kind
         // values as numbers, so those must coincide with the dump's. For a leader two facts are
         // added up: splined with an arrowhead is 1 + 2 = 3, straight without one is 0.
         if (auto* pl = as<OdDb3dPolyline>(e)) return num(pl->splineKind());
         if (auto* m = meshImpl(e)) return num(m->m_surfaceType);
         // Line or spline (1), with an arrowhead (2) or without.
         if (auto* l = as<OdDbLeader>(e))
           return num((l->isSplined() ? 1 : 0) + (l->hasArrowHead() ? 2 : 0));
         return {};
       }},
      {"Justification",
       [](const OdDbEntity* e) -> Ours {
         if (auto* ml = as<OdDbMline>(e)) return num(ml->justification());
         return {};
       }},
      {"MLineScale",
       [](const OdDbEntity* e) -> Ours {
         if (auto* ml = as<OdDbMline>(e)) return num(ml->scale());
         return {};
       }},
      // Splines.
      {"NumberOfControlPoints",
       [](const OdDbEntity* e) -> Ours {
         if (auto* sp = as<OdDbSpline>(e)) return num(sp->numControlPoints());
         return {};
       }},
      {"NumberOfFitPoints",
       [](const OdDbEntity* e) -> Ours {
         if (auto* sp = as<OdDbSpline>(e)) return num(sp->numFitPoints());
         return {};
       }},
      {"Degree",
       [](const OdDbEntity* e) -> Ours {
         if (auto* sp = as<OdDbSpline>(e)) return num(sp->degree());
         return {};
       }},
      {"ControlPoints",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         std::vector<OdGePoint3d> control;
         for (int i = 0; i < sp->numControlPoints(); ++i) control.push_back(sp->controlPointAt(i));
         return points(control);
       }},
      {"FitPoints",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         // The reader runs only when the dump shows numbers. A spline without fit points that is
         // dumped as "()" is opaque and does not get this far.
         OdGePoint3dArray fit;
         OdGeTol tolerance;
         OdGeVector3d start, end;
         splineFitData(sp, fit, tolerance, start, end);
         return points(std::vector<OdGePoint3d>(fit.begin(), fit.end()));
       }},
      {"Knots",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         std::vector<double> knots;
         // The whole knot vector is returned, even if the dump shows just its beginning; agrees
         // then looks at the shown part.
         for (int i = 0; i < sp->nurbsCurve().numKnots(); ++i)
           knots.push_back(sp->nurbsCurve().knotAt(i));
         return knots;
       }},
      {"IsRational",
       [](const OdDbEntity* e) -> Ours {
         if (auto* sp = as<OdDbSpline>(e)) return flag(sp->nurbsCurve().isRational());
         return {};
       }},
      {"IsPeriodic",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         // The periodic flag comes out of the full definition, so the other locals are there to
         // receive outputs that are not used.
         int degree = 0;
         bool rational = false, closed = false, periodic = false;
         OdGePoint3dArray control;
         OdGeDoubleArray knots, weights;
         double tolerance = 0;
         sp->getNurbsDefinition(degree, rational, closed, periodic, control, knots, weights,
                                tolerance);
         return flag(periodic);
       }},
      {"IsPlanar",
       [](const OdDbEntity* e) -> Ours {
         if (auto* sp = as<OdDbSpline>(e)) return flag(sp->isPlanar());
         return {};
       }},
      {"StartTangent",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         OdGePoint3dArray fit;
         OdGeTol tolerance;
         OdGeVector3d start, end;
         splineFitData(sp, fit, tolerance, start, end);
         return vector(start);
       }},
      {"EndTangent",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         OdGePoint3dArray fit;
         OdGeTol tolerance;
         OdGeVector3d start, end;
         splineFitData(sp, fit, tolerance, start, end);
         return vector(end);
       }},
      {"FitTolerance",
       [](const OdDbEntity* e) -> Ours {
         auto* sp = as<OdDbSpline>(e);
         if (!sp) return {};
         OdGePoint3dArray fit;
         OdGeTol tolerance;
         OdGeVector3d start, end;
         splineFitData(sp, fit, tolerance, start, end);
         // The fit tolerance is carried in the point tolerance of the OdGeTol.
         return num(tolerance.equalPoint());
       }},
      // Helices.
      {"Position",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHelix>(e)) return point(h->axisPoint());
         return {};
       }},
      {"BaseRadius",
       [](const OdDbEntity* e) -> Ours {
         // Derived as the distance from the start point to the axis point: a start of (5, 0, 0)
         // around an axis point at the origin gives 5. TopRadius is read directly.
         if (auto* h = as<OdDbHelix>(e)) return num(h->startPoint().distanceTo(h->axisPoint()));
         return {};
       }},
      {"TopRadius",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHelix>(e)) return num(h->topRadius());
         return {};
       }},
      {"Turns",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHelix>(e)) return num(h->turns());
         return {};
       }},
      {"TurnHeight",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHelix>(e)) return num(h->turnHeight());
         return {};
       }},
      // Texts, block references (and the helix's height).
      {"Height",
       [](const OdDbEntity* e) -> Ours {
         // The helix height is a product: 3 turns of height 2 give 6. For an embedded frame it is
         // the distance between corners 0 and 2, which are the upper and lower left.
         if (auto* h = as<OdDbHelix>(e)) return num(h->turns() * h->turnHeight());
         if (auto* m = as<OdDbMText>(e)) return num(m->textHeight());
         if (auto* t = as<OdDbText>(e)) return num(t->fetchHeight());
         if (auto* t = as<OdDbTable>(e)) return num(t->height());
         if (auto* o = as<OdDbOle2Frame>(e))
           return num(o->positionValue()[0].distanceTo(o->positionValue()[2]));
         return {};
       }},
      {"InsertionPoint",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return point(m->location());
         if (auto* t = as<OdDbText>(e)) return point(t->fetchPosition());
         if (auto* r = as<OdDbBlockReference>(e)) return point(r->position());
         if (auto* o = as<OdDbOle2Frame>(e)) return point(o->positionValue()[2]);  // lower left
         return {};
       }},
      {"TextAlignmentPoint",
       [](const OdDbEntity* e) -> Ours {
         // Kept apart from InsertionPoint, because a text has both a position and an alignment
         // point.
         if (auto* t = as<OdDbText>(e)) return point(t->fetchAlignmentPoint());
         return {};
       }},
      {"Rotation",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return num(m->rotation());
         if (auto* t = as<OdDbText>(e)) return num(t->fetchRotation());
         if (auto* r = as<OdDbBlockReference>(e)) return num(r->rotation());
         if (auto* o = as<OdDbOle2Frame>(e)) {
           // An embedded frame is read through its corners, so its rotation is the direction of
           // the top edge, corner 0 to corner 1: an edge from (0, 0) to (0, 5) gives 1.5708.
           const OdGeVector3d top = o->positionValue()[1] - o->positionValue()[0];
           return num(angleIn2Pi(std::atan2(top.y, top.x)));
         }
         return {};
       }},
      {"TextString",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return text(m->contents());
         if (auto* t = as<OdDbText>(e)) return text(t->fetchTextString());
         return {};
       }},
      {"StyleName",
       [](const OdDbEntity* e) -> Ours {
         // A multiline text read without a style keeps none; drawing and writing it use the
         // standard style, as the dump shows.
         if (auto* m = as<OdDbMText>(e))
           return text(recordName(m->textStyle().isNull()
                                      ? e->hostDatabase()->idOfStandardTextStyle()
                                      : m->textStyle()));
         if (auto* t = as<OdDbText>(e)) return text(recordName(t->fetchTextStyle()));
         // Multiline styles are the reason recordName has its second cast. The dimension and
         // leader lines below both name a dimension style.
         if (auto* ml = as<OdDbMline>(e)) return text(recordName(ml->style()));
         if (auto* dim = as<OdDbDimension>(e)) return text(recordName(dim->dimensionStyle()));
         if (auto* leader = as<OdDbLeader>(e)) return text(recordName(leader->dimensionStyle()));
         return {};
       }},
      {"Width",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return num(m->width());
         if (auto* t = as<OdDbTable>(e)) return num(t->width());
         if (auto* o = as<OdDbOle2Frame>(e))
           return num(o->positionValue()[0].distanceTo(o->positionValue()[1]));
         return {};
       }},
      {"AttachmentPoint",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return num(m->attachment());
         return {};
       }},
      {"DrawingDirection",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return num(m->flowDirection());
         return {};
       }},
      {"LineSpacingFactor",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return num(m->lineSpacingFactor());
         return {};
       }},
      {"LineSpacingStyle",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return num(m->lineSpacingStyle());
         return {};
       }},
      {"LineSpacingDistance",
       [](const OdDbEntity* e) -> Ours {
         // Lines are 5/3 of the text height apart at factor 1.
         if (auto* m = as<OdDbMText>(e))
           return num(m->lineSpacingFactor() * m->textHeight() * 5.0 / 3.0);
         return {};
       }},
      {"BackgroundFill",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = as<OdDbMText>(e)) return flag(m->backgroundFillOn());
         return {};
       }},
      {"Alignment",
       [](const OdDbEntity* e) -> Ours {
         // The two mode numbers of the text are folded into the dump's single number by
         // textAlignment.
         if (auto* t = as<OdDbText>(e)) return num(textAlignment(t));
         return {};
       }},
      {"ScaleFactor",
       [](const OdDbEntity* e) -> Ours {
         // The dumped scale factor of a text is its width factor, unlike the three factors of a
         // block reference further down.
         if (auto* t = as<OdDbText>(e)) return num(t->fetchWidthFactor());
         return {};
       }},
      {"ObliqueAngle",
       [](const OdDbEntity* e) -> Ours {
         if (auto* t = as<OdDbText>(e)) return num(t->fetchObliqueAngle());
         return {};
       }},
      {"Backward",
       [](const OdDbEntity* e) -> Ours {
         if (auto* t = as<OdDbText>(e)) return flag(t->fetchBackward());
         return {};
       }},
      {"UpsideDown",
       [](const OdDbEntity* e) -> Ours {
         if (auto* t = as<OdDbText>(e)) return flag(t->fetchUpsideDown());
         return {};
       }},
      {"TextGenerationFlag",
       [](const OdDbEntity* e) -> Ours {
         // Bit 2 is backward and bit 4 is upside down, so a text with both gives 6. The value
         // repeats what Backward and UpsideDown report one at a time.
         if (auto* t = as<OdDbText>(e))
           return num((t->fetchBackward() ? 2 : 0) | (t->fetchUpsideDown() ? 4 : 0));
         return {};
       }},
      {"Name",
       [](const OdDbEntity* e) -> Ours {
         // A block reference holds the id of its block, so the name is looked up through the
         // block's record.
         if (auto* r = as<OdDbBlockReference>(e)) return text(recordName(r->blockTableRecord()));
         return {};
       }},
      {"XScaleFactor",
       [](const OdDbEntity* e) -> Ours {
         if (auto* r = as<OdDbBlockReference>(e)) return num(r->scaleFactors().sx);
         return {};
       }},
      {"YScaleFactor",
       [](const OdDbEntity* e) -> Ours {
         if (auto* r = as<OdDbBlockReference>(e)) return num(r->scaleFactors().sy);
         return {};
       }},
      {"ZScaleFactor",
       [](const OdDbEntity* e) -> Ours {
         if (auto* r = as<OdDbBlockReference>(e)) return num(r->scaleFactors().sz);
         return {};
       }},
      // Hatches.
      {"NumberOfLoops",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHatch>(e)) return num(h->numLoops());
         return {};
       }},
      {"AssociativeHatch",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHatch>(e)) return flag(h->associative());
         return {};
       }},
      {"HatchStyle",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = as<OdDbHatch>(e)) return num(h->hatchStyle());
         return {};
       }},
      // Faces.
      {"VisibilityEdge1",
       [](const OdDbEntity* e) -> Ours {
         // The dump numbers edges from 1, the entity from 0; the same shift applies to the next
         // three readers.
         if (auto* f = as<OdDbFace>(e)) return flag(f->isEdgeVisibleAt(0));
         return {};
       }},
      {"VisibilityEdge2",
       [](const OdDbEntity* e) -> Ours {
         if (auto* f = as<OdDbFace>(e)) return flag(f->isEdgeVisibleAt(1));
         return {};
       }},
      {"VisibilityEdge3",
       [](const OdDbEntity* e) -> Ours {
         if (auto* f = as<OdDbFace>(e)) return flag(f->isEdgeVisibleAt(2));
         return {};
       }},
      {"VisibilityEdge4",
       [](const OdDbEntity* e) -> Ours {
         if (auto* f = as<OdDbFace>(e)) return flag(f->isEdgeVisibleAt(3));
         return {};
       }},
      // Attribute definitions (their text values are the text's).
      {"TagString",
       [](const OdDbEntity* e) -> Ours {
         // Definition-specific values start here; height, position and the like are answered by
         // the OdDbText branches above.
         if (auto* a = as<OdDbAttributeDefinition>(e)) return text(a->fetchTag());
         return {};
       }},
      {"PromptString",
       [](const OdDbEntity* e) -> Ours {
         if (auto* a = as<OdDbAttributeDefinition>(e)) return text(a->fetchPrompt());
         return {};
       }},
      {"Invisible",
       [](const OdDbEntity* e) -> Ours {
         if (auto* a = as<OdDbAttributeDefinition>(e)) return flag(a->fetchInvisible());
         return {};
       }},
      {"Constant",
       [](const OdDbEntity* e) -> Ours {
         if (auto* a = as<OdDbAttributeDefinition>(e)) return flag(a->fetchConstant());
         return {};
       }},
      {"LockPosition",
       [](const OdDbEntity* e) -> Ours {
         if (auto* a = as<OdDbAttributeDefinition>(e)) return flag(a->isPositionLocked());
         return {};
       }},
      {"FieldLength",
       [](const OdDbEntity* e) -> Ours {
         if (auto* a = as<OdDbAttributeDefinition>(e)) return num(a->fetchFieldLength());
         return {};
       }},
      // Dimensions.
      {"TextPosition",
       [](const OdDbEntity* e) -> Ours {
         if (auto* d = as<OdDbDimension>(e)) return point(d->fetchTextPosition());
         return {};
       }},
      {"TextRotation",
       [](const OdDbEntity* e) -> Ours {
         if (auto* d = as<OdDbDimension>(e)) return num(d->fetchTextRotation());
         return {};
       }},
      {"TextOverride",
       [](const OdDbEntity* e) -> Ours {
         // This is the text entered in place of the measured one. The measured number is compared
         // separately, as Measurement.
         if (auto* d = as<OdDbDimension>(e)) return text(d->dimensionText());
         return {};
       }},
      // Tables, regions.
      {"Rows",
       [](const OdDbEntity* e) -> Ours {
         if (auto* t = as<OdDbTable>(e)) return num(t->numRows());
         return {};
       }},
      {"Columns",
       [](const OdDbEntity* e) -> Ours {
         if (auto* t = as<OdDbTable>(e)) return num(t->numColumns());
         return {};
       }},
      {"Direction",
       [](const OdDbEntity* e) -> Ours {
         if (auto* t = as<OdDbTable>(e)) return vector(t->direction());
         return {};
       }},
      {"Perimeter",
       [](const OdDbEntity* e) -> Ours {
         double perimeter = 0;
         // A failed call gives {} rather than the initial 0, and regions are compared in part, so
         // the property is then passed over.
         if (auto* r = as<OdDbRegion>(e); r && r->getPerimeter(perimeter) == eOk)
           return num(perimeter);
         return {};
       }},
      {"PatternName",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = hatchImpl(e)) return text(h->m_patternName);
         return {};
       }},
      {"PatternType",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = hatchImpl(e)) return num(h->m_patternType);
         return {};
       }},
      {"PatternAngle",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = hatchImpl(e)) return num(h->m_patternAngle);
         return {};
       }},
      {"PatternScale",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = hatchImpl(e)) return num(h->m_patternScale);
         return {};
       }},
      {"PatternDouble",
       [](const OdDbEntity* e) -> Ours {
         // The member is a number, so it is turned into a truth value first; flag then makes -1 of
         // whatever is not zero.
         if (auto* h = hatchImpl(e)) return flag(h->m_patternDouble != 0);
         return {};
       }},
      {"GradientName",
       [](const OdDbEntity* e) -> Ours {
         if (auto* h = hatchImpl(e)) return text(h->m_gradientName);
         return {};
       }},
      {"Measurement",
       [](const OdDbEntity* e) -> Ours {
         // The stored measurement is read, and nothing is measured again from the dimension's
         // points.
         if (auto* d = dimensionImpl(e)) return num(d->m_measurement);
         return {};
       }},
      {"OlePlotQuality",
       [](const OdDbEntity* e) -> Ours {
         if (auto* o = as<OdDbOle2Frame>(e)) return num(o->outputQuality());
         return {};
       }},
      // Polygon meshes.
      {"MVertexCount",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = meshImpl(e)) return num(m->m_mSize);
         return {};
       }},
      {"NVertexCount",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = meshImpl(e)) return num(m->m_nSize);
         return {};
       }},
      {"MClose",
       [](const OdDbEntity* e) -> Ours {
         // Both closing marks share one flag word: 0x01 for the M direction and 0x20 for N. The
         // conversion to bool matters for N, whose bit has the value 32 and must still be reported
         // as -1.
         if (auto* m = meshImpl(e)) return flag(m->m_flags & 0x01);
         return {};
       }},
      {"NClose",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = meshImpl(e)) return flag(m->m_flags & 0x20);
         return {};
       }},
      {"MDensity",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = meshImpl(e)) return num(m->m_mDensity);
         return {};
       }},
      {"NDensity",
       [](const OdDbEntity* e) -> Ours {
         if (auto* m = meshImpl(e)) return num(m->m_nDensity);
         return {};
       }},
  };
  return table;
}

// ---- what is not compared, with the reason ----

struct NotCompared {
  const char* kind;      // the dumped ObjectName, or "*" for every kind
  const char* property;  // or "*": every property of the kind that no accessor answers for it
  // For the reader of this table; neither lookup below uses it.
  const char* reason;
};

// The two sorts of row act differently. A row with a named property takes it out of the comparison
// even if an accessor exists. A row with "*" as the property only excuses those that get no
// answer, and values with an accessor are still compared. A kind without a "*" row, such as
// AcDbBlockReference, must have each dumped value answered or listed.
const NotCompared kNotCompared[] = {
    // The dump's own bookkeeping: session values of the authoring program.
    {"*", "Application", "the authoring program's session object"},
    {"*", "Document", "the authoring program's session object"},
    {"*", "Hyperlinks", "the authoring program's session object"},
    {"*", "TrueColor", "shown as a session object, not as a colour"},
    {"*", "ObjectID", "session numbers, not stored in the drawing"},
    {"*", "ObjectID32", "session numbers, not stored in the drawing"},
    {"*", "OwnerID", "session numbers, not stored in the drawing"},
    {"*", "OwnerID32", "session numbers, not stored in the drawing"},
    {"*", "HasExtensionDictionary", "the authoring program adds and drops them on its own"},
    {"*", "Coordinate", "an indexed property: the dump shows no value"},
    // Properties named in the authoring program's words for values our entities keep as ids
    // and kinds.
    {"*", "EntityTransparency", "a name for the transparency word"},
    {"*", "Material", "a name for the material kind and id"},
    {"*", "PlotStyleName", "a name for the plot style kind and id"},
    // Editing settings of the authoring program, not kept by our entities.
    {"AcDbSpline", "Closed2", "the editing program's own closing setting"},
    {"AcDbSpline", "Degree2", "the editing program's own copy of the degree"},
    {"AcDbSpline", "SplineFrame", "whether the editor shows the control frame"},
    {"AcDbSpline", "SplineMethod", "the editor's choice between fit and control points"},
    {"AcDbSpline", "KnotParameterization", "the editor's knot method for new fit points"},
    {"AcDbSpline", "Weights", "shown only for rational splines, which the dumps have none of"},
    {"AcDbHelix", "Constrain", "the editor's choice of which value follows a change"},
    {"AcDbHelix", "TurnSlope", "a derived editing value our helix does not offer"},
    {"AcDbHelix", "Twist", "the handedness, numbered in the authoring program's own way"},
    // Kinds compared only where an accessor answers: the rest of their values are style and
    // editing settings, or values the entity keeps only in its implementation.
    {"AcDbHatch", "*", "the gradient's angle, shift and colours, pattern spacing, ISO pen width"},
    {"AcDbTable", "*", "cell layout, margins and break settings"},
    {"AcDbRegion", "*", "mass properties of modeler bodies are not computed by the entity"},
    {"AcDb3dSolid", "*", "mass properties of modeler bodies are not computed by the entity"},
    {"AcDbOle2Frame", "*", "the item's type, scale and aspect lock belong to the item's server"},
    {"AcDbAlignedDimension", "*", "dimension style values"},
    {"AcDbRadialDimension", "*", "dimension style values"},
    {"AcDbDiametricDimension", "*", "dimension style values"},
    {"AcDbOrdinateDimension", "*", "dimension style values"},
    {"AcDb3PointAngularDimension", "*", "dimension style values"},
    {"AcDb2LineAngularDimension", "*", "dimension style values"},
    {"AcDbLeader", "*", "leader style values are the dimension style's"},
    {"AcDbAttributeDefinition", "*", "the mode word, multiline attribute and editing settings"},
    {"AcDbPolygonMesh", "*", "the vertices are entities of their own, not dumped here"},
    {"AcDbOle2Frame", "OleSourceApp",
     "the item's server names it from the item's class; the file keeps none (DWG) or \"OLE\""},
    {"AcDbBlockReference", "EffectiveName", "dynamic blocks are not modelled: it is the name"},
    {"AcDbBlockReference", "IsDynamicBlock", "dynamic blocks are not modelled"},
    {"AcDbBlockReference", "XEffectiveScaleFactor", "dynamic blocks are not modelled"},
    {"AcDbBlockReference", "YEffectiveScaleFactor", "dynamic blocks are not modelled"},
    {"AcDbBlockReference", "ZEffectiveScaleFactor", "dynamic blocks are not modelled"},
    {"AcDbBlockReference", "HasAttributes",
     "the attributes are separate entities, not dumped here"},
    {"AcDbBlockReference", "InsUnits", "the block's units, named in the program's own words"},
    {"AcDbBlockReference", "InsUnitsFactor", "the block's units against the drawing's"},
};

// Finds a row that names this very property, for the kind or for every kind. Rows with "*" as the
// property do not match here, or the whole kind would be skipped; kindComparedInPart handles them.
// The result points into the static table, or is null.
const NotCompared* notCompared(const std::string& kind, const std::string& property) {
  // The kind is made a std::string before it is compared with "*", since comparing two char
  // pointers would compare addresses and not characters.
  for (const NotCompared& entry : kNotCompared)
    if ((std::string(entry.kind) == "*" || entry.kind == kind) && entry.property == property)
      return &entry;
  return nullptr;
}

// Tells whether unanswered properties of the kind are excused: true for AcDbHatch, false for
// AcDbLine, which has no "*" row.
bool kindComparedInPart(const std::string& kind) {
  for (const NotCompared& entry : kNotCompared)
    if (entry.kind == kind && std::string(entry.property) == "*") return true;
  return false;
}

// Values compared more loosely than their printed precision, with the reason.
struct Looser {
  const char* kind;
  const char* property;
  // A fraction of the printed value: 1e-3 allows 0.1%.
  double relative;
  const char* reason;
};

// The bound must cover both files of a drawing: the differences of 0.06% and 0.09% named below fit
// within 0.1%, the second one narrowly.
const Looser kLooser[] = {
    {"AcDbHelix", "TotalLength", 1e-3,
     "the dump gives the length of the helix itself; a helix answers every curve query as its "
     "spline, which approximates it: ours is 0.06% shorter, the one the authoring program wrote "
     "to the DXF twin 0.09%"},
};

// Picks the wider bound if kind and property are listed, otherwise the general one. For a printed
// 123.457 the general bound allows a difference of about 0.0012, while rounding to six digits
// accounts for at most 0.0005.
double relativeTolerance(const std::string& kind, const std::string& property) {
  for (const Looser& entry : kLooser)
    if (entry.kind == kind && entry.property == property) return entry.relative;
  return 1e-5;  // printed to 6 significant digits: within half a unit of the last digit
}

std::string show(const std::vector<double>& numbers) {
  std::ostringstream out;
  // More digits than the dump prints, so that a failure message shows a difference that six digits
  // would hide.
  out.precision(9);
  out << "(";
  for (std::size_t i = 0; i < numbers.size(); ++i) out << (i ? " " : "") << numbers[i];
  out << ")";
  return out.str();
}

// Compares number by number, in order. The allowed difference scales with the printed value, not
// with ours.
bool agrees(const DumpedValue& dumped, const std::vector<double>& ours, double relative) {
  const std::size_t shown = dumped.numbers.size();
  // A complete list must have the same length as ours. An elided one needs ours to be at least as
  // long: with 3 numbers shown, 10 of ours are acceptable and 2 are not.
  if (dumped.elided ? ours.size() < shown : ours.size() != shown) return false;
  for (std::size_t i = 0; i < shown; ++i) {
    const double printed = dumped.numbers[i];
    // The small fixed term serves printed zeros, for which the relative part is 0: against a
    // printed 0, 3e-10 still agrees and 1e-6 does not.
    if (std::fabs(printed - ours[i]) > relative * std::fabs(printed) + 1e-9) return false;
  }
  return true;
}

// The drawings with a dump beside them, and the readable files of each (DWG, DXF twin).
std::vector<std::pair<std::string, std::string>> dumpedDrawings() {
  // A dump with both a DWG and a DXF beside it appears twice, so each file is compared by itself.
  std::vector<std::pair<std::string, std::string>> files;  // (dump, drawing)
  if (!kxtest::haveCorpus()) return files;
  const fs::path root = kxtest::corpusDrawingsDir();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".txt") continue;
    // Names are kept relative to the corpus root, the form in which the test hands them to
    // readCorpus and corpusDrawing and shows them in messages.
    const std::string dump = entry.path().lexically_relative(root).string();
    for (const char* extension : {".dwg", ".dxf"}) {
      fs::path drawing = entry.path();
      drawing.replace_extension(extension);
      // A text file with no drawing of the same name adds nothing, so other notes in the corpus do
      // no harm here.
      if (fs::exists(drawing)) files.emplace_back(dump, drawing.lexically_relative(root).string());
    }
  }
  // Directory iteration has no fixed order; sorting makes runs repeatable and puts the DWG
  // directly ahead of its DXF twin.
  std::sort(files.begin(), files.end());
  return files;
}

class PropertyDumpCorpus : public ModelerTest {};

TEST_F(PropertyDumpCorpus, EveryDumpedPropertyAgreesWithTheEntityReadFromTheDrawing) {
  // Has to come first: without the corpus dumpedDrawings returns an empty list, and the count
  // check below would fail instead of the test being skipped.
  KX_SKIP_WITHOUT_CORPUS();
  // Being set is enough, whatever the value, so KX_DUMP_COMPARE=0 prints as well.
  const bool verbose = std::getenv("KX_DUMP_COMPARE") != nullptr;
  const auto drawings = dumpedDrawings();
  // Each DWG and each DXF counts as one entry. The floor keeps the test from passing on an empty
  // or misplaced corpus, where the loop would have nothing to compare.
  ASSERT_GE(drawings.size(), 100u) << "the corpus has over 100 drawings with a dump beside them";
  // Counts the values for which an accessor answered, whether or not they then agree.
  std::size_t compared = 0;
  for (const auto& [dumpName, drawingName] : drawings) {
    SCOPED_TRACE(drawingName);
    const OdDbDatabasePtr db = readCorpus(drawingName);
    // A drawing that cannot be read ends the whole test, unlike the failures inside the loops,
    // which are recorded while the comparison goes on.
    ASSERT_FALSE(db.isNull());
    for (const DumpedEntity& dumped : parseDump(kxtest::corpusDrawing(dumpName))) {
      SCOPED_TRACE(dumped.objectName + " " + dumped.handle);
      const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdString(dumped.handle.c_str())));
      // This smart pointer keeps the entity alive while the readers work on raw pointers to it. It
      // is null if nothing was found under the handle or if the object there is not an entity.
      const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
      if (entity.isNull()) {
        ADD_FAILURE() << "no entity with the handle";
        continue;
      }
      for (const auto& [property, value] : dumped.values) {
        const auto found = accessors().find(property);
        const bool hasAccessor = found != accessors().end();
        // Checked before a reader is run, so a listed property is left out even where the table
        // has an accessor for it.
        if (notCompared(dumped.objectName, property)) continue;
        // The dump shows no value: an object reference, an elided index, nil or an error message.
        if (value.kind == DumpedValue::kOpaque) continue;
        // A missing accessor and an accessor that returns {} both end as monostate, so the branch
        // below treats them alike.
        const Ours ours = hasAccessor ? found->second(entity.get()) : Ours();
        if (std::holds_alternative<std::monostate>(ours)) {
          // An unanswered value on a line is a failure, while on a hatch it is passed over. This
          // is what forces a new dumped property to get an accessor or a row in the list.
          if (!kindComparedInPart(dumped.objectName))
            ADD_FAILURE() << property << ": no accessor answers and the list gives no reason";
          continue;
        }
        ++compared;
        if (value.kind == DumpedValue::kString) {
          // get_if gives null if our side holds numbers, so a mismatch of types is reported as a
          // failed comparison and throws no exception.
          const std::string* mine = std::get_if<std::string>(&ours);
          EXPECT_TRUE(mine && *mine == value.text)
              << property << ": dumped \"" << value.text << "\", ours \""
              << (mine ? *mine : "(a number)") << "\"";
          if (verbose)
            std::printf("%s %s: \"%s\"\n", drawingName.c_str(), property.c_str(),
                        value.text.c_str());
        } else {
          const auto* mine = std::get_if<std::vector<double>>(&ours);
          // The pointer is tested first because agrees takes a reference; a string on our side
          // fails here without being dereferenced.
          EXPECT_TRUE(mine && agrees(value, *mine, relativeTolerance(dumped.objectName, property)))
              << property << ": dumped " << show(value.numbers) << (value.elided ? " ..." : "")
              << ", ours " << (mine ? show(*mine) : "(a string)");
          if (verbose && mine)
            std::printf("%s %s: %s / %s\n", drawingName.c_str(), property.c_str(),
                        show(value.numbers).c_str(), show(*mine).c_str());
        }
      }
    }
  }
  // Guards the comparison itself: if most values turned opaque or unanswered, for instance after a
  // change to parseValue, the loops could pass with little checked.
  EXPECT_GT(compared, 1000u);
}

}  // namespace
