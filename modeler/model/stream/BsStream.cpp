/*
 * Reads and writes the spline curves, spline surfaces and parameter summaries held in model
 * records. Each writer puts out its items in the order its reader takes them, so a change on one
 * side needs the same change on the other. A spline goes through as kind word, degree, closure,
 * knots as value and multiplicity pairs, then control points, whose number is not stored but
 * follows from knots and degree. Counts taken from the data are checked against what the source
 * still holds before memory is set aside for them, and bad data ends in ABException.
 */
#include "modeler/model/stream/BsStream.h"
#include <string>
#include <vector>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/stream/AcisStreamIn.h"
#include "modeler/model/stream/AcisStreamOut.h"
#include "modeler/model/nurbs/BsCurve.h"
#include "modeler/model/nurbs/BsKnotBlock.h"
#include "modeler/model/nurbs/BsSummary.h"
#include "modeler/model/nurbs/BsSurface.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// A closure form or singularity: an enumerated value from version 200, a word below.
template <class E>
int bsReadKeyword(AUXStreamIn& in) {
  E value;
  if (in.version() >= 200) {
    in.readEnum(value);
  } else {
    std::string word;
    in.readIdentifier(word);
    value.parse(word);
  }
  return value.value();
}

template <class E>
void bsWriteKeyword(AUXStreamOut& out, int value) {
  const E keyword(value);
  if (out.version() >= 200)
    out.writeEnum(keyword);
  else
    out.writeIdentifier(keyword.name());
}

// The entries of one knot block: count already read.
std::vector<BsKnotEntry> bsReadKnotEntries(AUXStreamIn& in, std::int32_t count) {
  // Each entry is two values, a real and an integer. The check comes before the vector is sized,
  // so a false count cannot ask for a huge block.
  bsCheckedCount(in, count, 2);
  std::vector<BsKnotEntry> entries(static_cast<std::size_t>(count));
  for (BsKnotEntry& entry : entries) in.readDouble(entry.value).readInteger(entry.multiplicity);
  return entries;
}

// The full knot vector of the entries, no longer than a curve of that degree can use with
// the control points the data still has room for.
OdGeKnotVector bsKnotsOfEntries(AUXStreamIn& in, const std::vector<BsKnotEntry>& entries,
                                std::int32_t degree) {
  if (degree < 1) throw ABException(2);
  // The same bound as in bsCheckedCount, taken here as the most control points that could still
  // follow.
  const std::int64_t room = std::int64_t(in.source().remaining()) + 1;
  if (degree > room) throw ABException(2);
  OdGeKnotVector knots;
  // A knot vector is longer than its control points by degree + 1, hence the limit. With room for
  // 100 points and degree 3 it is 104 knots, which stops large multiplicities from blowing up a
  // short list.
  if (!bsKnotVectorFromEntries(entries, room + degree + 1, knots)) throw ABException(2);
  return knots;
}

void bsWriteKnotEntries(AUXStreamOut& out, const std::vector<BsKnotEntry>& entries) {
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    out.writeDouble(entries[i].value).writeInteger(entries[i].multiplicity);
    // Five entries go on a line, and the check after the loop ends a part-filled one. Seven
    // entries make lines of 5 and 2; five make one line with no empty line after it.
    if ((i + 1) % 5 == 0) out.newLine();
  }
  if (count % 5 != 0) out.newLine();
}

// The number of control points a knot vector of the degree leaves, checked against the data.
int bsControlPointCount(AUXStreamIn& in, const OdGeKnotVector& knots, std::int32_t degree,
                        int valuesEach) {
  // Knots number control points + degree + 1, so 8 knots at degree 3 leave 4 points. Fewer than
  // one point means that knots and degree do not belong together.
  const std::int64_t count = std::int64_t(knots.length()) - degree - 1;
  if (count < 1) throw ABException(2);
  return static_cast<int>(bsCheckedCount(in, count, valuesEach));
}

}  // namespace

std::int64_t bsCheckedCount(AUXStreamIn& in, std::int64_t count, int valuesEach) {
  // The product is formed in 64 bits, as a 32-bit count times the values in each item can pass the
  // 32-bit range. A count of 100 with 3 values each needs 300 values still to come.
  if (count < 0 || count * valuesEach > std::int64_t(in.source().remaining()) + 1)
    throw ABException(2);
  return count;
}

void BS_2_3_Curve::readFields(AUXStreamIn& in) {
  BS_2_3_Curve& curve = *this;
  std::string kind;
  in.readIdentifier(kind);
  // A null curve is its kind word alone; nothing more may be read for it.
  if (kind == "nullbs") {
    curve.setKindName(kind);
    return;
  }
  // Only "nurbs" brings weights. Any other word is read as a curve without them, and the word
  // itself is kept below.
  const bool rational = kind == "nurbs";
  std::int32_t degree = 0;
  in.readInteger(degree);
  const int form = bsReadKeyword<Enum::Bs_Form>(in);
  std::int32_t entryCount = 0;
  in.readInteger(entryCount);
  // The entries are read as an argument, so the room for control points is measured after they
  // have been taken from the source.
  const OdGeKnotVector knots = bsKnotsOfEntries(in, bsReadKnotEntries(in, entryCount), degree);
  const bool threeD = curve.dimension() == 3;
  // Two or three coordinates by the curve's dimension, plus a weight if rational: from 2 to 4
  // values for each point.
  const int valuesEach = (threeD ? 3 : 2) + (rational ? 1 : 0);
  const int count = bsControlPointCount(in, knots, degree, valuesEach);
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  points.reserve(count);
  if (rational) weights.reserve(count);
  for (int i = 0; i < count; ++i) {
    OdGePoint3d p;
    in.readDouble(p.x).readDouble(p.y);
    if (threeD) in.readDouble(p.z);
    points.push_back(p);
    if (rational) {
      double w = 1.0;
      in.readDouble(w);
      weights.push_back(w);
    }
  }
  // Data the curve refuses, such as knots that do not suit it, is reported like any other
  // malformed input.
  try {
    curve.setData(degree, knots, points, weights, false);
  } catch (const OdError&) {
    throw ABException(2);
  }
  curve.setStoredKindName(kind);
  curve.setForm(form);
}

void BS_2_3_Curve::writeControlPoints(AUXStreamOut& out) const {
  const BS_2_3_Curve& curve = *this;
  // The kind word decides on weights here, as it does in readFields, so the word written and the
  // values after it agree.
  const bool rational = curve.kindName() == "nurbs";
  const int count = curve.controlPointCount();
  for (int i = 0; i < count; ++i) {
    const OdGePoint3d p = curve.controlPointAt(i);
    out.writeDouble(p.x).writeDouble(p.y);
    if (curve.dimension() == 3) out.writeDouble(p.z);
    if (rational) out.writeDouble(curve.weightAt(i));
    out.newLine();
  }
}

void BS_2_3_Curve::writeFields(AUXStreamOut& out) const {
  const BS_2_3_Curve& curve = *this;
  // The version is checked before the first token, so a refused curve leaves nothing in the
  // stream.
  if (out.version() < 103) throw ABException(6);
  out.writeIdentifier(curve.kindName());
  if (curve.kindName() == "nullbs") return;
  out.writeInteger(curve.degree());
  bsWriteKeyword<Enum::Bs_Form>(out, curve.form());
  const std::vector<BsKnotEntry> entries = bsKnotEntriesFromVector(curve.knots(), curve.degree());
  out.writeInteger(static_cast<std::int32_t>(entries.size())).newLine();
  bsWriteKnotEntries(out, entries);
  writeControlPoints(out);
}

void BS3_Surface::readFields(AUXStreamIn& in) {
  BS3_Surface& surface = *this;
  // The early return for "nullbs" relies on this: the surface is then empty, with nothing left
  // from before.
  surface.reset();
  std::string kind;
  in.readIdentifier(kind);
  if (kind == "nullbs") return;
  const bool rational = kind == "nurbs";
  std::int32_t degreeU = 0, degreeV = 0;
  in.readInteger(degreeU).readInteger(degreeV);
  // Both directions count as rational unless the word names just one. "u" clears v, "v" clears u,
  // and any other word, "both" included, leaves the two set.
  bool rationalU = rational, rationalV = rational;
  if (rational) {
    std::string which;
    in.readIdentifier(which);
    if (which == "u")
      rationalV = false;
    else if (which == "v")
      rationalU = false;
  }
  const int uForm = bsReadKeyword<Enum::Bs_Form>(in);
  const int vForm = bsReadKeyword<Enum::Bs_Form>(in);
  const int uSing = bsReadKeyword<Enum::Bs_Sing>(in);
  const int vSing = bsReadKeyword<Enum::Bs_Sing>(in);
  std::int32_t uEntries = 0, vEntries = 0;
  in.readInteger(uEntries).readInteger(vEntries);
  // Both counts stand ahead of both lists, so their sum is checked first, in 64 bits. Each list is
  // checked again as it is read, which also catches a negative count hidden by a larger one.
  bsCheckedCount(in, std::int64_t(uEntries) + vEntries, 2);
  const std::vector<BsKnotEntry> uList = bsReadKnotEntries(in, uEntries);
  const std::vector<BsKnotEntry> vList = bsReadKnotEntries(in, vEntries);
  const OdGeKnotVector uKnots = bsKnotsOfEntries(in, uList, degreeU);
  const OdGeKnotVector vKnots = bsKnotsOfEntries(in, vList, degreeV);
  // A surface rational in one direction only still has a weight at every point.
  const int valuesEach = rational ? 4 : 3;
  const int nu = bsControlPointCount(in, uKnots, degreeU, valuesEach);
  const int nv = bsControlPointCount(in, vKnots, degreeV, valuesEach);
  // Each direction may pass alone while the grid does not: 1000 by 1000 points need 4000000 values
  // when rational.
  const std::int64_t total = bsCheckedCount(in, std::int64_t(nu) * nv, valuesEach);
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  points.resize(static_cast<unsigned>(total));
  if (rational) weights.resize(static_cast<unsigned>(total));
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      // The data runs through u fastest, the arrays through v fastest. With nu = 3 and nv = 2 the
      // fourth point read is i = 0, j = 1 and goes to index 0 * 2 + 1 = 1.
      OdGePoint3d& p = points[static_cast<unsigned>(i * nv + j)];
      in.readDouble(p.x).readDouble(p.y).readDouble(p.z);
      if (rational) in.readDouble(weights[static_cast<unsigned>(i * nv + j)]);
    }
  }
  try {
    surface.set(degreeU, degreeV, bsSurfacePropertyFlags(uForm, uSing, rationalU),
                bsSurfacePropertyFlags(vForm, vSing, rationalV), nu, nv, points, weights, uKnots,
                vKnots);
  } catch (const OdError&) {
    throw ABException(2);
  }
  // Set once the surface has accepted its data. These are the values as read, while the call above
  // gets them only combined into flags.
  surface.setUForm(uForm);
  surface.setVForm(vForm);
  surface.setUSingularity(uSing);
  surface.setVSingularity(vSing);
}

void BS3_Surface::writeFields(AUXStreamOut& out) const {
  const BS3_Surface& surface = *this;
  const bool empty = surface.numControlPointsInU() == 0 || surface.numControlPointsInV() == 0;
  const bool rationalU = surface.isRationalInU(), rationalV = surface.isRationalInV();
  // The kind comes from the surface's present state, not from a kept word: no control points in
  // either direction makes it null, and one rational direction is enough for "nurbs".
  const char* kind = empty ? "nullbs" : (rationalU || rationalV) ? "nurbs" : "nubs";
  if (out.version() < 103) throw ABException(3);
  out.writeIdentifier(kind);
  if (empty) return;
  out.writeInteger(surface.degreeInU()).writeInteger(surface.degreeInV());
  const bool rational = rationalU || rationalV;
  // This word exists only after "nurbs"; the reader does not look for it after another kind.
  if (rational) out.writeIdentifier(rationalU && rationalV ? "both" : rationalU ? "u" : "v");
  bsWriteKeyword<Enum::Bs_Form>(out, surface.uForm());
  bsWriteKeyword<Enum::Bs_Form>(out, surface.vForm());
  bsWriteKeyword<Enum::Bs_Sing>(out, surface.uSingularity());
  bsWriteKeyword<Enum::Bs_Sing>(out, surface.vSingularity());
  const std::vector<BsKnotEntry> uList =
      bsKnotEntriesFromVector(surface.uKnots(), surface.degreeInU());
  const std::vector<BsKnotEntry> vList =
      bsKnotEntriesFromVector(surface.vKnots(), surface.degreeInV());
  out.writeInteger(static_cast<std::int32_t>(uList.size()))
      .writeInteger(static_cast<std::int32_t>(vList.size()))
      .newLine();
  bsWriteKnotEntries(out, uList);
  bsWriteKnotEntries(out, vList);
  const int nu = surface.numControlPointsInU(), nv = surface.numControlPointsInV();
  // The outer loop is v, so u runs fastest, as readFields expects.
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const OdGePoint3d p = surface.controlPointAt(i, j);
      out.writeDouble(p.x).writeDouble(p.y).writeDouble(p.z);
      if (rational) out.writeDouble(surface.weightAt(i, j));
      out.newLine();
    }
  }
}

void Summary_BS3_Curve::readFields(AUXStreamIn& in) {
  Summary_BS3_Curve& summary = *this;
  std::int32_t count = 0;
  in.readInteger(count);
  // The count is checked before the resize, one value for each parameter.
  summary.resize(static_cast<int>(bsCheckedCount(in, count)));
  for (int i = 0; i < count; ++i) {
    double value = 0.0;
    in.readDouble(value);
    summary.setParameterAt(i, value);
  }
}

void Summary_BS3_Curve::writeFields(AUXStreamOut& out) const {
  const Summary_BS3_Curve& summary = *this;
  // The count has a line of its own and the parameters share the next, which is ended even when
  // there are none.
  out.writeInteger(summary.count()).newLine();
  for (int i = 0; i < summary.count(); ++i) out.writeDouble(summary.parameterAt(i));
  out.newLine();
}

namespace {

Summary_BS3_Surface::Values bsReadSummaryValues(AUXStreamIn& in) {
  std::int32_t count = 0;
  in.readInteger(count);
  auto values =
      std::make_shared<std::vector<double>>(static_cast<std::size_t>(bsCheckedCount(in, count)));
  for (double& value : *values) in.readDouble(value);
  return values;
}

void bsWriteSummaryValues(AUXStreamOut& out, const std::vector<double>& values) {
  out.writeInteger(static_cast<std::int32_t>(values.size()));
  for (double value : values) out.writeDouble(value);
}

}  // namespace

void Summary_BS3_Surface::readFields(AUXStreamIn& in) {
  // Two separate statements fix the order, u before v. As arguments of one call the two reads
  // could run in either order.
  Summary_BS3_Surface::Values u = bsReadSummaryValues(in);
  Summary_BS3_Surface::Values v = bsReadSummaryValues(in);
  setArrays(std::move(u), std::move(v));
}

void Summary_BS3_Surface::writeFields(AUXStreamOut& out) const {
  // Each array carries its own count in front, so an empty one is written as a single 0 and the
  // reader still finds the next.
  bsWriteSummaryValues(out, *m_u);
  bsWriteSummaryValues(out, *m_v);
}

}  // namespace ACIS
