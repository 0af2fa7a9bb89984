// Work that must wait until a whole DXF file is read. A field reader that meets a reference it
// cannot settle yet (a layer named before the LAYER table is complete, a colour name whose
// colour object lives in OBJECTS) hands a resolver to odRegisterDxfLoadResolver: under a DXF
// loader the resolver is queued and run once after the last object; under any other filer it
// runs at once, because there is nothing later to wait for.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbNameIdMemo.h"
#include "platform/filers/OdDbPendingBlockReferences.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class DxfLoadResolver : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(DxfLoadResolver);
  // Runs once; `filer` is the filer the resolver was registered with, or null when the loader
  // runs it after the read (the filer is gone by then).
  virtual void resolve(OdDbDxfFiler* filer) = 0;
};
using DxfLoadResolverPtr = OdSmartPtr<DxfLoadResolver>;

// The controller a DXF loader attaches to its filers: the audit information of a recover read,
// the queue of resolvers, the memo of blocks looked up by name and the block references left
// for the end of the load.
class OdDxfLoaderController : public OdDbFilerController {
 public:
  explicit OdDxfLoaderController(OdDbAuditInfo* auditInfo = nullptr) : m_auditInfo(auditInfo) {}
  OdDbAuditInfo* auditInfo() const override { return m_auditInfo; }
  // The classes of the file's CLASSES section in their order (a null entry for a record that
  // made no class): the class numbered 500 + position.
  void addFileClass(OdRxClass* cls) { m_fileClasses.push_back(OdRxClassPtr(cls)); }
  OdRxClass* classOfNumber(int number) const override {
    const long long at = static_cast<long long>(number) - 500;
    if (at < 0 || at >= static_cast<long long>(m_fileClasses.size())) return nullptr;
    return m_fileClasses[std::size_t(at)].get();
  }
  OdDbNameIdMemo* blockNameMemo() override { return &m_blockNames; }
  // A load that registers its block references at its end turns the list on; it stays off for
  // a controller that reads records one by one.
  void deferBlockReferences() { m_deferReferences = true; }
  OdDbPendingBlockReferences* pendingBlockReferences() override {
    return m_deferReferences ? &m_pendingReferences : nullptr;
  }

  void queue(DxfLoadResolver* resolver);
  std::size_t pending() const { return m_queue.size() - m_next; }
  // Runs the queued resolvers in the order they came, including those queued while running.
  // A resolver that throws is handed to `onError` (which may rethrow) and the rest still run.
  template <class OnError>
  void runAll(OnError onError) {
    while (m_next < m_queue.size()) {
      DxfLoadResolverPtr resolver = m_queue[m_next++];
      try {
        resolver->resolve(nullptr);
      } catch (...) {
        onError();
      }
    }
    m_queue.clear();
    m_next = 0;
  }

 private:
  OdDbAuditInfo* m_auditInfo;
  std::vector<DxfLoadResolverPtr> m_queue;
  std::vector<OdRxClassPtr> m_fileClasses;
  OdDbNameIdMemo m_blockNames;
  OdDbPendingBlockReferences m_pendingReferences;
  bool m_deferReferences = false;
  std::size_t m_next = 0;
};

// Queues the resolver when the filer's controller is a DXF loader's; otherwise runs it now.
void odRegisterDxfLoadResolver(DxfLoadResolver* resolver, OdDbDxfFiler* filer);
