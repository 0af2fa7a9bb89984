// The value forms of the DWG bit stream: each form written and read back through a table of
// values with its edge cases, the exact bits of the compact codes, and bounds.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>
#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/DwgCrc.h"
#include "platform/kernel/OdError.h"

namespace {

DwgBitReader readerOf(const DwgBitWriter& w) {
  DwgBitReader r(w.bytes().data(), w.bytes().size(), w.version(), "test data");
  r.setBitLimit(w.bitSize());
  return r;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, 8) == 0; }

// Each value is written after a single odd bit so that no form gets to be byte-aligned.
template <typename T, typename Write, typename Read>
void roundTrip(const std::vector<T>& values, Write write, Read read, int version = OdDb::vAC15) {
  DwgBitWriter w(version);
  for (const T& v : values) {
    w.writeBit(true);
    write(w, v);
  }
  DwgBitReader r = readerOf(w);
  for (const T& v : values) {
    ASSERT_TRUE(r.readBit());
    const T back = read(r);
    if constexpr (std::is_same_v<T, double>) {
      EXPECT_TRUE(sameBits(back, v)) << v << " read back as " << back;
    } else {
      EXPECT_EQ(back, v);
    }
  }
  EXPECT_EQ(r.bitsLeft(), 0u);
}

const std::vector<double> kDoubles = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-300, 1e300, 3.141592653589793,
                                      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};

}  // namespace

TEST(DwgBitStream, IntegerFormsRoundTrip) {
  roundTrip<OdInt16>({0, 1, 255, 256, 257, -1, 32767, -32768}, [](auto& w, auto v) { w.writeBitShort(v); },
                     [](auto& r) { return r.readBitShort(); });
  roundTrip<OdInt32>({0, 1, 255, 256, -1, 0x7FFFFFFF, OdInt32(0x80000000)}, [](auto& w, auto v) { w.writeBitLong(v); },
                     [](auto& r) { return r.readBitLong(); });
  roundTrip<OdUInt64>({0, 1, 0xFF, 0x100, 0x123456789ABCDull, 0x00FFFFFFFFFFFFFFull},
                      [](auto& w, auto v) { w.writeBitLongLong(v); }, [](auto& r) { return r.readBitLongLong(); });
  roundTrip<OdUInt64>({0, 0x7F, 0x80, 0x3FFF, 0x4000, 0xFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull},
                      [](auto& w, auto v) { w.writeModularChar(v); }, [](auto& r) { return r.readModularChar(); });
  roundTrip<OdInt64>({0, 1, -1, 63, 64, -64, -65, 8191, -8192, 0x123456789ll, -0x123456789ll},
                     [](auto& w, auto v) { w.writeSignedModularChar(v); },
                     [](auto& r) { return r.readSignedModularChar(); });
  roundTrip<OdUInt32>({0, 1, 0x7FFF, 0x8000, 0x3FFFFFFF, 0xFFFFFFFFu}, [](auto& w, auto v) { w.writeModularShort(v); },
                      [](auto& r) { return r.readModularShort(); });
  roundTrip<OdUInt8>({0, 2, 6, 7}, [](auto& w, auto v) { w.writeTripleBit(v); }, [](auto& r) { return r.readTripleBit(); });
  roundTrip<OdInt16>({0, -1, 0x1234}, [](auto& w, auto v) { w.writeRawShort(v); }, [](auto& r) { return r.readRawShort(); });
  roundTrip<OdInt32>({0, -1, 0x12345678}, [](auto& w, auto v) { w.writeRawLong(v); }, [](auto& r) { return r.readRawLong(); });
}

TEST(DwgBitStream, ObjectTypeFormByVersion) {
  for (int version : {int(OdDb::vAC15), int(OdDb::vAC24)})
    roundTrip<OdUInt16>({0, 1, 0xFF, 0x1F0, 0x1F3, 0x2EF, 0x2F0, 0x7FFF}, [](auto& w, auto v) { w.writeObjectType(v); },
                        [](auto& r) { return r.readObjectType(); }, version);
  // R2010+: a type of the custom range takes 2 + 8 bits.
  DwgBitWriter w(OdDb::vAC24);
  w.writeObjectType(0x1F5);
  EXPECT_EQ(w.bitSize(), 10u);
  // Read out of one word where the data goes on (every record's framing), and a short form
  // that ends the readable bits: as the code and byte read one by one.
  for (const OdUInt16 type : {OdUInt16(0x13), OdUInt16(0x1F5), OdUInt16(0x2F0), OdUInt16(0x7FFF)}) {
    SCOPED_TRACE(type);
    DwgBitWriter padded(OdDb::vAC24);
    padded.writeBits(5, 3);
    padded.writeObjectType(type);
    const OdUInt64 end = padded.bitSize();
    padded.writeRawLongLong(~0ull);
    padded.writeRawLongLong(~0ull);
    DwgBitReader r = readerOf(padded);
    r.setBitPosition(3);
    EXPECT_EQ(r.readObjectType(), type);
    EXPECT_EQ(r.bitPosition(), end);
    r.setBitLimit(end);
    r.setBitPosition(3);
    EXPECT_EQ(r.readObjectType(), type);
    r.setBitLimit(end - 1);
    r.setBitPosition(3);
    EXPECT_THROW(r.readObjectType(), OdError);
  }
}

TEST(DwgBitStream, DoubleFormsRoundTrip) {
  roundTrip<double>(kDoubles, [](auto& w, auto v) { w.writeBitDouble(v); }, [](auto& r) { return r.readBitDouble(); });
  roundTrip<double>(kDoubles, [](auto& w, auto v) { w.writeRawDouble(v); }, [](auto& r) { return r.readRawDouble(); });
  for (double def : {0.0, 1.0, 123.456, -7.5}) {
    roundTrip<double>(kDoubles, [def](auto& w, auto v) { w.writeBitDoubleWithDefault(v, def); },
                      [def](auto& r) { return r.readBitDoubleWithDefault(def); });
  }
  // The partial forms patch the default's bytes: a value differing in its low bytes only costs
  // 2 + 32 bits, one differing in bytes 4 and 5 as well 2 + 48.
  double def = 100.0, low, mid;
  OdUInt8 bytes[8];
  std::memcpy(bytes, &def, 8);
  bytes[0] ^= 0x55;
  std::memcpy(&low, bytes, 8);
  bytes[4] ^= 0x11;
  std::memcpy(&mid, bytes, 8);
  DwgBitWriter w;
  w.writeBitDoubleWithDefault(low, def);
  EXPECT_EQ(w.bitSize(), 34u);
  w.writeBitDoubleWithDefault(mid, def);
  EXPECT_EQ(w.bitSize(), 34u + 50u);
}

TEST(DwgBitStream, ThicknessAndExtrusionDependOnVersion) {
  for (int version : {int(OdDb::vAC14), int(OdDb::vAC15)}) {
    DwgBitWriter w(version);
    w.writeThickness(0.0);
    w.writeThickness(2.5);
    w.writeExtrusion(OdGeVector3d(0, 0, 1));
    w.writeExtrusion(OdGeVector3d(0.6, 0, 0.8));
    DwgBitReader r = readerOf(w);
    EXPECT_EQ(r.readThickness(), 0.0);
    EXPECT_EQ(r.readThickness(), 2.5);
    const OdGeVector3d z = r.readExtrusion();
    EXPECT_EQ(z.z, 1.0);
    const OdGeVector3d v = r.readExtrusion();
    EXPECT_EQ(v.x, 0.6);
    EXPECT_EQ(r.bitsLeft(), 0u);
    // R2000 stores the defaults in a single bit each.
    if (version == OdDb::vAC15) {
      EXPECT_EQ(w.bitSize(), 1u + (1u + 66u) + 1u + (1u + 66u + 2u + 66u));
    }
  }
}

TEST(DwgBitStream, PointsRoundTrip) {
  DwgBitWriter w;
  w.writeBit(true);
  w.writeRawPoint2d(OdGePoint2d(1.5, -2));
  w.writeRawPoint3d(OdGePoint3d(0, 1, 1e10));
  w.writeBitPoint2d(OdGePoint2d(0, 1));
  w.writeBitPoint3d(OdGePoint3d(-3, 0, 1));
  DwgBitReader r = readerOf(w);
  r.readBit();
  EXPECT_EQ(r.readRawPoint2d().x, 1.5);
  EXPECT_EQ(r.readRawPoint3d().z, 1e10);
  EXPECT_EQ(r.readBitPoint2d().y, 1.0);
  EXPECT_EQ(r.readBitPoint3d().x, -3.0);
  EXPECT_EQ(r.bitsLeft(), 0u);
}

TEST(DwgBitStream, ColoursByVersion) {
  DwgColor index;
  index.index = 7;
  DwgColor trueColour;
  trueColour.index = 0;
  trueColour.hasRgb = true;
  trueColour.rgb = 0xC2102030;
  trueColour.nameFlags = 3;
  trueColour.colorName = OdString(u"RAL 3020");
  trueColour.bookName = OdString(u"RAL CLASSIC");
  DwgColor entity;
  entity.index = 256;
  entity.hasRgb = true;
  entity.rgb = 0xC2FF0000;
  entity.hasTransparency = true;
  entity.transparency = 0x0200007F;
  entity.hasBookReference = true;

  for (int version : {int(OdDb::vAC18), int(OdDb::vAC21)}) {
    DwgBitWriter w(version);
    w.writeCmColor(index);
    w.writeCmColor(trueColour);
    w.writeEnColor(entity);
    DwgBitReader r = readerOf(w);
    DwgColor back = r.readCmColor();
    EXPECT_EQ(back.index, 7);
    EXPECT_EQ(r.readCmColor(), trueColour);
    EXPECT_EQ(r.readEnColor(), entity);
    EXPECT_EQ(r.bitsLeft(), 0u);
  }
  // Before R2004 a colour is its index alone.
  DwgBitWriter old(OdDb::vAC15);
  old.writeCmColor(trueColour);
  old.writeEnColor(entity);
  EXPECT_EQ(old.bitSize(), 2u + 2u);  // 0 and 256 each fit in the two-bit code
}

TEST(DwgBitStream, TextByVersionAndCodePage) {
  const OdString text(u"Ä-\u00e9 x");
  DwgBitWriter w8(OdDb::vAC15);
  w8.setCodePage(CP_ANSI_1252);
  w8.writeText(text);
  DwgBitReader r8 = readerOf(w8);
  r8.setCodePage(CP_ANSI_1252);
  EXPECT_EQ(r8.readText(), text);
  EXPECT_EQ(w8.bitSize(), 2u + 8u + 5u * 8u);  // one byte a character

  const OdString wide(u"\u6587\u5b57 \U0001F600");
  DwgBitWriter w16(OdDb::vAC21);
  w16.writeText(wide);
  w16.writeText(OdString());
  DwgBitReader r16 = readerOf(w16);
  EXPECT_EQ(r16.readText(), wide);
  EXPECT_EQ(r16.readText(), OdString());
  EXPECT_EQ(r16.bitsLeft(), 0u);

  // A stored trailing zero is not part of the text.
  DwgBitWriter padded(OdDb::vAC15);
  padded.writeBitShort(3);
  padded.writeBytes("ab\0", 3);
  DwgBitReader rp = readerOf(padded);
  EXPECT_EQ(rp.readText(), OdString(u"ab"));

  // 8-bit texts keep what their code page lacks as escapes; the text read holds the characters.
  DwgBitWriter escaped(OdDb::vAC15);
  const char kEscaped[] = "\\A1;\\U+22052.5 \\M+5CEC4";
  escaped.writeBitShort(OdInt16(sizeof kEscaped - 1));
  escaped.writeBytes(kEscaped, sizeof kEscaped - 1);
  DwgBitReader re = readerOf(escaped);
  re.setCodePage(CP_ANSI_1252);
  EXPECT_EQ(re.readText(), OdString(u"\\A1;\u22052.5 \u6587"));
}

TEST(DwgBitStream, HandleReferences) {
  // Values of every length from none to eight bytes (the short ones come out of one word read).
  const std::vector<DwgHandleRef> refs = {
      {2, 0}, {3, 0x1F}, {4, 0x100}, {5, 0xFFFFFFFFFFFFFFFFull}, {6, 0}, {8, 0}, {0xA, 5}, {0xC, 5},
      {3, 0x10000}, {4, 0xFEDCBA98}, {5, 0x100000000ull}, {2, 0xFFFFFFFFFFFFull},
      {3, 0x1000000000000ull}, {4, 0x123456789ABCDEull}};
  DwgBitWriter w;
  for (const auto& ref : refs) {
    w.writeBit(false);
    w.writeHandle(ref);
  }
  DwgBitReader r = readerOf(w);
  for (const auto& ref : refs) {
    r.readBit();
    EXPECT_EQ(r.readHandle(), ref);
  }
  EXPECT_EQ((DwgHandleRef{6, 0}.absolute(0x10)), 0x11u);
  EXPECT_EQ((DwgHandleRef{8, 0}.absolute(0x10)), 0xFu);
  EXPECT_EQ((DwgHandleRef{0xA, 5}.absolute(0x10)), 0x15u);
  EXPECT_EQ((DwgHandleRef{0xC, 5}.absolute(0x10)), 0xBu);
  EXPECT_EQ((DwgHandleRef{4, 0x33}.absolute(0x10)), 0x33u);
  EXPECT_THROW((DwgHandleRef{0x7, 1}.absolute(0x10)), OdError);
  // A handle claiming more than eight bytes is corrupt.
  const OdUInt8 tooLong[] = {0x59, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  DwgBitReader bad(tooLong, sizeof tooLong);
  try {
    bad.readHandle();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);
  }
}

// A handle's value of every length, none included, at every bit offset: the short form's value
// comes out of one shifted word, with no branch for the empty value.
TEST(DwgBitStream, HandlesOfEveryLengthReadAtEveryOffset) {
  for (unsigned offset = 0; offset < 8; ++offset) {
    for (unsigned bytes = 0; bytes <= 6; ++bytes) {
      const OdUInt64 value = bytes ? (OdUInt64(0x81) << (8 * (bytes - 1))) | 0x7E : 0;
      DwgBitWriter w;
      if (offset) w.writeBits(0x55, offset);
      w.writeHandle({4, value});
      w.writeRawLong(-1);  // room after the handle: the one-word read
      DwgBitReader r = readerOf(w);
      if (offset) r.readBits(offset);
      EXPECT_EQ(r.readHandle(), (DwgHandleRef{4, value}))
          << "offset " << offset << " bytes " << bytes;
      EXPECT_EQ(r.readRawLong(), -1);
    }
  }
}

TEST(DwgBitStream, KnownEncodings) {
  // Modular char 0x82 0x01: 2 + (1 << 7).
  const OdUInt8 mc[] = {0x82, 0x01, 0xE9, 0x17, 0x41};
  DwgBitReader r(mc, sizeof mc);
  EXPECT_EQ(r.readModularChar(), 130u);
  EXPECT_EQ(r.readModularChar(), 0xE9u - 0x80 + (0x17u << 7));
  EXPECT_EQ(r.readSignedModularChar(), -1);
  // Modular short 0x31F4 0x8000 words: low 15 bits first.
  const OdUInt8 ms[] = {0x31, 0xF4, 0x02, 0x00};
  DwgBitReader rs(ms, sizeof ms);
  EXPECT_EQ(rs.readModularShort(), 0x7431u + (2u << 15));
  // Bit short codes: 10 is 0, 11 is 256, 01 then a byte.
  const OdUInt8 bs[] = {0b10110101, 0b00000000};
  DwgBitReader rb(bs, sizeof bs);
  EXPECT_EQ(rb.readBitShort(), 0);
  EXPECT_EQ(rb.readBitShort(), 256);
  EXPECT_EQ(rb.readBitShort(), 0x40);
  // Bit long code 11 and bit double code 11 are not used by the format.
  const OdUInt8 unused[] = {0xFF};
  DwgBitReader ru(unused, 1);
  EXPECT_THROW(ru.readBitLong(), OdError);
  DwgBitReader rd(unused, 1);
  EXPECT_THROW(rd.readBitDouble(), OdError);
}

TEST(DwgBitStream, ReadsStopAtTheBitLimit) {
  const OdUInt8 data[16] = {};
  const std::vector<std::function<void(DwgBitReader&)>> reads = {
      [](auto& r) { r.readRawDouble(); },   [](auto& r) { r.readRawLong(); },
      [](auto& r) { r.readBitDouble(); },   [](auto& r) { r.readText(); },
      [](auto& r) { r.readHandle(); },      [](auto& r) { r.readBits(17); },
      [](auto& r) { OdUInt8 b[3]; r.readBytes(b, 3); }, [](auto& r) { r.setBitPosition(17); }};
  for (const auto& read : reads) {
    DwgBitReader r(data, sizeof data, OdDb::vAC15, "object 2A");
    r.setBitLimit(16);
    r.readBits(7);  // 9 bits left: none of the reads above fits
    try {
      read(r);
      read(r);
      FAIL() << "read past the limit";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eEndOfFile);
      EXPECT_NE(std::string(e.what()).find("object 2A"), std::string::npos);
    }
  }
  // A text whose stored length exceeds what is left fails before allocating it.
  const OdUInt8 longText[] = {0x00, 0xFF, 0xFF};  // BS code 00, raw 0xFFFF (bits shifted by 2)
  DwgBitReader r(longText, sizeof longText, OdDb::vAC21);
  EXPECT_THROW(r.readText(), OdError);
  // The limit cannot be widened beyond the data.
  DwgBitReader small(data, 2);
  EXPECT_THROW(small.setBitLimit(17), OdError);
  // Endless modular forms are corrupt.
  const OdUInt8 endless[12] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  DwgBitReader rm(endless, sizeof endless);
  EXPECT_THROW(rm.readModularChar(), OdError);
  DwgBitReader rms(endless, sizeof endless);
  EXPECT_THROW(rms.readModularShort(), OdError);
}

TEST(DwgBitReader, UnalignedByteRunsOfEveryLengthReadBackWithAndWithoutRoomAfter) {
  // Runs are taken eight bytes a step while the buffer has a byte past them, the rest a few
  // bytes at a time: every bit offset and length, in a buffer that ends with the run and in
  // one with bytes after it, looked at ahead and then read.
  std::vector<OdUInt8> run(40);
  for (std::size_t i = 0; i < run.size(); ++i) run[i] = OdUInt8(0x9D * (i + 1));
  for (unsigned offset = 1; offset < 8; ++offset) {
    for (std::size_t length = 0; length <= run.size(); ++length) {
      DwgBitWriter w;
      w.writeBits(0x55, offset);
      w.writeBytes(run.data(), length);
      for (const std::size_t slack : {std::size_t(0), std::size_t(16)}) {
        std::vector<OdUInt8> data = w.bytes();
        data.resize(data.size() + slack, 0xFF);
        DwgBitReader r(data.data(), w.bytes().size());
        r.setBitLimit(w.bitSize());
        r.readBits(offset);
        // Looked at ahead first, asking for more than is left: the run alone, left unread.
        std::vector<OdUInt8> ahead(length + 3);
        ASSERT_EQ(r.peekBytes(ahead.data(), ahead.size()), length);
        EXPECT_TRUE(std::equal(run.begin(), run.begin() + std::ptrdiff_t(length), ahead.begin()));
        EXPECT_EQ(r.bitPosition(), offset);
        std::vector<OdUInt8> back(length);
        r.readBytes(back.data(), length);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), run.begin()))
            << "offset " << offset << " length " << length << " slack " << slack;
        EXPECT_EQ(r.bitPosition(), w.bitSize());
      }
    }
  }
}

TEST(DwgCrc, KnownValues) {
  const OdUInt8 check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(dwgCrc16(0, check, 9), 0xBB3D);  // CRC-16/ARC check value
  EXPECT_EQ(dwgCrc32(0, check, 9), 0xCBF43926u);
  // The page sum: Adler-32 with the modulus 0xFFF1 and both halves starting at 0.
  EXPECT_EQ(dwgPageChecksum(0, check, 9), OdUInt32(0x0915) << 16 | 0x01DD);
  // Seeding continues a sum: two halves give the sum of the whole.
  EXPECT_EQ(dwgPageChecksum(dwgPageChecksum(0, check, 4), check + 4, 5), dwgPageChecksum(0, check, 9));
  EXPECT_EQ(dwgCrc16(dwgCrc16(kDwgCrcSeed, check, 4), check + 4, 5), dwgCrc16(kDwgCrcSeed, check, 9));
}

TEST(DwgCrc, Crc16AgreesWithTheBitwiseDefinitionAtEveryLength) {
  // Long records take a different path than short ones: every length around the block size
  // and its multiples, odd seeds and every byte value, against the definition bit by bit.
  const auto bitwise = [](OdUInt16 crc, const std::vector<OdUInt8>& bytes) {
    for (OdUInt8 byte : bytes) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit) crc = OdUInt16((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
  };
  std::vector<OdUInt8> bytes;
  OdUInt32 state = 12345;
  for (std::size_t size = 0; size <= 300; ++size) {
    for (const OdUInt16 seed : {OdUInt16(0), kDwgCrcSeed, OdUInt16(0xFFFF)}) {
      EXPECT_EQ(dwgCrc16(seed, bytes.data(), bytes.size()), bitwise(seed, bytes))
          << "size " << size << " seed " << seed;
    }
    state = state * 1103515245u + 12345u;
    bytes.push_back(OdUInt8(state >> 16));
  }
  const std::vector<OdUInt8> ones(64, 0xFF);
  EXPECT_EQ(dwgCrc16(kDwgCrcSeed, ones.data(), ones.size()), bitwise(kDwgCrcSeed, ones));
}

TEST(DwgCrc, PageChecksumOfLongRunsMatchesTheByteByByteSum) {
  // Runs longer than the reduction step, with bytes at their largest (the sums' worst case)
  // and mixed, seeded near the modulus: the summing in runs gives the sum of the definition.
  const auto byteByByte = [](OdUInt32 seed, const std::vector<OdUInt8>& bytes) {
    OdUInt64 sum1 = seed & 0xFFFF, sum2 = seed >> 16;
    for (OdUInt8 byte : bytes) {
      sum1 = (sum1 + byte) % 0xFFF1;
      sum2 = (sum2 + sum1) % 0xFFF1;
    }
    return OdUInt32(sum2 << 16 | sum1);
  };
  std::vector<OdUInt8> full(3 * 0x15B0 + 17, 0xFF);
  std::vector<OdUInt8> mixed(full.size());
  for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] = OdUInt8(i * 131 + (i >> 7));
  for (const auto* bytes : {&full, &mixed})
    for (OdUInt32 seed : {0u, 0xFFF0FFF0u, 0x1234ABCDu})
      EXPECT_EQ(dwgPageChecksum(seed, bytes->data(), bytes->size()), byteByByte(seed, *bytes));
}

TEST(DwgBitStream, StringStreamIsFoundFromTheEnd) {
  // Main data, the strings, their size in bits, then the flag bit.
  DwgBitWriter small(OdDb::vAC21);
  small.writeBits(0b101, 3);
  small.writeText(OdString(u"ab"));
  small.writeRawShort(42);
  small.writeBit(true);
  DwgStringStream found;
  ASSERT_TRUE(dwgFindStringStream(readerOf(small), small.bitSize(), found));
  EXPECT_EQ(found.start, 3u);
  EXPECT_EQ(found.end, 45u);
  DwgBitReader texts = readerOf(small);
  texts.setBitPosition(found.start);
  EXPECT_EQ(texts.readText(), OdString(u"ab"));

  // Beyond 0x7FFF bits the size takes a second word, stored before the first.
  DwgBitWriter large(OdDb::vAC21);
  large.writeBit(false);
  const std::vector<OdUInt8> filler(5000, 0xAB);
  large.writeBytes(filler.data(), filler.size());
  const OdUInt64 bits = 5000 * 8;
  large.writeRawShort(OdInt16(bits >> 15));
  large.writeRawShort(OdInt16(0x8000 | (bits & 0x7FFF)));
  large.writeBit(true);
  ASSERT_TRUE(dwgFindStringStream(readerOf(large), large.bitSize(), found));
  EXPECT_EQ(found.start, 1u);
  EXPECT_EQ(found.end, 1u + bits);

  // No flag, no stream; a size larger than the data is corrupt.
  DwgBitWriter none(OdDb::vAC21);
  none.writeBits(0, 20);
  EXPECT_FALSE(dwgFindStringStream(readerOf(none), none.bitSize(), found));
  DwgBitWriter lying(OdDb::vAC21);
  lying.writeRawShort(0x7000);
  lying.writeBit(true);
  EXPECT_THROW(dwgFindStringStream(readerOf(lying), lying.bitSize(), found), OdError);
}

// An object's reader may load whole words past its record (the rest of the object data) for
// speed: the values (a handle, a raw double, a run of bytes, all unaligned) still come from the
// record's bits alone, and reads still stop at its end.
TEST(DwgBitStream, ObjectReaderStaysInItsRecordWhenWordsReachBeyond) {
  DwgBitWriter w;
  w.writeBit(true);  // every value unaligned
  w.writeHandle({5, 0x1234567});
  w.writeRawDouble(-2.5);
  w.writeRawShort(0x1357);
  const OdUInt8 run[19] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0xFE};
  w.writeBytes(run, sizeof run);  // unaligned bytes: read in several word-sized pieces
  const std::size_t recordBytes = w.bytes().size();
  std::vector<OdUInt8> data = w.bytes();
  data.resize(recordBytes + 24, 0xFF);  // the next record's bytes, all ones
  DwgBitReader r =
      DwgBitReader::forObject(data.data(), recordBytes, OdDb::vAC15, 0x2A, data.size());
  r.setBitLimit(w.bitSize());
  EXPECT_TRUE(r.readBit());
  EXPECT_EQ(r.readHandle(), (DwgHandleRef{5, 0x1234567}));
  EXPECT_TRUE(sameBits(r.readRawDouble(), -2.5));
  EXPECT_EQ(r.readRawShort(), 0x1357);
  OdUInt8 back[sizeof run] = {};
  r.readBytes(back, sizeof back);
  EXPECT_EQ(std::memcmp(back, run, sizeof run), 0);
  try {
    r.readBits(3);
    FAIL() << "read past the record";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eEndOfFile);
    EXPECT_NE(std::string(e.what()).find("object 2A"), std::string::npos);
  }
  // Its limit cannot be widened into the bytes it may only load.
  EXPECT_THROW(r.setBitLimit(OdUInt64(recordBytes + 1) * 8), OdError);
}

// A raw double and a DD defaulting to it, as the point pairs of R2000+ keep each coordinate:
// every code of the DD at every bit offset, inside and beyond the loadable words, reads as the
// two separate forms do, and a record cut anywhere in it fails as they do.
TEST(DwgBitStream, RawDoubleAndDefaultedReadsAsItsTwoForms) {
  const double first = 100.0;
  double lowPatched, midPatched;
  OdUInt8 bytes[8];
  std::memcpy(bytes, &first, 8);
  bytes[0] ^= 0x5A;
  bytes[3] ^= 0x81;
  std::memcpy(&lowPatched, bytes, 8);
  bytes[4] ^= 0x11;
  bytes[5] ^= 0xF0;
  std::memcpy(&midPatched, bytes, 8);
  const double seconds[] = {first, lowPatched, midPatched, -2.5e-7};  // codes 0, 1, 2, 3
  for (const double second : seconds) {
    for (unsigned lead = 0; lead < 8; ++lead) {
      DwgBitWriter w;
      for (unsigned i = 0; i < lead; ++i) w.writeBit(i % 2 == 0);
      w.writeRawDouble(first);
      w.writeBitDoubleWithDefault(second, first);
      const OdUInt64 endBit = w.bitSize();
      std::vector<OdUInt8> data = w.bytes();
      for (const std::size_t beyond : {std::size_t(0), std::size_t(24)}) {
        std::vector<OdUInt8> loadable = data;
        loadable.resize(data.size() + beyond, 0xFF);  // the next record's bytes
        for (OdUInt64 limit = lead; limit <= endBit; ++limit) {
          const auto readerAt = [&] {
            DwgBitReader r = DwgBitReader::forObject(loadable.data(), data.size(), OdDb::vAC15,
                                                     0x2A, loadable.size());
            r.setBitLimit(limit);
            r.setBitPosition(lead);
            return r;
          };
          DwgBitReader pairReader = readerAt();
          DwgBitReader formsReader = readerAt();
          double a = 0, b = 0;
          bool pairFailed = false, formsFailed = false;
          try {
            pairReader.readRawDoubleAndDefaulted(a, b);
          } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eEndOfFile);
            pairFailed = true;
          }
          double c = 0, d = 0;
          try {
            c = formsReader.readRawDouble();
            d = formsReader.readBitDoubleWithDefault(c);
          } catch (const OdError&) {
            formsFailed = true;
          }
          ASSERT_EQ(pairFailed, formsFailed) << "lead " << lead << " limit " << limit;
          EXPECT_EQ(pairFailed, limit < endBit);
          if (pairFailed) continue;
          EXPECT_TRUE(sameBits(a, first));
          EXPECT_TRUE(sameBits(b, second)) << b << " for " << second << " lead " << lead;
          EXPECT_TRUE(sameBits(c, a) && sameBits(d, b));
          EXPECT_EQ(pairReader.bitPosition(), endBit);
          EXPECT_EQ(formsReader.bitPosition(), endBit);
        }
      }
    }
  }
}

// The compressed forms an object's fields are mostly made of (BS, BL, BD) take their code and
// value out of one word where the buffer has one: every code at every bit offset, inside and
// beyond the loadable words, reads its value and ends where the value ends, and a record cut
// anywhere in it fails with eEndOfFile, never reading the bytes past the limit.
TEST(DwgBitStream, CompressedFormsReadEveryCodeAtEveryOffsetAndStopAtTheLimit) {
  struct Case {
    const char* name;
    std::function<void(DwgBitWriter&)> write;
    std::function<double(DwgBitReader&)> read;
    double expected;
  };
  const std::vector<Case> cases = {
      {"BS raw", [](DwgBitWriter& w) { w.writeBitShort(-12345); },
       [](DwgBitReader& r) { return double(r.readBitShort()); }, -12345},
      {"BS byte", [](DwgBitWriter& w) { w.writeBitShort(200); },
       [](DwgBitReader& r) { return double(r.readBitShort()); }, 200},
      {"BS 0", [](DwgBitWriter& w) { w.writeBitShort(0); },
       [](DwgBitReader& r) { return double(r.readBitShort()); }, 0},
      {"BS 256", [](DwgBitWriter& w) { w.writeBitShort(256); },
       [](DwgBitReader& r) { return double(r.readBitShort()); }, 256},
      {"BL raw", [](DwgBitWriter& w) { w.writeBitLong(-70000001); },
       [](DwgBitReader& r) { return double(r.readBitLong()); }, -70000001},
      {"BL byte", [](DwgBitWriter& w) { w.writeBitLong(255); },
       [](DwgBitReader& r) { return double(r.readBitLong()); }, 255},
      {"BL 0", [](DwgBitWriter& w) { w.writeBitLong(0); },
       [](DwgBitReader& r) { return double(r.readBitLong()); }, 0},
      {"BD raw", [](DwgBitWriter& w) { w.writeBitDouble(-2.5e-7); },
       [](DwgBitReader& r) { return r.readBitDouble(); }, -2.5e-7},
      {"BD 1", [](DwgBitWriter& w) { w.writeBitDouble(1.0); },
       [](DwgBitReader& r) { return r.readBitDouble(); }, 1.0},
      {"BD 0", [](DwgBitWriter& w) { w.writeBitDouble(0.0); },
       [](DwgBitReader& r) { return r.readBitDouble(); }, 0.0},
  };
  for (const Case& c : cases) {
    for (unsigned lead = 0; lead < 8; ++lead) {
      DwgBitWriter w;
      for (unsigned i = 0; i < lead; ++i) w.writeBit(i % 2 == 0);
      c.write(w);
      const OdUInt64 endBit = w.bitSize();
      for (const std::size_t beyond : {std::size_t(0), std::size_t(24)}) {
        std::vector<OdUInt8> loadable = w.bytes();
        loadable.resize(w.bytes().size() + beyond, 0xFF);  // the next record's bytes
        for (OdUInt64 limit = lead; limit <= endBit; ++limit) {
          DwgBitReader r = DwgBitReader::forObject(loadable.data(), w.bytes().size(), OdDb::vAC15,
                                                   0x2A, loadable.size());
          r.setBitLimit(limit);
          r.setBitPosition(lead);
          try {
            const double value = c.read(r);
            EXPECT_EQ(limit, endBit) << c.name << " read with its value cut, lead " << lead;
            EXPECT_TRUE(sameBits(value, c.expected)) << c.name << " lead " << lead;
            EXPECT_EQ(r.bitPosition(), endBit) << c.name << " lead " << lead;
          } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eEndOfFile) << c.name;
            EXPECT_LT(limit, endBit) << c.name << " failed whole, lead " << lead;
          }
        }
      }
    }
  }
  // The unused code 3 of BL and BD is corrupt data, once its two bits are there.
  for (const auto& read :
       {std::function<void(DwgBitReader&)>([](DwgBitReader& r) { r.readBitLong(); }),
        std::function<void(DwgBitReader&)>([](DwgBitReader& r) { r.readBitDouble(); })}) {
    DwgBitWriter w;
    w.writeBit(true);
    w.writeBits(3, 2);
    std::vector<OdUInt8> loadable = w.bytes();
    loadable.resize(loadable.size() + 24, 0);
    DwgBitReader r = DwgBitReader::forObject(loadable.data(), w.bytes().size(), OdDb::vAC15, 0x2A,
                                             loadable.size());
    r.setBitLimit(w.bitSize());
    r.readBit();
    try {
      read(r);
      FAIL() << "code 3 read as a value";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eDwgNeedsRecovery);
    }
    r.setBitPosition(1);
    r.setBitLimit(2);
    try {
      read(r);
      FAIL() << "code 3 cut short read as a value";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eEndOfFile);
    }
  }
}
