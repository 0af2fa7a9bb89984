// Fixture texts and round trips of the procedural surfaces and curves (sweeps, tubes and
// pipes, offsets and tapers, helixes): a spline-surface record around a subtype's fields.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "modeler/model/geometry/SurfaceSpline.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace proceduraltest {

// The stored approximation of the rectangle 0 <= x <= 2, 0 <= y <= 3 at z = 0 over the
// parameters [0, 1] × [0, 1], with the fit tolerance and empty discontinuities.
inline const char* const kRectangleApproximation =
    "full nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 "
    "0 0 0 2 0 0 0 3 0 2 3 0 0 0 0 0 0 0 0 ";

// A model of one spline-surface record holding the subtype block (name and fields).
inline std::string splineModel(const std::string& block, int version = 700) {
  std::string header = acistest::satHeader(version);
  if (version < 700) header.erase(std::remove(header.begin(), header.end(), '@'), header.end());
  return header +
         (version >= 700 ? "spline-surface $-1 -1 $-1 forward { "
                         : "spline-surface $-1 forward { ") +
         block + " } I I I I #\r\n" +
         (version >= 21800 ? "End-of-ASM-data \r\n" : "End-of-ACIS-data \r\n");
}

inline std::vector<std::string> textWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The words appear in the text in this order, one after the other, whatever the line breaks.
inline bool hasWords(const std::string& text, const std::string& words) {
  std::string joined = " ";
  for (const std::string& word : textWords(text)) joined += word + " ";
  return joined.find(" " + words + " ") != std::string::npos;
}

// The records of a written text, without the header record later versions begin with.
inline std::string writtenRecords(ACIS::File& model, std::uint32_t typeWord) {
  std::string written = acistest::satRecords(acistest::writeModel(model, typeWord));
  if (written.rfind("asmheader", 0) == 0) written = written.substr(written.find("#\r\n") + 3);
  return written;
}

// Reads the text, writes it back at its version (the same words), reads that and writes it
// to the same bytes, and goes through SAB to the same words again (a model read from SAB is
// laid out by the writer, one read from text keeps the text's own layout).
inline std::unique_ptr<ACIS::File> roundTripModel(const std::string& text, int version) {
  auto model = acistest::readModel(text);
  EXPECT_TRUE(model) << text;
  if (!model) return nullptr;
  const std::uint32_t sat = ACIS::kTypeWordSat | std::uint32_t(version);
  const std::string written = writtenRecords(*model, sat);
  EXPECT_EQ(textWords(written), textWords(acistest::satRecords(text)));
  auto again = acistest::readModel(acistest::writeModel(*model, sat));
  EXPECT_TRUE(again);
  if (again) {
    EXPECT_EQ(writtenRecords(*again, sat), written);
  }
  auto fromSab = acistest::readModel(
      acistest::writeModel(*model, ACIS::kTypeWordSab | std::uint32_t(version)));
  EXPECT_TRUE(fromSab);
  if (fromSab) {
    EXPECT_EQ(textWords(writtenRecords(*fromSab, sat)), textWords(written));
  }
  return model;
}

template <class T>
T* firstRecord(ACIS::File& file) {
  for (int i = 0; i < file.recordCount(); ++i)
    if (auto* record = dynamic_cast<T*>(file.recordAt(i))) return record;
  return nullptr;
}

// The subtype of the model's first spline-surface record, as the kind asked for.
template <class T>
T* splineSubtype(ACIS::File& file) {
  auto* spline = firstRecord<ACIS::Spline>(file);
  return spline ? dynamic_cast<T*>(spline->spline().subtype()) : nullptr;
}

// Every point of the surface over its parameter box, on a grid.
template <class Check>
void overSurface(const OdGeSurface& surface, Check check) {
  OdGeInterval u, v;
  surface.getEnvelope(u, v);
  ASSERT_TRUE(u.isBounded() && v.isBounded());
  for (int i = 0; i <= 12; ++i)
    for (int j = 0; j <= 12; ++j) {
      const OdGePoint2d uv(u.lowerBound() + u.length() * i / 12,
                           v.lowerBound() + v.length() * j / 12);
      check(uv, surface.evalPoint(uv));
    }
}

inline std::unique_ptr<OdGeSurface> faceSurface(ACIS::File& model) {
  auto* spline = firstRecord<ACIS::Spline>(model);
  return spline ? spline->spline().createGeSurface() : nullptr;
}

// One model of each procedural kind, for the fuzzers' seeds: a managed sweep, a pipe round a
// circle, an offset sphere, a normal taper, a helix line surface, render records, a loft and a
// helix curve.
inline std::vector<std::pair<std::string, std::string>> proceduralSeedModels() {
  const std::string ranges = "none I I I I OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";
  return {
      {"sweep",
       splineModel(std::string("sweep_sur 21201 not_on -2 straight 0 0 0 2 0 0 F 0 F 1 F 0 F 1 "
                               "is_planar 0 0 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1 @3 X*2 1 "
                               "@4 EDGE straight 0 0 0 0 0 1 I I 0 1 F 0 F 1 0 0 1 2 has_z "
                               "straight 0 0 0 0 3 0 I I I I 0 has_scale @3 X+1 0 no_rail "
                               "straight 2 0 0 0 3 0 I I F 0 F 1 1 3 0.5 1 1.5 2.5 2.75 periodic "
                               "no_x_scaling no_y_scaling ") +
                       kRectangleApproximation + "F",
                   21800)},
      {"pipe", splineModel("pipesur 1 ellipse 0 0 0 0 0 1 5 0 0 1 F 0 F 6.2831853071795862 "
                           "ellipse 0 0 0 0 0 1 10 0 0 1 F 0 F 6.2831853071795862 I I " +
                           ranges)},
      {"offset", splineModel("offsur sphere 0 0 0 2 1 0 0 0 0 1 forward_v I I I I 1 forward "
                             "reversed " +
                             ranges)},
      {"taper", splineModel("orthosur sphere 0 0 0 2 1 0 0 0 0 1 forward_v I I I I ellipse 0 0 0 "
                            "0 0 1 2 0 0 1 F 0 F 6.2831853071795862 nullbs 0 none F 0 F "
                            "6.2831853071795862 F 0 F 1 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 "
                            "0 0 0 0 T")},
      {"helixline", splineModel("helix_spl_line 21201 F 0 F 1 F 0 F 12.566370614359172 I I 0 0 "
                                "0 2 0 0 0 2 0 0 0 3 0 0 0 0 null_surface null_surface nullbs "
                                "nullbs 1 0 0",
                                21800)},
      {"render", acistest::satHeader() +
                     "body $1 -1 $-1 $-1 $-1 $-1 #\r\nrender-rbase-attrib $-1 -1 $-1 $-1 $0 $2 "
                     "$-1 7 2 1 0 0 0 1 0 0 0 1 5 6 7 2 no_rotate no_reflect no_shear #\r\n"
                     "rh_material-rh_entity $-1 -1 0 @5 plain @5 color -4 1 2 3 @4 none @6 "
                     "chrome @10 base color -4 1 2 3 @6 vector -5 0 0 1 @3 mix -2 0.5 @4 none "
                     "#\r\nEnd-of-ACIS-data \r\n"},
      {"loft", splineModel("loft_spl_sur 21201 1 0 1 1 ellipse 0 0 0 0 0 1 1 0 0 1 I I "
                           "null_surface nullbs F 211 0 0 -1 0 0 1 F null_curve 0 -1 0 F 0 F 1 I "
                           "I F F F F 0 0 " +
                               std::string(kRectangleApproximation) + "F",
                           21800)},
      {"helix", acistest::satHeader(21800) +
                    "intcurve-curve $-1 -1 $-1 forward { helix_int_cur 21500 F 0 F "
                    "15.707963267948966 0 0 0 2 0 0 0 2 0 0 0 3 0.5 0 0 1 null_surface "
                    "null_surface nullbs nullbs } I I #\r\nEnd-of-ASM-data \r\n"},
  };
}

}  // namespace proceduraltest
