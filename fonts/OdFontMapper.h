// Redirects font requests through a mapping file: each line names a requested font and the font
// to use instead ("romans;simplex.shx"). The host names the file; without one every answer is
// empty. Mapped names are followed on to shape or TrueType files through further mappings; a
// mapping that leads back to a name already being followed ends with a report instead of
// recursing.
#pragma once

#include <map>
#include <set>
#include <vector>
#include "fonts/OdFontSupport.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdStreamBuf.h"
#include "platform/kernel/OdString.h"

class OdFontMapper : public OdRxObject {
 public:
  // Reads a mapping file: "key;value" per line, CR or LF ending lines, keys upper-cased, the
  // first entry of a key kept. Marks the mapper loaded.
  void loadMap(OdStreamBuf& stream);
  bool isLoaded() const { return m_loaded; }
  // The value stored for the upper-cased name, or empty.
  OdString mapName(const OdString& name) const;
  // The full substitution of a requested name, or empty.
  OdString substituteFont(const OdString& name);
  // One line for each name at which a mapping cycle was cut, in the order met.
  const std::vector<OdString>& cycleReports() const { return m_cycleReports; }

 private:
  OdString substitute(const OdString& name);

  std::map<OdString, OdString, OdCodeUnitLess> m_map;
  bool m_loaded = false;
  std::set<OdString, OdCodeUnitLess> m_following;  // names whose substitution is under way
  std::set<OdString, OdCodeUnitLess> m_reported;
  std::vector<OdString> m_cycleReports;
};
using OdFontMapperPtr = OdSmartPtr<OdFontMapper>;

// The process-wide answer for a requested font name: loads `mapFileName` (named by the host) on
// the first call that finds it readable; `full` asks for the full substitution, otherwise the
// plain mapping. Empty when nothing applies.
OdString odMapFontName(const OdString& requested, const OdString& mapFileName, bool full);
// The process-wide mapper, or null before a mapping file was loaded.
OdFontMapperPtr odFontMapper();
// Drops the process-wide mapper, so that the next query starts again from none.
void odReleaseFontMapper();
