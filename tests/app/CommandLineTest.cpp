#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "app/CommandLine.h"
#include "app/KestrixApp.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = dir.write("in/a.dwg");
    b = dir.write("in/b.dwg");
    dir.write("in/sub/c.dwg");
    bad = dir.write("in/bad.dwg");
    folder = dir.str() + "/in";
    out = dir.str() + "/out";
    // Pictures in GIF; the subfolders walked.
    cfg = dir.write("c.kxc", "Begin InPutPage\nSubFolder :1\nDWG :1\nEnd InPutPage\n");
  }

  kxtest::TempDir dir;
  std::string a, b, bad, folder, out, cfg;
};

struct Outcome {
  int handled = 0;
  int exitStatus = 0;
  std::set<std::string> converted;
  std::string out;
  std::string err;
};

Outcome run(const std::vector<std::string>& args, const std::set<std::string>& failing = {}) {
  std::ostringstream out;
  std::ostringstream err;
  CKestrixApp app(out, err);
  kxtest::FakeConverter converter;
  converter.failing = failing;
  app.useDrawingConverter(converter);
  CMyCommandlineInfo info;
  Outcome outcome;
  outcome.handled = app.HandleCommandLine(info, args);
  outcome.exitStatus = app.exitStatus();
  for (const auto& call : converter.calls) outcome.converted.insert(call.first);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

TEST_F(CommandLineTest, CommandLinesAndTheirOutcome) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int handled;
    int exitStatus;
    std::set<std::string> converted;
  };
  const std::string sub = folder + "/sub/c.dwg";
  const std::vector<Case> cases = {
      {"nothing: the wizard's turn", {}, 0, 0, {}},
      {"only blanks and quotes", {" ", "\"\""}, 0, 0, {}},
      {"one drawing", {"/F", a, "/O", out, "/C", cfg}, 1, 0, {a}},
      {"dashes and small letters", {"-f", a, "-o", out, "-c", cfg}, 1, 0, {a}},
      {"switch order free", {"/C", cfg, "/O", out, "/F", a}, 1, 0, {a}},
      {"a folder", {"/D", folder, "/O", out, "/C", cfg}, 1, 0, {a, bad, b, sub}},
      {"later input decides: file", {"/D", folder, "/F", b, "/O", out, "/C", cfg}, 1, 0, {b}},
      {"later input decides: folder",
       {"/F", b, "/D", folder, "/O", out, "/C", cfg},
       1,
       0,
       {a, bad, b, sub}},
      {"help wins over everything", {"/F", a, "/O", out, "/C", cfg, "/?"}, 1, 0, {}},
      {"help in the place of a value", {"/F", "/?"}, 1, 0, {}},
      {"a drawing named with a leading dash", {"/F", "-plan.dwg", "/O", out}, 1, 0, {"-plan.dwg"}},
      {"-h", {"-h"}, 1, 0, {}},
      {"--help", {"--help"}, 1, 0, {}},
      {"no settings file: the defaults", {"/F", a, "/O", out}, 1, 0, {a}},
      {"switch without value", {"/F", a, "/O", out, "/C"}, 1, 2, {}},
      {"no output folder", {"/F", a, "/C", cfg}, 1, 2, {}},
      {"a drawing name alone", {a}, 1, 2, {}},
      {"stray token among switches", {"/F", a, "/O", out, "/C", cfg, "extra"}, 1, 2, {}},
      {"unknown switch", {"-x", "/F", a, "/O", out, "/C", cfg}, 1, 2, {}},
      {"a folder given as a drawing", {"/F", folder, "/O", out, "/C", cfg}, 1, 2, {}},
      {"a failing drawing", {"/F", bad, "/O", out, "/C", cfg}, 1, 1, {bad}},
      {"a folder with a failing drawing",
       {"/D", folder, "/O", out, "/C", cfg},
       1,
       1,
       {a, bad, b, sub}},
      {"an empty folder", {"/D", dir.str() + "/out", "/O", out, "/C", cfg}, 1, 1, {}},
  };
  std::filesystem::create_directory(out);
  for (const Case& c : cases) {
    const bool failFolder = std::string(c.what).find("failing") != std::string::npos;
    const Outcome outcome =
        run(c.args, failFolder ? std::set<std::string>{bad} : std::set<std::string>{});
    EXPECT_EQ(outcome.handled, c.handled) << c.what;
    EXPECT_EQ(outcome.exitStatus, c.exitStatus) << c.what;
    EXPECT_EQ(outcome.converted, c.converted) << c.what;
    if (c.exitStatus == 2) {
      // One line naming the fault and where the usage is; no bare "invalid parameter" first.
      EXPECT_EQ(outcome.err.rfind("kestrix: ", 0), 0u) << c.what;
      EXPECT_TRUE(outcome.err.ends_with(" (kestrix /? shows the usage)\n")) << outcome.err;
      EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
  }
}

TEST_F(CommandLineTest, UsageErrorsNameWhatIsWrong) {
  std::filesystem::create_directory(out);
  const std::string binary = dir.write("picture.kxc", std::string("GIF89a\0\0\x01", 9));
  const std::string huge = dir.write("huge.kxc", std::string(1024 * 1024 + 1, ' '));
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"/F", a, "/Q", "/O", out, "/C", cfg}, "unknown switch '/Q'"},
      // A switch is no value: the one whose value is missing is named, not the token after.
      {{"/F", "/O", out, "/C", cfg}, "switch /F needs a value"},
      {{"/F", a, "-o", "-C", cfg}, "switch -o needs a value"},
      {{"/F", folder, "/O", out, "/C", cfg}, "is a directory; /D converts"},
      {{"/F", a, "/O", out, "/C", folder}, "the settings file " + folder + " is a directory"},
      {{"/F", a, "/O", out, "/C", "/dev/zero"}, "/dev/zero is not a regular file"},
      {{"/F", a, "/O", out, "/C", binary}, "holds binary data"},
      {{"/F", a, "/O", out, "/C", huge}, "larger than 1 MB"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.exitStatus, 2) << c.says;
    EXPECT_TRUE(outcome.converted.empty()) << c.says;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "") << c.says;
  }
}

TEST_F(CommandLineTest, ValuesAreKeptExactly) {
  const CommandLineRequest request =
      parseCommandLine({"/F", "/Data/Mixed Case/A.dwg", "-O", " out ", "/c", "c.kxc"});
  EXPECT_EQ(request.kind, CommandLineRequest::Kind::Convert);
  EXPECT_EQ(request.inputPath, "/Data/Mixed Case/A.dwg");
  EXPECT_EQ(request.outputFolder, " out ");
  EXPECT_EQ(request.folderMode, 0);
}

TEST_F(CommandLineTest, SwitchesOverrideTheConfigurationFile) {
  dir.write("full.kxc",
            "Begin InPutPage\nConvertType :0\nConverFolder :/elsewhere\nEnd InPutPage\n"
            "Begin OutputFileNamePage\nOutputFolder :/other\nEnd OutputFileNamePage\n"
            "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  std::ostringstream sink;
  CKestrixApp app(sink, sink);
  kxtest::FakeConverter converter;
  app.useDrawingConverter(converter);
  CMyCommandlineInfo info;
  app.HandleCommandLine(info, {"/F", a, "/O", out, "/C", dir.str() + "/full.kxc"});
  EXPECT_EQ(app.converter.ConverFolder, a);
  EXPECT_EQ(app.converter.OutputFolder, out + "/");
  EXPECT_EQ(app.converter.ConvertType, 1);
  EXPECT_EQ(app.converter.OutputType, 3);
  EXPECT_EQ(app.commandLineMode, 1);
  ASSERT_EQ(converter.calls.size(), 1u);
  EXPECT_EQ(converter.calls[0].second, out + "/a");
}

TEST_F(CommandLineTest, WithoutASettingsFileTheDefaultsApply) {
  // No /C is the documented way to take the defaults; a /C that names no file also leaves them
  // but is said, since it is probably a typing mistake.
  const struct {
    std::vector<std::string> settings;
    bool warned;
  } cases[] = {{{}, false}, {{"/C", dir.str() + "/none.kxc"}, true}};
  for (const auto& c : cases) {
    std::ostringstream log;
    std::ostringstream err;
    CKestrixApp app(log, err);
    kxtest::FakeConverter converter;
    app.useDrawingConverter(converter);
    CMyCommandlineInfo info;
    std::vector<std::string> args = {"/F", a, "/O", out};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    app.HandleCommandLine(info, args);
    EXPECT_EQ(app.exitStatus(), 0) << c.warned;
    EXPECT_EQ(converter.calls.size(), 1u) << c.warned;
    EXPECT_EQ(app.converter.OutputType, 2) << c.warned;  // GIF
    EXPECT_EQ(app.converter.OutPixWidth, 1168) << c.warned;
    EXPECT_EQ(app.converter.OutPixHeight, 826) << c.warned;
    EXPECT_EQ(err.str().find("no settings file") != std::string::npos, c.warned) << err.str();
  }
}

TEST(UsageText, FitsATerminalAndNamesNoOtherSystem) {
  // The text is read in an 80-column terminal on Linux: no line cut off or wrapped, no
  // drive letters or ".exe", and every switch with what it takes.
  std::istringstream text(kUsageText);
  for (std::string line; std::getline(text, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_FALSE(line.ends_with(' ')) << line;
  }
  const std::string usage = kUsageText;
  for (const char* absent : {".exe", ":\\", "\\"})
    EXPECT_EQ(usage.find(absent), std::string::npos) << absent;
  for (const char* present :
       {"/F drawing", "/D folder", "/O folder", "/C file", "[/C settings.kxc]", "-h, --help"})
    EXPECT_NE(usage.find(present), std::string::npos) << present;
}

// ---- The real program ----

using kxtest::ProgramRun;
using kxtest::runProgram;

TEST_F(CommandLineTest, ProgramPrintsTheUsage) {
  for (const char* arguments : {"'/?'", "--help", "-h"}) {
    const ProgramRun run = runProgram(arguments, dir.str());
    EXPECT_EQ(run.exitStatus, 0) << arguments;
    EXPECT_EQ(run.output, std::string(kUsageText) + "\n") << arguments;
  }
}

TEST_F(CommandLineTest, ProgramReportsADrawingItCannotConvert) {
  const ProgramRun run = runProgram("-F missing.dwg -O out -C c.kxc", dir.str());
  EXPECT_EQ(run.exitStatus, 1);
  // The log of the batch on stdout, the drawing's failure and its reason on stderr, then its
  // one line with the time (stderr is no terminal here: no progress line).
  EXPECT_TRUE(run.output.starts_with("Convert file missing.dwg => ...\n \tfailed in "))
      << run.output;
  EXPECT_EQ(run.errors.rfind("Convert file missing.dwg failed!\n \t", 0), 0u) << run.errors;
  EXPECT_NE(run.errors.find("\n[1/1] missing.dwg: failed in "), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find('\r'), std::string::npos);
}

TEST_F(CommandLineTest, ProgramMakesAMissingOutputFolderAndRefusesOneItCannotMake) {
  runProgram("-F missing.dwg -O made/here -C c.kxc", dir.str());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "made" / "here"));
  dir.write("plain-file");
  const ProgramRun run = runProgram("-F missing.dwg -O plain-file/sub -C c.kxc", dir.str());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.errors.find("cannot make the output folder plain-file/sub/"), std::string::npos)
      << run.errors;
}

TEST_F(CommandLineTest, ProgramRefusesAnIncompleteCommandLine) {
  const ProgramRun run = runProgram("-F missing.dwg", dir.str());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find("no output folder (/O)"), std::string::npos) << run.errors;
}

}  // namespace
