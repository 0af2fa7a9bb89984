/*
 * Checks the file access, message and stream-opening services of ExSystemServices against real
 * files in a temporary folder. Each test runs on its own fixture object, writes the files it needs
 * through dir and then asks services about them. Refused opens arrive as thrown OdError objects,
 * which codeOf turns into result codes that can be compared.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "app/SystemServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Only OdError is caught, so any other exception escapes and fails the test. An action that
// returns normally gives eOk, so a refusal that never comes shows up as a mismatch.
OdResult codeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}

class SystemServicesTest : public ::testing::Test {
 protected:
  OdString path(const std::string& name) const {
    return OdString::fromUtf8((dir.path() / name).string());
  }

  kxtest::TempDir dir;
  // Declared after dir, so it is destroyed before the folder object.
  OdStaticRxObject<ExSystemServices> services;
};

TEST_F(SystemServicesTest, FileTests) {
  dir.write("ten.bin", "0123456789");
  EXPECT_TRUE(services.accessFile(path("ten.bin"), Oda::kFileRead));
  EXPECT_TRUE(services.accessFile(path("ten.bin"), 0));
  EXPECT_FALSE(services.accessFile(path("missing"), 0));
  // The folder exists, yet even mode 0 answers false: true means a file, not merely an existing
  // path.
  EXPECT_FALSE(services.accessFile(OdString::fromUtf8(dir.str()), 0));  // a folder
  EXPECT_FALSE(services.accessFile(OdString::fromUtf8(dir.str()), Oda::kFileRead));
  EXPECT_EQ(services.getFileSize(path("ten.bin")), 10);
  // Failure is -1, which keeps a missing file distinct from an empty one of size 0.
  EXPECT_EQ(services.getFileSize(path("missing")), -1);
  EXPECT_EQ(services.getFileMTime(path("missing")), -1);
  EXPECT_EQ(services.getFileCTime(path("missing")), -1);
  EXPECT_GT(services.getFileCTime(path("ten.bin")), 0);
}

TEST_F(SystemServicesTest, MessageTexts) {
  // A code without a text of its own still yields a message carrying its number.
  EXPECT_EQ(services.formatMessage(856).toUtf8(), "Unknown message (code: 856)");
  EXPECT_EQ(services.formatMessage(0).toUtf8(), "No error");
  EXPECT_EQ(services.formatMessage(48).toUtf8(), "Can't open file");
}

TEST_F(SystemServicesTest, DrawingsAreOpenedAsReadStreamsAndWritesAreBuffered) {
  dir.write("ten.bin", "0123456789");
  OdStreamBufPtr read = services.createFile(path("ten.bin"), Oda::kFileRead, Oda::kShareDenyWrite,
                                            Oda::kOpenExisting);
  const auto* file = dynamic_cast<OdFileStreamBuf*>(read.get());
  // The pointer cast gives null for another stream class, so the test must stop here before
  // dereferencing.
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->isReadStream());
  EXPECT_EQ(read->getShareMode(), unsigned(Oda::kShareDenyWrite));
  OdStreamBufPtr write =
      services.createFile(path("w.bin"), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
  write->putBytes("abc", 3);
  const auto* buffered = dynamic_cast<OdFileStreamBuf*>(write.get());
  ASSERT_NE(buffered, nullptr);
  // Counted while the stream is still open and unflushed: all three bytes are still in the buffer.
  EXPECT_EQ(buffered->bufferedBytes(), 3u);
}

TEST_F(SystemServicesTest, OpenRefusals) {
  dir.write("x.bin", "x");
  EXPECT_EQ(codeOf([&] { services.createFile(OdString()); }), eNoFileName);
  EXPECT_EQ(codeOf([&] { services.createFile(path("missing")); }), eCantOpenFile);
  EXPECT_EQ(codeOf([&] { services.createFile(OdString::fromUtf8(dir.str())); }), eCantOpenFile);
  // x.bin was written above, so kCreateNew meets an existing file and must refuse it.
  EXPECT_EQ(
      codeOf([&] { services.createFile(path("x.bin"), Oda::kFileWrite, 0x40, Oda::kCreateNew); }),
      eCantOpenFile);
}

}  // namespace
