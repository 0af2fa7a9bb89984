// The library of hatch patterns: patterns are read from ".pat" files found through the host
// services, or from the built-in standard libraries when those files are missing, and kept for
// the life of the manager under caseless names.
#pragma once

#include <map>
#include "gi/OdGiFill.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbHostAppServices;

class OdHatchPatternManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

  // The pattern kinds hatches store.
  enum Kind { kUserDefined = 0, kPredefined = 1, kCustom = 2 };

  // Not referenced: the services own the manager, not the other way round.
  virtual void setHostServices(OdDbHostAppServices* services);
  // 0 with the lines shared into `pattern`; 5 for user-defined patterns, 57 when a custom
  // pattern's file is missing, 304 when the name is not in its library or file.
  virtual OdResult retrievePattern(int kind, const OdString& name, bool metric,
                                   OdHatchPattern& pattern);
  // An existing pattern of that name is kept; user-defined patterns raise OdError 5.
  virtual void appendPattern(int kind, const OdString& name, const OdHatchPattern& pattern,
                             bool metric);
  // Predefined names of a library not read yet give an empty list.
  virtual OdResult patternNames(int kind, bool metric, OdArray<OdString>& names);
  // The next predefined request reads its library again.
  virtual void clearPatterns();

 private:
  OdResult loadPatternFile(const OdString& fileName, const OdString& filter,
                           const OdString& suffix);

  std::map<OdString, OdHatchPattern, OdStringLessNoCase> m_patterns;
  OdDbHostAppServices* m_services = nullptr;
  bool m_imperialLoaded = false;
  bool m_metricLoaded = false;
  OdMutex m_lock;
};
using OdHatchPatternManagerPtr = OdSmartPtr<OdHatchPatternManager>;

OdHatchPatternManagerPtr odCreatePatternManager();
