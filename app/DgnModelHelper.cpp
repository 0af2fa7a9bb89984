// The helper process's side of DgnModelProcess: what the program does when started again to
// read the design model of one DGN file.
#include <sys/stat.h>
#include <cmath>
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

// The first colour of an element's style ("PEN(c:#RRGGBB,...)", a brush's "fc:#"), as the
// driver writes it from the file's colour table.
std::uint32_t dgnStyleColour(const char* style) {
  if (style == nullptr) return kDgnLineColourUnset;
  const char* colour = std::strstr(style, "c:#");
  if (colour == nullptr) return kDgnLineColourUnset;
  char hex[7] = {};
  std::strncpy(hex, colour + 3, 6);  // stops at the style's end
  char* end = nullptr;
  const unsigned long value = std::strtoul(hex, &end, 16);
  return end == hex + 6 ? std::uint32_t(value) : kDgnLineColourUnset;
}

// What the label style of a text element says after its string, which the driver writes
// unquoted ("LABEL(t:"<text>",c:#ffffff,s:5.000g,f:...,a:30)"): its colour, its height in
// ground units (master units) and its angle in degrees. False for a style of another form.
struct DgnLabel {
  std::uint32_t colour = kDgnLineColourUnset;
  double height = 0.0;
  double degrees = 0.0;
};
bool readDgnLabel(const char* style, const std::string& text, DgnLabel& label) {
  static const char kHead[] = "LABEL(t:\"";
  if (style == nullptr || std::strncmp(style, kHead, sizeof kHead - 1) != 0) return false;
  const char* rest = style + sizeof kHead - 1;
  if (std::strncmp(rest, text.c_str(), text.size()) != 0 || rest[text.size()] != '"') return false;
  rest += text.size() + 1;
  label.colour = dgnStyleColour(rest);
  for (const char* p = rest; *p != '\0' && *p != ')'; ++p) {
    if (*p != ',') continue;
    char* end = nullptr;
    if (std::strncmp(p + 1, "s:", 2) == 0) {
      label.height = std::strtod(p + 3, &end);
      // Only ground units are the model's; a size in points or pixels has no place in it.
      if (end == p + 3 || (*end != 'g' && *end != ',' && *end != ')')) return false;
    } else if (std::strncmp(p + 1, "a:", 2) == 0) {
      label.degrees = std::strtod(p + 3, &end);
    }
  }
  return label.height > 0.0 && std::isfinite(label.height) && std::isfinite(label.degrees);
}

class DgnAnswerWriter {
 public:
  explicit DgnAnswerWriter(const GdalApi& gdal) : m_gdal(gdal) { m_bytes.append("KXDG", 4); }

  // False past the bounds of a model.
  bool addText(GdalGeometryHandle point, const std::string& text, const DgnLabel& label) {
    if (m_gdal.pointCount(point) != 1 || text.empty()) return true;
    const std::string kept = text.substr(0, kDgnTextMaxBytes);
    if (++m_lines > kDgnModelMaxLines || kept.size() > kDgnModelMaxTextBytes - m_textBytes)
      return false;
    m_textBytes += kept.size();
    put(label.colour);
    put(kDgnTextRecord);
    put(m_gdal.pointX(point, 0));
    put(m_gdal.pointY(point, 0));
    put(label.height);
    put(label.degrees * 3.14159265358979323846 / 180.0);
    put(std::uint32_t(kept.size()));
    m_bytes.append(kept);
    return true;
  }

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
  std::uint64_t m_textBytes = 0;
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
    // A text element is a point whose "Text" field holds its string and whose label style its
    // size and angle; any other element is its geometry's lines.
    const char* style = gdal->featureStyle(feature);
    GdalGeometryHandle geometry = gdal->featureGeometry(feature);
    const int textField = gdal->fieldIndex(feature, "Text");
    const char* text = textField >= 0 ? gdal->fieldAsString(feature, textField) : nullptr;
    DgnLabel label;
    const bool kept =
        text != nullptr && *text != '\0' && geometry != nullptr && readDgnLabel(style, text, label)
            ? answer.addText(geometry, text, label)
            : answer.addGeometry(geometry, dgnStyleColour(style), 0);
    gdal->destroyFeature(feature);
    if (!kept) return kOdHelperOutOfMemory;
  }
  // Nothing is freed: the process ends with the answer written.
  return odWriteAll(1, answer.bytes().data(), answer.bytes().size()) ? 0 : kPdfPageHelperFailed;
}
