// 3D solids reach the picture as their edges through the modeler; one whose model the modeler
// cannot read draws nothing and is counted as not drawn.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "modeler/model/AcisFile.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/app/ConverterFixture.h"

namespace {

namespace fs = std::filesystem;

// SAT text as DXF files carry it: each line a group 1, each byte from 0x21 to 0x7E stored as 159
// minus the byte, a caret written "^ ".
std::string satGroups(const std::string& sat) {
  std::string groups, line;
  const auto flush = [&] {
    if (!line.empty()) groups += "1\n" + line + "\n";
    line.clear();
  };
  for (char c : sat) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == '\n' || b == '\r') {
      flush();
      continue;
    }
    const char stored = b >= 0x21 && b <= 0x7E ? char(159 - b) : char(b);
    line += stored;
    if (stored == '^') line += ' ';
  }
  flush();
  return groups;
}

std::string boxSat() {
  ACIS::File file;
  file.buildBox(10, 20, 30);
  auto out = OdMemoryStream::createNew();
  file.writeStream(*out, ACIS::kTypeWordSat | 700, true);
  std::string text(std::size_t(out->length()), '\0');
  out->rewind();
  out->getBytes(text.data(), OdUInt32(text.size()));
  return text;
}

std::string solidDrawing(const std::string& sat) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\n3DSOLID\n8\n0\n100\nAcDbEntity\n100\nAcDbModelerGeometry\n70\n1\n" +
         satGroups(sat) + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
}

class SolidPictureTest : public kxtest::ConverterFixture {
 protected:
  void convert(const std::string& drawing) {
    const std::string input = dir.write("solid.dxf", drawing);
    converter().OutputFolder = (dir.path() / "out").string();
    fs::create_directories(dir.path() / "out");
    std::string name = (dir.path() / "out" / "solid").string();
    ASSERT_TRUE(converter().convertFile(input, name)) << converter().failureReason();
  }
};

TEST_F(SolidPictureTest, ASolidDrawsAsItsEdgesAndIsNotCounted) {
  convert(solidDrawing(boxSat()));
  EXPECT_EQ(converter().notDrawn(), "");
}

TEST_F(SolidPictureTest, ASolidWhoseModelCannotBeReadIsCountedAsNotDrawn) {
  convert(solidDrawing("700 0 1 0\nthis is no model at all\nEnd-of-ACIS-data\n"));
  EXPECT_EQ(converter().notDrawn(), "1 3D solid");
}

}  // namespace
