/*
 * Writes font answers to a file in a temporary folder, disturbs something, and checks whether a
 * fresh object still gets them back. A reader must give the key the answers were written under,
 * and a read that fails must leave it with no answers at all. One fixture builds the folder, the
 * watched paths and a file of sample answers, and the table-driven tests rebuild it for each case,
 * so changes do not carry over. The other tests cover which texts are refused before they reach a
 * file, and which paths around a user's home folder count as a change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include "fonts/OdKeptFontAnswers.h"

namespace fs = std::filesystem;

namespace {

// Owns a folder tree on disk for as long as it lives. Two of these alive at once in one process
// would share the same root and delete each other's files, so the tests make them one after
// another.
struct KeptAnswersFolder {
  fs::path root =
      fs::temp_directory_path() / ("kestrix-kept-font-answers-" + std::to_string(::getpid()));
  // The constructor does not make cache/kestrix, so a successful write has to make the folders
  // above the file too.
  fs::path file = root / "cache" / "kestrix" / "font-answers";
  fs::path config = root / "fonts.conf";
  fs::path fonts = root / "fonts";

  KeptAnswersFolder() {
    // Clears what a run that ended before its destructor may have left under the same process id;
    // a root that does not exist is no error.
    fs::remove_all(root);
    fs::create_directories(fonts);
    std::ofstream(config) << "<fontconfig/>";
  }
  ~KeptAnswersFolder() { fs::remove_all(root); }

  // Answers under "key" watching the configuration file and the font folder, written.
  OdKeptFontAnswers written() const {
    OdKeptFontAnswers answers;
    // The third path does not exist when the answers are written. Its absence is watched as well:
    // making it later must drop them.
    answers.restart("key", {config.string(), fonts.string(), (root / "missing").string()});
    EXPECT_TRUE(answers.keepFontFolders({fonts.string(), "/usr/share/fonts"}));
    EXPECT_TRUE(answers.keepFaceFile("arial", false, false, "/fonts/LiberationSans.ttf"));
    EXPECT_TRUE(answers.keepFaceFile("txt", false, false, ""));  // a "no" is an answer
    EXPECT_TRUE(answers.keepStandsInFor("arial", "liberation sans", true));
    EXPECT_TRUE(
        answers.keepFallback(0x4E2D, {"/fonts/wqy-microhei.ttc", 1, "WenQuanYi Micro Hei"}));
    EXPECT_TRUE(answers.keepFallback(0xE000, {}));  // no installed font has it
    EXPECT_TRUE(answers.write(file.string()));
    return answers;
  }
  // Returns the file byte for byte, so that a case can write it back slightly altered.
  std::string bytes() const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace

TEST(KeptFontAnswers, AnswersComeBackWhileNothingTheyRestOnChanged) {
  KeptAnswersFolder folder;
  folder.written();
  // A second object, so whatever it answers can only have come from the file.
  OdKeptFontAnswers read;
  ASSERT_TRUE(read.read(folder.file.string(), "key"));
  ASSERT_TRUE(read.fontFolders().has_value());
  EXPECT_EQ(*read.fontFolders(),
            (std::vector<std::string>{folder.fonts.string(), "/usr/share/fonts"}));
  EXPECT_EQ(read.faceFile("arial", false, false), "/fonts/LiberationSans.ttf");
  // An empty path is a kept answer and differs from no value, which means the question has to be
  // asked again.
  EXPECT_EQ(read.faceFile("txt", false, false), "");
  EXPECT_FALSE(read.faceFile("arial", true, false).has_value());  // never asked
  // Comparing the optional itself with true fails both for a kept "no" and for no answer.
  EXPECT_EQ(read.standsInFor("arial", "liberation sans"), true);
  EXPECT_FALSE(read.standsInFor("arial", "dejavu sans").has_value());
  const auto ideograph = read.fallbackFor(0x4E2D);
  ASSERT_TRUE(ideograph.has_value());
  EXPECT_EQ(ideograph->file, "/fonts/wqy-microhei.ttc");
  EXPECT_EQ(ideograph->index, 1);
  EXPECT_EQ(ideograph->family, "WenQuanYi Micro Hei");
  ASSERT_TRUE(read.fallbackFor(0xE000).has_value());
  EXPECT_EQ(read.fallbackFor(0xE000)->file, "");
  EXPECT_FALSE(read.fallbackFor(0x4E2E).has_value());
  // Answers kept later are written with the earlier ones.
  EXPECT_TRUE(read.keepFaceFile("arial", true, false, "/fonts/LiberationSans-Bold.ttf"));
  EXPECT_TRUE(read.write(folder.file.string()));
  // The rewritten file must hold the bold face added after reading and the plain one read before
  // it, each under its own flags.
  OdKeptFontAnswers again;
  ASSERT_TRUE(again.read(folder.file.string(), "key"));
  EXPECT_EQ(again.faceFile("arial", true, false), "/fonts/LiberationSans-Bold.ttf");
  EXPECT_EQ(again.faceFile("arial", false, false), "/fonts/LiberationSans.ttf");
}

TEST(KeptFontAnswers, AnyChangeToWhatTheyRestOnDropsThem) {
  const struct {
    const char* change;
    std::function<void(const KeptAnswersFolder&)> make;
    // Only the first case sets another key; it changes nothing on disk, so the key alone must
    // cause the refusal.
    std::string key = "key";
  } cases[] = {
      {"another library version or environment", [](const KeptAnswersFolder&) {}, "other key"},
      {"a configuration file edited",
       [](const KeptAnswersFolder& f) { std::ofstream(f.config, std::ios::app) << " "; }},
      {"a font added to a font folder",
       [](const KeptAnswersFolder& f) { std::ofstream(f.fonts / "new.ttf") << "x"; }},
      {"a watched path that was missing made",
       [](const KeptAnswersFolder& f) { fs::create_directories(f.root / "missing"); }},
      {"a font folder removed", [](const KeptAnswersFolder& f) { fs::remove_all(f.fonts); }},
      {"the file cut short",
       [](const KeptAnswersFolder& f) {
         // Copied before the stream below opens, because opening it empties the file.
         const std::string bytes = f.bytes();
         std::ofstream(f.file, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
       }},
      {"a line of an unknown kind",
       [](const KeptAnswersFolder& f) {
         // The lines before this one are still good, yet a single bad line must cost the whole
         // file.
         std::ofstream(f.file, std::ios::binary | std::ios::app) << "other\tx\n";
       }},
      {"a character that is no number",
       [](const KeptAnswersFolder& f) {
         std::ofstream(f.file, std::ios::binary | std::ios::app) << "fallback\t-1\t/f.ttf\t0\tF\n";
       }},
      {"a face index past the most",
       [](const KeptAnswersFolder& f) {
         // 20013 is 0x4E2D, a character the file already answers for, so only the index is wrong:
         // 99999999999 does not fit in 32 bits.
         std::ofstream(f.file, std::ios::binary | std::ios::app)
             << "fallback\t20013\t/f.ttc\t99999999999\tF\n";
       }},
      {"another header",
       [](const KeptAnswersFolder& f) {
         const std::string bytes = f.bytes();
         std::ofstream(f.file, std::ios::binary) << "x" << bytes;
       }},
      {"larger than the most it reads",
       [](const KeptAnswersFolder& f) {
         // Lines it would take, past the size.
         std::ofstream out(f.file, std::ios::binary | std::ios::app);
         // Each line is 10 bytes, and the loop runs once more than kMostBytes / 10, so the added
         // lines alone pass the limit: for a limit of 105 it would write 11 lines, 110 bytes.
         for (std::size_t i = 0; i <= OdKeptFontAnswers::kMostBytes / 10; ++i)
           out << "folder\t/x\n";
       }},
      {"not a regular file",
       [](const KeptAnswersFolder& f) {
         // mkfifo fails on a path that exists, so the file goes first. An ordinary open for
         // reading would then wait for a writer that never comes, so the read has to refuse the
         // pipe without blocking.
         fs::remove(f.file);
         ASSERT_EQ(::mkfifo(f.file.c_str(), 0600), 0);
       }},
      {"missing", [](const KeptAnswersFolder& f) { fs::remove(f.file); }},
  };
  for (const auto& c : cases) {
    KeptAnswersFolder folder;
    folder.written();
    c.make(folder);
    OdKeptFontAnswers read;
    EXPECT_FALSE(read.read(folder.file.string(), c.key)) << c.change;
    // Answers parsed before the fault was met must not remain either.
    EXPECT_FALSE(read.fontFolders().has_value()) << c.change;
    EXPECT_FALSE(read.faceFile("arial", false, false).has_value()) << c.change;
  }
}

// Tabs part the fields of a line and a newline ends it, so a text holding one would read back as
// something else.
TEST(KeptFontAnswers, TextsTheFileCannotHoldAreNotKept) {
  OdKeptFontAnswers answers;
  answers.restart("key", {});
  EXPECT_FALSE(answers.keepFaceFile("a\tb", false, false, "/f.ttf"));
  EXPECT_FALSE(answers.keepFaceFile("a", false, false, "/f\n.ttf"));
  // One bad folder refuses the whole list, including "/ok", as the last check shows.
  EXPECT_FALSE(answers.keepFontFolders({"/ok", "/not\nok"}));
  EXPECT_FALSE(answers.keepStandsInFor("a\r", "b", true));
  EXPECT_FALSE(answers.keepFallback(0x4E2D, {"/f.ttf", 0, "a\tb"}));
  EXPECT_FALSE(answers.keepFallback(0x10000, {"/f.ttf", 0, "F"}));  // beyond one unit
  EXPECT_FALSE(answers.fallbackFor(0x4E2D).has_value());
  EXPECT_FALSE(answers.faceFile("a", false, false).has_value());
  EXPECT_FALSE(answers.fontFolders().has_value());
}

// Answers watching what a configuration in a home folder of its own rests on, through the same
// list the program makes from fontconfig's, are dropped by what fontconfig would read and kept
// through what it would not: a home folder changes whenever anything is made in it.
TEST(KeptFontAnswers, TheHomeFolderChangingKeepsThemAndAUserConfigurationDropsThem) {
  const struct {
    const char* change;
    std::function<void(const fs::path& root)> make;
    bool kept;
    bool ownFontsConf = false;  // the user's ~/.fonts.conf is there, read with the rest
  } cases[] = {
      {"a file made in the home folder",
       [](const fs::path& root) { std::ofstream(root / "home" / "notes.txt") << "x"; }, true},
      {"a file made beside the user's own fonts.conf",
       [](const fs::path& root) { std::ofstream(root / "home" / "notes.txt") << "x"; }, true,
       true},
      {"another program's folder in the configuration home",
       [](const fs::path& root) { fs::create_directories(root / "home" / ".config" / "app"); },
       true},
      {"a user's fonts.conf in the home folder",
       [](const fs::path& root) { std::ofstream(root / "home" / ".fonts.conf") << "<fontconfig/>"; },
       false},
      {"a user's configuration in the configuration home",
       [](const fs::path& root) {
         // An ofstream makes no folders, so the path has to exist first.
         fs::create_directories(root / "home" / ".config" / "fontconfig");
         std::ofstream(root / "home" / ".config" / "fontconfig" / "fonts.conf") << "<fontconfig/>";
       },
       false},
      {"a font folder the configuration names made",
       [](const fs::path& root) { fs::create_directories(root / "home" / ".fonts"); }, false},
      {"a file added beside the configuration",
       [](const fs::path& root) { std::ofstream(root / "etc" / "local.conf") << "<fontconfig/>"; },
       false},
  };
  for (const auto& c : cases) {
    KeptAnswersFolder folder;
    const fs::path home = folder.root / "home";
    // Made before the answers are written, so the cases below add to a configuration home that
    // already exists.
    fs::create_directories(home / ".config");
    fs::create_directories(folder.root / "etc");
    const fs::path config = folder.root / "etc" / "fonts.conf";
    std::ofstream(config) << "<fontconfig/>";
    std::vector<std::string> configuration{config.string()};
    if (c.ownFontsConf) {
      std::ofstream(home / ".fonts.conf") << "<fontconfig/>";
      configuration.push_back((home / ".fonts.conf").string());
    }
    // The home folder's .fonts is named here but not made, so its later appearance counts as a
    // change.
    const std::vector<std::string> watched = odKeptAnswersWatchedPaths(
        {folder.config.string()}, configuration,
        {folder.fonts.string(), (home / ".fonts").string()}, home.string(), "");
    // Kept where the program keeps them: in the home folder's cache, made by the write.
    const fs::path file = home / ".cache" / "kestrix" / "font-answers";
    OdKeptFontAnswers answers;
    answers.restart("key", watched);
    EXPECT_TRUE(answers.keepFaceFile("arial", false, false, "/fonts/LiberationSans.ttf"));
    // Without a written file every read would fail, and the cases expecting a drop would pass for
    // the wrong reason.
    ASSERT_TRUE(answers.write(file.string()));
    c.make(folder.root);
    OdKeptFontAnswers read;
    EXPECT_EQ(read.read(file.string(), "key"), c.kept) << c.change;
    EXPECT_EQ(read.faceFile("arial", false, false).has_value(), c.kept) << c.change;
  }
}
