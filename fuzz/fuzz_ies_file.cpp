// Fuzzes the photometric file of web lights: any bytes are read as the file (a TILT line naming
// a file reads its tilt block from what follows a line "--", else from the same bytes), and a
// file read whole builds its web. A read
// either fails with a reason or gives lists of the sizes its counts say, every number finite;
// a web built from it stays within its bound, its values no more than its peak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "db/objects/render/OdDbPhotometricWeb.h"
#include "db/objects/render/OdIesFile.h"

namespace {

bool allFinite(const std::vector<float>& values) {
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = text.find("\n--\n");
  const std::string tilt = marker == std::string::npos ? text : text.substr(marker + 4);
  const OdIesTiltFileOpener tiltFile = [&](const OdString&, std::string&) {
    return std::optional<std::string>(tilt);
  };
  OdIesFileRecord record;
  std::string reason;
  if (!odReadIesText(text, tiltFile, record, reason)) {
    if (reason.empty() || !record.candela.empty()) std::abort();
    return 0;
  }
  const std::size_t vertical = std::size_t(record.verticalCount);
  const std::size_t horizontal = std::size_t(record.horizontalCount);
  if (record.verticalAngles.size() != vertical || record.horizontalAngles.size() != horizontal ||
      record.candela.size() != vertical * horizontal || record.candela.size() > kOdIesMostValues)
    std::abort();
  if (!allFinite(record.verticalAngles) || !allFinite(record.horizontalAngles) ||
      !allFinite(record.candela) || !allFinite(record.tiltAngles) || !allFinite(record.tiltFactors))
    std::abort();
  OdDbPhotometricWeb web;
  if (!web.loadRecord(record, reason)) {
    if (reason.empty() || web.horizontalCount() != 0) std::abort();
    return 0;
  }
  const std::size_t completed = std::size_t(web.horizontalCount());
  if (web.verticalCount() != record.verticalCount || completed * vertical > kOdIesMostValues ||
      !(web.peakCandela() > 0.0))
    std::abort();
  for (std::size_t i = 0; i < completed; ++i)
    for (std::size_t j = 0; j < vertical; ++j)
      if (!(web.candela(int(i), int(j)) <= 1.0)) std::abort();
  return 0;
}
