// The loaders behind DwgFile::read: one per file layout, and the parsing that the layouts share
// (framed sections, classes, object map). Internal to the DWG machinery.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/dwg/DwgFile.h"

// The sentinels that frame the sections of the format.
extern const DwgSentinel kDwgHeaderStartSentinel;
extern const DwgSentinel kDwgHeaderEndSentinel;
extern const DwgSentinel kDwgClassesStartSentinel;
extern const DwgSentinel kDwgClassesEndSentinel;
extern const DwgSentinel kDwgFileHeaderEndSentinel;

// The bytes of a section one page wrote: [begin, end).
struct DwgWrittenRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Zeroes every byte of `bytes` outside the ranges written (in any order, overlapping or not,
// within `bytes`): a section's bytes are made unset and its pages put into them.
void dwgZeroUnwritten(std::span<OdUInt8> bytes, std::vector<DwgWrittenRange>& written);

class DwgFileLoader {
 public:
  explicit DwgFileLoader(DwgFile& file) : m_file(file) {}

  void loadR13();
  void loadR2004();
  void loadR2007();
  // R2004–2018 without their page or section map (a recovering read): the sections a drawing
  // is read from assembled from the data pages found by a scan of the file, each known by what
  // it begins with; the last issue told what was found. `pageMapAddress`: where the file header
  // places the page map (past the end of a file cut short).
  void loadFoundDataPages(OdUInt64 pageMapAddress);
  // The steps every layout shares once its sections are assembled.
  void parseCommonSections();

  // A section framed by sentinels, a size, a CRC: answers [data, data + size) inside `bytes`.
  // Raises on a bad sentinel, size or CRC.
  static std::pair<std::size_t, std::size_t> unframeSection(
      std::span<const OdUInt8> bytes, std::size_t start, const DwgSentinel startSentinel,
      const DwgSentinel endSentinel, const DwgVersionInfo& version, const std::string& what);
  static std::vector<DwgClassRecord> parseClasses(const OdUInt8* data, std::size_t size, const DwgVersionInfo& version,
                                                  int codePage);
  // The object map pages of `bytes`; offsets checked against `objectDataSize`.
  static std::vector<DwgObjectLocation> parseObjectMap(const OdUInt8* data, std::size_t size, std::vector<DwgIssue>* issues);

 private:
  // Runs `step`; in recover mode an OdError becomes an issue of `where`, else it passes on.
  template <typename Step>
  bool attempt(const std::string& where, Step&& step) {
    try {
      step();
      return true;
    } catch (const OdError& error) {
      if (!m_file.m_options.recover) throw;
      m_file.addIssue(dwgIssueOf(where, error));
      return false;
    }
  }
  DwgSection& addSection(const std::string& name);
  // Without an object map (R13–R2000 in recover mode): the map made by scanning the object
  // data, the issue that lost the map told what was found. False when nothing was found.
  bool scanForObjects();

  DwgFile& m_file;
  // Where the object records of an R13–R2000 file lie: after its header variables and classes,
  // before its object map (or the end of a file cut short).
  std::size_t m_objectsBegin = 0;
  std::size_t m_objectsEnd = 0;
};
