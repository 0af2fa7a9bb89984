// The seam between the read path and the file loaders. The read path (OdDbDatabase::
// readFromStream) does not know file formats: it asks odDbCreateFileLoader for a loader, which
// looks at the first bytes of the stream and lets each registered probe decide. The DXF probe
// is always asked last; the DWG loaders register their probes at module start.
//
// A loader reads the drawing into a database that has no content yet and stays attached to it
// until OdDbDatabase::readDwgFileContents completes the read (at once after a full read, later
// after a partial one).
#pragma once

#include <cstddef>
#include <memory>

#include "platform/kernel/OdStreamBuf.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbHostAppProgressMeter;

class OdDbFileLoader {
 public:
  // What the read path distinguishes: each kind has its own closing steps.
  enum Kind {
    kDwgLoader,           // DWG R13 and later
    kDwgRecoverLoader,    // the same with an audit report
    kDxfLoader,           // DXF, normal or recover
    kDwgR12Loader,        // DWG R12 and older
    kDwgR12RecoverLoader,
    kOtherLoader          // anything else: the read fails with 58 "Unknown file type"
  };

  virtual ~OdDbFileLoader() = default;
  virtual Kind kind() const = 0;

  // With an audit report the loader recovers: it reports problems there and goes on.
  void setAuditInfo(OdDbAuditInfo* auditInfo) { m_auditInfo = auditInfo; }
  OdDbAuditInfo* auditInfo() const { return m_auditInfo; }
  void setPassword(const OdString& password) { m_password = password; }
  const OdString& password() const { return m_password; }

  // Partial loading (objects read on demand); only loaders that answer true take it.
  virtual bool supportsPartialLoad() const { return false; }
  void setPartial(bool partial) { m_partial = partial; }
  bool isPartial() const { return m_partial; }
  // Loading threads; loaders that cannot use threads ignore it.
  virtual void setThreadCount(int /*count*/) {}
  virtual bool ranMultithreaded() const { return false; }

  // Reads the drawing into `database` (the read path's main step). Failures are OdError
  // exceptions. `meter` may be null.
  virtual void readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) = 0;
  // The format version read from the file and its maintenance release.
  virtual int version(int* maintenance = nullptr) const = 0;
  // Loads every object still pending (after a partial read); a full read has none.
  virtual void loadPendingObjects() {}

 protected:
  OdDbAuditInfo* m_auditInfo = nullptr;
  OdString m_password;
  bool m_partial = false;
};
using OdDbFileLoaderPtr = std::shared_ptr<OdDbFileLoader>;

// A probe: given the first bytes of a stream (at most kOdDbProbeBytes; fewer for a short file),
// answers a loader for it, or null when the content is not its kind. `stream` is at its start;
// a probe must not move it.
inline constexpr std::size_t kOdDbProbeBytes = 64;
using OdDbFileLoaderProbe = OdDbFileLoaderPtr (*)(const OdUInt8* head, std::size_t size,
                                                  OdStreamBuf* stream, bool recover);

// Adds a probe; probes are asked in the order added, the DXF probe last. Adding one twice adds
// it once.
void odDbRegisterFileLoader(OdDbFileLoaderProbe probe);
void odDbUnregisterFileLoader(OdDbFileLoaderProbe probe);

// The loader for the stream's content (the stream is left at its start); 58 "Unknown file type"
// when no probe accepts it. With an audit report the probes choose their recover variants.
OdDbFileLoaderPtr odDbCreateFileLoader(OdStreamBuf* stream, OdDbAuditInfo* auditInfo);
