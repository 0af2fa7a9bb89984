// Shared by the DXF reading tests: the corpus files, small DXF texts built from groups, and a
// fixture with a started kernel.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "DbDump.h"
#include "tests/support/Corpus.h"

namespace dxfread {

// Every DXF file of the corpus, relative to its drawings folder, sorted.
std::vector<std::string> corpusDxfFiles();
std::string corpusPath(const std::string& relative);
std::string fileBytes(const std::string& path);

// An ASCII DXF text from (code, value) pairs.
using Groups = std::vector<std::pair<int, std::string>>;
std::string dxfText(const Groups& groups);
// The same groups as a binary DXF file: the sentinel, then each code (two bytes, or one byte
// with the 255 escape as files before R13 have them) and its value in the code's binary form.
std::string dxfBinary(const Groups& groups, bool oneByteCodes = false);

// A small R2000 drawing: layers "0" and "Walls", the two space blocks, a LINE and a CIRCLE in
// model space (handles 30 and 31), a named objects dictionary (C) holding "ACAD_GROUP" (D).
Groups smallDrawing();

class DxfReadTest : public ::testing::Test {
 protected:
  void SetUp() override { m_kernel = std::make_unique<kxdump::Kernel>(); }
  void TearDown() override { m_kernel.reset(); }
  kxdump::Kernel& kernel() { return *m_kernel; }
  kxdump::ReadResult read(const std::string& bytes) { return kxdump::readBytes(*m_kernel, bytes); }

 private:
  std::unique_ptr<kxdump::Kernel> m_kernel;
};

}  // namespace dxfread
