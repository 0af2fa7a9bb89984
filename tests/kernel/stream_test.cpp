// Streams over memory and files, the flat filer and the plain system services.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdFlatFiler.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRandom.h"
#include "rx_test_support.h"

namespace {

// Runs the action and turns a thrown OdError into its code, so one EXPECT_EQ can check a failure.
// A result of 0 means nothing was thrown, and some tests compare with 0 to say so. Exceptions of
// other types pass through to the test framework.
int thrownCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

// Builds a repeatable pattern in which byte i is i * 7 + 1 modulo 256, so bytes(10) is 1, 8, 15,
// 22, 29, 36, 43, 50, 57, 64. As 7 is odd, the first 256 values all differ, and a read at a wrong
// offset shows up. After that the pattern repeats.
std::vector<OdUInt8> bytes(std::size_t n) {
  std::vector<OdUInt8> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = OdUInt8(i * 7 + 1);
  return v;
}

// Every in-memory and file stream must behave alike at its ends.
void checkEnds(OdStreamBuf& stream) {
  // The caller must pass a stream holding exactly bytes(10). A failed ASSERT leaves this helper
  // but not the test that called it.
  ASSERT_EQ(stream.length(), 10u);
  EXPECT_EQ(stream.seek(10, OdStreamBuf::kSeekFromStart), 10u);
  EXPECT_TRUE(stream.isEof());
  // Offsets from the end are negative to go back: 10 - 3 = 7, which leaves three bytes for the
  // reads that follow.
  EXPECT_EQ(stream.seek(-3, OdStreamBuf::kSeekFromEnd), 7u);
  OdUInt8 buffer[4] = {0, 0, 0, 0};
  EXPECT_EQ(thrownCode([&] { stream.getBytes(buffer, 4); }), eEndOfFile);
  EXPECT_EQ(stream.tell(), 7u);  // a short read consumes nothing
  // Asking for four bytes with three left must not copy a part either: a partial copy would have
  // put 50, the byte at offset 7, here.
  EXPECT_EQ(buffer[0], 0);
  stream.getBytes(buffer, 3);
  EXPECT_EQ(buffer[0], bytes(10)[7]);
  EXPECT_EQ(thrownCode([&] { stream.getByte(); }), eEndOfFile);
  EXPECT_EQ(stream.tell(), 10u);
  // The position is 10 after the failed getByte, so going back four gives 6, where the pattern
  // holds 43.
  EXPECT_EQ(stream.seek(-4, OdStreamBuf::kSeekFromCurrent), 6u);
  EXPECT_EQ(stream.getByte(), bytes(10)[6]);
  stream.rewind();
  EXPECT_EQ(stream.tell(), 0u);
}

// With pages of four the ten bytes lie on three pages (4 + 4 + 2), so the shared end checks also
// read across page borders.
TEST(MemoryStream, ReadsPastTheEndAndBadSeeksKeepThePosition) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(4);  // pages smaller than the data
  const std::vector<OdUInt8> data = bytes(10);
  stream->putBytes(data.data(), 10);
  checkEnds(*stream);
  stream->seek(5, OdStreamBuf::kSeekFromStart);
  // From position 5 these two seeks would land on 11 and -1, just outside the range 0 to 10.
  // Position 10 itself is legal, as checkEnds shows.
  EXPECT_EQ(thrownCode([&] { stream->seek(6, OdStreamBuf::kSeekFromCurrent); }), eEndOfFile);
  EXPECT_EQ(thrownCode([&] { stream->seek(-6, OdStreamBuf::kSeekFromCurrent); }), eEndOfFile);
  // An unknown seek origin has its own code, apart from the one for a bad offset. None of the
  // three failures may move the position.
  EXPECT_EQ(thrownCode([&] { stream->seek(0, 3); }), eInvalidInput);
  EXPECT_EQ(stream->tell(), 5u);
}

TEST(MemoryStream, WritesOverwriteGrowAcrossPagesAndTruncate) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(4);
  EXPECT_EQ(stream->pageSize(), 4u);
  EXPECT_EQ(OdMemoryStream::createNew()->pageSize(), 1024u);
  const std::vector<OdUInt8> data = bytes(9);
  stream->putBytes(data.data(), 9);
  // Writing inside the data replaces bytes without changing the length, so the stream still holds
  // nine bytes after this.
  stream->seek(2, OdStreamBuf::kSeekFromStart);
  stream->putByte(0xEE);
  stream->seek(8, OdStreamBuf::kSeekFromStart);
  // From position 8 of 9 the three bytes end at 8 + 3 = 11, and with pages of four the write also
  // has to open up further room on the last page.
  stream->putBytes("xyz", 3);  // overwrites the last byte and grows by two
  EXPECT_EQ(stream->length(), 11u);
  std::vector<OdUInt8> back(11);
  stream->rewind();
  stream->getBytes(back.data(), 11);
  EXPECT_EQ(back[1], data[1]);
  EXPECT_EQ(back[2], 0xEE);
  EXPECT_EQ(back[8], 'x');
  EXPECT_EQ(back[10], 'z');
  stream->seek(5, OdStreamBuf::kSeekFromStart);
  // The cut falls at the current position, so what was byte 5 and later is gone and the position
  // is now the end.
  stream->truncate();
  EXPECT_EQ(stream->length(), 5u);
  EXPECT_TRUE(stream->isEof());
}

TEST(MemoryStream, InPlaceSpansStayInsideOnePage) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(8);
  const std::vector<OdUInt8> data = bytes(12);
  stream->putBytes(data.data(), 12);
  stream->seek(2, OdStreamBuf::kSeekFromStart);
  // Offsets 2 to 7 are the rest of the first eight-byte page, so six bytes can be handed out as
  // one pointer. A seventh would lie in another page, and the answer is null instead of an
  // exception, which lets a caller fall back to getBytes.
  const OdUInt8* span = stream->inPlaceSpan(6);
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(std::memcmp(span, data.data() + 2, 6), 0);
  EXPECT_EQ(stream->inPlaceSpan(7), nullptr);  // would cross into the next page
  stream->seek(9, OdStreamBuf::kSeekFromStart);
  EXPECT_EQ(stream->inPlaceSpan(4), nullptr);  // would pass the end
  // Offsets 9 to 11 are the last three bytes and lie together in the second page. The two refused
  // requests before this did not move the position.
  EXPECT_NE(stream->inPlaceSpan(3), nullptr);
}

TEST(MemoryStream, CopyDataToCopiesARangeAndEndsThere) {
  OdMemoryStreamPtr source = OdMemoryStream::createNew(3);
  const std::vector<OdUInt8> data = bytes(10);
  source->putBytes(data.data(), 10);
  OdMemoryStreamPtr target = OdMemoryStream::createNew();
  // The range is half open: offsets 2 to 8 are copied, 9 - 2 = 7 bytes, and the source is left at
  // 9. File read streams differ here, since their copies restore the position.
  source->copyDataTo(target, 2, 9);
  EXPECT_EQ(source->tell(), 9u);
  EXPECT_EQ(target->length(), 7u);
  std::vector<OdUInt8> copied(7);
  target->rewind();
  target->getBytes(copied.data(), 7);
  EXPECT_EQ(copied, std::vector<OdUInt8>(data.begin() + 2, data.begin() + 9));

  source->seek(6, OdStreamBuf::kSeekFromStart);
  OdMemoryStreamPtr rest = OdMemoryStream::createNew();
  // The two zero defaults mean a copy from position 6 to the end at 10, hence four bytes.
  source->copyDataTo(rest);  // 0, 0: from the position to the end
  EXPECT_EQ(rest->length(), 4u);
  // Equal bounds other than 0, 0 do not stand for the rest of the stream, so the target must keep
  // its four bytes.
  source->copyDataTo(rest, 5, 5);  // empty range: nothing
  EXPECT_EQ(rest->length(), 4u);
  EXPECT_EQ(thrownCode([&] { source->copyDataTo(rest, 0, 11); }), eEndOfFile);
  EXPECT_EQ(thrownCode([&] { source->copyDataTo(nullptr); }), eNullObjectPointer);
}

// Random writes, seeks, reads and truncations against a plain byte vector, for page sizes that
// make every operation cross page boundaries.
TEST(MemoryStream, BehavesLikeAByteVectorAcrossPageBoundaries) {
  for (OdUInt32 pageSize : {1u, 3u, 7u, 64u}) {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew(pageSize);
    std::vector<OdUInt8> model;
    OdUInt64 pos = 0;
    // The page size also seeds the generator, so a failing run can be repeated with the same
    // steps.
    OdRandom rnd(pageSize);
    for (int step = 0; step < 3000; ++step) {
      const int op = rnd.next() % 4;
      // Lengths run from 0 to 19, so empty reads and writes are part of the mix.
      const OdUInt32 n = OdUInt32(rnd.next() % 20);
      if (op == 0) {  // write n bytes at the position
        std::vector<OdUInt8> data(n);
        for (OdUInt8& b : data) b = OdUInt8(rnd.next());
        stream->putBytes(data.data(), n);
        // The model grows only when the write passes its end. A write inside it must leave the
        // length alone, as in the stream.
        if (model.size() < pos + n) model.resize(pos + n);
        std::copy(data.begin(), data.end(), model.begin() + std::ptrdiff_t(pos));
        pos += n;
      } else if (op == 1) {  // seek somewhere, possibly outside
        // Targets run from -5 to the length plus 4. With a length of 20 that is -5 to 24, of which
        // 0 to 20 must be accepted and the rest refused.
        const OdInt64 target = OdInt64(rnd.next() % (model.size() + 10)) - 5;
        if (target < 0 || OdUInt64(target) > model.size()) {
          ASSERT_EQ(thrownCode([&] { stream->seek(target, OdStreamBuf::kSeekFromStart); }),
                    eEndOfFile);
        } else {
          pos = stream->seek(target, OdStreamBuf::kSeekFromStart);
        }
      } else if (op == 2) {  // read n bytes
        std::vector<OdUInt8> got(n);
        if (pos + n > model.size()) {
          // A read that fails must not advance the stream, so the model position is left as it is
          // and the check at the end of the step compares the two.
          ASSERT_EQ(thrownCode([&] { stream->getBytes(got.data(), n); }), eEndOfFile);
        } else {
          stream->getBytes(got.data(), n);
          ASSERT_TRUE(std::equal(got.begin(), got.end(), model.begin() + std::ptrdiff_t(pos)));
          pos += n;
        }
      } else if (rnd.next() % 8 == 0) {  // now and then cut at the position
        // This is reached in about one step of 32: a quarter of the steps come here and an eighth
        // of those cut. More frequent cuts would keep the data too short to span many pages.
        stream->truncate();
        model.resize(pos);
      }
      // These are ASSERTs because once stream and model differ, the later steps would only repeat
      // the same failure.
      ASSERT_EQ(stream->tell(), pos);
      ASSERT_EQ(stream->length(), model.size());
    }
  }
}

TEST(FlatMemStream, ReadsABorrowedBlock) {
  const std::vector<OdUInt8> data = bytes(10);
  OdStaticRxObject<OdFlatMemStream> stream;
  // The stream works on the vector's own memory, so the vector has to outlive its use. The const
  // pointer makes the block read-only, while the non-const one further down allows writing.
  stream.init(data.data(), data.size());
  checkEnds(stream);
  EXPECT_EQ(thrownCode([&] { stream.putByte(1); }), eNotApplicable);  // read-only block

  std::vector<OdUInt8> block(4, 0);
  // A second init binds the same object to a new block and starts at its beginning: the two bytes
  // land at offsets 0 and 1.
  stream.init(block.data(), block.size());
  stream.putBytes("ab", 2);
  EXPECT_EQ(block[1], 'b');
  // Two of the four bytes are left, so three do not fit. A memory stream with pages would have
  // grown instead.
  EXPECT_EQ(thrownCode([&] { stream.putBytes("abc", 3); }), eEndOfFile);  // never grows
}

TEST(FlatFiler, WritesAndReadsLittleEndianValues) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  // The filer has no position of its own. It reads and writes at the stream's, which is why
  // rewinding the stream is enough to read the values back.
  OdFlatFiler filer(stream);
  filer.wrInt32(0x01020304);
  filer.wrInt16(-2);
  filer.wrDouble(1.5);
  filer.wrInt64(-3);
  filer.wrBytes("ok", 2);
  // The values are packed without padding: 4 + 2 + 8 + 8 + 2 = 24 bytes.
  EXPECT_EQ(stream->length(), 4u + 2 + 8 + 8 + 2);
  stream->rewind();
  OdUInt8 first[4];
  stream->getBytes(first, 4);
  EXPECT_EQ(first[0], 0x04);  // least significant byte first
  EXPECT_EQ(first[3], 0x01);
  // Reads must follow the order and widths of the writes, because the bytes carry no type marks.
  // The negative values check that the sign survives at 16 and 64 bits.
  stream->rewind();
  EXPECT_EQ(filer.rdInt32(), 0x01020304);
  EXPECT_EQ(filer.rdInt16(), -2);
  EXPECT_DOUBLE_EQ(filer.rdDouble(), 1.5);
  EXPECT_EQ(filer.rdInt64(), -3);
  char tail[2];
  filer.rdBytes(tail, 2);
  EXPECT_EQ(tail[1], 'k');
  // All 24 bytes have been used by now, so one more value runs past the end. A filer without a
  // stream reports a null object instead.
  EXPECT_EQ(thrownCode([&] { filer.rdInt32(); }), eEndOfFile);
  OdFlatFiler unbound;
  EXPECT_EQ(thrownCode([&] { unbound.rdInt32(); }), eNullObjectPointer);
}

// ---- files ----

class FileStreamTest : public RxKernelTest {
 protected:
  // The kernel is started before the folder is made, and TearDown undoes the two in reverse.
  void SetUp() override {
    RxKernelTest::SetUp();
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/kx_stream_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // The files go first because rmdir removes only an empty folder. A name that was never
    // created, or was recorded twice, just makes unlink fail, and that result is ignored.
    for (const std::string& f : m_files) ::unlink(f.c_str());
    ::rmdir(m_dir.c_str());
    RxKernelTest::TearDown();
  }
  // Gives the full name of a file in the test's folder and notes it for removal. It creates
  // nothing, so it also serves for files that must be missing. Asking for the same name again
  // yields the same file.
  OdString path(const char* name) {
    m_files.push_back(m_dir + "/" + name);
    return OdString(m_files.back());
  }

  std::string m_dir;
  // Full names handed out by path, possibly with duplicates. A file made in the folder without
  // going through path would keep rmdir from removing it.
  std::vector<std::string> m_files;
};

TEST_F(FileStreamTest, WritesAndReadsBackThroughTheSystemServices) {
  const OdString file = path("ten.bin");
  const std::vector<OdUInt8> data = bytes(10);
  {
    // The inner block ends the life of the smart pointer, which closes the stream and brings its
    // buffered bytes to the file before the size is read.
    OdStreamBufPtr out =
        m_services.createFile(file, Oda::kFileWrite, Oda::kShareDenyWrite, Oda::kCreateNew);
    out->putBytes(data.data(), 10);
    EXPECT_EQ(out->getShareMode(), unsigned(Oda::kShareDenyWrite));
  }
  EXPECT_EQ(m_services.getFileSize(file), 10);
  EXPECT_GT(m_services.getFileMTime(file), 0);
  EXPECT_TRUE(m_services.accessFile(file, Oda::kFileRead));
  // With the default arguments an existing file is opened for reading, which the refused putByte
  // below confirms.
  OdStreamBufPtr in = m_services.createFile(file);
  EXPECT_EQ(in->fileName(), file);
  checkEnds(*in);
  EXPECT_EQ(thrownCode([&] { in->putByte(1); }), eFileWriteError);
  // Creating a file that exists fails.
  EXPECT_EQ(thrownCode([&] { m_services.createFile(file, Oda::kFileWrite, 0, Oda::kCreateNew); }),
            eCantOpenFile);
}

TEST_F(FileStreamTest, OpenFailuresNameTheFile) {
  const OdString missing = path("missing.dwg");
  try {
    m_services.createFile(missing);
    // Reached only if the open succeeded by mistake. The test needs the exception itself here, as
    // thrownCode would drop the file name it carries.
    FAIL();
  } catch (const OdError_FileException& e) {
    EXPECT_EQ(e.code(), eCantOpenFile);
    EXPECT_EQ(e.fileName(), missing);
  }
  EXPECT_EQ(thrownCode([&] { m_services.createFile(OdString(m_dir)); }),
            eCantOpenFile);  // a folder
  EXPECT_EQ(thrownCode([&] { m_services.createFile(OdString()); }), eNoFileName);
  // Sizes and times report a missing file as -1 without throwing, which keeps it apart from an
  // empty file of size 0.
  EXPECT_EQ(m_services.getFileSize(missing), -1);
  EXPECT_EQ(m_services.getFileCTime(missing), -1);
  EXPECT_FALSE(m_services.accessFile(missing, 0));
  EXPECT_FALSE(m_services.accessFile(OdString(m_dir), Oda::kFileRead));
}

TEST_F(FileStreamTest, ReadsLongerThanTheReadAheadAndWritesAfterSeeks) {
  const OdString file = path("big.bin");
  const std::vector<OdUInt8> data = bytes(200000);
  // The same stream reads and writes, so its write path has to keep what was read ahead in step
  // with the file.
  OdStreamBufPtr stream = OdFileStreamBuf::createNew(file, Oda::kFileRead | Oda::kFileWrite,
                                                     Oda::kShareDenyNo, Oda::kCreateAlways);
  stream->putBytes(data.data(), OdUInt32(data.size()));
  stream->rewind();
  EXPECT_EQ(stream->getByte(), data[0]);  // fills the read-ahead
  stream->seek(100, OdStreamBuf::kSeekFromStart);
  // Byte 100 was probably fetched together with byte 0, so if the write left the bytes read ahead
  // as they were, the later read would return the old value.
  stream->putByte(0xAB);  // a write inside the read-ahead
  std::vector<OdUInt8> back(data.size());
  stream->rewind();
  stream->getBytes(back.data(), OdUInt32(back.size()));
  EXPECT_EQ(back[100], 0xAB);
  // Puts back the one changed byte so that the whole vector can be compared. The pattern has 0xBD
  // there (701 modulo 256), not 0xAB, so the check before it does prove the write.
  back[100] = data[100];
  EXPECT_EQ(back, data);
  stream->seek(1000, OdStreamBuf::kSeekFromStart);
  stream->truncate();
  EXPECT_EQ(stream->length(), 1000u);
}

TEST_F(FileStreamTest, AnExistingFileOpenedToReadIsAReadStream) {
  const OdString file = path("ten.bin");
  {
    const std::vector<OdUInt8> data = bytes(10);
    // The stream is a temporary, released at the end of the statement, so the file is complete and
    // closed before it is opened again.
    OdFileStreamBuf::createNew(file, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways)
        ->putBytes(data.data(), 10);
  }
  OdSmartPtr<OdFileStreamBuf> stream = OdFileStreamBuf::createNew(file, Oda::kFileRead);
  // What follows holds for read streams only, so the test stops here if the file was opened
  // another way.
  ASSERT_TRUE(stream->isReadStream());
  checkEnds(*stream);
  // A bad seek on a read stream gives a file error, while the memory stream reports end of file
  // for the same mistake.
  EXPECT_EQ(thrownCode([&] { stream->seek(11, OdStreamBuf::kSeekFromStart); }), eFileInternalErr);
  EXPECT_EQ(thrownCode([&] { stream->seek(1, OdStreamBuf::kSeekFromEnd); }), eFileInternalErr);
  EXPECT_EQ(thrownCode([&] { stream->putByte(1); }), eFileWriteError);
  EXPECT_EQ(thrownCode([&] { stream->truncate(); }), eFileWriteError);

  // Copies leave the position where it was.
  OdMemoryStreamPtr copy = OdMemoryStream::createNew();
  stream->seek(8, OdStreamBuf::kSeekFromStart);
  stream->copyDataTo(copy.get(), 2, 6);
  EXPECT_EQ(stream->tell(), 8u);
  // The first copy took offsets 2 to 5 and restored position 8, so this one takes offsets 8 and 9,
  // and 4 + 2 = 6 bytes arrive in all.
  stream->copyDataTo(copy.get());  // 0, 0: from the position to the end
  EXPECT_EQ(stream->tell(), 8u);
  EXPECT_EQ(copy->length(), 6u);
  EXPECT_EQ(thrownCode([&] { stream->copyDataTo(copy.get(), 5, 11); }), eEndOfFile);
  EXPECT_EQ(thrownCode([&] { stream->copyDataTo(nullptr, 0, 1); }), eNullObjectPointer);
  std::vector<OdUInt8> copied(6);
  copy->rewind();
  copy->getBytes(copied.data(), 6);
  const std::vector<OdUInt8> data = bytes(10);
  EXPECT_EQ(copied, std::vector<OdUInt8>({data[2], data[3], data[4], data[5], data[8], data[9]}));
}

TEST_F(FileStreamTest, ReadsAtAnOffsetKeepThePositionAndEndWhereTheFileDoes) {
  const OdString file = path("at.bin");
  const std::vector<OdUInt8> data = bytes(10);
  OdFileStreamBuf::createNew(file, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways)
      ->putBytes(data.data(), 10);
  for (const OdUInt32 access :
       {OdUInt32(Oda::kFileRead), OdUInt32(Oda::kFileRead | Oda::kFileWrite)}) {
    // Opening the existing file keeps its content, so the second round, which also has write
    // access, sees the same ten bytes.
    OdSmartPtr<OdFileStreamBuf> stream =
        OdFileStreamBuf::createNew(file, access, Oda::kShareDenyNo, Oda::kOpenExisting);
    SCOPED_TRACE(stream->isReadStream() ? "read stream" : "open for writing");
    stream->seek(2, OdStreamBuf::kSeekFromStart);
    std::vector<OdUInt8> read(8);
    // Eight bytes are asked for at offset 4, but six remain, 10 - 4. Unlike getBytes, readAt
    // returns the shorter count instead of throwing, and 0 at the very end.
    EXPECT_EQ(stream->readAt(4, read.data(), 8), 6u);
    EXPECT_EQ(std::vector<OdUInt8>(read.begin(), read.begin() + 6),
              std::vector<OdUInt8>(data.begin() + 4, data.end()));
    EXPECT_EQ(stream->readAt(10, read.data(), 1), 0u);
    // The read at an offset must leave no trace in the sequential reading: the next byte is still
    // the one at 2, value 15.
    EXPECT_EQ(stream->tell(), 2u);
    EXPECT_EQ(stream->getByte(), data[2]);
  }
}

TEST_F(FileStreamTest, LongReadsAndReadsBackAcrossTheReadAhead) {
  const OdString file = path("long.bin");
  std::vector<OdUInt8> data = bytes(3 << 20);
  // The plain pattern repeats every 256 bytes, so all 4096-byte pages would look alike and a block
  // read from the wrong page would pass. Mixing in the low eight bits of the page number makes
  // neighbouring pages differ.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] ^= OdUInt8(i >> 12);  // each page its own
  OdFileStreamBuf::createNew(file, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways)
      ->putBytes(data.data(), OdUInt32(data.size()));
  OdSmartPtr<OdFileStreamBuf> stream = OdFileStreamBuf::createNew(file, Oda::kFileRead);
  std::vector<OdUInt8> back(data.size());
  // Blocks of the read-ahead's size (read straight into the caller's memory), then of sizes
  // that straddle the bytes read ahead.
  for (const std::size_t block : {std::size_t(65536), std::size_t(40000), std::size_t(65537)}) {
    SCOPED_TRACE(block);
    stream->rewind();
    // Clearing the buffer keeps correct bytes from the previous round from hiding a read that
    // delivered nothing.
    std::fill(back.begin(), back.end(), OdUInt8(0));
    // The last block is cut to what is left. With 40000 it is 3145728 - 78 * 40000 = 25728 bytes,
    // as a full block would run past the end and fail.
    for (std::size_t at = 0; at < back.size(); at += block)
      stream->getBytes(back.data() + at, OdUInt32(std::min(block, back.size() - at)));
    EXPECT_EQ(back, data);
    EXPECT_TRUE(stream->isEof());
  }
  // A few bytes (read ahead), then a long read that starts in them and goes on past them.
  stream->seek(100, OdStreamBuf::kSeekFromStart);
  EXPECT_EQ(stream->getByte(), data[100]);
  // The single byte moved the position to 101, so the block covers offsets 101 to 200100 and has
  // to be joined from bytes already held and bytes still in the file.
  stream->getBytes(back.data(), 200000);
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 200000, data.begin() + 101));
  // Seeks back and forth, inside what was read ahead and outside it.
  for (const std::size_t at :
       {std::size_t(3), std::size_t(1000000), std::size_t(5), data.size() - 1}) {
    stream->seek(OdInt64(at), OdStreamBuf::kSeekFromStart);
    EXPECT_EQ(stream->getByte(), data[at]) << at;
  }
  OdMemoryStreamPtr copy = OdMemoryStream::createNew();
  stream->copyDataTo(copy.get(), 1000, 1010);
  std::vector<OdUInt8> copied(10);
  copy->rewind();
  copy->getBytes(copied.data(), 10);
  EXPECT_TRUE(std::equal(copied.begin(), copied.end(), data.begin() + 1000));
}

TEST_F(FileStreamTest, StreamsThatAreNotReadStreams) {
  // Created new, empty, or open for writing: their length is the file's as it is now.
  OdSmartPtr<OdFileStreamBuf> created = OdFileStreamBuf::createNew(
      path("new.bin"), Oda::kFileRead, Oda::kShareDenyNo, Oda::kCreateNew);
  // Read access alone does not make a read stream: the file also has to exist with content when it
  // is opened.
  EXPECT_FALSE(created->isReadStream());
  EXPECT_EQ(thrownCode([&] { created->getByte(); }), eEndOfFile);
  // Truncating gives another code here than on a read stream, which answers with a write error.
  EXPECT_EQ(thrownCode([&] { created->truncate(); }), eFileInternalErr);
  // This is the empty file made above, since path gives the same name again.
  OdSmartPtr<OdFileStreamBuf> empty = OdFileStreamBuf::createNew(path("new.bin"), Oda::kFileRead);
  EXPECT_FALSE(empty->isReadStream());
  EXPECT_TRUE(empty->isEof());
  OdUInt8 block[2] = {};
  EXPECT_EQ(thrownCode([&] { empty->getBytes(block, 2); }), eEndOfFile);
  EXPECT_EQ(empty->tell(), 0u);
  EXPECT_FALSE(OdFileStreamBuf::createNew(path("new.bin"), Oda::kFileRead | Oda::kFileWrite)
                   ->isReadStream());
}

// Another process cuts the file short after the stream was opened (a folder being synced, a
// font being replaced): every kind of read then fails with 46 and keeps the position, and a
// seek within the length the file had still succeeds. Reading a cut file through a memory
// mapping would end the process instead (SIGBUS).
TEST_F(FileStreamTest, AFileCutShortAfterItWasOpenedGivesEndOfFile) {
  const OdString file = path("cut.bin");
  // Taken right after path, while the last recorded name is still this file's. The C library call
  // below needs a plain string.
  const std::string onDisk = m_files.back();
  const std::vector<OdUInt8> data = bytes(300000);  // many pages, longer than the read-ahead
  // One way of reading past the cut, with a name for the trace. Each function tries to reach
  // beyond 70000, the longest length kept, so it has to fail in every round.
  struct Read {
    const char* name;
    std::function<void(OdFileStreamBuf&)> read;
  };
  const std::vector<Read> reads = {
      {"getByte",
       [](OdFileStreamBuf& s) {
         for (int i = 0; i < 300000; ++i) s.getByte();
       }},
      {"getBytes",
       [](OdFileStreamBuf& s) {
         std::vector<OdUInt8> out(100);
         // 3000 reads of 100 bytes add up to the full 300000. With 70000 bytes kept, the first 700
         // fit and the next one must fail.
         for (int i = 0; i < 3000; ++i) s.getBytes(out.data(), 100);
       }},
      {"getBytes, one long block",
       [](OdFileStreamBuf& s) {
         std::vector<OdUInt8> out(300000);
         s.getBytes(out.data(), 300000);
       }},
      {"seek and getBytes",
       [](OdFileStreamBuf& s) {
         // The seek must succeed, since the stream goes by its length at opening, 300000. The
         // error is left to the read.
         s.seek(200000, OdStreamBuf::kSeekFromStart);
         OdUInt8 out[16];
         s.getBytes(out, 16);
       }},
      {"seek from the end and getByte",
       [](OdFileStreamBuf& s) {
         s.seek(-1, OdStreamBuf::kSeekFromEnd);
         s.getByte();
       }},
      {"copyDataTo",
       [](OdFileStreamBuf& s) {
         OdMemoryStreamPtr copy = OdMemoryStream::createNew();
         s.copyDataTo(copy.get(), 0, 300000);
       }},
  };
  // The lengths leave nothing, a few bytes inside the first block read ahead, and a cut beyond
  // 65536, so that the first block is whole and a later one is short.
  for (const std::size_t keep : {std::size_t(0), std::size_t(5), std::size_t(70000)}) {
    for (const Read& read : reads) {
      SCOPED_TRACE(std::string(read.name) + ", cut to " + std::to_string(keep));
      // Writes the whole file anew, because the previous round left it cut.
      OdFileStreamBuf::createNew(file, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways)
          ->putBytes(data.data(), OdUInt32(data.size()));
      // The stream has to be opened before the cut, so that it takes 300000 as its length.
      OdSmartPtr<OdFileStreamBuf> stream = OdFileStreamBuf::createNew(file, Oda::kFileRead);
      ASSERT_EQ(::truncate(onDisk.c_str(), off_t(keep)), 0);
      EXPECT_EQ(thrownCode([&] { read.read(*stream); }), eEndOfFile);
      // Where the failed read stopped depends on its kind. With five bytes kept, getByte stops at
      // 5, while a read of 100 bytes stays at 0.
      const OdUInt64 at = stream->tell();
      OdUInt8 out[2];
      // Two bytes can still be read if they lie within what is left. With five bytes kept, from 0
      // the read succeeds and moves to 2, and from 5 it fails and stays there.
      EXPECT_EQ(thrownCode([&] { stream->getBytes(out, 2); }), at + 2 <= keep ? 0 : eEndOfFile);
      EXPECT_EQ(stream->tell(), at + 2 <= keep ? at + 2 : at);
      EXPECT_EQ(stream->length(), data.size());  // as it was when opened
    }
  }
}

TEST_F(FileStreamTest, AStreamWithoutWriteAccessNeverEmptiesAFile) {
  const OdString file = path("keep.bin");
  OdFileStreamBuf::createNew(file, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateNew)
      ->putBytes("keep", 4);
  // Both ways of opening would empty the file, so without write access they must be refused before
  // it is touched. The size check afterwards shows that the four bytes survived.
  for (OdUInt32 disposition : {Oda::kCreateAlways, Oda::kTruncateExisting})
    EXPECT_EQ(thrownCode([&] {
                OdFileStreamBuf::createNew(file, Oda::kFileRead, Oda::kShareDenyNo, disposition);
              }),
              eCantOpenFile);
  EXPECT_EQ(m_services.getFileSize(file), 4);
}

TEST_F(FileStreamTest, WritesGoThroughAn8192ByteBuffer) {
  const OdString file = path("w.bin");
  OdSmartPtr<OdFileStreamBuf> stream =
      OdFileStreamBuf::createNew(file, Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
  // Exactly 8192 bytes fill the buffer without forcing it out. The size is asked by file name, so
  // it shows what has reached the file, still 0, while the stream's own length includes the
  // buffer.
  for (int i = 0; i < 8192; ++i) stream->putByte(OdUInt8(i));
  EXPECT_EQ(stream->bufferedBytes(), 8192u);
  EXPECT_EQ(m_services.getFileSize(file), 0);
  EXPECT_EQ(stream->length(), 8192u);  // counts the buffered bytes
  stream->putByte(1);                  // flushes the full buffer first
  EXPECT_EQ(stream->bufferedBytes(), 1u);
  EXPECT_EQ(m_services.getFileSize(file), 8192);

  // One byte more than the buffer holds, so the block cannot be collected in it. The pending byte
  // has to be written first or the order in the file would be wrong: 8192 + 1 + 8193 = 16386.
  const std::vector<OdUInt8> block(8193, 7);
  stream->putBytes(block.data(), OdUInt32(block.size()));  // straight through, after a flush
  EXPECT_EQ(stream->bufferedBytes(), 0u);
  EXPECT_EQ(m_services.getFileSize(file), 8192 + 1 + 8193);
  EXPECT_EQ(stream->tell(), 8192u + 1u + 8193u);

  // A seek back writes the buffer first, then overwrites where it lands.
  stream->putBytes(block.data(), 10);
  // The ten buffered bytes belong at the old end, 16386, so they must be written before the
  // position moves. The byte written next replaces one and adds none, which gives 16396 in the
  // end.
  stream->seek(1, OdStreamBuf::kSeekFromStart);
  stream->putByte(0xEE);
  stream->close();
  EXPECT_EQ(m_services.getFileSize(file), 8192 + 1 + 8193 + 10);
  OdSmartPtr<OdFileStreamBuf> back = OdFileStreamBuf::createNew(file, Oda::kFileRead);
  // The neighbours at offsets 0 and 2 keep the values from the first loop, which shows that the
  // overwrite hit offset 1 alone.
  EXPECT_EQ(back->getByte(), 0);
  EXPECT_EQ(back->getByte(), 0xEE);
  EXPECT_EQ(back->getByte(), 2);
}

TEST_F(FileStreamTest, FailedWritesAreReportedOnceAndCloseStillCloses) {
  // Every write to this device fails: the disk is full.
  OdSmartPtr<OdFileStreamBuf> full =
      OdFileStreamBuf::createNew(OdString("/dev/full"), Oda::kFileWrite);
  // Three bytes fit in the buffer, so this call succeeds and the device's error first appears when
  // close writes them out.
  full->putBytes("abc", 3);  // buffered
  EXPECT_EQ(thrownCode([&] { full->close(); }), eFileWriteError);
  // The stream counts as closed although close threw, so a caller need not call it again.
  EXPECT_FALSE(full->isOpen());
  full = OdFileStreamBuf::createNew(OdString("/dev/full"), Oda::kFileWrite);
  // 9000 bytes are more than the 8192-byte buffer, so the write goes to the device at once and
  // putBytes itself fails.
  const std::vector<OdUInt8> block(9000, 1);
  EXPECT_EQ(thrownCode([&] { full->putBytes(block.data(), OdUInt32(block.size())); }),
            eFileWriteError);
  EXPECT_EQ(thrownCode([&] { full->close(); }), 0);  // the failed bytes are not tried again
}

TEST(SystemErrorContext, DescribesTheSystemErrorNumber) {
  const ErrorCtx context(ENOENT);
  // The code is the same for system errors in general. The particular errno shows in the
  // description, which has to match the C library's text.
  EXPECT_EQ(context.code(), eExtendedError);
  EXPECT_EQ(context.description().toUtf8(), std::string(std::strerror(ENOENT)));
  // The same text must come through when the context is wrapped in an OdError.
  EXPECT_EQ(OdError(std::make_shared<ErrorCtx>(ENOSPC)).description().toUtf8(),
            std::string(std::strerror(ENOSPC)));
}

TEST_F(FileStreamTest, MessagesComeFromTheMessageTable) {
  EXPECT_EQ(m_services.formatMessage(0), OdString(u"No error"));
  EXPECT_EQ(m_services.formatMessage(63), OdString(u"Not that kind of class"));
  // A number without an entry yields a text that names the number, not an empty string or an
  // exception.
  EXPECT_EQ(m_services.formatMessage(856), OdString(u"Unknown message (code: 856)"));
  EXPECT_EQ(m_services.systemCodePage(), CP_ANSI_1252);
}

TEST_F(FileStreamTest, GuidsAreFreshBracedUpperCaseVersion4) {
  const std::string a = m_services.createGuid().toUtf8();
  const std::string b = m_services.createGuid().toUtf8();
  EXPECT_NE(a, b);
  // Two braces around 32 hexadecimal digits and four hyphens make 38 characters.
  ASSERT_EQ(a.size(), 38u);
  EXPECT_EQ(a.front(), '{');
  EXPECT_EQ(a.back(), '}');
  // The usual hyphen places 8, 13, 18 and 23 move up by one because of the opening brace.
  for (std::size_t i : {9u, 14u, 19u, 24u}) EXPECT_EQ(a[i], '-');
  EXPECT_EQ(a[15], '4');
  // The first digit of the fourth group holds the variant. Its top two bits are 1 and 0, which
  // leaves the digits 8, 9, A and B.
  EXPECT_NE(std::string("89AB").find(a[20]), std::string::npos);
  EXPECT_EQ(a.find_first_of("abcdef"), std::string::npos);
}

}  // namespace
