// Models merged into another, their own model files destroyed at once: every definition their
// curve and surface records embed, down to those inside subtypes (a blend's supports and spine,
// a revolved surface's profile, an offset curve's base and laws), names the merged file, and
// the merged model writes, reads back and writes the same bytes as while its sources lived.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/geometry/SplineBlend.h"
#include "modeler/model/geometry/SplineCylinderLaw.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "modeler/model/topology/AcisFile.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/SplineSurfaceFixtures.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;

// Lines on the planes of a box, the arc of a cone and its plane, a blend's sheet bounded by
// lines and arcs, intersection curves that hold straights and laws, and spline surfaces of
// the revolved, sum, blend and law kinds.
std::vector<std::string> mergedTexts() {
  File box;
  box.buildBox(10.0, 7.5, 5.0);
  return {writeModel(box, kTypeWordSat | 700), acistest::satHeader() + acistest::kConeRecords,
          splinetest::cornerBlendFaceBody(),
          acistest::satHeader() + acistest::kIntcurveSubtypeRecords,
          splinetest::blendAndSweptSurfaceRecords()};
}

// The first model with the others merged into it, all read from the texts; the others'
// files are destroyed when this returns unless `keep` takes them.
std::unique_ptr<File> mergeTexts(const std::vector<std::string>& texts,
                                 std::vector<std::unique_ptr<File>>* keep = nullptr) {
  auto merged = readModel(texts.front());
  if (!merged) return nullptr;
  std::vector<std::unique_ptr<File>> others;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    others.push_back(readModel(texts[i]));
    if (!others.back()) return nullptr;
  }
  if (!merged->mergeFiles(others, false)) return nullptr;
  if (keep) *keep = std::move(others);
  return merged;
}

// The file each embedded object the records hold names, for the objects that keep one and that
// the model's interfaces reach (null for an object missing), named for the failure message.
std::vector<std::pair<std::string, const File*>> embeddedObjects(File& model) {
  std::vector<std::pair<std::string, const File*>> found;
  const auto add = [&found](std::string name, const auto* object) {
    using Object = std::remove_cvref_t<decltype(*object)>;
    if constexpr (std::is_same_v<Object, CurveDef> || std::is_same_v<Object, SurfaceDef>) {
      // Of the definitions, only those holding the model's subtypes keep its file.
      using Keeping = std::conditional_t<std::is_same_v<Object, CurveDef>, IntcurveDef, SplineDef>;
      if (object && !dynamic_cast<const Keeping*>(object)) return;
      found.emplace_back(std::move(name),
                         object ? static_cast<const Keeping*>(object)->file() : nullptr);
    } else {
      found.emplace_back(std::move(name), object ? object->file() : nullptr);
    }
  };
  for (int i = 0; ENTITY* record = model.recordAt(i); ++i) {
    const std::string at = " of record " + std::to_string(i);
    add("record" + at, record);
    if (auto* intcurve = dynamic_cast<Intcurve*>(record))
      add("curve definition" + at, &intcurve->intcurve());
    if (auto* spline = dynamic_cast<Spline*>(record))
      add("surface definition" + at, &spline->spline());
    SUBTYPE_OBJECT* subtype = nullptr;
    if (auto* spline = dynamic_cast<Spline*>(record)) subtype = spline->spline().subtype();
    if (auto* intcurve = dynamic_cast<Intcurve*>(record)) subtype = intcurve->intcurve().subtype();
    if (!subtype) continue;
    add("subtype" + at, subtype);
    if (auto* blend = dynamic_cast<Blend_spl_sur*>(subtype)) {
      add("blend spine" + at, blend->spine());
      add("blend support" + at, blend->firstSupport());
    }
    if (auto* revolved = dynamic_cast<Rot_spl_sur*>(subtype))
      add("revolved profile" + at, revolved->profile());
    if (auto* sum = dynamic_cast<Sum_spl_sur*>(subtype)) add("sum curve" + at, sum->secondCurve());
    if (auto* law = dynamic_cast<Law_spl_sur*>(subtype)) add("surface law" + at, &law->law());
    if (auto* offset = dynamic_cast<Offset_int_cur*>(subtype))
      add("offset base" + at, offset->baseCurve());
    if (auto* law = dynamic_cast<Law_int_cur*>(subtype)) add("curve law" + at, &law->law());
  }
  return found;
}

TEST(MergedModel, EmbeddedDefinitionsFollowTheirRecords) {
  const std::vector<std::string> texts = mergedTexts();
  auto merged = mergeTexts(texts);
  ASSERT_NE(merged, nullptr);
  const auto objects = embeddedObjects(*merged);
  // Every kind of holder above that keeps a file is among them (a fixture losing one would
  // hide a fault); the fixture's blend spine, revolved profile, sum curve and offset base are
  // analytic definitions, which keep none.
  for (const char* kind : {"record", "curve definition", "surface definition", "blend support",
                           "surface law", "curve law"}) {
    bool met = false;
    for (const auto& [name, object] : objects) met = met || name.rfind(kind, 0) == 0;
    EXPECT_TRUE(met) << kind;
  }
  for (const auto& [name, file] : objects) EXPECT_EQ(file, merged.get()) << name;
}

// Written in SAT and SAB once the sources are gone (the address sanitizer's build sees any
// read of their memory), the bytes are those of the same merge with its sources alive, and
// each form read back writes them again.
TEST(MergedModel, WritesAndReadsBackWithItsSourcesGone) {
  const std::vector<std::string> texts = mergedTexts();
  std::vector<std::unique_ptr<File>> kept;
  auto alive = mergeTexts(texts, &kept);
  auto merged = mergeTexts(texts);
  ASSERT_NE(alive, nullptr);
  ASSERT_NE(merged, nullptr);
  for (std::uint32_t form : {kTypeWordSat, kTypeWordSab}) {
    SCOPED_TRACE(form == kTypeWordSat ? "SAT" : "SAB");
    const std::string written = writeModel(*merged, form | 700);
    EXPECT_EQ(written, writeModel(*alive, form | 700));
    auto back = readModel(written);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->recordCount(), merged->recordCount());
    EXPECT_EQ(writeModel(*back, form | 700), written);
  }
  const std::string sat = writeModel(*merged, kTypeWordSat | 700);
  for (const char* record :
       {"cone-surface", "ellipse-curve", "straight-curve", "rbblnsur", "offsetintcur", "lawsur"})
    EXPECT_NE(sat.find(record), std::string::npos) << record;
}

}  // namespace
