// One drawing into one picture.
#include <exception>
#include <filesystem>
#include <system_error>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"

namespace {

// Until the drawing database can read files, no drawing opens; say why, never "converted".
std::string openFailure(const std::string& inputPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(inputPath, error)) {
    return "Can not open drawing " + inputPath + ": no such file";
  }
  return "Can not open drawing " + inputPath + ": no drawing reader is available";
}

}  // namespace

bool CIMGOpenDwg::convertFile(const std::string& inputPath, std::string& outputName) {
  failure_.clear();
  try {
    if (SpaceType == 4) {
      // "All Layout": one picture per layout, named by the layouts; needs the drawing open.
      failure_ = openFailure(inputPath);
      return false;
    }
    // The surface first, so a picture size that cannot be made fails before any reading.
    OutputSurface surface = makeOutputSurface();
    (void)surface;
    (void)outputName;
    failure_ = openFailure(inputPath);
    return false;
  } catch (const std::exception& error) {
    failure_ = std::string("Can not make the picture: ") + error.what();
    return false;
  }
}
