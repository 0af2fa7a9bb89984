// What host services that want to hear of external references left undrawn also implement: a
// drawing attached to another that cannot be found or read, or whose chain of attachments
// comes back to a drawing already open. The loader names each such reference once to the
// host's xrefReport(); a host without one gets a warning.
#pragma once

#include "db/core/database/OdDbHostAppServices.h"

class OdDbXrefReport {
 public:
  virtual ~OdDbXrefReport() = default;
  // `blockName` is the reference's block, `path` the path the drawing stores, `reason` why it
  // is not drawn ("file not found", "circular reference from ...", a read error).
  virtual void xrefNotDrawn(const OdString& blockName, const OdString& path,
                            const OdString& reason) const = 0;
};

inline void odDbReportXrefNotDrawn(const OdDbHostAppServices* host, const OdString& blockName,
                                   const OdString& path, const OdString& reason) {
  if (!host) return;
  if (const auto* report = host->xrefReport())
    report->xrefNotDrawn(blockName, path, reason);
  else
    host->warning(OdString(u"External reference ") + blockName + u" (" + path + u"): " + reason);
}
