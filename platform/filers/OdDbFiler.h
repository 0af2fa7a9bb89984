// The filers: the interfaces through which database objects read and write their fields. A filer
// answers its kind, the format version it stands for and the database it works for; every
// object's field operations branch on the kind and compare the version numbers.
#pragma once

#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"

class OdDbDatabase;
class OdDbAuditInfo;
class OdDbNameIdMemo;
class OdDbPendingBlockReferences;

namespace OdDb {
// Filer kinds.
enum FilerType {
  kFileFiler = 0,         // DWG file streams and all DXF filers
  kCopyFiler = 1,         // in-memory copies
  kUndoFiler = 2,
  kBagFiler = 3,          // DXF-like list of result buffers
  kIdXlateFiler = 4,      // id translation
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,           // reference collectors
  kPurgeFiler = 8,        // purge and count
  kWblockCloneFiler = 9
};

// Drawing format version numbers. Thresholds in field input and output are written against
// these numbers; no tag has the numbers 24, 28, 30 or 32 except as thresholds.
enum DwgVersion {
  vAC09 = 16,   // "AC1009" (R12)
  vAC10 = 17,
  vAC11 = 18,
  vAC12 = 19,   // "AC1012"
  vAC13 = 20,   // "AC1013"
  vAC14 = 21,   // "AC1014"
  vAC150 = 22,  // "AC1500"
  vAC15 = 23,   // "AC1015" (R2000)
  vAC1018Pre = 24,
  vAC18 = 25,   // "AC1018" (R2004)
  vAC1021Pre = 26,
  vAC21 = 27,   // "AC1021" (R2007)
  vAC24 = 29,   // "AC1024" (R2010)
  vAC27First = 30,
  vAC27 = 31,   // "AC1027" (R2013)
  vAC32 = 33,   // "AC1032" (R2018)
  kDHL_CURRENT = vAC32
};
}  // namespace OdDb

// What a filer may be attached to: the file machinery's controller, which carries the audit
// information of a recover read. The in-memory filers have none.
class OdDbFilerController {
 public:
  virtual ~OdDbFilerController() = default;
  virtual OdDbAuditInfo* auditInfo() const { return nullptr; }
  // The class the file being read numbers `number` (its position in the file's class list plus
  // 500), or null when the file has none of that number.
  virtual OdRxClass* classOfNumber(int /*number*/) const { return nullptr; }
  // The read's memo of block records looked up by name, or null when it keeps none.
  virtual OdDbNameIdMemo* blockNameMemo() { return nullptr; }
  // The read's list of block references registered with their blocks at its end, or null when
  // each reference registers as it is read.
  virtual OdDbPendingBlockReferences* pendingBlockReferences() { return nullptr; }
};

class OdDbFiler : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFiler);

  virtual OdDb::FilerType filerType() const = 0;
  // The database the filer reads into or writes from; null when none.
  virtual OdDbDatabase* database() const = 0;
  // The format version; its maintenance release through the pointer.
  virtual int dwgVersion(int* maintReleaseVer = nullptr) const;
  // The controller of the file machinery, or null.
  virtual OdDbFilerController* controller() const { return nullptr; }
  // The audit information of the controller, or null.
  OdDbAuditInfo* auditInfo() const { return controller() ? controller()->auditInfo() : nullptr; }
};
