// Extended data of an object: the chains callers see, DWG and DXF input and output, the size
// limits and the transformation of geometric items.
#include <cmath>
#include <cstring>

#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdDbXData.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

using namespace OdDbStatus;

namespace {
constexpr OdUInt32 kFileGroupLimit = 0x8000;   // groups this long or longer are dropped on input
constexpr OdUInt32 kSetXDataLimit = 0x4000;    // setXData keeps at most 16,383 bytes per group

void reportFixed(OdDbAuditInfo* audit, const OdString& name, const OdString& value, const OdString& validation,
                 const OdString& fix) {
  audit->printError(name, value, validation, fix);
  audit->addErrorsFound(1);
  audit->addErrorsFixed(1);
}

// A group of 0x8000 bytes or more read from a file is dropped and reported.
bool checkXDataGroupSize(std::size_t size, OdDbDwgFiler* dwg, OdDbDxfFiler* dxf, const OdDbObject* object) {
  if (size < kFileGroupLimit) return true;
  OdDbAuditInfo* audit = dwg ? dwg->auditInfo() : dxf ? dxf->auditInfo() : nullptr;
  if (audit) {
    reportFixed(audit, odDbGetObjectName(object), odFormatMessage(553, int(size)), odFormatMessage(507, 32768),
                odResultText(527));
  } else if (OdDbDatabaseLink* link = object->impl()->link()) {
    link->warning(odResultText(eXdataSizeExceeded) + u": " + odDbGetObjectName(object));
  }
  return false;
}

// The item of a DXF filer as a result buffer of its group code; null when it cannot be held.
OdResBufPtr readDxfItem(OdDbDxfFiler* filer, int code) {
  try {
    switch (code) {
      case 1000: case 1002: case 1003: return OdResBuf::newRb(code, filer->rdString());
      case 1005: return OdResBuf::newRb(code, filer->rdHandle());
      case 1004: {
        auto rb = OdResBuf::newRb(code);
        rb->setBinaryChunk(filer->rdBinaryChunk());
        return rb;
      }
      case 1010: case 1011: case 1012: case 1013: return OdResBuf::newRb(code, filer->rdPoint3d());
      case 1040: case 1041: case 1042: return OdResBuf::newRb(code, filer->rdDouble());
      case 1070: return OdResBuf::newRb(code, OdInt64(filer->rdInt16()));
      case 1071: return OdResBuf::newRb(code, OdInt64(filer->rdInt32()));
      default: return OdResBufPtr();
    }
  } catch (const OdError&) {
    return OdResBufPtr();
  }
}

// A layer reference given by name keeps its text only as a handle here: a hexadecimal text is
// taken as the handle itself (the layer table resolves names once it exists).
OdResBufPtr layerItemAsHandle(const OdResBuf* item) {
  if (std::holds_alternative<OdDbHandle>(item->value())) return OdResBufPtr(item);
  return OdResBuf::newRb(item->restype(), OdDbHandle(item->getString()));
}
}  // namespace

// ---- chains --------------------------------------------------------------------------------------

OdResBufPtr OdDbObjectImpl::buildXdataChain(const OdString& appName) const {
  if (!rare().m_xdata) return OdResBufPtr();
  const OdDbDatabaseLink* services = link();
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  std::size_t position = appName.isEmpty() ? 0 : rare().m_xdata->findGroup(appName, services);
  OdDbXData::Group group;
  while (rare().m_xdata->nextGroup(position, group)) {
    OdResBufPtr start = OdResBuf::newRb(1001, rare().m_xdata->groupName(group, services));
    start->setNext(rare().m_xdata->itemsToChain(rare().m_xdata->bytes().data() + group.dataStart, group.size).get());
    if (!head) head = start;
    else tail->setNext(start.get());
    tail = start->last();
    if (!appName.isEmpty()) break;
  }
  return head;
}

void OdDbObjectImpl::setXdataFromChain(const OdResBuf* chain, bool keepRawLayerHandles, OdUInt32 sizeLimit,
                                       bool allow5006) {
  if (!chain) return;
  auto isStart = [allow5006](const OdResBuf* rb) { return rb->restype() == 1001 || (allow5006 && rb->restype() == 5006); };
  if (!isStart(chain)) throw OdError_InvalidResBuf();
  OdDbXData& xdata = xdataForWrite();
  OdDbDatabaseLink* services = link();
  const OdResBuf* rb = chain;
  while (rb) {
    OdDbObjectId appId;
    OdString appName;
    if (rb->restype() == 5006) {
      appId = rb->getObjectId();
      if (services) appName = services->registeredAppName(appId);
    } else {
      appName = rb->getString();
    }
    rb = rb->next();
    std::vector<OdUInt8> data;
    bool dropped = false;
    for (; rb && !isStart(rb); rb = rb->next()) {
      if (dropped) continue;
      OdResBufPtr item(rb);
      if (rb->restype() == 1003 && !keepRawLayerHandles) item = layerItemAsHandle(rb);
      xdata.appendItem(data, item.get());
      if (data.size() >= sizeLimit) {
        if (services) services->warning(odResultText(eXdataSizeExceeded));
        data.clear();
        dropped = true;
      }
    }
    std::size_t position = appName.isEmpty() ? xdata.bytes().size() : xdata.findGroup(appName, services);
    xdata.putGroup(position, appId, appName, data.data(), OdUInt16(data.size()), services);
  }
  m_flags |= kXDataModified | OdDbStatus::kModified;
}

OdResBufPtr OdDbObject::xdataForApplication(const OdString& appName) const {
  assertReadEnabled();
  return m_pImpl->buildXdataChain(appName);
}

void OdDbObject::setXData(const OdResBuf* chain) {
  assertReadEnabled();
  assertWriteAndRecordUndo(this, true, true);
  if (OdDbUndoFiler* undo = undoRecorderForWrite()) {
    undo->wrClass(OdDbObject::desc());
    undo->wrInt16(12);
    writeXDataDwg(undo);
  }
  m_pImpl->setXdataFromChain(chain, false, kSetXDataLimit, false);
}

// ---- DWG -------------------------------------------------------------------------------------------

void OdDbObject::readXDataDwg(OdDbDwgFiler* filer) {
  OdUInt16 size = OdUInt16(filer->rdInt16());
  if (size == 0) {
    m_pImpl->dropXdata();
    return;
  }
  OdDbXData& xdata = m_pImpl->xdataForWrite();
  xdata.clear(filer->dwgVersion() < OdDb::vAC1021Pre);
  OdDbDatabaseLink* services = m_pImpl->link();
  const bool file = filer->filerType() == OdDb::kFileFiler;
  std::vector<OdUInt8> bytes;
  while (size != 0) {
    OdDbObjectId appId = filer->rdHardPointerId();
    OdString appName;
    if (!file && appId.isNull()) appName = filer->rdString();  // a group known only by name
    if (OdDbDatabaseImpl* owner = OdDbDatabaseImpl::getImpl(m_pImpl->database());
        !services && owner && !appId.isNull()) {
      // A copy that is not resident yet cannot hold the application by id: it keeps the name,
      // which its database still knows.
      appName = owner->registeredAppName(appId);
      appId = OdDbObjectId();
    }
    if (file && services && services->registeredAppName(appId).isEmpty()) {
      // The handle names no registered application: keep the data under a placeholder one.
      const OdString hex = OdDbHandle(appId.handle()).ascii();
      appName = OdString(u"_APP") + hex;
      appId = services->registeredAppId(appName);
      if (appId.isNull()) appId = services->addRegisteredApp(appName);
      if (OdDbAuditInfo* audit = filer->auditInfo()) {
        reportFixed(audit, odDbGetObjectName(this), odFormatMessage(550, hex.c_str()), odResultText(508),
                    odResultText(526));
      } else {
        services->warning(odDbGetObjectName(this) + u": " + odFormatMessage(550, hex.c_str()) + u" " +
                          odResultText(508));
      }
    }
    // A drawing's read puts each group's bytes straight where the object keeps them.
    if (file && services && size < kFileGroupLimit) {
      const std::size_t before = xdata.bytes().size();
      if (OdUInt8* at = xdata.appendGroupWithId(appId, size)) {
        try {
          filer->rdBytes(at, size);
        } catch (...) {
          xdata.truncate(before);
          throw;
        }
        size = OdUInt16(filer->rdInt16());
        continue;
      }
    }
    bytes.resize(size);
    filer->rdBytes(bytes.data(), size);
    if (!file || checkXDataGroupSize(size, filer, nullptr, this)) {
      std::size_t end = xdata.bytes().size();
      xdata.putGroup(end, appId, appName, bytes.data(), size, services);
    }
    size = OdUInt16(filer->rdInt16());
  }
}

void OdDbObject::writeXDataDwg(OdDbDwgFiler* filer) const {
  if (OdDbXData* xdata = m_pImpl->xdata()) {
    OdDbDatabaseLink* services = m_pImpl->link();
    xdata->convertEncoding(filer->dwgVersion() < OdDb::vAC1021Pre, services);
    const bool file = filer->filerType() == OdDb::kFileFiler;
    std::size_t position = 0;
    OdDbXData::Group group;
    while (xdata->nextGroup(position, group)) {
      const OdDbObjectId appId = xdata->groupAppId(group, services);
      filer->wrInt16(OdInt16(group.size));
      filer->wrHardPointerId(appId);
      // In-memory filers carry a group whose application has no record by its name.
      if (!file && appId.isNull()) filer->wrString(xdata->groupName(group, services));
      filer->wrBytes(xdata->bytes().data() + group.dataStart, group.size);
    }
  }
  filer->wrInt16(0);
}

// ---- DXF -------------------------------------------------------------------------------------------

void OdDbObject::readXDataDxf(OdDbDxfFiler* filer, bool discardFirst) {
  OdDbObjectImpl* impl = m_pImpl;
  if (discardFirst) {
    // An object without extended data gets none: the reads below make it when groups come.
    if (impl->xdata()) impl->dropXdata();
    impl->m_flags |= kXDataModified | OdDbStatus::kModified;
  }
  auto atEnd = [filer]() { return filer->atEndOfObject(); };
  // Most records end without extended data.
  if (atEnd()) [[likely]]
    return;
  OdDbDatabaseLink* services = impl->link();
  if (services && services->regAppTableId().isNull()) services = nullptr;
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  OdDbAuditInfo* audit = filer->auditInfo();
  if (!bag) {
    while (!atEnd() && filer->peekGroupCode() != 1001) filer->nextItem();
  }
  OdDbXData& xdata = impl->xdataForWrite();
  while (!atEnd() && filer->peekGroupCode() == 1001) {
    filer->nextItem();
    const OdString appName = filer->rdString();
    if (audit && services && services->registeredAppId(appName).isNull()) {
      services->addRegisteredApp(appName);
      reportFixed(audit, odDbGetObjectName(this), odFormatMessage(550, appName.c_str()), odResultText(508),
                  odResultText(526));
    }
    OdDbXData encoder;  // R21 items
    std::vector<OdUInt8> data;
    while (!atEnd() && filer->peekGroupCode() != 1001) {
      const int code = filer->nextItem();
      if (bag && code < 1000) {
        filer->pushBackItem();
        break;
      }
      OdResBufPtr item = readDxfItem(filer, code);
      if (item && code == 1003) item = layerItemAsHandle(item.get());
      if (!item || !encoder.appendItem(data, item.get())) {
        if (audit) {
          reportFixed(audit, odDbGetObjectName(this), odFormatMessage(552, code), odResultText(508),
                      odResultText(527));
        } else if (services) {
          services->warning(odResultText(eInvalidGroupCode) + u": " + odDbGetObjectName(this));
        }
      }
    }
    if (!checkXDataGroupSize(data.size(), nullptr, filer, this)) continue;
    if (!xdata.isPreR21()) {
      std::size_t position = xdata.findGroup(appName, services);
      xdata.putGroup(position, OdDbObjectId(), appName, data.data(), OdUInt16(data.size()), services);
    } else {
      // Keep the buffer in one encoding: bring the new group into the buffer's.
      OdDbXData single;
      std::size_t at = 0;
      single.putGroup(at, OdDbObjectId(), appName, data.data(), OdUInt16(data.size()), nullptr);
      single.convertEncoding(true, nullptr);
      std::size_t pos = 0;
      OdDbXData::Group g;
      if (single.nextGroup(pos, g)) {
        std::size_t position = xdata.findGroup(appName, services);
        xdata.putGroup(position, OdDbObjectId(), appName, single.bytes().data() + g.dataStart, g.size, services);
      }
    }
    if (bag && !atEnd() && filer->peekGroupCode() < 1000) break;
  }
  if (xdata.isEmpty()) impl->dropXdata();
  impl->m_flags |= kXDataModified | OdDbStatus::kModified;
}

void OdDbObjectImpl::dxfOutXdata(OdDbDxfFiler* filer) {
  if (!rare().m_xdata) return;
  OdDbDatabaseLink* services = link();
  std::size_t position = 0;
  OdDbXData::Group group;
  while (rare().m_xdata->nextGroup(position, group)) {
    filer->wrString(1001, rare().m_xdata->groupName(group, services));
    int invalid = 0;
    for (OdResBufPtr rb = rare().m_xdata->itemsToChain(rare().m_xdata->bytes().data() + group.dataStart, group.size, &invalid); rb;
         rb = rb->next()) {
      const int code = rb->restype();
      switch (code) {
        case 1000: case 1002: filer->wrString(code, rb->getString()); break;
        case 1003: filer->wrString(code, rb->getHandle().ascii()); break;
        case 1005: filer->wrHandle(code, rb->getHandle()); break;
        case 1004: {
          const std::vector<OdUInt8> chunk = rb->getBinaryChunk();
          filer->wrBinaryChunk(code, chunk.data(), OdUInt32(chunk.size()));
          break;
        }
        case 1010: case 1011: case 1012: case 1013: filer->wrPoint3d(code, rb->getPoint3d()); break;
        case 1040: case 1041: case 1042: filer->wrDouble(code, rb->getDouble()); break;
        case 1070: filer->wrInt16(code, rb->getInt16()); break;
        case 1071: filer->wrInt32(code, rb->getInt32()); break;
        default: break;
      }
    }
    if (invalid && services) services->warning(odResultText(eInvalidGroupCode));
  }
}

// ---- transformation ----------------------------------------------------------------------------------

void OdDbObject::transformXdataByMatrix(const OdGeMatrix3d& xform) {
  assertWriteAndRecordUndo(this, true, true);
  OdDbXData* xdata = m_pImpl->xdata();
  if (!xdata) return;
  OdGePoint3d origin;
  OdGeVector3d axes[3];
  xform.getCoordSystem(origin, axes[0], axes[1], axes[2]);
  double lengths[3];
  bool rotation = false;
  const OdGeVector3d units[3] = {OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(0, 0, 1)};
  for (int i = 0; i < 3; ++i) {
    lengths[i] = axes[i].length();
    OdGeVector3d axis = axes[i];
    if (lengths[i] > 1e-10) axis = axis * (1.0 / lengths[i]);
    if (std::fabs(axis.x - units[i].x) > 1e-10 || std::fabs(axis.y - units[i].y) > 1e-10 ||
        std::fabs(axis.z - units[i].z) > 1e-10)
      rotation = true;
  }
  double scale = std::cbrt(lengths[0] * lengths[1] * lengths[2]);
  if (xform.det() < -1e-10) scale = -scale;

  std::vector<OdUInt8>& bytes = xdata->rawBytes();
  std::size_t position = 0;
  OdDbXData::Group group;
  while (xdata->nextGroup(position, group)) {
    OdUInt8* data = bytes.data() + group.dataStart;
    std::size_t pos = 0;
    while (pos < group.size) {
      const int n = OdDbXData::itemSize(data, group.size, pos, xdata->isPreR21());
      if (n < 0) break;
      OdUInt8* value = data + pos + 1;
      const int code = 1000 + data[pos];
      auto readPoint = [value]() {
        double c[3];
        std::memcpy(c, value, 24);
        return OdGePoint3d(c[0], c[1], c[2]);
      };
      auto writeTriple = [value](double x, double y, double z) {
        const double c[3] = {x, y, z};
        std::memcpy(value, c, 24);
      };
      if (code == 1011) {
        const OdGePoint3d p = xform * readPoint();
        writeTriple(p.x, p.y, p.z);
      } else if (code == 1012 || (code == 1013 && rotation)) {
        const OdGePoint3d p = readPoint();
        const OdGeVector3d v = xform * OdGeVector3d(p.x, p.y, p.z);
        writeTriple(v.x, v.y, v.z);
      } else if (code == 1041 || code == 1042) {
        double d;
        std::memcpy(&d, value, 8);
        d *= scale;
        std::memcpy(value, &d, 8);
      }
      pos += std::size_t(n);
    }
  }
}
