// What the rest of the program sees of the legacy render module ("TD_Ave"): the lights,
// materials and scenes older drawings keep as block references with extended data, read into
// run-time objects. The module is loaded by name; the database module registers this interface
// so that a loaded module can be told from any other.
#pragma once

#include <vector>
#include "platform/kernel/OdRxArrayIterator.h"
#include "platform/kernel/OdRxModule.h"

class OdDbDatabase;

inline constexpr const OdChar* kOdAveModuleName = u"TD_Ave";

class OdAveModule : public OdRxModule {
 public:
  ODRX_DECLARE_MEMBERS(OdAveModule);
  using Objects = std::vector<OdRxObjectPtr>;

  // Each empties `objects`, then appends what reads of the drawing's holders, in the holders'
  // order; none changes the drawing.
  virtual void collectLights(OdDbDatabase* database, Objects& objects) = 0;
  virtual void collectMaterials(OdDbDatabase* database, Objects& objects) = 0;
  virtual void collectScenes(OdDbDatabase* database, Objects& objects) = 0;
};
using OdAveModulePtr = OdSmartPtr<OdAveModule>;

// The drawing's legacy lights for the views of model space: loads the module silently and asks
// it; null when there is no module or no light. A loaded module of another kind raises
// eNotThatKindOfClass.
OdRxArrayIteratorPtr odLoadLegacyLights(OdDbDatabase* database);
