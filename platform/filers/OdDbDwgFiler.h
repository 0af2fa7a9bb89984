// The DWG filer: typed reading and writing of one object's fields in DWG order. Ids go through
// one of four reference kinds (soft/hard ownership, soft/hard pointer); reference-collecting
// filers see them through addReference. Reads past the data raise OdError_EndOfFile.
#pragma once

#include <vector>

#include "platform/filers/OdDbFiler.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdString.h"

namespace OdDb {
// The four reference kinds of DWG ids.
enum ReferenceType { kSoftPointerRef = 0, kHardPointerRef = 1, kSoftOwnershipRef = 2, kHardOwnershipRef = 3 };
}  // namespace OdDb

class OdDbDwgFiler : public OdDbFiler {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDwgFiler);

  // Position in the filer's data, for filers that can move (0 otherwise).
  virtual void seek(OdInt64 offset, int origin);
  virtual OdUInt64 tell() const;
  // The bytes still there to read; a filer that cannot tell answers the largest value.
  virtual OdUInt64 bytesLeft() const;
  // Copies up to `count` of the bytes ahead into `buffer` without reading them, so that a
  // reader of data that only an end record ends can look for it in large pieces; how many were
  // copied, 0 for a filer that cannot look ahead.
  virtual OdUInt32 peekBytes(void* buffer, OdUInt32 count);
  // Bytes whose count the data itself gives. A negative count, or one beyond what is left, is
  // refused (eDwgObjectImproperlyRead) before anything is allocated: every count of bytes read
  // from a drawing goes through here.
  std::vector<OdUInt8> rdCountedBytes(OdInt64 count);

  virtual bool rdBool() = 0;
  virtual OdInt8 rdInt8() = 0;
  virtual OdUInt8 rdUInt8() = 0;
  virtual OdInt16 rdInt16() = 0;
  virtual OdInt32 rdInt32() = 0;
  virtual OdInt64 rdInt64() = 0;
  virtual double rdDouble() = 0;
  virtual OdString rdString() = 0;
  // Exactly `count` bytes.
  virtual void rdBytes(void* buffer, OdUInt32 count) = 0;
  virtual OdDbHandle rdDbHandle() = 0;
  virtual OdDbObjectId rdSoftOwnershipId() = 0;
  virtual OdDbObjectId rdHardOwnershipId() = 0;
  virtual OdDbObjectId rdHardPointerId() = 0;
  virtual OdDbObjectId rdSoftPointerId() = 0;
  virtual OdGePoint2d rdPoint2d() = 0;
  virtual OdGePoint3d rdPoint3d() = 0;
  virtual OdGeVector2d rdVector2d() = 0;
  virtual OdGeVector3d rdVector3d() = 0;
  virtual OdGeScale3d rdScale3d() = 0;
  // A class tag (undo records start with one): the base reads the class name and looks it up.
  virtual OdRxClass* rdClass();

  virtual void wrBool(bool value) = 0;
  virtual void wrInt8(OdInt8 value) = 0;
  virtual void wrUInt8(OdUInt8 value) = 0;
  virtual void wrInt16(OdInt16 value) = 0;
  virtual void wrInt32(OdInt32 value) = 0;
  virtual void wrInt64(OdInt64 value) = 0;
  virtual void wrDouble(double value) = 0;
  virtual void wrString(const OdString& value) = 0;
  virtual void wrBytes(const void* buffer, OdUInt32 count) = 0;
  virtual void wrDbHandle(const OdDbHandle& value) = 0;
  virtual void wrSoftOwnershipId(const OdDbObjectId& id) = 0;
  virtual void wrHardOwnershipId(const OdDbObjectId& id) = 0;
  virtual void wrHardPointerId(const OdDbObjectId& id) = 0;
  virtual void wrSoftPointerId(const OdDbObjectId& id) = 0;
  virtual void wrPoint2d(const OdGePoint2d& value) = 0;
  virtual void wrPoint3d(const OdGePoint3d& value) = 0;
  virtual void wrVector2d(const OdGeVector2d& value) = 0;
  virtual void wrVector3d(const OdGeVector3d& value) = 0;
  virtual void wrScale3d(const OdGeScale3d& value) = 0;
  // The base writes the class name.
  virtual void wrClass(const OdRxClass* cls);

  // Reference collectors (id, purge and wblock filers) are told of every reference; others
  // ignore the call.
  virtual void addReference(const OdDbObjectId& id, OdDb::ReferenceType type);
  // Whether the filer tracks references (wblock clone).
  virtual bool usesReferences() const { return false; }
};
using OdDbDwgFilerPtr = OdSmartPtr<OdDbDwgFiler>;

// The filer of the undo machinery (kind 2): a DWG filer that also takes the whole state of an
// object for the current undo step.
class OdDbUndoFiler : public OdDbDwgFiler {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUndoFiler);
  OdDb::FilerType filerType() const override { return OdDb::kUndoFiler; }
  // Records the whole object (automatic undo: the object wrote it itself on a change).
  virtual void writeObjectState(OdRxObject* object, bool autoUndo) = 0;
};
using OdDbUndoFilerPtr = OdSmartPtr<OdDbUndoFiler>;
