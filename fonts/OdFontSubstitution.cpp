// The once-per-name report of substituted fonts, and the built-in line-type shapes that stand
// in for a missing shape file. A drawing names the same missing font in many styles; one line
// per name keeps the log readable.
#include <memory>
#include <set>
#include "db/core/database/OdDbFileSearchPlaces.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "fonts/OdFontServicesImpl.h"
#include "fonts/OdFontSupport.h"
#include "fonts/OdShxFont.h"
#include "gi/OdGiConversion.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Names are kept by code unit, so "Arial" and "arial" are reported separately. The lock guards the
// set, which all threads outside a conversion share.
struct SubstitutionLog {
  OdMutex lock;
  std::set<OdString, OdCodeUnitLess> names;
};

SubstitutionLog& substitutionLog() {
  static SubstitutionLog log;
  return log;
}

// True the first time a name is seen in the thread's conversion; outside every conversion, since
// the log was last cleared.
bool firstReport(const OdString& name) {
  if (name.isEmpty()) return false;
  // Inside a conversion the conversion itself remembers what was told, so the shared log is
  // neither read nor changed, and clearing that log does not make a running conversion repeat
  // itself.
  if (OdGiConversion* conversion = OdGiConversion::current())
    return conversion->firstTold(OdString(u"FNTSUBST ") + name);
  SubstitutionLog& log = substitutionLog();
  OdMutexAutoLock guard(log.lock);
  // Testing and recording are one insert under the lock, so two threads reporting the same name
  // cannot both get true.
  return log.names.insert(name).second;
}

void warn(const OdDbHostAppServices* host, const OdString& message) {
  // Without a host the message is dropped, but the callers have recorded the name by then, so a
  // later report of it with a host stays silent.
  if (host) host->warning(OdString(u"FNTSUBST: ") + message);
}

}  // namespace

void odReportFontSubstitution(const OdDbHostAppServices* host, const OdString& requested,
                              const OdString& substitute, const OdString& path) {
  // Only the requested name counts: if the same name later gets another substitute or path,
  // nothing more is said.
  if (!firstReport(requested)) return;
  warn(host, odFormatMessage(844, requested.c_str(), substitute.c_str()));
  warn(host, odFormatMessage(845, path.c_str()));
}

void odReportDefaultFontSubstitution(const OdDbHostAppServices* host, const OdString& requested,
                                     bool gdt) {
  // Shares its memory with odReportFontSubstitution, so a name reported by either function
  // silences the other.
  if (!firstReport(requested)) return;
  warn(host, odFormatMessage(gdt ? 847 : 846, requested.c_str()));
}

void odReportTextLibrariesMissing(const OdDbHostAppServices* host, const OdString& font,
                                  const std::string& failure) {
  // This report does not pass through firstReport, so each call with both texts filled goes on to
  // odDbReportRefusedFile.
  if (failure.empty() || font.isEmpty()) return;
  odDbReportRefusedFile(host, font,
                        OdString::fromUtf8("TrueType text drawn with a substitute font: " + failure));
}

void odClearFontSubstitutionLog() {
  SubstitutionLog& log = substitutionLog();
  OdMutexAutoLock guard(log.lock);
  log.names.clear();
}

// Each call builds a new font by letting OdShxFont read the static table through a memory stream.
// Nothing is cached here, so a caller that wants one shared font has to keep the returned pointer.
OdFontPtr odCreateBuiltinLinetypeShapes() {
  static const OdUInt8 kShapes[125] = {
      0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x82, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x83, 0x00,
      0x17, 0x00, 0x00, 0x00, 0x84, 0x00, 0x1e, 0x00, 0x00, 0x00, 0x85, 0x00, 0x28, 0x00,
      0x00, 0x00, 0x86, 0x00, 0x32, 0x00, 0x00, 0x00, 0x87, 0x00, 0x3c, 0x00, 0x00, 0x00,
      0x00, 0x02, 0x08, 0x00, 0xde, 0x0e, 0x08, 0x1e, 0x22, 0x00, 0x54, 0x52, 0x41, 0x43,
      0x4b, 0x31, 0x00, 0x14, 0x02, 0x1c, 0x01, 0x1c, 0x00, 0x5a, 0x49, 0x47, 0x00, 0x12,
      0x1e, 0x00, 0x42, 0x4f, 0x58, 0x00, 0x14, 0x20, 0x2c, 0x28, 0x14, 0x00, 0x43, 0x49,
      0x52, 0x43, 0x31, 0x00, 0x0a, 0x01, 0xc0, 0x00, 0x42, 0x41, 0x54, 0x00, 0x25, 0x0a,
      0x02, 0xc4, 0x2b, 0x00, 0x41, 0x4d, 0x5a, 0x49, 0x47, 0x5a, 0x41, 0x47, 0x00, 0x09,
      0x6c, 0x00, 0x0f, 0x38, 0x1e, 0x90, 0x0f, 0x38, 0x6b, 0x00, 0x00, 0x00, 0x00};
  OdStaticRxObject<OdFlatMemStream> in;
  in.init(static_cast<const void*>(kShapes), sizeof(kShapes));
  OdShxFontPtr font = OdRxObjectImpl<OdShxFont>::createObject();
  font->loadFromIndexedStream(in, 7, 83, 1, 0, 2, 0x100);
  font->setFileName(OdString(u"ltypeshp.shx"));
  // The returned pointer takes its own reference before the local one lets go, so the font
  // outlives this function.
  return OdFontPtr(font.get());
}
