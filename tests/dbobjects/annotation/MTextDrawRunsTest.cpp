// Laid-out multiline text kept as runs for its display: every run draws with its own fragment's
// formatting, characters, place and decoration lines, whether the layout copied the characters
// or left them in the contents, and however many formattings the text switches among.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/annotation/mtext/OdMTextLayout.h"
#include "tests/support/RecordingGeometry.h"

namespace {

OdMTextLayout layOutRuns(const OdString& contents, bool placedInContents) {
  OdMTextLayoutParams params;
  params.base.textStyle.edit().assignFontFileName(u"txt");
  params.base.textStyle.edit().setTextSize(1.0);
  params.referenceWidth = 30.0;
  params.placedInContents = placedInContents;
  OdMTextLayout layout;
  odLayOutMText(nullptr, contents, params, layout);
  return layout;
}

// Ten heights and back to the first, so a formatting comes back after more than the runs look
// back for; underline, overline and strike-through; a colour, a font and a stack.
const std::u16string kMixed =
    u"plain {\\H1.1x;a} {\\H1.2x;b} {\\H1.3x;c} {\\H1.4x;d} {\\H1.5x;e} {\\H1.6x;f} "
    u"{\\H1.7x;g} {\\H1.8x;h} {\\H1.9x;i} {\\H1.1x;again} {\\Lunder} {\\O\\Kover struck} "
    u"{\\C1;red} {\\Fromans;roman} \\S1/2; plain end";

// Records each text's characters and the decoration flags of the style it was drawn with.
class KxStyleCapturingGeometry : public KxRecordingGeometry {
 public:
  using KxRecordingGeometry::KxRecordingGeometry;
  std::vector<std::string> styled;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* style) override {
    KxRecordingGeometry::drawText(position, normal, direction, msg, length, raw, style);
    styled.push_back(OdString(msg, length).toUtf8() + "|" + (style->isUnderlined() ? "U" : "") +
                     (style->isOverlined() ? "O" : "") + (style->isStriked() ? "K" : ""));
  }
};

}  // namespace

TEST(MTextDrawRuns, EveryRunKeepsItsFragmentsFormattingCharactersPlaceAndLines) {
  const OdString contents(kMixed.c_str(), int(kMixed.size()));
  for (const bool inContents : {false, true}) {
    SCOPED_TRACE(inContents ? "characters left in the contents" : "characters copied");
    const OdMTextLayout layout = layOutRuns(contents, inContents);
    OdMTextDrawRuns runs;
    odCollectMTextRuns(layout, runs);
    ASSERT_EQ(runs.runs.size(), layout.placed.size());
    EXPECT_LT(runs.styles.size(), runs.runs.size()) << "runs of one formatting share it";
    std::size_t lines = 0;
    for (std::size_t i = 0; i < layout.placed.size(); ++i) {
      const TextProps& f = layout.placed[i];
      const OdMTextDrawRuns::Run& run = runs.runs[i];
      SCOPED_TRACE(f.runText().toUtf8());
      EXPECT_EQ(run.position, f.position);
      EXPECT_EQ(run.color, f.color);
      const OdGiTextStyle& style = runs.styles[run.style];
      EXPECT_EQ(style.textSize(), f.textStyle->textSize());
      EXPECT_EQ(style.flags(), f.textStyle->flags());
      EXPECT_EQ(style.fontFileName(), f.textStyle->fontFileName());
      EXPECT_EQ(OdString(runs.chars.data() + run.firstChar, run.length), f.runText());
      const std::vector<std::pair<bool, std::pair<OdGePoint3d, OdGePoint3d>>> own = {
          {f.hasUnderline, {f.underlineStart, f.underlineEnd}},
          {f.hasOverline, {f.overlineStart, f.overlineEnd}},
          {f.hasStrike, {f.strikeStart, f.strikeEnd}}};
      std::vector<std::pair<OdGePoint3d, OdGePoint3d>> expected;
      for (const auto& [has, line] : own)
        if (has) expected.push_back(line);
      ASSERT_EQ(run.firstLine, lines);
      EXPECT_EQ(std::vector(runs.lines.begin() + run.firstLine, runs.lines.begin() + run.endLine),
                expected);
      lines = run.endLine;
    }
    EXPECT_EQ(lines, runs.lines.size());
    EXPECT_EQ(runs.bars.size(), layout.bars.size());
  }
}

// Drawn text draws its decorations as lines, its fonts told not to; an exploded text hands them
// over as its pieces' codes and draws no lines.
TEST(MTextDrawRuns, DecorationsAreLinesWhenDrawnAndCodesWhenExploded) {
  // The runs are collected while the contents live: the layout's characters stay in them.
  const OdString contents(u"{\\Lunder} {\\O\\Kover struck} plain");
  const OdMTextLayout layout = layOutRuns(contents, true);
  OdMTextDrawRuns runs;
  odCollectMTextRuns(layout, runs);
  for (const OdGiRegenType kind : {kOdGiStandardDisplay, kOdGiForExplode}) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setRegenType(kind);
    KxStyleCapturingGeometry geometry(log);
    odDrawMTextRuns(&draw, geometry, runs, OdCmEntityColor(OdCmEntityColor::kByColor),
                    OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    if (kind == kOdGiForExplode) {
      EXPECT_EQ(geometry.styled, (std::vector<std::string>{"under|U", " |", "over |OK", "struck|OK",
                                                           " |", "plain|"}));
      EXPECT_TRUE(log.only({"drawPolyline"}).empty());
    } else {
      EXPECT_EQ(geometry.styled,
                (std::vector<std::string>{"under|", " |", "over |", "struck|", " |", "plain|"}));
      EXPECT_EQ(log.only({"drawPolyline"}).size(), runs.lines.size());
      EXPECT_EQ(runs.lines.size(), 5u);
    }
  }
}

// Layouts made one after another on a thread share working storage: each is still its own, a
// text of thousands of fragments in between, and a layout handed in with another text's
// fragments in it.
TEST(MTextDrawRuns, TextsLaidOutOneAfterAnotherKeepNothingOfEachOther) {
  const OdString mixed(kMixed.c_str(), int(kMixed.size()));
  std::u16string words;
  for (int i = 0; i < 3000; ++i) words += u"w" + std::u16string(i % 7 + 1, u'x') + u" \\P";
  const OdString many(words.c_str(), int(words.size()));
  auto summary = [](const OdMTextLayout& layout) {
    std::vector<std::string> out;
    for (const TextProps& f : layout.placed)
      out.push_back(f.runText().toUtf8() + "@" + std::to_string(f.position.x) + "," +
                    std::to_string(f.position.y) + (f.hasUnderline ? "U" : ""));
    return out;
  };
  const std::vector<std::string> first = summary(layOutRuns(mixed, false));
  ASSERT_FALSE(first.empty());
  const OdMTextLayout big = layOutRuns(many, false);
  EXPECT_EQ(big.placed.size(), 3000u);
  EXPECT_EQ(big.placed.back().runText(),
            OdString(u"w" + std::u16string(2999 % 7 + 1, u'x') + u" "));
  EXPECT_EQ(summary(layOutRuns(u"short", false)),
            (std::vector<std::string>{"short@0.000000,-1.000000"}));
  EXPECT_EQ(summary(layOutRuns(mixed, false)), first);

  OdMTextLayoutParams params;
  params.base.textStyle.edit().assignFontFileName(u"txt");
  params.base.textStyle.edit().setTextSize(1.0);
  params.referenceWidth = 30.0;
  OdMTextLayout reused = big;
  odLayOutMText(nullptr, mixed, params, reused);
  EXPECT_EQ(summary(reused), first);
}

// A text without a stack is placed into its parsed fragments' own slots, one with a stack into a
// list of its own: the lines before a stack come out the same either way.
TEST(MTextDrawRuns, PlacingInTheParsedSlotsPlacesAsAListOfItsOwn) {
  const std::u16string lines =
      u"\\Lone two\\l\\Pthree\tfour five six seven eight nine ten eleven twelve\\P\\Othirteen";
  const OdMTextLayout plain = layOutRuns(OdString(lines.c_str(), int(lines.size())), false);
  const std::u16string stacked = lines + u"\\P\\S1/2;";
  const OdMTextLayout withStack = layOutRuns(OdString(stacked.c_str(), int(stacked.size())), false);
  ASSERT_EQ(withStack.placed.size(), plain.placed.size() + 2);
  for (std::size_t i = 0; i < plain.placed.size(); ++i) {
    const TextProps &a = plain.placed[i], &b = withStack.placed[i];
    SCOPED_TRACE(a.runText().toUtf8());
    EXPECT_EQ(a.runText(), b.runText());
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.hasUnderline, b.hasUnderline);
    EXPECT_EQ(a.underlineEnd, b.underlineEnd);
    EXPECT_EQ(a.hasOverline, b.hasOverline);
    EXPECT_EQ(a.textStyle->textSize(), b.textStyle->textSize());
  }
}
