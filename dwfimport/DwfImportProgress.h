// DwfImportProgress: the progress meter of an import, from the host services of the database
// it fills. The meter gets the limit 100 and is started with an empty text; its position
// counts the steps made, and moving it to a position steps it once for each step short of it.
// A single stream moves it with the share of its build pass read; a package shares the 100
// steps among its sheets. The meter is handed back when the progress ends (it is not stopped).
#pragma once

#include <cstddef>

class OdDbDatabase;
class OdDbHostAppServices;
class OdDbHostAppProgressMeter;

namespace TD_DWF_IMPORT {

class DwfImportProgress {
 public:
  // No meter when the database has no host services or they give none.
  explicit DwfImportProgress(OdDbDatabase* database);
  ~DwfImportProgress();
  DwfImportProgress(const DwfImportProgress&) = delete;
  DwfImportProgress& operator=(const DwfImportProgress&) = delete;

  void advanceTo(int position);
  int position() const { return m_position; }

 private:
  OdDbHostAppServices* m_services = nullptr;
  OdDbHostAppProgressMeter* m_meter = nullptr;
  int m_position = 0;
};

// A stretch of the meter that a stream's bytes move: from `base`, `span` steps over `size`
// bytes (the position that `read` bytes reach rounded half away from zero, or, for a W3D model,
// truncated towards zero).
struct DwfProgressShare {
  DwfImportProgress* progress = nullptr;
  int base = 0;
  double span = 0.0;
  std::size_t size = 0;
  bool truncated = false;
  void bytesRead(std::size_t read) const;
};

}  // namespace TD_DWF_IMPORT
