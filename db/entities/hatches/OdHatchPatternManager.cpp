/*
 * Answers pattern requests from one map, filling it from files on demand. Predefined patterns are
 * stored under their name plus a suffix for the unit system, so both libraries can hold the same
 * name; custom patterns use the bare name. A predefined request loads its whole library once,
 * guarded by a flag, while a custom request loads just the pattern it names from a file of that
 * name. The public methods take the lock, and the loader relies on its caller holding it.
 */
#include "db/entities/hatches/OdHatchPatternManager.h"
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/hatches/OdHatchPatternFileReader.h"
#include "db/entities/hatches/OdHatchPatternLibraries.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject, OdHatchPatternManager)

namespace {

const OdString kImperialFile(u"acad.pat");
const OdString kMetricFile(u"acadiso.pat");
const OdString kImperialSuffix(u"_eng");
const OdString kMetricSuffix(u"_iso");

// Pattern files are a few hundred kilobytes; anything far larger is not one.
constexpr std::size_t kMaxPatternFileBytes = std::size_t{64} << 20;

bool endsWith(const OdString& text, const OdString& suffix) {
  // The length is tested first so that right() is not asked for more characters than the text has.
  return text.getLength() >= suffix.getLength() && text.right(suffix.getLength()) == suffix;
}

// Names are compared caselessly; "*" takes every pattern of a file.
bool matchesFilter(const OdString& name, const OdString& filter) {
  return filter == u"*" || name.iCompare(filter) == 0;
}

// A path the search found is the one the named-file rule resolved: it is opened through no link.
bool readWholePatternFile(const OdString& path, bool resolved, std::string& text) {
  const std::string utf8 = path.toUtf8();
  // A negative descriptor raises an exception rather than a result code, and it passes through
  // retrievePattern to its caller.
  const int fd = resolved ? odOpenResolvedFileForReading(utf8) : odOpenRegularFileForReading(utf8);
  if (fd < 0) throw OdError(eCantOpenFile, path);
  std::string bytes;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    // A read interrupted by a signal has delivered nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(block, std::size_t(n));
    // Stops as soon as the limit of 67,108,864 bytes is passed, so memory use exceeds it by no
    // more than one block. The same test after the loop then rejects the file and leaves `text`
    // untouched.
    if (bytes.size() > kMaxPatternFileBytes) break;
  }
  ::close(fd);
  if (bytes.size() > kMaxPatternFileBytes) return false;
  text = std::move(bytes);
  return true;
}

}  // namespace

OdHatchPatternManagerPtr odCreatePatternManager() { return OdHatchPatternManager::createObject(); }

void OdHatchPatternManager::setHostServices(OdDbHostAppServices* services) {
  // The loader reads m_services under this same lock, so the services cannot change in the middle
  // of a load.
  std::lock_guard guard(m_lock);
  m_services = services;
}

OdResult OdHatchPatternManager::retrievePattern(int kind, const OdString& name, bool metric,
                                                OdHatchPattern& pattern) {
  std::lock_guard guard(m_lock);
  if (kind == kUserDefined) return eInvalidInput;
  OdString suffix;
  if (kind == kPredefined) {
    suffix = metric ? kMetricSuffix : kImperialSuffix;
    // A reference, so that setting it below marks the right library as loaded.
    bool& loaded = metric ? m_metricLoaded : m_imperialLoaded;
    if (!loaded) {
      loadPatternFile(metric ? kMetricFile : kImperialFile, OdString(u"*"), suffix);
      // Set whatever the load returned, so a library that gave no patterns is not read again
      // before clearPatterns. An exception skips this line, and the next request tries again.
      loaded = true;
    }
  }
  // A metric request for predefined "ANSI31" looks up "ANSI31_iso", an imperial one "ANSI31_eng";
  // a custom request has an empty suffix.
  auto found = m_patterns.find(name + suffix);
  if (found == m_patterns.end()) {
    // The whole library is already in the map, so a missing name cannot be found by loading more.
    if (kind == kPredefined) return eBadHatchPatternName;
    // Custom pattern "BRICKS" is looked for in "BRICKS.pat", and only the entry of that name is
    // taken from the file.
    const OdString fileName = kind == kCustom ? name + OdString(u".pat") : OdString();
    if (const OdResult result = loadPatternFile(fileName, name, suffix); result != eOk)
      return result;
    found = m_patterns.find(name + suffix);
    if (found == m_patterns.end()) return eBadHatchPatternName;
  }
  // The output is written only here, so a failed request leaves the caller's pattern as it was.
  pattern = found->second;
  return eOk;
}

void OdHatchPatternManager::appendPattern(int kind, const OdString& name,
                                          const OdHatchPattern& pattern, bool metric) {
  std::lock_guard guard(m_lock);
  if (kind == kUserDefined) throw OdError(eInvalidInput);
  const OdString key =
      kind == kPredefined ? name + (metric ? kMetricSuffix : kImperialSuffix) : name;
  m_patterns.emplace(key, pattern);  // never replaces
}

OdResult OdHatchPatternManager::patternNames(int kind, bool metric, OdArray<OdString>& names) {
  std::lock_guard guard(m_lock);
  // Cleared before the kind is checked, so an error also leaves an empty list.
  names.clear();
  if (kind == kUserDefined) return eInvalidInput;
  if (kind == kPredefined) {
    if (!(metric ? m_metricLoaded : m_imperialLoaded)) return eOk;
    const OdString& suffix = metric ? kMetricSuffix : kImperialSuffix;
    // The suffix is cut off again, so callers see the names they would pass to retrievePattern.
    // Patterns added by appendPattern are listed too.
    for (const auto& [key, lines] : m_patterns)
      if (endsWith(key, suffix)) names.append(key.left(key.getLength() - suffix.getLength()));
    return eOk;
  }
  // Custom keys carry no marker of their own: they are the ones ending in neither suffix.
  for (const auto& [key, lines] : m_patterns)
    if (!endsWith(key, kImperialSuffix) && !endsWith(key, kMetricSuffix)) names.append(key);
  return eOk;
}

void OdHatchPatternManager::clearPatterns() {
  std::lock_guard guard(m_lock);
  m_patterns.clear();
  // The flags must fall together with the map; left set, they would make predefined requests fail
  // on an empty map instead of loading. Patterns added by appendPattern are lost here and do not
  // come back with a reload.
  m_imperialLoaded = m_metricLoaded = false;
}

OdResult OdHatchPatternManager::loadPatternFile(const OdString& fileName, const OdString& filter,
                                                const OdString& suffix) {
  // Without services only a file that is really there counts as found, so that the built-in
  // libraries still serve a process that has none.
  OdString path;
  if (m_services)
    path = m_services->searchFile(fileName, nullptr, OdDbHostAppServices::kPatternFile);
  else if (!fileName.isEmpty() && std::filesystem::is_regular_file(fileName.toUtf8()))
    path = fileName;
  // Owns the bytes that `text` views, so it has to live until parsing is done. The built-in
  // libraries need no such copy.
  std::string fileText;
  std::string_view text;
  if (!path.isEmpty()) {
    if (readWholePatternFile(path, m_services != nullptr, fileText)) text = fileText;
  } else if (fileName == kImperialFile) {
    text = odBuiltInImperialPatterns();
  } else if (fileName == kMetricFile) {
    text = odBuiltInMetricPatterns();
  } else {
    return eFileNotFound;
  }
  // Becomes eOk once a name passes the filter. An oversized file leaves `text` empty and so ends
  // here with eBadHatchPatternName; the built-in library does not step in for it.
  OdResult result = eBadHatchPatternName;
  for (auto& [name, lines] : odReadHatchPatternText(text)) {
    if (!matchesFilter(name, filter)) continue;
    // An entry already in the map wins, so the first of two equal names in a file is kept, as is a
    // pattern appended before the load.
    m_patterns.emplace(name + suffix, std::move(lines));
    result = eOk;
  }
  return result;
}
