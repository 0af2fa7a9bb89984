#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/FileStreams.h"
#include "app/SystemServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/app/AppTestSupport.h"

namespace {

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
  OdString path(const std::string& name) const { return OdString::fromUtf8((dir.path() / name).string()); }
  OdSmartPtr<OdRdFileBuf> reader(const std::string& name,
                                 OdUInt32 disposition = Oda::kOpenExisting) const {
    OdSmartPtr<OdRdFileBuf> stream = OdRxObjectImpl<OdRdFileBuf>::createObject();
    stream->openFile(path(name), Oda::kShareDenyNo, Oda::kFileRead, disposition);
    return stream;
  }

  kxtest::TempDir dir;
  OdStaticRxObject<ExSystemServices> services;
};

TEST_F(SystemServicesTest, FileTests) {
  dir.write("ten.bin", "0123456789");
  EXPECT_TRUE(services.accessFile(path("ten.bin"), Oda::kFileRead));
  EXPECT_TRUE(services.accessFile(path("ten.bin"), 0));
  EXPECT_FALSE(services.accessFile(path("missing"), 0));
  EXPECT_FALSE(services.accessFile(OdString::fromUtf8(dir.str()), 0));  // a folder
  EXPECT_FALSE(services.accessFile(OdString::fromUtf8(dir.str()), Oda::kFileRead));
  EXPECT_EQ(services.getFileSize(path("ten.bin")), 10);
  EXPECT_EQ(services.getFileSize(path("missing")), -1);
  EXPECT_EQ(services.getFileMTime(path("missing")), -1);
  EXPECT_EQ(services.getFileCTime(path("missing")), -1);
  EXPECT_GT(services.getFileCTime(path("ten.bin")), 0);
}

TEST_F(SystemServicesTest, MessageTexts) {
  EXPECT_EQ(services.formatMessage(856).toUtf8(), "Unknown message (code: 856)");
  EXPECT_EQ(services.formatMessage(0).toUtf8(), "No error");
  EXPECT_EQ(services.formatMessage(48).toUtf8(), "Can't open file");
}

TEST_F(SystemServicesTest, MappedReadStream) {
  dir.write("ten.bin", "0123456789");
  OdSmartPtr<OdRdFileBuf> stream = reader("ten.bin");
  ASSERT_TRUE(stream->isMapped());
  EXPECT_EQ(stream->length(), 10u);
  EXPECT_EQ(stream->seek(10, OdStreamBuf::kSeekFromStart), 10u);
  EXPECT_TRUE(stream->isEof());
  EXPECT_EQ(codeOf([&] { stream->seek(11, OdStreamBuf::kSeekFromStart); }), eFileInternalErr);
  EXPECT_EQ(stream->seek(-3, OdStreamBuf::kSeekFromEnd), 7u);
  char block[4] = {};
  EXPECT_EQ(codeOf([&] { stream->getBytes(block, 4); }), eEndOfFile);
  EXPECT_EQ(stream->tell(), 7u);
  EXPECT_EQ(stream->getByte(), '7');
  EXPECT_EQ(codeOf([&] { stream->putByte(1); }), eFileWriteError);
  EXPECT_EQ(codeOf([&] { stream->truncate(); }), eFileWriteError);

  // The mapped bytes copied to a write stream.
  OdStreamBufPtr copy = services.createFile(path("copy.bin"), Oda::kFileWrite,
                                            Oda::kShareDenyNo, Oda::kCreateAlways);
  stream->seek(8, OdStreamBuf::kSeekFromStart);
  stream->copyDataTo(copy.get(), 2, 6);
  EXPECT_EQ(stream->tell(), 8u);   // a mapped copy leaves the position alone
  stream->copyDataTo(copy.get());  // 0, 0: from the position to the end
  EXPECT_EQ(stream->tell(), 8u);
  EXPECT_EQ(codeOf([&] { stream->copyDataTo(nullptr, 0, 1); }), eNullObjectPointer);
  copy.release();
  EXPECT_EQ(services.getFileSize(path("copy.bin")), 6);
}

TEST_F(SystemServicesTest, UnmappedReadStreams) {
  // Created new: never mapped. Empty: nothing to map.
  OdSmartPtr<OdRdFileBuf> created = reader("new.bin", Oda::kCreateNew);
  EXPECT_FALSE(created->isMapped());
  EXPECT_EQ(codeOf([&] { created->getByte(); }), eEndOfFile);
  EXPECT_EQ(codeOf([&] { created->truncate(); }), eFileInternalErr);

  dir.write("empty.bin", "");
  OdSmartPtr<OdRdFileBuf> empty = reader("empty.bin");
  EXPECT_FALSE(empty->isMapped());
  EXPECT_TRUE(empty->isEof());
  char block[2] = {};
  EXPECT_EQ(codeOf([&] { empty->getBytes(block, 2); }), eEndOfFile);
  EXPECT_EQ(empty->tell(), 0u);
}

TEST_F(SystemServicesTest, OpenRefusals) {
  dir.write("x.bin", "x");
  OdSmartPtr<OdRdFileBuf> read = OdRxObjectImpl<OdRdFileBuf>::createObject();
  EXPECT_EQ(codeOf([&] {
              read->openFile(path("x.bin"), 0x40, Oda::kFileRead | Oda::kFileWrite, Oda::kOpenExisting);
            }),
            eCantOpenFile);
  OdSmartPtr<OdWrFileBuf> write = OdRxObjectImpl<OdWrFileBuf>::createObject();
  EXPECT_EQ(codeOf([&] { write->openFile(path("x.bin"), 0x40, Oda::kFileRead, Oda::kOpenExisting); }),
            eCantOpenFile);
  EXPECT_EQ(codeOf([&] { services.createFile(OdString()); }), eNoFileName);
  EXPECT_EQ(codeOf([&] { services.createFile(path("missing")); }), eCantOpenFile);
  EXPECT_EQ(codeOf([&] { services.createFile(OdString::fromUtf8(dir.str())); }), eCantOpenFile);
  EXPECT_EQ(codeOf([&] { services.createFile(path("x.bin"), Oda::kFileWrite, 0x40, Oda::kCreateNew); }),
            eCantOpenFile);
}

TEST_F(SystemServicesTest, WriteStreamBuffersUpTo8192Bytes) {
  OdSmartPtr<OdWrFileBuf> stream = OdRxObjectImpl<OdWrFileBuf>::createObject();
  stream->openFile(path("w.bin"), 0x40, Oda::kFileWrite, Oda::kCreateAlways);
  for (int i = 0; i < 8192; ++i) stream->putByte(static_cast<OdUInt8>(i));
  EXPECT_EQ(stream->bufferedBytes(), 8192u);
  EXPECT_EQ(services.getFileSize(path("w.bin")), 0);
  EXPECT_EQ(stream->length(), 8192u);  // counts the buffered bytes
  stream->putByte(1);                  // flushes the full buffer first
  EXPECT_EQ(stream->bufferedBytes(), 1u);
  EXPECT_EQ(services.getFileSize(path("w.bin")), 8192);

  const std::vector<OdUInt8> block(8193, 7);
  stream->putBytes(block.data(), static_cast<OdUInt32>(block.size()));  // straight through
  EXPECT_EQ(stream->bufferedBytes(), 0u);
  EXPECT_EQ(services.getFileSize(path("w.bin")), 8192 + 1 + 8193);
  EXPECT_EQ(stream->tell(), 8192u + 1u + 8193u);

  stream->putBytes(block.data(), 10);
  stream->closeFile();
  EXPECT_EQ(services.getFileSize(path("w.bin")), 8192 + 1 + 8193 + 10);
}

}  // namespace
