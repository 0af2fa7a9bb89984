// Damaged DXF drawings loaded whole into a database: a drawing cut at any section boundary, or
// carrying absurd counts, ends in a clear error of the normal read and a recovered database,
// never a crash, a hang or a huge allocation.
#include <string>

#include "DxfReadTestSupport.h"

using namespace dxfread;

namespace {

class HostileDxfLoad : public DxfReadTest {};

// Every way the drawing can stop early at a section boundary, for a drawing of each kind (R12,
// R2000 with CLASSES, R2018 with every section).
TEST_F(HostileDxfLoad, CutAtEverySectionBoundaryRecovers) {
  for (const char* name : {"r12/Leader.dxf", "2000/TS1.dxf", "sample_2018.dxf"}) {
    const std::string data = fileBytes(corpusPath(name));
    if (data.empty()) GTEST_SKIP() << "no corpus";
    SCOPED_TRACE(name);
    int cuts = 0;
    for (const char* mark : {"\nSECTION", "\nENDSEC"}) {
      for (std::size_t at = data.find(mark); at != std::string::npos; at = data.find(mark, at + 1)) {
        const std::string part = data.substr(0, at + 1);  // ends after a group-code line "0"
        SCOPED_TRACE(at);
        kxdump::ReadResult r = read(part);
        EXPECT_TRUE(r.recovered) << "a cut drawing must not pass a normal read";
        EXPECT_FALSE(r.normalError.empty());
        ++cuts;
      }
    }
    EXPECT_GT(cuts, 4);
  }
}

// Counts are what the file says, not what it holds: none of them may size an allocation or
// drive a loop past the records that are there.
TEST_F(HostileDxfLoad, AbsurdCountsCostNothing) {
  struct Case {
    const char* what;
    int code;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"table record count", 70, "2", "2147483647"},
      {"negative table record count", 70, "2", "-2147483648"},
      {"record count beyond 64 bits", 70, "2", "99999999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Groups groups = smallDrawing();
    bool replaced = false;
    for (auto& g : groups)
      if (!replaced && g.first == c.code && g.second == c.from) g.second = c.to, replaced = true;
    ASSERT_TRUE(replaced);
    kxdump::ReadResult r = read(dxfText(groups));
    EXPECT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
  }
}

}  // namespace
