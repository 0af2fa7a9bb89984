// The part of a DXF load that leaves plain entities unread, their values kept
// (OdDbDxfRecordsOnDemand.h).
//
// A record is left only when reading it later makes the same object as reading it now: an
// entity of the ENTITIES section in model space, or of a block in the BLOCKS section, of a plain
// kind (LINE, POINT, CIRCLE, ARC) whose groups are all of a short list of fields that hold values
// or names (no handles but its own and its owner's, no extended data, no reactors or extension
// dictionary, no graphics). The
// names it gives are known: its layer (which it must name) is in the layer table, or an earlier
// entity's read has asked for it to be made at the end of the load; its linetype, when it names
// one, is in the linetype table. Anything else is read at once, as without this mode.
#pragma once

#include <array>
#include <map>

#include "db/io/OdDbDxfLoaderContext.h"
#include "db/io/OdDbDxfRecordsOnDemand.h"

namespace OdDbDxfLoad {

class EntitiesLeftInFile {
 public:
  EntitiesLeftInFile(Context& cx, OdDbDxfRecordsOnDemandPtr source)
      : m_cx(cx), m_source(std::move(source)) {}

  // Leaves an entity record unread, its values kept, when it may: answers the id of its new
  // stub (owned by `owner`, model space or the block the record comes in, not listed yet), or
  // the null id when the record is to be read now. A record naming another owner is read now.
  OdDbObjectId leave(const OdDxfRecord& record, const OdDbObjectId& owner);
  // The record is read now: the layer it names will be in the drawing by the end of the load.
  void noteLayerRead(const OdDxfRecord& record);
  std::size_t left() const { return m_left; }

 private:
  enum NameState { kUnknown, kPresent, kComing, kAbsent };
  // The kind number of a record of a plain type with only plain groups; -1 otherwise. `layer`
  // and `linetype`: where its groups 8 and 6 are (0 when it has none).
  int plainKind(const OdDxfRecord& record, OdUInt64 owner, std::size_t& layer,
                std::size_t& linetype);
  bool layerKnown(const OdString& name);
  bool linetypeKnown(const OdString& name);

  Context& m_cx;
  OdDbDxfRecordsOnDemandPtr m_source;
  std::map<OdString, NameState, OdStringLessNoCase> m_layers;
  std::map<OdString, NameState, OdStringLessNoCase> m_linetypes;
  // Layer names found known, by their exact text in a slot chosen by their hash: records
  // keep coming back to a few layers, and a name once known stays known for the whole load.
  static constexpr std::size_t kKnownLayerSlots = 64;  // a power of two
  std::array<OdString, kKnownLayerSlots> m_knownLayers;
  // Per plain kind: the source's number for its class, -1 when its records are read at once
  // (another class answers the name), -2 while not asked yet.
  int m_kindClass[4] = {-2, -2, -2, -2};
  std::size_t m_left = 0;
};

}  // namespace OdDbDxfLoad
