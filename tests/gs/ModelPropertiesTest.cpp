// The background, visual style and section a graphics model holds for all its drawables: a
// change is stored and told to the model's reactors, the same value again is no change, and a
// reactor can answer that a change was not taken up.
#include <gtest/gtest.h>
#include <vector>
#include "GsVectorizerEnvironment.h"
#include "gs/OdGiVisualStyleDataContainer.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBaseModelReactor.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Notes the code of each change in the order told and answers with `allow`, so a test can play a
// reactor that turns changes down.
class PropertyReactor : public OdGsBaseModelReactor {
 public:
  std::vector<int> told;
  bool allow = true;
  bool onPropertyModified(OdGsModel*, int change) override {
    // Noted before the answer is given, so a change that is turned down still shows up in `told`.
    told.push_back(change);
    return allow;
  }
};

using ModelStyle = OdStaticRxObject<OdGiVisualStyleDataContainer>;

class ModelPropertiesTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_model->addReactor(&m_reactor);
  }
  void TearDown() override {
    // The model was given the reactor's address. Members are destroyed in reverse order, so
    // m_reactor goes before m_model and has to be taken out of the model first.
    m_model->removeReactor(&m_reactor);
    GsVectorizerEnvironment::TearDown();
  }
  OdGsBaseModelPtr m_model = OdRxObjectImpl<OdGsBaseModel>::createObject();
  PropertyReactor m_reactor;
};

TEST_F(ModelPropertiesTest, IdsAreStoredAndAChangeIsToldOnce) {
  OdDbStub* const background = m_drawing.newId();
  OdDbStub* const style = m_drawing.newId();
  m_model->setBackground(background);
  m_model->setBackground(background);
  m_model->setVisualStyleId(style);
  m_model->setVisualStyleId(style);
  EXPECT_EQ(m_model->background(), background);
  EXPECT_EQ(m_model->visualStyleId(), style);
  // Four calls leave two codes: each second call passes the id already held and is not told.
  EXPECT_EQ(m_reactor.told, (std::vector<int>{OdGsBaseModel::kBackgroundChange,
                                              OdGsBaseModel::kVisualStyleChange}));
  // Null is a value like any other here: going from an id to null is a change and makes the third
  // entry.
  m_model->setBackground(nullptr);
  EXPECT_EQ(m_model->background(), nullptr);
  EXPECT_EQ(m_reactor.told.size(), 3u);
  // The transform and the render type are told too.
  m_reactor.told.clear();
  OdGeMatrix3d moved;
  moved.setToTranslation(OdGeVector3d(1, 0, 0));
  EXPECT_TRUE(m_model->setTransform(moved));
  m_reactor.allow = false;
  // The identity differs from the translation set before, so the reactor is asked again, and its
  // refusal becomes the return value.
  EXPECT_FALSE(m_model->setTransform(OdGeMatrix3d())) << "the reactor did not take it up";
  // The reactor still refuses, yet the change is told: the code lands in `told` whatever the
  // answer.
  m_model->setRenderTypeCode(2);
  EXPECT_EQ(m_reactor.told,
            (std::vector<int>{OdGsBaseModel::kTransformChange, OdGsBaseModel::kTransformChange,
                              OdGsBaseModel::kRenderTypeChange}));
}

TEST_F(ModelPropertiesTest, AVisualStyleOfItsOwnIsHeldAsACopy) {
  ModelStyle read;
  EXPECT_FALSE(m_model->visualStyle(read)) << "none before one is set";
  ModelStyle style;
  style.faceStyle().setFaceColorMode(2);
  EXPECT_TRUE(m_model->setVisualStyle(style));
  // Only the caller's object changes to 3. Had the model kept a reference to it, the read below
  // would give 3 and not 2.
  style.faceStyle().setFaceColorMode(3);  // the model holds its own copy
  ASSERT_TRUE(m_model->visualStyle(read));
  EXPECT_EQ(read.faceStyle().faceColorMode(), 2);
  m_reactor.allow = false;
  // `read` already came back with mode 2, so it equals the stored style. With the reactor
  // refusing, a result of true can only mean that the reactor was not asked.
  read.faceStyle().setFaceColorMode(2);
  EXPECT_TRUE(m_model->setVisualStyle(read)) << "an equal style is no change";
  // `style` has carried mode 3 since the copy check above, so it differs from the stored mode 2.
  EXPECT_FALSE(m_model->setVisualStyle(style)) << "the reactor did not take the change up";
  ASSERT_TRUE(m_model->visualStyle(read));
  EXPECT_EQ(read.faceStyle().faceColorMode(), 3) << "stored all the same";
  EXPECT_EQ(m_reactor.told, (std::vector<int>{OdGsBaseModel::kVisualStyleChange,
                                              OdGsBaseModel::kVisualStyleChange}));
}

TEST_F(ModelPropertiesTest, ASectionThatCannotCutIsRefusedAndAChangeIsTold) {
  const OdGeVector3d up(0, 0, 1);
  const std::vector<OdGePoint3d> line{{0, 0, 0}, {0, 5, 0}};
  struct Refused {
    const char* what;
    std::vector<OdGePoint3d> points;
    OdGeVector3d normal;
    bool heights;
    double top, bottom;
  };
  // The comparisons have a tolerance: points 1e-11 apart count as one point, and heights of 2 and
  // 2 + 1e-11 count as equal.
  const Refused refused[] = {
      {"one point", {{1, 2, 3}}, up, false, 0, 0},
      {"no points", {}, up, false, 0, 0},
      {"coincident points", {{1, 1, 0}, {1, 1, 1e-11}}, up, false, 0, 0},
      {"no normal", line, OdGeVector3d(), false, 0, 0},
      {"equal heights", line, up, true, 2, 2 + 1e-11},
  };
  for (const Refused& c : refused) {
    // `heights` picks the overload, so the rows without heights go through the plane form and
    // their 0, 0 is never passed on.
    const bool set = c.heights ? m_model->setSectioning(c.points, c.normal, c.top, c.bottom)
                               : m_model->setSectioning(c.points, c.normal);
    EXPECT_FALSE(set) << c.what;
  }
  EXPECT_TRUE(m_model->sectioning().points.empty()) << "nothing was stored";
  EXPECT_TRUE(m_reactor.told.empty());

  EXPECT_TRUE(m_model->setSectioning(line, up, 4, -1));
  EXPECT_TRUE(m_model->sectioning().hasTopAndBottom);
  EXPECT_TRUE(m_model->setSectioning(line, up));
  EXPECT_FALSE(m_model->sectioning().hasTopAndBottom) << "a plane again";
  m_model->enableSectioning(true);
  m_model->enableSectioning(true);
  OdDbStub* const style = m_drawing.newId();
  m_model->setSectioningVisualStyle(style);
  m_model->setSectioningVisualStyle(style);
  EXPECT_TRUE(m_model->sectioning().hasVisualStyle);
  // Six calls succeed in changing four things: the section with heights, the plane, the switch and
  // the style. The repeated switch and the repeated style add no entry, and the refused sections
  // above left the list empty.
  EXPECT_EQ(m_reactor.told, std::vector<int>(4, OdGsBaseModel::kSectioningChange));
  // Without a view there is no drawing context to make the section in: nothing is cut.
  EXPECT_EQ(m_model->companion().sectionManager(), nullptr);
  EXPECT_TRUE(m_model->companion().liveSectionObject().isNull());
}

}  // namespace
