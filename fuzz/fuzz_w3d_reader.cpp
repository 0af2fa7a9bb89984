// Fuzzes the W3D opcode reader: a stream from outside is read into a sink that checks what it is
// handed: shells whose faces name only their own points and carry one attribute per entry,
// curves with as many knots as their degree and points ask, and finite values throughout.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include "dwfimport/W3dReader.h"

namespace {

void requireW3d(bool condition) {
  if (!condition) std::abort();
}

void requireFinite(const OdGePoint3d& p) {
  requireW3d(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

class CheckingW3dSink : public TD_DWF_IMPORT::W3dSink {
 public:
  void openSegment(const std::string&) override {
    requireW3d(++depth_ <= TD_DWF_IMPORT::W3dReader::kMaxSegmentDepth);
  }
  void closeSegment() override {
    if (depth_ > 0) --depth_;
  }
  void polypoint(char, std::span<const OdGePoint3d> points) override {
    for (const OdGePoint3d& p : points) requireFinite(p);
  }
  void nurbsCurve(const TD_DWF_IMPORT::W3dNurbsCurve& c) override {
    requireW3d(c.knots.size() == c.controlPoints.size() + static_cast<std::size_t>(c.degree) + 1);
    requireW3d(!c.rational || c.weights.size() == c.controlPoints.size());
  }
  void shell(const TD_DWF_IMPORT::W3dShell& s) override {
    std::size_t entries = 0;
    for (std::size_t p = 0; p < s.faces.size(); ++entries) {
      const std::size_t n =
          static_cast<std::size_t>(std::llabs(static_cast<long long>(s.faces[p])));
      requireW3d(p + n < s.faces.size());
      for (std::size_t i = 1; i <= n; ++i)
        requireW3d(s.faces[p + i] >= 0 &&
                   static_cast<std::size_t>(s.faces[p + i]) < s.points.size());
      p += n + 1;
    }
    requireW3d(!s.hasFaceAttributes ||
               (s.faceFlags.size() == entries && s.faceColors.size() == entries));
    for (const OdGePoint3d& p : s.points) requireFinite(p);
  }

 private:
  int depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckingW3dSink sink;
  try {
    TD_DWF_IMPORT::W3dReader(std::span<const std::uint8_t>(data, size), sink).read();
  } catch (const TD_DWF_IMPORT::W3dFormatError&) {
  }
  return 0;
}
