// The one implementation of the cache filer: a stream, a link to the drawing database, the
// masks of the sections to write and to read, the stack of sections being written, the
// substitution registry of a load, named objects that records hand each other, and the set of
// objects already written.
#pragma once

#include <map>
#include <set>
#include <unordered_map>
#include <vector>
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsFilerDbLinker.h"
#include "gs/cache/filer/OdGsFilerSubstitutor.h"
#include "platform/kernel/OdStreamBuf.h"

class OdGsFilerV100Impl : public OdGsFiler {
 public:
  enum ModeFlags : OdUInt32 { kFilerWriteMode = 0x1 };
  // How deep records may nest inside each other in a file read.
  static constexpr int kMaxNesting = 64;

  OdGsFilerV100Impl();
  ~OdGsFilerV100Impl() override;
  static OdGsFilerPtr createObject();

  bool setStream(OdStreamBuf* stream, bool write) override;
  OdSmartPtr<OdStreamBuf> stream() const override { return m_stream; }
  void setDatabase(OdRxObject* database) override;
  OdRxObject* database() const override;
  void setVersion(OdUInt32 version) override { m_version = version; }
  OdUInt32 version() const override { return m_version; }
  void writeDatabaseHash(const OdRxObject* database) override;
  bool checkDatabaseHash(const OdRxObject* database) override;

  void setWriteSectionMask(OdUInt64 mask) override { m_writeMask = mask; }
  void setWriteSectionEnabled(OdInt32 code, bool enable) override;
  bool isWriteSectionEnabled(OdInt32 code) const override;
  void setReadSectionMask(OdUInt64 mask) override { m_readMask = mask; }
  void setReadSectionEnabled(OdInt32 code, bool enable) override;
  bool isReadSectionEnabled(OdInt32 code) const override;

  void beginWriteSection(OdInt32 code) override;
  void endWriteSection(OdInt32 code) override;
  void writeEndMarker() override;
  OdInt32 readSection() override;
  OdInt32 currentSection() const override { return m_section; }
  void skipSection() override;
  void unreadMarker() override;
  bool readEndOfSection() override;

  Substitutor* substitutor() override { return m_substitutor.get(); }
  void makeSubstitutions(bool forget) override;
  OdGsFiler_SubstitutorImplPtr substitutorObject() const override { return m_substitutor; }
  void setSubstitutorObject(OdGsFiler_SubstitutorImpl* registry) override;

  void setArbitraryData(const OdString& name, OdRxObject* object) override;
  OdRxObjectPtr arbitraryData(const OdString& name) const override;
  bool hasArbitraryData(const OdString& name) const override;
  void clearArbitraryData() override { m_named.clear(); }

  void registerWrittenPointer(const void* address) override { m_written.insert(address); }
  void unregisterWrittenPointer(const void* address) override { m_written.erase(address); }
  bool isPointerWritten(const void* address) const override;
  void clearWrittenPointers() override { m_written.clear(); }

  void writeHandle(OdDbStub* id) override;
  OdDbStub* readHandle() override;
  void writeClass(const OdRxObject* object) override;
  OdRxObjectPtr readClass() override;

  void writeRawData(const void* bytes, OdUInt32 count) override;
  void readRawData(void* bytes, OdUInt32 count) override;
  OdUInt64 bytesLeft() const override;
  OdUInt32 pointerKey(const void* address) override;
  void enterNesting() override;
  void leaveNesting() override { --m_nesting; }

 private:
  bool isWriting() const { return (m_mode & kFilerWriteMode) != 0; }
  void requireWrite() const;
  void requireRead() const;
  bool readHeader();
  void writeHeader();

  OdStreamBufPtr m_stream;
  OdGsFilerDbLinkerPtr m_linker;
  OdUInt64 m_writeMask = ~OdUInt64(0);
  OdUInt64 m_readMask = ~OdUInt64(0);
  OdUInt32 m_mode = 0;
  OdUInt32 m_version = kFormatVersion;
  OdInt32 m_section = -1;
  OdUInt32 m_sectionLength = 0;
  struct OpenSection {
    OdInt32 code;
    OdUInt64 lengthPosition;
  };
  std::vector<OpenSection> m_open;  // innermost last
  // In read mode, where the record of each section being read ends (its end marker follows),
  // innermost last; and the end of the section the last marker read closed.
  std::vector<OdUInt64> m_reading;
  OdUInt64 m_poppedEnd = 0;
  OdGsFiler_SubstitutorImplPtr m_substitutor;
  struct NameOrder {
    bool operator()(const OdString& a, const OdString& b) const { return a.compare(b) < 0; }
  };
  std::map<OdString, OdRxObjectPtr, NameOrder> m_named;
  std::set<const void*> m_written;
  std::unordered_map<const void*, OdUInt32> m_pointerKeys;
  int m_nesting = 0;
};
