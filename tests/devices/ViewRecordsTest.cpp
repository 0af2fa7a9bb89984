// The view's own records in a recording: small TrueType text shown as its box and chosen anew at
// every playback, highlighting and a fresh application of traits, and device-space text taking
// the highlighted or the tessellating way into the output.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "RecordingConverter.h"
#include "devices/ExGDITxvViewRecords.h"
#include "devices/ExGDIViewRecords.h"
#include "devices/ExGiGDIGeometryPDF.h"
#include "gi/OdGiModule.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Says which of the output's two text ways a text took, and where.
class SpyOutput : public ExGiGDIGeometryPDF {
 public:
  // Entries stay in order of arrival. play() clears the converter's calls but not this list, so
  // the texts of successive playbacks add up.
  std::vector<std::string> texts;
  // Neither this override nor the next one calls the base class, so a text ends here and leaves
  // nothing in the converter.
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d&, const OdChar*,
                OdInt32 length, bool, const OdGiTextStyle*, const OdGeVector3d*) override {
    texts.push_back("conveyor " + where(p, u, length));
  }
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d&,
                           const OdChar*, OdInt32 length, bool, const OdGiTextStyle*,
                           const OdGeVector3d*, const void*) override {
    texts.push_back("simplifier " + where(p, u, length));
  }
  // The qualified call goes straight to the OdGiConveyorGeometry version, so the handling of a
  // batch does not depend on what ExGiGDIGeometryPDF would do with it.
  void drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                            const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                            const OdGiTextWithExtents* texts, OdUInt32 count) override {
    OdGiConveyorGeometry::drawTextsWithExtents(u, v, raw, style, extrusion, texts, count);
  }
  // Only x and y of the position and x of the direction are written, enough to show the playback
  // matrix: "4,4 u2 n3" is a text of 3 characters at (4,4) whose direction has the x component 2.
  static std::string where(const OdGePoint3d& p, const OdGeVector3d& u, OdInt32 length) {
    return RecordingConverter::number(p.x) + "," + RecordingConverter::number(p.y) + " u" +
           RecordingConverter::number(u.x) + " n" + std::to_string(length);
  }
};

// The target interface is a parameter because both kinds of view answer these same questions. The
// fields are public so that a test can change them between two playbacks of one recording.
template <class Target>
class FakeViewOf : public Target {
 public:
  SpyOutput output;
  bool highlighted = false;
  bool plotting = false;
  int reapplied = 0;
  double scale = 1.0;
  OdGeVector3d modelShift;

  ExGiGDIGeometryPDF& recordOutput() override { return output; }
  void setRecordHighlight(bool on) override { highlighted = on; }
  bool recordHighlighted() const override { return highlighted; }
  void reapplyTraits() override { ++reapplied; }
  OdGeMatrix3d recordWorldToDevice() const override { return OdGeMatrix3d::scaling(scale); }
  OdGeMatrix3d recordModelToDevice() const override {
    // The shift is applied first and the scale second: with scale 2 and a shift of 1 along X, the
    // point (1,2) goes to (2,2) and then to (4,4). The other order would give (3,4).
    return OdGeMatrix3d::scaling(scale) * OdGeMatrix3d::translation(modelShift);
  }
  bool recordPlotGenerating() const override { return plotting; }
};
using FakeView = FakeViewOf<ExGDIViewRecordTarget>;

// The bitmap module's view: what its own records asked of it, one line a call.
class FakeTxvView : public FakeViewOf<ExGDITxvRecordTarget> {
 public:
  std::vector<std::string> calls;
  // In the cases below, 0 sets the marker and applies traits, 1 sets the marker only, and 2 leaves
  // it alone.
  int passKind = 0;
  double pixelsPerUnit = 1.0;
  bool overrideActive = false;
  double minTextSize = 5.0;

  void moveLinetypeRedirection(bool takeOut) override {
    calls.push_back(takeOut ? "linetyper out" : "linetyper in");
  }
  int recordPassKind() const override { return passKind; }
  void setRecordSelectionMarker(OdInt32 marker, bool applyTraits) override {
    calls.push_back("marker " + std::to_string(marker) + (applyTraits ? " traits" : ""));
  }
  double recordPixelsPerUnit() const override { return pixelsPerUnit; }
  bool recordLineweightOverrideActive() const override { return overrideActive; }
  // The line holds the flags, the scale and then the two styles with no space between them: "begin
  // 2 1 01" is flags 2, scale 1, end style 0 and join style 1.
  void beginRecordLineweightOverride(const LineweightOverride& record) override {
    calls.push_back("begin " + std::to_string(record.flags) + " " +
                    RecordingConverter::number(record.scale) + " " +
                    std::to_string(record.endStyle) + std::to_string(record.joinStyle));
  }
  // overrideActive is not cleared here, so a test that sets it sees an "end" for each override
  // record and not just for the first.
  void endRecordLineweightOverride() override { calls.push_back("end"); }
  double recordMinTextSize() const override { return minTextSize; }
  void playCachedText(const OdTtfPreparedText& text) override {
    calls.push_back("cached " + std::to_string(text.codes.size()));
  }
};

// The outputs of both views write to one converter and share one context, so a test has to clear
// the converter before a playback whose calls it wants to read.
class ViewRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odLoadGiModule();
    m_metafilerPtr = OdGiMetafiler::createObject();
    m_metafile = OdGiGeometryMetafile::createObject();
    metafiler().attachConveyorContext(&m_context);
    metafiler().startMetafile(m_metafile.get());
    m_view.output.setConverter(&m_converter);
    m_view.output.attachConveyorContext(&m_context);
    m_txv.output.setConverter(&m_converter);
    m_txv.output.attachConveyorContext(&m_context);
  }
  void TearDown() override {
    // As members, both pointers would otherwise let go of their objects only after TearDown, when
    // the module and the kernel have already been shut down.
    m_metafilerPtr.release();
    m_metafile.release();
    odReleaseGiModule();
    odUninitialize();
  }
  OdGiMetafilerImpl& metafiler() { return static_cast<OdGiMetafilerImpl&>(*m_metafilerPtr); }
  void finish() {
    // The flush comes while the metafile is still attached, so that buffered geometry lands in it.
    // Afterwards the metafiler has no target, and recording again needs another startMetafile.
    metafiler().flushBuffers(true);
    metafiler().startMetafile(nullptr);
  }
  std::vector<std::string> play(double scale) {
    // Records ask the view for its matrix while they play, so the scale has to be set before
    // playAll. The result is a copy that a later play() does not change.
    m_view.scale = scale;
    m_converter.calls.clear();
    m_metafile->playAll(m_view.output, m_context);
    return m_converter.calls;
  }
  // Plays every record into the bitmap module's view and answers what it was asked.
  std::vector<std::string> playTxv() {
    m_txv.calls.clear();
    m_metafile->playAll(m_txv.output, m_context);
    return m_txv.calls;
  }
  // The pointers are good only while m_metafile keeps its records. Comparing two of these lists
  // checks both the order and the identity of the records.
  std::vector<const OdGiGeometryMetafile::Record*> records() const {
    std::vector<const OdGiGeometryMetafile::Record*> out;
    for (auto* r = m_metafile->firstRecord(); r; r = r->next()) out.push_back(r);
    return out;
  }

  // Declared first and so destroyed last: the kernel is given its address in SetUp and uses it
  // until TearDown.
  OdStaticRxObject<OdPlainSystemServices> m_services;
  KxTraitsConveyorContext m_context;
  RecordingConverter m_converter;
  FakeView m_view;
  FakeTxvView m_txv;
  OdGiMetafilerPtr m_metafilerPtr;
  OdGiGeometryMetafilePtr m_metafile;
};

// One recording is played small, large and small again, so a choice that stuck from an earlier
// playback would show in a later one.
TEST_F(ViewRecordsTest, SmallTextShowsItsBoxAndTheChoiceIsMadeAtEveryPlayback) {
  const OdGePoint3d box[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
  const OdGePoint3d stroke[2] = {{1, 1, 0}, {3, 1, 0}};
  const OdGePoint3d after[2] = {{7, 7, 0}, {8, 8, 0}};
  struct Case {
    const char* name;
    bool textHasRecords;
  };
  for (const Case c : {Case{"text with records", true}, Case{"text without records", false}}) {
    SCOPED_TRACE(c.name);
    // finish() detached the metafiler in the previous case, so each case needs a metafile of its
    // own.
    m_metafile = OdGiGeometryMetafile::createObject();
    metafiler().startMetafile(m_metafile.get());
    ExGDIViewRecorder recorder(m_view, metafiler());
    // The callback runs during recording, and what it records is the stretch passed over when the
    // box is shown. In the second case that stretch is empty.
    recorder.trueTypeText(OdGeVector3d(0, 2, 0), box, [&] {
      if (c.textHasRecords) metafiler().drawPolyline(2, stroke);
    });
    // This line follows the text and has to appear in every playback, which shows that the
    // skipping stops where the text ends.
    metafiler().drawPolyline(2, after);
    finish();
    const auto before = records();

    // 2 units high: under a pixel at 0.25, 20 pixels at 10.
    const auto boxed = play(0.25);
    const auto texted = play(10);
    const auto boxedAgain = play(0.25);
    EXPECT_EQ(boxed, boxedAgain);
    ASSERT_EQ(boxed.size(), 2u);
    // Four corners and the first one again make 5 points. They keep their recorded coordinates at
    // scale 0.25 because the scale only decides between box and text. Comparing rfind(..., 0) with
    // 0 asks whether the call starts with this string.
    EXPECT_EQ(boxed[0].rfind("polyline 5 (0,0) (4,0) (4,2)", 0), 0u) << boxed[0];
    EXPECT_EQ(boxed[1].rfind("polyline 2 (7,7) (8,8)", 0), 0u) << boxed[1];
    // A large text without records shows neither box nor strokes, so only the line after it
    // remains.
    ASSERT_EQ(texted.size(), c.textHasRecords ? 2u : 1u);
    if (c.textHasRecords) {
      EXPECT_EQ(texted[0].rfind("polyline 2 (1,1) (3,1)", 0), 0u) << texted[0];
    }
    EXPECT_EQ(texted.back().rfind("polyline 2 (7,7)", 0), 0u);
    EXPECT_EQ(records(), before);  // the list is whole again after each playback
    for (const auto* r : records()) {
      // The latest playback took the boxed way, so a jumper still armed here would carry its
      // choice over into the next one.
      if (const auto* j = dynamic_cast<const exgdi::RecTTFTextJumper*>(r)) {
        EXPECT_FALSE(j->armed());
      }
    }
  }
}

TEST_F(ViewRecordsTest, PlottingDrawsSmallTextItself) {
  const OdGePoint3d box[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
  const OdGePoint3d stroke[2] = {{1, 1, 0}, {3, 1, 0}};
  ExGDIViewRecorder recorder(m_view, metafiler());
  recorder.trueTypeText(OdGeVector3d(0, 2, 0), box, [&] { metafiler().drawPolyline(2, stroke); });
  finish();
  // At 0.25 the text is half a pixel high and would be boxed otherwise. The flag is set after
  // finish(), so it has to be read at playback.
  m_view.plotting = true;
  const auto calls = play(0.25);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("polyline 2", 0), 0u);
}

TEST_F(ViewRecordsTest, HighlightAndTraitsRecordsActOnTheView) {
  const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
  ExGDIViewRecorder recorder(m_view, metafiler());
  recorder.highlight(true);
  recorder.traitsModified();
  recorder.trueType(true);
  metafiler().drawPolyline(2, line);
  recorder.highlight(false);
  recorder.trueType(false);
  finish();

  // Each record acts in its place: the line is drawn highlighted, with TrueType on.
  std::vector<std::string> states;
  // The records are played one by one instead of through playAll, so that the view can be sampled
  // after each. Five recorder calls and the polyline make six records and six states.
  const OdGiGeometryMetafile::Record* r = m_metafile->firstRecord();
  for (; r; r = r->next()) {
    r->playInto(m_view.output, m_context);
    states.push_back(std::string(m_view.highlighted ? "H" : "-") +
                     (m_view.output.trueTypeText() ? "T" : "-") + std::to_string(m_view.reapplied));
  }
  // Each state reads highlight, TrueType, number of trait applications. The 0 in the first one
  // shows that recording traitsModified() left the view alone; its record acts one step later.
  const std::vector<std::string> expected = {"H-0", "H-1", "HT1", "HT1", "-T1", "--1"};
  EXPECT_EQ(states, expected);
}

TEST_F(ViewRecordsTest, DeviceSpaceTextTakesTheHighlightedOrTheTessellatingWay) {
  ExGDIViewRecorder recorder(m_view, metafiler());
  recorder.textInDeviceSpace(OdGePoint3d(1, 2, 0), OdString(u"abc"), false, OdGiTextStyle(),
                             OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), OdGePoint3d(3, 1, 0));
  finish();
  // The shift is given after the recording is finished and still shows in the result, so the
  // model-to-device matrix is taken at playback.
  m_view.modelShift = OdGeVector3d(1, 0, 0);
  play(2);
  m_view.highlighted = true;
  play(2);
  // The plain playback ends in drawTextWithExtents and the highlighted one in drawText, both with
  // the same transformed position.
  const std::vector<std::string> expected = {"simplifier 4,4 u2 n3", "conveyor 4,4 u2 n3"};
  EXPECT_EQ(m_view.output.texts, expected);
}

TEST_F(ViewRecordsTest, RecordingWithoutAMetafileFails) {
  // SetUp has already started a metafile, so it has to be taken away before the recorder is tried.
  metafiler().startMetafile(nullptr);
  ExGDIViewRecorder recorder(m_view, metafiler());
  EXPECT_THROW(recorder.highlight(true), OdError);
  const OdGePoint3d box[1] = {{0, 0, 0}};
  EXPECT_THROW(recorder.trueTypeText(OdGeVector3d(0, 1, 0), box, [] {}), OdError);
}

// The bitmap module's view boxes text below its "MinTTFTextSize" on screen, not below a pixel.
TEST_F(ViewRecordsTest, TheModulesSmallTextIsBoxedBelowTheMinimumTextSize) {
  // The text is 1 unit high, so the scale equals its height in pixels, which is held against the
  // fake's minTextSize of 5.
  const OdGePoint3d box[4] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}};
  const OdGePoint3d stroke[2] = {{1, 0.5, 0}, {3, 0.5, 0}};
  ExGDITxvViewRecorder recorder(m_txv, metafiler());
  recorder.boxedTrueTypeText(OdGeVector3d(0, 1, 0), box,
                             [&] { metafiler().drawPolyline(2, stroke); });
  finish();
  const auto playAt = [&](double scale) {
    m_txv.scale = scale;
    m_converter.calls.clear();
    m_metafile->playAll(m_txv.output, m_context);
    // EXPECT does not leave the lambda, so the empty list needs the guard below. "polyline 5" has
    // exactly 10 characters: substr keeps the call's name and its point count.
    EXPECT_EQ(m_converter.calls.size(), 1u) << scale;
    return m_converter.calls.empty() ? std::string() : m_converter.calls[0].substr(0, 10);
  };
  EXPECT_EQ(playAt(4.9), "polyline 5") << "4.9 pixels high: the box";
  EXPECT_EQ(playAt(6.0), "polyline 2") << "6 pixels: the text";
  EXPECT_EQ(playAt(4.9), "polyline 5") << "chosen again at each playback";
  m_txv.plotting = true;
  EXPECT_EQ(playAt(4.9), "polyline 2") << "a plot draws the text itself";
}

TEST_F(ViewRecordsTest, TheModulesRecordsActOnTheViewThatPlaysThem) {
  using Override = ExGDITxvRecordTarget::LineweightOverride;
  ExGDITxvViewRecorder recorder(m_txv, metafiler());
  recorder.lineTyper(true);
  recorder.lineTyper(false);
  recorder.selectionMarker(7);
  // Recorded at 2 pixels a unit: a scale of 4 is kept as 2 a pixel.
  m_txv.pixelsPerUnit = 2.0;
  Override scaled;
  scaled.flags = Override::kScaleGiven;
  scaled.scale = scaled.pixelScale = 4.0;
  recorder.lineweightOverride(scaled);
  Override styles;
  styles.flags = Override::kStylesGiven;
  styles.endStyle = 0;
  styles.joinStyle = 1;
  // No scale is given here, so the default of 1 comes back as 1 even when played at 4 pixels a
  // unit.
  recorder.lineweightOverride(styles);
  // Without flags the record begins nothing but still ends an active override: the last "end" of
  // the third case.
  recorder.lineweightOverride(Override());
  OdTtfPreparedText text;
  text.key.fontId = 3;
  text.codes = {65, 66};
  recorder.cachedText(text);
  recorder.cachedText(OdTtfPreparedText());  // no font: nothing to play
  // The text recorded before still plays with 2 codes after this, so its record holds its own
  // copy.
  text.codes.clear();
  recorder.cachedText(text);  // no codes
  finish();
  // Records 0 to 2 are the two linetype records and the marker, which puts the scaled override at
  // index 3.
  const auto* stored = dynamic_cast<const exgdi::RecLineweightOverride*>(records()[3]);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->stored().scale, 2.0);

  // Played at 4 pixels a unit the scale asks for 8; a pass that neither displays nor selects
  // leaves the marker; an active override is ended before each override record.
  struct Case {
    int passKind;
    bool overrideActive;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {0,
       false,
       {"linetyper out", "linetyper in", "marker 7 traits", "begin 1 8 22", "begin 2 1 01",
        "cached 2"}},
      {1,
       false,
       {"linetyper out", "linetyper in", "marker 7", "begin 1 8 22", "begin 2 1 01", "cached 2"}},
      {2,
       true,
       {"linetyper out", "linetyper in", "end", "begin 1 8 22", "end", "begin 2 1 01", "end",
        "cached 2"}},
  };
  m_txv.pixelsPerUnit = 4.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passKind);
    m_txv.passKind = c.passKind;
    m_txv.overrideActive = c.overrideActive;
    EXPECT_EQ(playTxv(), c.expected);
  }
}

}  // namespace
