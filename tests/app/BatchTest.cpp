/*
 * Runs the batch page over a temporary folder with a fake converter, so that collecting files,
 * naming pictures, logging and counting are checked without drawing anything. A typical test
 * changes the shared `settings`, tells the converter how to treat certain inputs, builds a page
 * around a log sink of its own and runs it. It then compares the converter's recorded calls, the
 * sink's lines and the returned outcome. The page works on the fixture's own settings and
 * converter, so what one run leaves in them is still there for a second run in the same test. The
 * last test needs no fixture: it checks the stream log against string streams.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>
#include "app/AppMessages.h"
#include "app/FinishPage.h"
#include "app/IMGOpenDwg.h"
#include "app/LogSink.h"
#include "tests/app/AppTestSupport.h"

namespace {

// GoogleTest builds a new fixture for each test, so changed settings and scripted failures never
// reach the next one.
class BatchTest : public ::testing::Test {
 protected:
  // Only the folder, the conversion type and the output folder are set here. The tests also lean
  // on the defaults of the settings: DWG files and subfolders are taken, DXF and DWF files are
  // not.
  void SetUp() override {
    // b.dxf, a.dwg, A2.DWG, notes.txt, s/c.dwg, s/t/d.dwf, r/e.dxf, and a link to the top.
    dir.write("b.dxf");
    dir.write("a.dwg");
    // In byte order `A2.DWG` comes before `a.dwg`; with case ignored it would come after it. The
    // expected lists therefore pin the order as well as the match of an upper-case extension.
    dir.write("A2.DWG");
    dir.write("notes.txt");
    dir.write("s/c.dwg");
    dir.write("s/t/d.dwf");
    dir.write("r/e.dxf");
    // A walk that followed this link would find the same drawings again under `loop/`. No expected
    // list holds such a path.
    std::filesystem::create_directory_symlink(dir.path(), dir.path() / "loop");
    settings.ConverFolder = dir.str();
    // 0 converts the folder named by `ConverFolder`; the tests that set 1 put the path of a single
    // drawing there instead.
    settings.ConvertType = 0;
    settings.OutputFolder = "/pictures";
  }

  CFinishPage page(LogSink& log) {
    // The callback captures the fixture, and tests read the sink after the run, so a named sink is
    // declared before its page.
    return CFinishPage(settings, converter, log,
                       [this](const std::string& text) { messages.push_back(text); });
  }
  std::string in(const std::string& relative) const { return dir.str() + "/" + relative; }
  // The lines after each drawing; the time varies, so "converted in 0.01 s" is kept as
  // "converted".
  static std::vector<std::string> doneWithoutTimes(const ListLogSink& log) {
    // For "converted in 0.01 s => x", `to` lies 8 characters after `from`, and 8 + 2 = 10
    // characters go, leaving "converted => x". A line without " in " would make `erase` throw
    // `std::out_of_range`, and a path containing " in " would be cut in the wrong place.
    std::vector<std::string> done;
    for (std::string line : log.done) {
      const std::size_t from = line.find(" in "), to = line.find(" s", from);
      done.push_back(line.erase(from, to + 2 - from));
    }
    return done;
  }

  kxtest::TempDir dir;
  CIMGOpenDwg settings;
  // Mostly scripted by full input path, as `in()` builds it: a key written any other way would not
  // match. `calls` records the input and the output name of each conversion.
  kxtest::FakeConverter converter;
  std::vector<std::string> messages;
};

// The order by kind holds within one folder, not over the whole tree: `r/e.dxf` comes before
// `s/c.dwg` although DWG files lead in the top folder.
TEST_F(BatchTest, FolderDrawingsInKindOrderThenSubfoldersDepthFirst) {
  struct Case {
    int dwg, dxf, dwf, subFolder;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, 1, {"A2.DWG", "a.dwg", "b.dxf", "r/e.dxf", "s/c.dwg"}},
      {1, 0, 0, 0, {"A2.DWG", "a.dwg"}},
      {0, 1, 1, 1, {"b.dxf", "r/e.dxf", "s/t/d.dwf"}},
      {0, 0, 0, 1, {}},
  };
  for (const Case& c : cases) {
    settings.DWG = c.dwg;
    settings.DXF = c.dxf;
    settings.DWF = c.dwf;
    settings.SubFolder = c.subFolder;
    // A new page for each case, so that no list is carried over from the case before.
    ListLogSink log;
    CFinishPage finish = page(log);
    finish.CollectFiles();
    std::vector<std::string> expected;
    for (const std::string& name : c.expected) expected.push_back(in(name));
    EXPECT_EQ(finish.fileList, expected) << "DWG " << c.dwg << " DXF " << c.dxf;
  }
}

TEST_F(BatchTest, FolderWithTrailingSlashGivesSinglySeparatedPaths) {
  // Joining with another slash would give "//A2.DWG", which differs from the paths `in()` builds.
  settings.ConverFolder = dir.str() + "/";
  settings.SubFolder = 0;
  ListLogSink log;
  CFinishPage finish = page(log);
  finish.CollectFiles();
  EXPECT_EQ(finish.fileList, (std::vector<std::string>{in("A2.DWG"), in("a.dwg")}));
}

TEST_F(BatchTest, OutputNamesWithTheSizePostfix) {
  // Only the last extension goes, so ".rev" stays, and the postfix follows with no separator.
  EXPECT_EQ(CFinishPage::outputBaseName("/in/plan.rev.dwg", "/out/", "1168X826"),
            "/out/plan.rev1168X826");
  EXPECT_EQ(CFinishPage::outputBaseName("noext", "/out/", ""), "/out/noext");
  // Trailing blanks are dropped before the slash is added.
  EXPECT_EQ(withTrailingSlash("/out  "), "/out/");
  EXPECT_EQ(withTrailingSlash("/out/"), "/out/");
}

TEST_F(BatchTest, WizardBatchLogsEachDrawingAndGoesOnAfterFailures) {
  settings.DXF = 1;
  settings.OutputFileType = 1;
  settings.OutPixWidth = 1168;
  settings.OutPixHeight = 826;
  // The two ways a conversion can fail: one returns false, the other throws. Both must be logged
  // with their reason and leave the rest of the batch running.
  converter.failing.insert(in("a.dwg"));
  converter.throwing.insert(in("b.dxf"));
  ListLogSink log;
  CFinishPage finish = page(log);
  const BatchOutcome outcome = finish.OnConvertNow();
  // Each drawing's time goes to the log as a line of its own; set apart, as it varies.
  std::vector<std::string> times;
  // The predicate also collects what it removes: " \tconverted in 0.01 s" is kept in `times` as "
  // \tconverted". The lines left have fixed text and can be compared whole.
  std::erase_if(log.lines, [&](const std::string& line) {
    const bool timed = line.find(" in ") != std::string::npos && line.ends_with(" s");
    if (timed) times.push_back(line.substr(0, line.find(" in ")));
    return timed;
  });
  EXPECT_EQ(times, (std::vector<std::string>{" \tconverted", " \tfailed", " \tfailed",
                                             " \tconverted", " \tconverted"}));
  ASSERT_EQ(log.done.size(), 5u);
  EXPECT_TRUE(log.done[1].starts_with("[2/5] " + in("a.dwg") + ": failed in ")) << log.done[1];
  EXPECT_TRUE(log.done[4].starts_with("[5/5] " + in("s/c.dwg") + ": converted in "));
  EXPECT_TRUE(log.done[4].ends_with(" s => /pictures/c1168X826.gif")) << log.done[4];
  ASSERT_EQ(log.progress.size(), 5u);
  EXPECT_EQ(log.progress[0], "[1/5] Converting " + in("A2.DWG") + ",please wait ...");

  EXPECT_EQ(outcome.converted, 3);
  EXPECT_EQ(outcome.failed, 2);
  EXPECT_FALSE(outcome.allConverted());
  ASSERT_EQ(converter.calls.size(), 5u);
  // The converter is given a name without an extension. "A2" and "1168X826" run together as
  // "A21168X826".
  EXPECT_EQ(converter.calls[0].second, "/pictures/A21168X826");
  EXPECT_EQ(converter.calls[4].second, "/pictures/c1168X826");
  const std::vector<std::string> expectedStart = {
      "Convert file " + in("A2.DWG") + " => ...",
      " \tfile /pictures/A21168X826.gif",
      "Convert file " + in("a.dwg") + " => ...",
      "Convert file " + in("a.dwg") + " failed!",
      " \tfake failure",
      "Convert file " + in("b.dxf") + " => ...",
      "Convert file " + in("b.dxf") + " failed!",
      " \tbroken drawing",
      "Convert file " + in("r/e.dxf") + " => ...",
  };
  ASSERT_GE(log.lines.size(), expectedStart.size());
  // The 9 is the length of `expectedStart`: two lines for the converted drawing, three for each of
  // the two failed ones and the first of `r/e.dxf`. Change both together.
  EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 9), expectedStart);
  EXPECT_EQ(log.lines.back(), " \tfile /pictures/c1168X826.gif");
  EXPECT_EQ(finish.statusLine, "Conversion done");
  EXPECT_TRUE(finish.fileList.empty());
}

TEST_F(BatchTest, DrawingsOfOneNameNeverOverwriteEachOtherOrAnInput) {
  dir.write("p/plan.dwg");
  dir.write("p/plan.dxf");
  dir.write("p/s/plan.dwg");
  // Needs a file system that tells case apart; otherwise this is the file above and only three
  // drawings are found.
  dir.write("p/s/plan.DWG");
  settings.ConverFolder = in("p");
  settings.DXF = 1;
  // The pictures go into the folder the drawings are read from, so a picture's name can meet that
  // of an input.
  settings.OutputFolder = in("p");
  ListLogSink log;
  EXPECT_EQ(page(log).OnConvertNow().converted, 4);
  std::vector<std::string> names;
  for (const auto& call : converter.calls) names.push_back(call.second);
  const std::string out = in("p") + "/";
  // The first keeps the plain name; the later ones take their kind, then a number.
  EXPECT_EQ(names, (std::vector<std::string>{out + "plan", out + "plan_dxf", out + "plan_dwg",
                                             out + "plan_dwg2"}));
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                      " \tthe name plan is taken by another drawing of this batch; the picture "
                      "is named plan_dxf"),
            log.lines.end());
  EXPECT_EQ(converter.pictureBase, "") << "the name choice must not outlive the batch";

  // A drawing whose own name is that of its picture (a DXF file saved as x.gif) keeps its file.
  dir.write("p/x.gif");
  // The converter goes on recording over both runs; without this the count below would be 5.
  converter.calls.clear();
  settings.ConvertType = 1;
  settings.ConverFolder = in("p/x.gif");
  ListLogSink single;
  page(single).RunBatchWithoutUi();
  ASSERT_EQ(converter.calls.size(), 1u);
  // The plain name would give `x.gif`, the input itself, so the kind is added although no other
  // drawing competes for the name.
  EXPECT_EQ(converter.calls[0].second, out + "x_gif");
}

TEST_F(BatchTest, MissingFontsAreLoggedAfterTheDrawing) {
  settings.ConvertType = 1;
  settings.ConverFolder = in("a.dwg");
  converter.missingForNext = "romans.shx,txt.shx,";
  ListLogSink log;
  page(log).OnConvertNow();
  // A converted drawing takes three lines (its start, its picture and its time), so the font line
  // is the fourth. The converter's list is logged as it stands, with its closing comma.
  ASSERT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(log.lines[3], "Can not find font romans.shx,txt.shx, in font path.");
}

TEST_F(BatchTest, EachDrawingSaysWhatWasNotDrawnAndTheBatchEndsWithASummary) {
  settings.DXF = 1;
  const std::string empty = std::string(" (") + kx::msg::kPictureEmpty + ")";
  // An empty list means that no picture was written; in the entries below, `true` marks a picture
  // that was written but shows nothing.
  converter.pictures[in("A2.DWG")] = {};  // every layout without content
  converter.omitted[in("a.dwg")] = "58 3D solids, 1 table";
  converter.pictures[in("b.dxf")] = {{"/pictures/b_Model.gif", true}};
  converter.omitted[in("b.dxf")] = "2 dimensions";
  converter.failing.insert(in("r/e.dxf"));  // fails after writing its first layout
  converter.pictures[in("r/e.dxf")] = {{"/pictures/e_Model.gif", false}};
  converter.pictures[in("s/c.dwg")] = {{"/pictures/c_Model.gif", false},
                                       {"/pictures/c_Layout1.gif", true}};
  dir.write("s/f.dwg");  // only styles and settings left out: the picture is whole
  converter.omitted[in("s/f.dwg")] = "2 objects not read";
  converter.harmless.insert(in("s/f.dwg"));
  ListLogSink log;
  const BatchOutcome outcome = page(log).OnConvertNow();
  const std::vector<std::string> done = doneWithoutTimes(log);
  EXPECT_EQ(done, (std::vector<std::string>{
                      "[1/6] " + in("A2.DWG") + ": converted => " + kx::msg::kNoLayoutToDraw,
                      "[2/6] " + in("a.dwg") +
                          ": converted => /pictures/a.gif (not drawn: 58 3D solids, 1 table)",
                      "[3/6] " + in("b.dxf") + ": converted => /pictures/b_Model.gif" + empty +
                          " (not drawn: 2 dimensions)",
                      "[4/6] " + in("r/e.dxf") + ": failed => /pictures/e_Model.gif",
                      "[5/6] " + in("s/c.dwg") +
                          ": converted => /pictures/c_Model.gif, /pictures/c_Layout1.gif" + empty,
                      "[6/6] " + in("s/f.dwg") +
                          ": converted => /pictures/f.gif (not drawn: 2 objects not read)",
                  }));
  // The log names the same pictures and omissions, a line each.
  for (const std::string& line :
       {std::string(" \tnot drawn: 58 3D solids, 1 table"),
        std::string(" \tfile /pictures/b_Model.gif: ") + kx::msg::kPictureEmpty,
        std::string(" \tfile /pictures/e_Model.gif"),
        std::string(" \t") + kx::msg::kNoLayoutToDraw})
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << line;
  // The four counts add up to the six drawings, 1 + 2 + 2 + 1, and the first three make up the 5
  // of `outcome.converted`.
  EXPECT_EQ(log.summary,
            (std::vector<std::string>{
                "Summary: 1 converted, 2 converted with omissions, 2 empty, 1 failed"}));
  // Omissions and empty pictures are still conversions: the exit status does not change.
  EXPECT_EQ(outcome.converted, 5);
  EXPECT_EQ(outcome.failed, 1);
}

TEST_F(BatchTest, ARecoveredDrawingHasOmissionsAndASubstitutedFontAloneLeavesItConverted) {
  settings.DXF = 1;
  converter.recovered[in("a.dwg")] = "the file ends before its entity section does";
  converter.fonts[in("a.dwg")] = "simplex.shx";
  converter.fonts[in("b.dxf")] = "romans.shx, txt.shx";
  converter.omitted[in("s/c.dwg")] = "1 table";
  converter.fonts[in("s/c.dwg")] = "txt.shx";
  converter.recovered[in("r/e.dxf")] = "the file ends before its TABLES section does";
  // Recovered and failed at once: the log line keeps the recovery note, but the drawing counts as
  // failed.
  converter.failing.insert(in("r/e.dxf"));
  ListLogSink log;
  const BatchOutcome outcome = page(log).OnConvertNow();
  const std::vector<std::string> done = doneWithoutTimes(log);
  EXPECT_EQ(done, (std::vector<std::string>{
                      "[1/5] " + in("A2.DWG") + ": converted => /pictures/A2.gif",
                      "[2/5] " + in("a.dwg") +
                          ": converted => /pictures/a.gif (recovered: the file ends before its "
                          "entity section does) (fonts substituted: simplex.shx)",
                      "[3/5] " + in("b.dxf") +
                          ": converted => /pictures/b.gif (fonts substituted: romans.shx, txt.shx)",
                      "[4/5] " + in("r/e.dxf") +
                          ": failed (recovered: the file ends before its TABLES section does)",
                      "[5/5] " + in("s/c.dwg") +
                          ": converted => /pictures/c.gif (not drawn: 1 table) (fonts "
                          "substituted: txt.shx)",
                  }));
  for (const std::string& line :
       {std::string(" \trecovered: the file ends before its entity section does"),
        std::string(" \tfonts substituted: romans.shx, txt.shx")})
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end()) << line;
  // The recovered drawing lacks what the damage took; b.dxf, whose only note is a font
  // substituted, is drawn whole.
  EXPECT_EQ(log.summary,
            (std::vector<std::string>{
                "Summary: 2 converted, 2 converted with omissions, 0 empty, 1 failed"}));
  // These are `a.dwg`, recovered, and `s/c.dwg`, with a table left out.
  EXPECT_EQ(outcome.withOmissions, 2);
}

TEST_F(BatchTest, EmptyBatchSaysSo) {
  // With DXF and DWF off by default, this leaves no kind to collect.
  settings.DWG = 0;
  ListLogSink log;
  const BatchOutcome outcome = page(log).OnConvertNow();
  EXPECT_TRUE(outcome.noFiles);
  // Nothing failed here, yet an empty batch must not pass for a success.
  EXPECT_FALSE(outcome.allConverted());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"No files to convert!"}));
}

TEST_F(BatchTest, UnreadableFolderIsReported) {
  settings.ConverFolder = in("no such folder");
  ListLogSink log;
  const BatchOutcome outcome = page(log).RunBatchWithoutUi();
  EXPECT_TRUE(outcome.noFiles);
  // The folder's own error comes first, then the run ends as an empty batch does.
  EXPECT_EQ(messages, (std::vector<std::string>{"Get The folder failed!", "No files to convert!"}));
  EXPECT_TRUE(converter.calls.empty());
}

TEST_F(BatchTest, CommandLineSingleFileHasNoPostfixButFolderBatchHas) {
  settings.OutputFileType = 1;
  settings.OutPixWidth = 100;
  settings.OutPixHeight = 50;
  settings.OutputFolder = "/pictures/";

  settings.ConvertType = 1;
  settings.ConverFolder = in("s/c.dwg");
  ListLogSink single;
  EXPECT_TRUE(page(single).RunBatchWithoutUi().allConverted());
  ASSERT_EQ(converter.calls.size(), 1u);
  EXPECT_EQ(converter.calls[0].second, "/pictures/c");

  converter.calls.clear();
  settings.ConvertType = 0;
  settings.ConverFolder = dir.str();
  settings.SubFolder = 0;
  ListLogSink folder;
  EXPECT_TRUE(page(folder).RunBatchWithoutUi().allConverted());
  ASSERT_EQ(converter.calls.size(), 2u);
  EXPECT_EQ(converter.calls[1].second, "/pictures/a100X50");
  // The folder run leaves its postfix in the caller's settings.
  EXPECT_EQ(settings.nameSuffix, "100X50");
}

}  // namespace

namespace {

TEST(ConsoleLog, TheProgressLineShowsOnlyOnATerminalAndTheNextLineReplacesIt) {
  for (const bool terminal : {true, false}) {
    std::ostringstream out, errors;
    StreamLogSink log(out, errors, terminal);
    log.showProgress("[1/2] Converting a.dwg,please wait ...");
    log.drawingDone("[1/2] a.dwg: converted in 0.10 s => a.png");
    log.showProgress("[2/2] Converting b.dwg,please wait ...");
    log.appendFailure("Convert file b.dwg failed!");
    // On a terminal a progress line has no newline. The next line first returns to the line's
    // start and erases it with `\r\x1b[K`; elsewhere no progress is written, so no control codes
    // reach a file.
    const std::string expected =
        terminal ? "[1/2] Converting a.dwg,please wait ...\r\x1b[K"
                   "[1/2] a.dwg: converted in 0.10 s => a.png\n"
                   "[2/2] Converting b.dwg,please wait ...\r\x1b[KConvert file b.dwg failed!\n"
                 : "[1/2] a.dwg: converted in 0.10 s => a.png\nConvert file b.dwg failed!\n";
    EXPECT_EQ(errors.str(), expected) << terminal;
    EXPECT_EQ(out.str(), "");
    // The summary ends both the log and the console's per-drawing lines.
    log.batchSummary("Summary: 1 converted");
    // No erase sequence comes before the summary, even on a terminal: the failure line has already
    // replaced the pending progress line.
    EXPECT_TRUE(errors.str().ends_with("failed!\nSummary: 1 converted\n"));
    EXPECT_EQ(out.str(), "Summary: 1 converted\n");
  }
}

}  // namespace
