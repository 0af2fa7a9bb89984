// The helper process's side of DgnModelProcess: what the program does when started again to
// read the design model of one DGN file.
#include <sys/stat.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "app/DgnModelProcess.h"
#include "app/DgnUnderlayContent.h"
#include "app/GdalLibrary.h"
#include "app/PdfPageHelper.h"
#include "platform/kernel/OdHelperProcess.h"

namespace {

// Elements nest (complex chains and shapes, cells) at most this deep in what the driver gives.
constexpr int kDgnDeepestGeometry = 16;
constexpr char kDgnMemoryName[] = "/vsimem/kestrix-underlay.dgn";

// The first pen colour of an element's style ("PEN(c:#RRGGBB,...)", or a brush's "fc:#"), as
// the driver writes it from the file's colour table.
std::uint32_t styleColour(const char* style) {
  if (style == nullptr) return kDgnLineColourUnset;
  const char* colour = std::strstr(style, "c:#");
  if (colour == nullptr) return kDgnLineColourUnset;
  char hex[7] = {};
  std::memcpy(hex, colour + 3, 6);
  char* end = nullptr;
  const unsigned long value = std::strtoul(hex, &end, 16);
  return end == hex + 6 ? std::uint32_t(value) : kDgnLineColourUnset;
}

class DgnAnswerWriter {
 public:
  explicit DgnAnswerWriter(const GdalApi& gdal) : m_gdal(gdal) { m_bytes.append("KXDG", 4); }

  // False past the bounds of a model.
  bool addGeometry(GdalGeometryHandle geometry, std::uint32_t colour, int depth) {
    if (geometry == nullptr) return true;
    if (depth > kDgnDeepestGeometry) return false;
    const int parts = m_gdal.geometryCount(geometry);
    if (parts > 0) {
      for (int i = 0; i < parts; ++i)
        if (!addGeometry(m_gdal.subGeometry(geometry, i), colour, depth + 1)) return false;
      return true;
    }
    const int count = m_gdal.pointCount(geometry);
    if (count <= 0) return true;
    if (++m_lines > kDgnModelMaxLines || std::uint64_t(count) > kDgnModelMaxPoints - m_points)
      return false;
    m_points += std::uint64_t(count);
    put(colour);
    put(std::uint32_t(count));
    for (int i = 0; i < count; ++i) {
      put(m_gdal.pointX(geometry, i));
      put(m_gdal.pointY(geometry, i));
    }
    return true;
  }
  const std::string& bytes() const { return m_bytes; }

 private:
  template <typename T>
  void put(const T& value) {
    m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
  }

  const GdalApi& m_gdal;
  std::string m_bytes;
  std::uint64_t m_lines = 0;
  std::uint64_t m_points = 0;
};

}  // namespace

int runDgnModelHelper(char** arguments) {
  char* end = nullptr;
  const long long memoryBytes = std::strtoll(arguments[0], &end, 10);
  if (end == arguments[0] || *end != '\0' || memoryBytes < kPdfPageLeastMemoryBytes ||
      memoryBytes > kPdfPageMemoryBytes)
    return kPdfPageHelperFailed;
  odLimitHelper(kPdfPageSeconds, memoryBytes);
  struct stat status {};
  if (::fstat(0, &status) != 0 || status.st_size < 4 || status.st_size > kMaxDgnUnderlayBytes)
    return kPdfPageHelperFailed;
  // The library keeps the bytes as its in-memory file for as long as the process lives.
  auto* dgn = static_cast<unsigned char*>(std::malloc(std::size_t(status.st_size)));
  if (dgn == nullptr) return kOdHelperOutOfMemory;
  if (!odReadAllAt(0, dgn, std::size_t(status.st_size), 0)) return kPdfPageHelperFailed;
  const GdalApi* gdal = gdalLibrary();
  if (gdal == nullptr) return kPdfPageHelperFailed;
  gdal->allRegister();
  if (gdal->fileFromMemBuffer(kDgnMemoryName, dgn, std::uint64_t(status.st_size), 0) == nullptr)
    return kPdfPageHelperFailed;
  // The DGN driver alone: bytes that are no DGN file are refused, not tried by other readers.
  const char* const drivers[] = {"DGN", nullptr};
  GdalDatasetHandle dataset =
      gdal->openEx(kDgnMemoryName, kGdalOpenVector, drivers, nullptr, nullptr);
  if (dataset == nullptr || gdal->layerCount(dataset) < 1) return kPdfPageHelperFailed;
  DgnAnswerWriter answer(*gdal);
  GdalLayerHandle layer = gdal->layer(dataset, 0);
  if (layer == nullptr) return kPdfPageHelperFailed;
  while (GdalFeatureHandle feature = gdal->nextFeature(layer)) {
    const bool kept = answer.addGeometry(gdal->featureGeometry(feature),
                                         styleColour(gdal->featureStyle(feature)), 0);
    gdal->destroyFeature(feature);
    if (!kept) return kOdHelperOutOfMemory;
  }
  // Nothing is freed: the process ends with the answer written.
  return odWriteAll(1, answer.bytes().data(), answer.bytes().size()) ? 0 : kPdfPageHelperFailed;
}
