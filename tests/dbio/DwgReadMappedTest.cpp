// A drawing opened as the program opens it (a read stream over the file) is read from the file
// with pread where its bytes are needed: the read must give what a read of the file's bytes
// gives, in every layout, normal and recover; a file cut short must fail as cleanly, also when
// another process cuts it after the stream was opened.
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "DwgReadSupport.h"
#include "db/io/OdDbFileLoader.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "tests/support/Corpus.h"

namespace {

struct MappedReadOutcome {
  OdResult code = eOk;
  OdDbDwgLoadStats stats;
};

bool sameOutcome(const MappedReadOutcome& a, const MappedReadOutcome& b) {
  return a.code == b.code && a.stats.version == b.stats.version &&
         a.stats.objectsInMap == b.stats.objectsInMap &&
         a.stats.objectsRead == b.stats.objectsRead &&
         a.stats.objectsSkipped == b.stats.objectsSkipped &&
         a.stats.objectsPartlyRead == b.stats.objectsPartlyRead &&
         a.stats.headerRead == b.stats.headerRead && a.stats.issues.size() == b.stats.issues.size();
}

}  // namespace

class DwgReadMapped : public DwgReadTest {
 protected:
  // Reads `path` through a file stream (`fromFile`) or from a copy of
  // its bytes.
  MappedReadOutcome load(const std::filesystem::path& path, bool fromFile, bool recover) {
    MappedReadOutcome outcome;
    OdDbDatabasePtr db = emptyDatabase();
    DwgReadAudit audit;
    audit.setFixErrors(true);
    OdDbDwgLoader loader(db.get(), recover ? &audit : nullptr);
    try {
      if (fromFile) {
        const auto stream =
            OdFileStreamBuf::createNew(OdString::fromUtf8(path.c_str()), Oda::kFileRead);
        EXPECT_TRUE(stream->isReadStream()) << path;
        loader.read(stream.get(), OdString());
      } else {
        loader.readBytes(fileBytes(path), OdString::fromUtf8(path.c_str()));
      }
    } catch (const OdError& e) {
      outcome.code = e.code();
    }
    outcome.stats = loader.stats();
    return outcome;
  }

  void expectSameReads(const std::filesystem::path& path) {
    for (const bool recover : {false, true}) {
      const MappedReadOutcome streamed = load(path, true, recover);
      const MappedReadOutcome copied = load(path, false, recover);
      EXPECT_TRUE(sameOutcome(streamed, copied))
          << path << (recover ? " (recover)" : "") << ": streamed read "
          << streamed.stats.objectsRead << " objects, code " << streamed.code << "; copied read "
          << copied.stats.objectsRead << " objects, code " << copied.code;
    }
  }
};

// The whole file is the object data up to R2000; later layouts read sections out of it; the
// old format is handed to the record path from a copy.
TEST_F(DwgReadMapped, EveryLayoutReadsAsFromItsBytes) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"r14/v.dwg", "2000/Arc.dwg", "2004/material.dwg", "2007/ATMOS-DC22S.dwg",
                           "2018/Dynblocks.dwg", "r11/ACEB10.dwg"}) {
    const std::filesystem::path path = kxtest::corpusDrawing(name);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const MappedReadOutcome streamed = load(path, true, false);
    EXPECT_EQ(streamed.code, eOk) << name;
    EXPECT_TRUE(streamed.stats.headerRead) << name;
    expectSameReads(path);
  }
}

// Cut short on disk, inside the sections and inside the objects: the stream ends where the
// file does, and every read stays within it.
TEST_F(DwgReadMapped, CutShortFilesFailAsTheirBytesDo) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::filesystem::path cut =
      std::filesystem::temp_directory_path() / ("kx-dwg-mapped-" + std::to_string(::getpid()));
  for (const char* name : {"r14/v.dwg", "2018/Dynblocks.dwg", "2007/ATMOS-DC22S.dwg"}) {
    const std::vector<OdUInt8> bytes = fileBytes(kxtest::corpusDrawing(name));
    ASSERT_FALSE(bytes.empty()) << name;
    for (const std::size_t keep : {std::size_t(0x90), bytes.size() / 3, bytes.size() - 1}) {
      {
        std::ofstream out(cut, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(keep));
      }
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
      expectSameReads(cut);
      if (keep == 0x90) {
        EXPECT_NE(load(cut, true, false).code, eOk);
      }
    }
  }
  std::filesystem::remove(cut);
}

// The stream is opened while the file is whole; then the file is cut, then read: every layout,
// and the first look at the file that picks its loader, give an error for the drawing (a read
// through a mapping of the file past its new end would raise SIGBUS).
TEST_F(DwgReadMapped, AFileCutAfterItWasOpenedGivesAnError) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::filesystem::path cut =
      std::filesystem::temp_directory_path() / ("kx-dwg-shrunk-" + std::to_string(::getpid()));
  for (const char* name : {"r14/v.dwg", "2000/Arc.dwg", "2018/Dynblocks.dwg",
                           "2007/ATMOS-DC22S.dwg", "r11/ACEB10.dwg"}) {
    const std::vector<OdUInt8> bytes = fileBytes(kxtest::corpusDrawing(name));
    ASSERT_FALSE(bytes.empty()) << name;
    for (const std::size_t keep : {std::size_t(0), std::size_t(0x90), bytes.size() / 3}) {
      for (const bool recover : {false, true}) {
        SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep) +
                     (recover ? " (recover)" : ""));
        {
          std::ofstream out(cut, std::ios::binary | std::ios::trunc);
          out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        const auto stream =
            OdFileStreamBuf::createNew(OdString::fromUtf8(cut.c_str()), Oda::kFileRead);
        ASSERT_TRUE(stream->isReadStream());
        std::filesystem::resize_file(cut, keep);
        OdDbDatabasePtr db = emptyDatabase();
        DwgReadAudit audit;
        audit.setFixErrors(true);
        OdDbDwgLoader loader(db.get(), recover ? &audit : nullptr);
        OdResult code = eOk;
        try {
          loader.read(stream.get(), OdString());
        } catch (const OdError& e) {
          code = e.code();
        }
        // A recovering read steps over the pages it cannot read, then misses what they held.
        EXPECT_TRUE(code == eEndOfFile || (recover && code == eDwgNeedsRecovery)) << code;
        // The loader is chosen by the first bytes, read from the file as it is now.
        code = eOk;
        try {
          OdDbFileLoaderPtr chosen = odDbCreateFileLoader(stream.get(), recover ? &audit : nullptr);
          chosen->readDatabase(emptyDatabase().get(), nullptr);
        } catch (const OdError& e) {
          code = e.code();
        }
        EXPECT_NE(code, eOk);
      }
    }
  }
  std::filesystem::remove(cut);
}

// The same for DXF files, whose reader reads the stream in blocks of its own: the loader is
// picked from the file as it is now, and the read ends with an error for the drawing.
TEST_F(DwgReadMapped, ADxfFileCutAfterItWasOpenedGivesAnError) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::filesystem::path cut =
      std::filesystem::temp_directory_path() / ("kx-dxf-shrunk-" + std::to_string(::getpid()));
  for (const char* name : {"2018/TS1.dxf", "sample_2000.dxf"}) {
    const std::vector<OdUInt8> bytes = fileBytes(kxtest::corpusDrawing(name));
    ASSERT_GT(bytes.size(), 65536u) << name;
    for (const std::size_t keep : {std::size_t(0), std::size_t(5), bytes.size() / 3}) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
      {
        std::ofstream out(cut, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
      const auto stream =
          OdFileStreamBuf::createNew(OdString::fromUtf8(cut.c_str()), Oda::kFileRead);
      std::filesystem::resize_file(cut, keep);
      OdResult code = eOk;
      try {
        OdDbFileLoaderPtr chosen = odDbCreateFileLoader(stream.get(), nullptr);
        chosen->readDatabase(emptyDatabase().get(), nullptr);
      } catch (const OdError& e) {
        code = e.code();
      }
      // An empty file is of no kind; one cut inside ends its read with 46.
      EXPECT_EQ(code, keep == 0 ? eUnknownFileType : eEndOfFile);
    }
  }
  std::filesystem::remove(cut);
}
