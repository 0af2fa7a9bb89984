// The photometric file of a web light: its text layout as read (headers, keyword lines, tilt
// data, numbers parted in any mix of blanks, commas and lines), the files refused and why, and
// the web built from it: its symmetry completed to the full turn, scaled by its peak, drawn as
// a wire net.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "db/objects/render/OdDbPhotometricWeb.h"
#include "db/objects/render/OdIesFile.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// The lines after the TILT line of a file of two vertical angles (0, 90) and the given
// horizontal angles, each row 100, 200.
std::string numericBlock(const std::string& horizontal, int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += "100 200\n";
  return "1 1000 1 2 " + std::to_string(count) + " 1 2 0.5 0.5 0\n1 1 100\n0 90\n" + horizontal +
         "\n" + rows;
}

bool parse(const std::string& text, OdIesFileRecord& record, std::string& reason,
           const OdIesTiltFileOpener& tilt = nullptr) {
  return odReadIesText(text, tilt, record, reason);
}

TEST(IesFile, HeadersKeywordsTiltAndNumbersInAnyLayout) {
  OdIesFileRecord record;
  std::string reason;
  // Trailing blanks after the header count as none; keyword lines are kept whole; the word after
  // TILT= ends at a blank; numbers run over lines and commas; what follows the last number of a
  // list on its line is not read.
  ASSERT_TRUE(
      parse("IESNA:LM-63-1995   \r\n[TEST] one\r\n[MANUFAC] two\r\nTILT=NONE and more\r\n"
            "1 1000 1 3\n2 1 2 0.5,0.5 0\n1 1 100 7 7\n0, 45\n\n90 999\n0 180\n"
            "10 20 40\n5,10\n20\n",
            record, reason))
      << reason;
  EXPECT_EQ(record.headerKind, 2);
  EXPECT_EQ(record.keywordLines, (std::vector<OdString>{u"[TEST] one", u"[MANUFAC] two"}));
  EXPECT_EQ(record.tiltValue, OdString(u"NONE"));
  EXPECT_EQ(record.verticalCount, 3);
  EXPECT_EQ(record.horizontalCount, 2);
  EXPECT_EQ(record.width, 0.5f);
  EXPECT_EQ(record.inputWatts, 100.0f);
  EXPECT_EQ(record.verticalAngles, (std::vector<float>{0, 45, 90}));
  EXPECT_EQ(record.horizontalAngles, (std::vector<float>{0, 180}));
  EXPECT_EQ(record.candela, (std::vector<float>{10, 20, 40, 5, 10, 20}));

  // Other headers, a header in other letters (a keyword line then), an included tilt block,
  // numbers with exponents read whole.
  struct Case {
    std::string start;
    OdInt32 headerKind;
    std::size_t keywords;
  };
  for (const Case& c : {Case{"IESNA91\n", 1, 0}, Case{"iesna:lm-63-1995\n", 0, 1},
                        Case{"[TEST] no header\n[MORE]\n", 0, 2}}) {
    ASSERT_TRUE(parse(c.start + "TILT=INCLUDE\n1\n2\n0 90\n1, 0.5\n" + numericBlock("0 1.8E+02", 2),
                      record, reason))
        << c.start << reason;
    EXPECT_EQ(record.headerKind, c.headerKind) << c.start;
    EXPECT_EQ(record.keywordLines.size(), c.keywords) << c.start;
    EXPECT_EQ(record.tiltCount, 2);
    EXPECT_EQ(record.tiltFactors, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(record.horizontalAngles, (std::vector<float>{0, 180})) << c.start;
  }

  // A tilt file named on the TILT line is read through the opener.
  ASSERT_TRUE(parse("TILT=lamp.tlt\n" + numericBlock("0", 1), record, reason,
                    [](const OdString& name, std::string&) {
                      EXPECT_EQ(name, OdString(u"lamp.tlt"));
                      return std::optional<std::string>("1\n1\n0\n1\n");
                    }))
      << reason;
  EXPECT_EQ(record.tiltAngles, std::vector<float>{0.0f});
}

TEST(IesFile, DamagedAndHostileFilesAreRefusedWithTheirReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  const std::string head = "IESNA:LM-63-1995\nTILT=NONE\n";
  for (const Case& c : {
           Case{"", "the file is empty"},
           Case{"IESNA:LM-63-1995\n[TEST]\n", "no TILT line"},
           Case{std::string(5000, '\n') + "TILT=NONE\n", "more than 4096 lines before its TILT"},
           Case{head + "1 1000 1 2 2 1 2 0.5 0.5 0\n1 1 100\n0 90\n0 90\n100 200\n100",
                "its candela values: the file ends early"},
           Case{head + "1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 90\n0\nNaN 200\n",
                "a number that is not finite"},
           Case{head + "1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 inf\n0\n1 2\n",
                "a number that is not finite"},
           Case{head + "1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 1e999\n0\n1 2\n", "out of range"},
           Case{head + "1 1000 1 2 1 1 2 1e39 0.5 0\n1 1 100\n0 90\n0\n1 2\n", "out of range"},
           Case{head + "1 1000 1 99999999999 1 1 2 0.5 0.5 0\n1 1 100\n", "out of range"},
           Case{head + "1 1000 1 0 1 1 2 0.5 0.5 0\n1 1 100\n", "it gives 0 vertical angles"},
           Case{head + "1 1000 1 5 -3 1 2 0.5 0.5 0\n1 1 100\n", "-3 horizontal angles"},
           Case{head + "1 1000 1 2000000 1 1 2 0.5 0.5 0\n1 1 100\n", "more than 262144"},
           Case{head + "1 1000 1 1000 1000 1 2 0.5 0.5 0\n1 1 100\n", "larger than 262144"},
           Case{head + "\n1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n", "a blank line"},
           Case{head + "1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 90\n\n0\n", "a blank line"},
           Case{"TILT=INCLUDE\n1\n100000000\n", "more than 262144"},
           Case{"TILT=lamp.tlt\n", "its tilt file lamp.tlt is not found"},
       }) {
    OdIesFileRecord record;
    std::string reason;
    EXPECT_FALSE(parse(c.text, record, reason)) << c.text;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.text << " -> " << reason;
    EXPECT_TRUE(record.candela.empty() && record.keywordLines.empty()) << c.text;
  }
}

std::vector<double> horizontalAnglesOf(const OdDbPhotometricWeb& web) {
  return web.horizontalAngles();
}

TEST(PhotometricWeb, SymmetryCompletesTheTurnAndValuesAreScaledByThePeak) {
  struct Case {
    std::vector<double> horizontal;
    OdInt32 symmetry;
    bool range90To270;
    std::vector<double> completed;
  };
  std::vector<double> axial;
  for (int k = 0; k < 16; ++k) axial.push_back(22.5 * k);
  for (const Case& c : {
           Case{{0}, 3, false, axial},
           Case{{0, 90, 180}, 1, false, {0, 90, 180, 270}},
           Case{{0, 90, 175}, 1, false, {0, 90, 175, 185, 270}},
           Case{{0, 45, 90}, 2, false, {0, 45, 90, 135, 180, 225, 270, 315}},
           Case{{90, 135, 180, 225, 270}, 1, true, {0, 45, 90, 135, 180, 225, 270, 315}},
           Case{{0, 90, 180, 270, 360}, 0, false, {0, 90, 180, 270, 360}},
           Case{{100, 300}, 0, false, {100, 300}},
       }) {
    const std::size_t n = c.horizontal.size();
    std::vector<double> candela;
    for (std::size_t i = 0; i < n; ++i)
      for (double value : {100.0, 200.0 + double(i), 400.0}) candela.push_back(value);
    OdDbPhotometricWeb web;
    std::string reason;
    ASSERT_TRUE(web.build({0, 45, 90}, c.horizontal, candela, reason)) << reason;
    EXPECT_EQ(web.symmetry(), c.symmetry) << c.horizontal.size();
    EXPECT_EQ(web.range90To270(), c.range90To270);
    EXPECT_EQ(horizontalAnglesOf(web), c.completed) << c.horizontal.size();
    EXPECT_EQ(web.peakCandela(), 400.0);
    EXPECT_EQ(web.candela(0, 0), 0.25);
    EXPECT_EQ(web.candela(0, 2), 1.0);
  }
  // A mirrored angle shows the row it mirrors: 270 shows the row of 90.
  OdDbPhotometricWeb web;
  std::string reason;
  ASSERT_TRUE(web.build({0}, {0, 90, 180}, {100, 200, 400}, reason));
  EXPECT_EQ(web.candela(3, 0), 0.5);

  // Refused, the web as it was: no light at all, or a web too large once completed.
  EXPECT_FALSE(web.build({0}, {0, 90}, {0, 0}, reason));
  EXPECT_NE(reason.find("none of its candela values"), std::string::npos);
  std::vector<double> vertical(20000, 1.0);
  EXPECT_FALSE(web.build(vertical, {0}, std::vector<double>(20000, 1.0), reason));
  EXPECT_NE(reason.find("more than 262144"), std::string::npos);
  EXPECT_EQ(web.horizontalCount(), 4);
}

TEST(PhotometricWeb, DrawsMeridiansAndRingsAndJoinsTheLastMeridianToTheFirst) {
  OdDbPhotometricWeb web;
  std::string reason;
  // Two meridians (0 and 270 degrees: no symmetry), vertical angles 0, 90, 180, all at the peak.
  ASSERT_TRUE(web.build({0, 90, 180}, {0, 270}, std::vector<double>(6, 50.0), reason));
  KxDrawLog log;
  KxRecordingGeometry geometry(log);
  web.draw(geometry, 2.0);
  // The point of a meridian (degrees) at a vertical angle, as the web places it.
  auto at = [](double h, double v) {
    const double r = 2.0, hr = h * M_PI / 180.0, vr = v * M_PI / 180.0;
    return KxDrawLog::point(
        {r * std::cos(hr) * std::sin(vr), r * std::sin(hr) * std::sin(vr), r * std::cos(vr)});
  };
  auto line = [](const std::string& a, const std::string& b) {
    return "drawPolyline 2 " + a + " " + b + " n- m-1";
  };
  // Per vertical index: the step down each meridian, then the ring between them; the closing
  // pass goes from the last meridian to the first, never from one's end to the next's start.
  std::vector<std::string> want;
  for (const auto& [a, b] : {std::pair{0.0, 270.0}, std::pair{270.0, 0.0}}) {
    want.push_back(line(at(a, 0), at(b, 0)));
    for (double v : {90.0, 180.0}) {
      want.push_back(line(at(a, v - 90), at(a, v)));
      want.push_back(line(at(b, v - 90), at(b, v)));
      want.push_back(line(at(a, v), at(b, v)));
    }
  }
  EXPECT_EQ(log.only({"drawPolyline"}), want);
}

}  // namespace
