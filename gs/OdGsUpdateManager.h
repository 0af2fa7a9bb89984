// The update manager a device may install: at each composite update it decides which entities'
// cached geometry is shown and kept, and tells the device of every change through one callback.
// In the memory-limited mode it admits the queued entities most important on screen first
// (large and central), within a memory budget; in the plain mode it admits every one queued.
#pragma once

#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdGsNode;
class OdGsViewImpl;

struct OdGsUpdateManagerSettings {
  enum Mode : OdInt32 { kGsUpdateAll = 0, kGsUpdateMemoryLimited = 1 };
  OdInt32 mode = kGsUpdateAll;  // any other value makes an update do nothing
  OdUInt64 memoryLimit = 0;
  OdUInt64 minimumBudget = 500000;
  OdUInt64 reserved = 0;  // reported as 0, never taken
};

class OdGsUpdateManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsUpdateManager);

  // The flags byte each recording of an entity carries for the manager.
  struct OdGsUpdateManagerElement {
    enum Flags : OdUInt8 {
      kGsElementQueued = 0x1,    // queued since the last update
      kGsElementAdmitted = 0x2,  // admitted by an update and not unloaded since
    };
    OdUInt8 flags = 0;
  };
  using Element = OdGsUpdateManagerElement;

  enum CallbackCode { kGsElementLoad = 0, kGsElementUnload = 1, kGsElementKeep = 2 };
  // The drawable id is the node's persistent id when it holds its drawable by id, else null.
  using Callback = void (*)(int code, OdUInt32 viewportId, OdDbStub* drawableId, OdGsNode* node,
                            Element* element);

  virtual OdGsUpdateManagerSettings getSettings() const = 0;
  virtual void setSettings(const OdGsUpdateManagerSettings& settings) = 0;
  virtual void queueElement(OdUInt32 viewportId, OdGsNode* node, Element* element, OdUInt64 memory,
                            const OdGsViewImpl& view, const OdGeExtents3d& worldExtents,
                            bool noPriority) = 0;
  virtual void queueElementUnprioritized(OdUInt32 viewportId, OdGsNode* node, Element* element) = 0;
  virtual void setCallback(Callback callback) = 0;
  // Raises "Null handle" while no callback is set.
  virtual void update() = 0;
  virtual void reset() = 0;
  virtual void removeElement(OdUInt32 viewportId, OdGsNode* node, Element* element) = 0;
};
using OdGsUpdateManagerPtr = OdSmartPtr<OdGsUpdateManager>;
