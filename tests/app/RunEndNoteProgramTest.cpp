// The program notes the end of each run in the user's cache folder: the next run's choice of
// huge pages (platform/startup/OdHugePagesChoice.h) rests on that note's time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <ctime>
#include <filesystem>
#include <string>
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

namespace fs = std::filesystem;

TEST(RunEndNoteProgram, EachRunNotesItsEndInTheCacheFolder) {
  kxtest::TempDir dir;
  dir.write("line.dxf",
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n"
            "0\nEOF\n");
  dir.write("png.kxc",
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :64\n"
            "OutPixHeight :48\nEnd OutputFormatSetPage\n");
  const fs::path cache = dir.path() / "cache";
  const fs::path note = cache / "kestrix" / "last-run";
  fs::create_directories(cache);
  const std::string environment = "env XDG_CACHE_HOME='" + cache.string() + "'";
  const auto convert = [&] {
    const kxtest::ProgramRun run =
        kxtest::runProgram("/F line.dxf /O . /C png.kxc", dir.path().string(), environment);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
  };

  convert();
  struct stat first {};
  ASSERT_EQ(stat(note.c_str(), &first), 0) << "no note of the run's end at " << note;
  EXPECT_TRUE(S_ISREG(first.st_mode));
  EXPECT_EQ(first.st_size, 0);
  EXPECT_LE(std::difftime(std::time(nullptr), first.st_mtim.tv_sec), 60.0);

  // The next run's end moves it on: set back an hour, it is the run's time again.
  const timespec anHourBack[2] = {{first.st_atim.tv_sec - 3600, 0},
                                  {first.st_mtim.tv_sec - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, note.c_str(), anHourBack, 0), 0);
  convert();
  struct stat second {};
  ASSERT_EQ(stat(note.c_str(), &second), 0);
  EXPECT_GE(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
}
