// The real program's temporaries (its hidden pictures, the folders of the pictures a DWF sheet
// or underlay carries) go with the conversion that made them, however it ends, and a full disk
// is said to be full. Each run is a child with TMPDIR set to a folder of its own.
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include "platform/gfx/Image.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/NestedFormsPdf.h"
#include "tests/dwfimport/ZipFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::size_t entriesIn(const fs::path& folder) {
  std::error_code error;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder, error), {}));
}

std::size_t hiddenEntriesIn(const fs::path& folder) {
  std::error_code error;
  std::size_t hidden = 0;
  for (const auto& entry : fs::directory_iterator(folder, error))
    hidden += entry.path().filename().string().front() == '.';
  return hidden;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Writes to any descriptor but standard output and error fail as on a full disk (x86-64 only).
void failWritesAsOnAFullDisk() {
#if defined(__x86_64__)
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_writev, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSPC),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
    ::_exit(126);
#endif
}

// Folders can be made nowhere, as on a full disk (x86-64 only): mkdir and mkdirat fail.
void failFoldersAsOnAFullDisk() {
#if defined(__x86_64__)
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_mkdir, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_mkdirat, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSPC),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
    ::_exit(126);
#endif
}

// How a started program finds the disk.
enum class Disk { kRoomy, kFullForWrites, kFullForFolders };

// The program started as a shell starts it in the foreground, its output thrown away (or kept
// in `errors`), with TMPDIR and any other variable set as given.
struct Child {
  pid_t pid = -1;
  int status = 0;
  bool ended = false;

  // Waits (up to two minutes) until `moment` holds while the program runs; false when it ended
  // first.
  bool waitFor(const std::function<bool()>& moment) {
    for (int waited = 0; waited < 120000; waited += 2) {
      if (moment()) return true;
      if (::waitpid(pid, &status, WNOHANG) == pid) return !(ended = true);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void stop(int signal) {
    if (ended) return;
    ::kill(pid, signal);
    ::waitpid(pid, &status, 0);
    ended = true;
  }
  int exitStatus() {
    if (!ended) ::waitpid(pid, &status, 0);
    ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

Child startProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& variables, const fs::path& errors = "/dev/null",
                   Disk disk = Disk::kRoomy) {
  std::vector<std::string> environment = variables;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string entry = *v;
    const std::string name = entry.substr(0, entry.find('='));
    const bool replaced = std::any_of(
        variables.begin(), variables.end(),
        [&](const std::string& s) { return s.compare(0, name.size() + 1, name + "=") == 0; });
    if (!replaced) environment.push_back(entry);
  }
  std::vector<char*> argv{const_cast<char*>("kestrix")}, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    (void)!::freopen("/dev/null", "w", stdout);
    (void)!::freopen(errors.c_str(), "w", stderr);
    if (disk == Disk::kFullForWrites) failWritesAsOnAFullDisk();
    if (disk == Disk::kFullForFolders) failFoldersAsOnAFullDisk();
    ::execve(KX_KESTRIX_PROGRAM, argv.data(), envp.data());
    ::_exit(127);
  }
  return child;
}

// A DWFx package of `pages` pages, each with a picture (a PNG the package carries) and a few
// paths: its import writes a picture file per page.
ZipFixture picturePages(int pages) {
  ZipFixture zip("");
  zip.add("_rels/.rels",
          "<Relationships><Relationship Id=\"R\" Target=\"/Seq.fdseq\" "
          "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\"/>"
          "</Relationships>");
  zip.add("Seq.fdseq",
          "<FixedDocumentSequence><DocumentReference Source=\"Doc.fdoc\"/>"
          "</FixedDocumentSequence>");
  std::string document = "<FixedDocument>";
  std::string page =
      "<FixedPage Width=\"384\" Height=\"288\"><Path Data=\"M 0,0 L 96,0 96,48 0,48 Z\">"
      "<Path.Fill><ImageBrush ImageSource=\"/pic.png\" Viewport=\"0,0,96,48\" "
      "ViewportUnits=\"Absolute\"/></Path.Fill></Path>";
  for (int i = 0; i < 40; ++i)
    page += "<Path Data=\"M 10," + std::to_string(i * 7) + " L 374,278\" Stroke=\"#FF000000\"/>";
  page += "</FixedPage>";
  for (int i = 0; i < pages; ++i) {
    const std::string name = "P" + std::to_string(i) + ".fpage";
    document += "<PageContent Source=\"" + name + "\"/>";
    zip.add(name, page, true);
  }
  zip.add("Doc.fdoc", document + "</FixedDocument>");
  zip.add("pic.png",
          std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x02\x08\x06\0\0\0", 29));
  return zip;
}

constexpr const char* kBigPng =
    "Begin InPutPage\nDXF :1\nEnd InPutPage\n"
    "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :4000\n"
    "OutPixHeight :4000\nEnd OutputFormatSetPage\n";

// Stopped by either signal while a DWFx package is being imported (its pictures already in
// its folder), or while an 8-worker batch writes its pictures: nothing of the run is left in
// the temporary folder, nor a temporary picture in the output folder.
TEST(ProgramTemporaries, ASignalLeavesNoTemporaryOfTheImportOrOfABatch) {
  kxtest::TempDir dir;
  dir.write("big.kxc", kBigPng);
  writeBytes(dir.path() / "pages.dwfx", picturePages(3000).bytes());
  fs::create_directories(dir.path() / "batch");
  for (int i = 0; i < 24; ++i)
    fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf",
                  dir.path() / "batch" / ("plan" + std::to_string(i) + ".dxf"));
  const fs::path temporaries = dir.path() / "tmp";
  const fs::path out = dir.path() / "out";
  const auto importHasPictures = [&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temporaries, error))
      if (entriesIn(entry.path()) > 0) return true;
    return false;
  };
  const auto picturesBeingWritten = [&] { return hiddenEntriesIn(out) >= 2; };
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::function<bool()> moment;
  } cases[] = {
      {"DWFx import",
       {"-F", (dir.path() / "pages.dwfx").string(), "-O", out.string()},
       importHasPictures},
      {"8-worker batch",
       {"-D", (dir.path() / "batch").string(), "-O", out.string(), "-C",
        (dir.path() / "big.kxc").string()},
       picturesBeingWritten},
  };
  for (const auto& c : cases) {
    for (const int signal : {SIGTERM, SIGINT}) {
      fs::remove_all(temporaries);
      fs::remove_all(out);
      fs::create_directories(temporaries);
      fs::create_directories(out);
      Child child = startProgram(c.arguments, {"TMPDIR=" + temporaries.string(), "KESTRIX_JOBS=8"});
      const bool caught = child.waitFor(c.moment);
      child.stop(caught ? signal : SIGKILL);
      ASSERT_TRUE(caught) << c.what << ": the moment never came";
      EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == signal)
          << c.what << ": " << child.status;
      for (const auto& entry : fs::directory_iterator(temporaries))
        ADD_FAILURE() << c.what << ", signal " << signal << ", left: " << entry.path();
      EXPECT_EQ(hiddenEntriesIn(out), 0u) << c.what << ", signal " << signal;
    }
  }
}

// Every write to the picture's file refused as on a full disk: PNG (written here) and BMP
// (through FreeImage) both fail the drawing saying the disk is full, and leave nothing.
TEST(ProgramTemporaries, AFullDiskIsSaidToBeFull) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the full disk is simulated by a seccomp filter written for x86-64";
#endif
#if defined(KESTRIX_SANITIZE)
  // The sanitizers' own run-time probes memory by writing to a pipe, which the filter refuses.
  GTEST_SKIP() << "the seccomp filter's full disk refuses the sanitizers' own writes";
#endif
  kxtest::TempDir dir;
  for (const char* type : {"3", "0"}) {
    const fs::path out = dir.path() / (std::string("out") + type);
    fs::create_directories(out);
    dir.write("c.kxc", std::string("Begin OutputFormatSetPage\nOutputType :") + type +
                           "\nEnd OutputFormatSetPage\n");
    Child child = startProgram({"-F", KX_EXAMPLES_DIR "/sample.dxf", "-O", out.string(), "-C",
                                (dir.path() / "c.kxc").string()},
                               {}, dir.path() / "errors.txt", Disk::kFullForWrites);
    EXPECT_EQ(child.exitStatus(), 1) << "type " << type;
    std::ifstream stream(dir.path() / "errors.txt");
    const std::string errors{std::istreambuf_iterator<char>(stream), {}};
    EXPECT_NE(errors.find("\": the disk is full"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("encoder failed"), std::string::npos) << errors;
    EXPECT_EQ(entriesIn(out), 0u) << "type " << type;
  }
}

// What a DWF import leaves out says why on the drawing's line: a page's picture that no folder
// could be made for (a full temporary folder), a W2D stream cut short before its end.
TEST(ProgramTemporaries, WhatADwfImportLeavesOutSaysWhy) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the full disk is simulated by a seccomp filter written for x86-64";
#endif
#if defined(KESTRIX_SANITIZE)
  GTEST_SKIP() << "the sanitizers' run-time makes folders of its own";
#endif
  kxtest::TempDir dir;
  writeBytes(dir.path() / "page.dwfx", picturePages(1).bytes());
  const std::string stream = "(W2D V06.00)C 255,0,0,255 L 0,0 4000,4000 ";
  dir.write("cut.dwf", stream);
  const fs::path temporaries = dir.path() / "tmp";
  fs::create_directories(temporaries);
  fs::create_directories(dir.path() / "out");
  const struct {
    std::string drawing;
    Disk disk;
    std::string said;
  } cases[] = {
      {"page.dwfx", Disk::kFullForFolders,
       "(not drawn: 1 embedded image not written: no folder could be made in " +
           temporaries.string() + ", the disk is full)"},
      {"cut.dwf", Disk::kRoomy,
       "(recovered: W2D stream: the stream ends before its (EndOfDWF) at offset " +
           std::to_string(stream.size()) + ")"},
  };
  for (const auto& c : cases) {
    Child child =
        startProgram({"-F", (dir.path() / c.drawing).string(), "-O", (dir.path() / "out").string()},
                     {"TMPDIR=" + temporaries.string()}, dir.path() / "errors.txt", c.disk);
    EXPECT_EQ(child.exitStatus(), 0) << c.drawing;
    std::ifstream stream(dir.path() / "errors.txt");
    const std::string errors{std::istreambuf_iterator<char>(stream), {}};
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
  }
}

// TMPDIR naming no folder: a DWFx package with a picture still converts (its pictures go to
// the system's temporary folder).
TEST(ProgramTemporaries, TmpdirNamingNoFolderLeavesTheSystemsOwn) {
  kxtest::TempDir dir;
  writeBytes(dir.path() / "pages.dwfx", picturePages(1).bytes());
  for (const std::string& tmpdir : {(dir.path() / "none").string(), dir.write("plain")}) {
    Child child = startProgram({"-F", (dir.path() / "pages.dwfx").string(), "-O", dir.str()},
                               {"TMPDIR=" + tmpdir}, dir.path() / "errors.txt");
    EXPECT_EQ(child.exitStatus(), 0) << tmpdir;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "pages.gif")) << tmpdir;
    fs::remove(dir.path() / "pages.gif");
  }
}

// A drawing with a DWF underlay (a W2D sheet: a red diagonal) converts and leaves no folder
// of the underlay's pictures behind, though the program leaves its last drawing to the system.
TEST(ProgramTemporaries, ADwfUnderlayLeavesNoFolderBehind) {
  kxtest::TempDir dir;
  const std::string sheet =
      dir.write("sheet.dwf",
                "(W2D V06.00)(Units 'Millimeters' ((100 0 0 0)(0 100 0 0)(0 0 1 0)(0 0 0 1)))"
                "C 255,0,0,255 L 0,0 4000,4000 (EndOfDWF)");
  const std::string drawing =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
      "0\nSECTION\n2\nCLASSES\n"
      "0\nCLASS\n1\nDWFDEFINITION\n2\nAcDbDwfDefinition\n3\nObjectDBX Classes\n90\n1153\n91\n1\n"
      "280\n0\n281\n0\n"
      "0\nCLASS\n1\nDWFUNDERLAY\n2\nAcDbDwfReference\n3\nObjectDBX Classes\n90\n4095\n91\n1\n"
      "280\n0\n281\n1\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nDWFUNDERLAY\n5\n50\n100\nAcDbEntity\n8\n0\n100\nAcDbUnderlayReference\n340\n60\n"
      "10\n10.0\n20\n5.0\n30\n0.0\n41\n2.0\n42\n2.0\n43\n2.0\n50\n0.0\n280\n2\n0\nENDSEC\n"
      "0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n3\nACAD_DWFDEFINITIONS\n350\n40\n"
      "0\nDICTIONARY\n5\n40\n330\nC\n100\nAcDbDictionary\n3\nsheet\n350\n60\n"
      "0\nDWFDEFINITION\n5\n60\n330\n40\n100\nAcDbUnderlayDefinition\n1\n" +
      sheet + "\n2\nModel\n0\nENDSEC\n0\nEOF\n";
  dir.write("plan.dxf", drawing);
  dir.write("c.kxc", "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n");
  const fs::path temporaries = dir.path() / "tmp";
  fs::create_directories(temporaries);
  Child child = startProgram({"-F", (dir.path() / "plan.dxf").string(), "-O", dir.str(), "-C",
                              (dir.path() / "c.kxc").string()},
                             {"TMPDIR=" + temporaries.string()}, dir.path() / "errors.txt");
  ASSERT_EQ(child.exitStatus(), 0);
  const kx::gfx::Image picture = kx::gfx::loadImage((dir.path() / "plan.png").string());
  EXPECT_GT(std::count(picture.pixels().begin(), picture.pixels().end(), 0xFFFF0000u), 100)
      << "the underlay was not drawn";
  for (const auto& entry : fs::directory_iterator(temporaries))
    ADD_FAILURE() << "left: " << entry.path();
}

// A process's status line from /proc, empty once it has gone: reading the file of a process
// that ended between the open and the read fails with ESRCH, which the stream library would
// throw from inside the iterator.
std::string procStat(const fs::path& file) {
  std::string line;
  if (std::FILE* status = std::fopen(file.c_str(), "r")) {
    char buffer[1024];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, status);
    line.assign(buffer, got);
    std::fclose(status);
  }
  return line;
}

// The processes whose parent is `parent`, from their status in /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string line = procStat(entry.path() / "stat");
    const std::size_t after = line.rfind(')');  // the name may hold anything
    if (after == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + after + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent)
      children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

// Whether the process runs still (a zombie has ended).
bool processRuns(pid_t pid) {
  const std::string line = procStat("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t after = line.rfind(')');
  return after != std::string::npos && after + 2 < line.size() && line[after + 2] != 'Z';
}

// A drawing of one PDF underlay of the page of `pdf`.
std::string pdfUnderlayDrawing(const std::string& pdf) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
         "0\nSECTION\n2\nCLASSES\n"
         "0\nCLASS\n1\nPDFDEFINITION\n2\nAcDbPdfDefinition\n3\nObjectDBX Classes\n90\n1153\n"
         "91\n1\n280\n0\n281\n0\n"
         "0\nCLASS\n1\nPDFUNDERLAY\n2\nAcDbPdfReference\n3\nObjectDBX Classes\n90\n4095\n91\n1\n"
         "280\n0\n281\n1\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nPDFUNDERLAY\n5\n50\n100\nAcDbEntity\n8\n0\n100\nAcDbUnderlayReference\n340\n60\n"
         "10\n0.0\n20\n0.0\n30\n0.0\n41\n1.0\n42\n1.0\n43\n1.0\n50\n0.0\n280\n2\n0\nENDSEC\n"
         "0\nSECTION\n2\nOBJECTS\n"
         "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n3\nACAD_PDFDEFINITIONS\n350\n40\n"
         "0\nDICTIONARY\n5\n40\n330\nC\n100\nAcDbDictionary\n3\npage\n350\n60\n"
         "0\nPDFDEFINITION\n5\n60\n330\n40\n100\nAcDbUnderlayDefinition\n1\n" +
         pdf + "\n2\n1\n0\nENDSEC\n0\nEOF\n";
}

// Killed outright (SIGKILL) while a helper works for it: a PDF underlay's page helper, the
// picture helper of a DWFx package's page, or while a DWFx package's import writes its
// pictures. No helper runs on. A next run whose drawing makes no conversion folder leaves the
// temporary folder as it is; the next that makes one (a DWFx package's page) removes the
// folder the killed run left, and a folder of the same kind whose owner lives, and a link named
// as one, stay.
TEST(ProgramTemporaries, AKilledRunLeavesNoHelperAndTheNextRunNoTemporaryOfIt) {
  kxtest::TempDir dir;
  dir.write("big.kxc", kBigPng);
  const std::string pdf = dir.write("nested.pdf", kxtest::nestedFormsPdf(30));
  dir.write("plan.dxf", pdfUnderlayDrawing(pdf));
  writeBytes(dir.path() / "pages.dwfx", picturePages(3000).bytes());
  writeBytes(dir.path() / "page.dwfx", picturePages(1).bytes());
  const fs::path temporaries = dir.path() / "tmp";
  const fs::path out = dir.path() / "out";
  const auto importHasPictures = [&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temporaries, error))
      if (entriesIn(entry.path()) > 0) return true;
    return false;
  };
  pid_t program = -1;
  const auto helperRuns = [&] { return !childrenOf(program).empty(); };
  const std::string settings = (dir.path() / "big.kxc").string();
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::function<bool()> moment;
  } cases[] = {
      {"PDF underlay", {"-F", (dir.path() / "plan.dxf").string(), "-O", out.string()}, helperRuns},
      {"DWFx picture",
       {"-F", (dir.path() / "page.dwfx").string(), "-O", out.string(), "-C", settings},
       helperRuns},
      {"DWFx import",
       {"-F", (dir.path() / "pages.dwfx").string(), "-O", out.string()},
       importHasPictures},
  };
  for (const auto& c : cases) {
    fs::remove_all(temporaries);
    fs::create_directories(temporaries);
    Child child = startProgram(c.arguments, {"TMPDIR=" + temporaries.string()});
    program = child.pid;
    const bool caught = child.waitFor(c.moment);
    const std::vector<pid_t> helpers = childrenOf(child.pid);
    child.stop(SIGKILL);
    ASSERT_TRUE(caught) << c.what << ": the moment never came";
    for (const pid_t helper : helpers) {
      for (int waited = 0; waited < 2000 && processRuns(helper); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_FALSE(processRuns(helper)) << c.what << ": helper " << helper << " runs on";
    }
    // Beside what the killed run left: a folder of a live owner (this test) and a link named
    // as a dead owner's folder, leading to a folder of files.
    const fs::path live = temporaries / ("kestrix-dwf-" + std::to_string(::getpid()) + "-Ab12Cd");
    fs::create_directories(live / "inside");
    const fs::path target = dir.path() / "target";
    fs::create_directories(target);
    std::ofstream(target / "kept.png") << "x";
    const fs::path link = temporaries / "kestrix-dwfu-2147483646-Zz99Yy";
    fs::create_directory_symlink(target, link);
    const auto leftThere = [&] {
      std::vector<fs::path> left;
      for (const auto& entry : fs::directory_iterator(temporaries)) left.push_back(entry.path());
      std::sort(left.begin(), left.end());
      return left;
    };
    const std::vector<fs::path> killedLeft = leftThere();
    Child plain = startProgram({"-F", KX_EXAMPLES_DIR "/sample.dxf", "-O", out.string()},
                               {"TMPDIR=" + temporaries.string()});
    EXPECT_EQ(plain.exitStatus(), 0) << c.what;
    EXPECT_EQ(leftThere(), killedLeft) << c.what;
    Child next = startProgram({"-F", (dir.path() / "page.dwfx").string(), "-O", out.string()},
                              {"TMPDIR=" + temporaries.string()});
    EXPECT_EQ(next.exitStatus(), 0) << c.what;
    EXPECT_EQ(leftThere(), (std::vector<fs::path>{live, link})) << c.what;
    EXPECT_TRUE(fs::is_regular_file(target / "kept.png")) << c.what;
    EXPECT_TRUE(fs::is_directory(live / "inside")) << c.what;
  }
}

}  // namespace
