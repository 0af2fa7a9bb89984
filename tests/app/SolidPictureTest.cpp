// 3D solids reach the picture as their edges through the modeler; one whose model the modeler
// cannot read draws nothing and is counted as not drawn.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/app/ConverterFixture.h"
#include "tests/app/SolidSatFixture.h"

namespace {

namespace fs = std::filesystem;

std::string solidDrawing(const std::string& sat) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\n3DSOLID\n8\n0\n100\nAcDbEntity\n100\nAcDbModelerGeometry\n70\n1\n" +
         kxtest::satGroups(sat) + "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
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
  convert(solidDrawing(kxtest::boxSat(10, 20, 30)));
  EXPECT_EQ(converter().notDrawn(), "");
}

TEST_F(SolidPictureTest, ASolidWhoseModelCannotBeReadIsCountedAsNotDrawn) {
  convert(solidDrawing("700 0 1 0\nthis is no model at all\nEnd-of-ACIS-data\n"));
  EXPECT_EQ(converter().notDrawn(), "1 3D solid");
}

}  // namespace
