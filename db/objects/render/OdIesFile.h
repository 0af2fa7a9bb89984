// The photometric file a web light names: the text form of a luminaire's measured light
// distribution ("IESNA:LM-63-1995", "IESNA91" or no header line), read line by line into a
// record. The file comes with the drawing, from a stranger: every count is bounded before
// anything is allocated for it, a number that is not finite is refused, and a failed read says
// why in words for the drawing's log.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbHostAppServices;

// Larger files are refused unread: the largest tables met in practice (half a degree each way
// over the whole turn) take about 3 MB of text.
inline constexpr std::size_t kOdIesMostFileBytes = 8u << 20;
// The most values of one list or of the candela table, before or after the table is completed
// to the full turn: drawn as a glyph of some twenty pixels, a larger web shows nothing more.
inline constexpr std::size_t kOdIesMostValues = 1u << 18;

struct OdIesFileRecord {
  OdString fileName;
  OdInt32 headerKind = 0;              // 2 "IESNA:LM-63-1995", 1 "IESNA91", 0 neither
  std::vector<OdString> keywordLines;  // every line before the TILT line
  OdInt32 lampCount = 0;
  float lumensPerLamp = 0.0f;
  float candelaMultiplier = 0.0f;  // read, never applied
  OdString tiltValue;              // "NONE", "INCLUDE" or the name of a tilt file
  OdInt32 tiltGeometry = 0;
  OdInt32 tiltCount = 0;
  std::vector<float> tiltAngles;
  std::vector<float> tiltFactors;
  OdInt32 unitsType = 0;
  float width = 0.0f, length = 0.0f, height = 0.0f;
  float ballastFactor = 0.0f;
  float ballastLampFactor = 0.0f;
  float inputWatts = 0.0f;
  OdInt32 photometricType = 0;
  OdInt32 verticalCount = 0;
  OdInt32 horizontalCount = 0;
  std::vector<float> verticalAngles;    // degrees
  std::vector<float> horizontalAngles;  // degrees
  // One row of verticalCount values for each horizontal angle, rows one after another.
  std::vector<float> candela;
};

// The lines of a file's text. A line ends at "\n", "\r\n" or a lone "\r"; the end of the text
// ends the last line.
class OdIesTextStream {
 public:
  explicit OdIesTextStream(std::string text) : m_text(std::move(text)) {}
  // The next line, or nothing at the end of the text.
  std::optional<std::string_view> nextLine();
  void rewind() { m_at = 0; }

  // Why the read failed, for the drawing's log; the first reason given is kept.
  void fail(std::string reason) {
    if (m_failure.empty()) m_failure = std::move(reason);
  }
  const std::string& failure() const { return m_failure; }

 private:
  std::string m_text;
  std::size_t m_at = 0;
  std::string m_failure;
};

using OdIesDestination = std::variant<OdInt32*, float*>;

// Values from the next line(s) by a format of "%d" and "%f" items, one destination for each
// item: a blank or missing first line fails; later items may be on later lines, after white
// space and commas. Text that is not a number leaves an integer as it was and gives a float 0.
bool odIesScanValues(OdIesTextStream& stream, std::string_view format,
                     const std::vector<OdIesDestination>& destinations);
// `count` numbers starting on the next line (as many lines as they take); what follows the
// last one on its line is not read.
bool odIesReadFloats(OdIesTextStream& stream, std::vector<float>& values, OdInt32 count);
// The tilt block: its geometry, count, angles and factors.
bool odIesReadTiltData(OdIesTextStream& stream, OdIesFileRecord& record);

// Opens a tilt file named in a TILT line: its text, or nothing (with `reason`) when it cannot be
// read.
using OdIesTiltFileOpener =
    std::function<std::optional<std::string>(const OdString& name, std::string& reason)>;

// Parses the text of a file into `record`; false with `reason` when it cannot be read (the
// record is then emptied).
bool odReadIesText(std::string text, const OdIesTiltFileOpener& openTiltFile,
                   OdIesFileRecord& record, std::string& reason);

// The outcome of opening a file a drawing names.
struct OdIesOpenResult {
  enum Kind { kOpened, kNotFound, kNotReadable };
  Kind kind = kNotFound;
  std::string text;    // kOpened: the file's bytes
  std::string reason;  // kNotReadable: why
  OdString path;       // the path found (empty when not found)
};

// Finds `fileName` through the host services' search (the rule for files a drawing names:
// only a regular file in an allowed folder, opened without blocking) and reads it whole, up to
// kOdIesMostFileBytes.
OdIesOpenResult odOpenIesTextFile(OdDbHostAppServices* services, const OdString& fileName,
                                  OdDbDatabase* database);

// Opens and reads the file at `path`, a path the host services' search answered.
OdIesOpenResult odOpenFoundIesTextFile(const OdString& path);

// The whole read of a named file: found, opened, parsed. False when the file is not found
// (`notFound` set) or cannot be read (`reason` says why).
bool odReadIesFile(const OdString& fileName, OdDbHostAppServices* services, OdDbDatabase* database,
                   OdIesFileRecord& record, std::string& reason, bool& notFound);
