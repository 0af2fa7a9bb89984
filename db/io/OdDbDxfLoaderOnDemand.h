// The part of a DXF load that leaves plain entities unread, their values kept
// (OdDbDxfRecordsOnDemand.h).
//
// A record is left only when reading it later makes the same object as reading it now: an
// entity of the ENTITIES section in model space, or of a block in the BLOCKS section, of a plain
// kind (LINE, POINT, CIRCLE, ARC; in a block drawn once also MTEXT and INSERT; in model space a
// rotated or aligned DIMENSION, kept by its block's handle) whose groups are all of a short list
// of fields that hold values or names (no handles but its own and its owner's, no extended data,
// no reactors or extension dictionary, no graphics). The names it gives are known: its layer (which
// it must name) is in the layer table, or an earlier entity's read has asked for it to be made at
// the end of the load; its linetype, when it names one, is in the linetype table, a multiline
// text's style in the text style table, a reference's block (not an anonymous one, which the load's
// end numbers anew) in the block table. A multiline text read later takes what the load's closing
// step gives those in memory; a reference is noted for its block as a read notes it, and the load's
// end puts it on the block's list. A block's plain BLOCK and ENDBLK stay in the file too (the BLOCK
// without the header it gives its block record). Anything else is read at once, as without this
// mode.
#pragma once

#include <array>
#include <map>
#include <string_view>
#include "db/entities/blockrefs/OdDbBlockBegin.h"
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
  // Leaves a block's ENDBLK record unread when it holds nothing but its handle, its block as its
  // owner and a known layer: answers the id of its new stub (owned by `block`), or the null id
  // when the record is to be read now. Nothing draws or lists it; an open reads it back.
  OdDbObjectId leaveBlockEnd(const OdDxfRecord& record, const OdDbObjectId& block);
  // Leaves a block's BLOCK record unread when its entity part holds nothing but its handle, its
  // block as its owner and a known layer, and its own part only the block's header, of a file
  // from R13 on: answers the id of its new stub (owned by `block`), kept without its header, which
  // it gives to `header` for the block record to take now; the null id when the record is to be
  // read now.
  OdDbObjectId leaveBlockBegin(const OdDxfRecord& record, const OdDbObjectId& block,
                               OdDbBlockBeginHeader& header);
  // The record is read now: the layer it names will be in the drawing by the end of the load.
  void noteLayerRead(const OdDxfRecord& record);
  std::size_t left() const { return m_left; }

 private:
  enum NameState { kUnknown, kPresent, kComing, kAbsent };
  using NameStates = std::map<OdString, NameState, OdStringLessNoCase>;
  // Where a record's groups naming records are (0 when it has none): its layer (8), its
  // linetype (6), a multiline text's style (7) and a reference's block (2).
  struct NamedAt {
    std::size_t layer = 0;
    std::size_t linetype = 0;
    std::size_t textStyle = 0;
    std::size_t block = 0;
  };
  // The kind number of a record of a plain type with only plain groups; -1 otherwise.
  int plainKind(const OdDxfRecord& record, OdUInt64 owner, NamedAt& named);
  // leave() of a DIMENSION record: a rotated or aligned dimension of model space, from R13 on,
  // of only its own fields and the plain entity groups, its style known and its block found,
  // kept by the block's handle (the load's end numbers anonymous blocks anew).
  OdDbObjectId leaveDimension(const OdDxfRecord& record, const OdDbObjectId& owner);
  // leave() of a record of the plainest line form (OdDbDxfRecordsOnDemand::isPlainLineForm) of a
  // file from R13 on.
  OdDbObjectId leavePlainLine(const OdDxfRecord& record, const OdDbObjectId& owner);
  // Where the subclass marker `marker` of a block's BLOCK or ENDBLK is when the groups before it
  // are only its handle, `block` as its owner, the entity marker and a layer (`layer`, the first
  // group 8), the count of groups when it has none; 0 when the record holds more.
  std::size_t plainMarkerEntity(const OdDxfRecord& record, const OdDbObjectId& block,
                                std::u16string_view marker, std::size_t& layer);
  // Keeps the first `groups` groups of a block's marker of class `markerClass`, its layer group at
  // `layer`: its new stub's id, or the null id when it is to be read now.
  OdDbObjectId keepMarker(const OdDxfRecord& record, const OdDbObjectId& block,
                          OdRxClass* markerClass, std::size_t layer, std::size_t groups);
  bool layerKnown(const OdString& name);
  // Whether a record's handle may go to a stub left unread: under the ceiling, no object read
  // under it yet (0: a handle the load gives).
  bool handleFree(OdUInt64 handle) const;
  // Whether the table holds a record of the name (asked once a name).
  bool recordKnown(NameStates& states, const OdDbObjectId& table, const OdString& name);

  Context& m_cx;
  OdDbDxfRecordsOnDemandPtr m_source;
  NameStates m_layers;
  NameStates m_linetypes;
  NameStates m_textStyles;
  NameStates m_dimStyles;
  std::map<OdString, OdDbObjectId, OdStringLessNoCase> m_blocks;  // the blocks found by name
  // Layer names found known, by their exact text in a slot chosen by their hash: records
  // keep coming back to a few layers, and a name once known stays known for the whole load.
  static constexpr std::size_t kKnownLayerSlots = 64;  // a power of two
  std::array<OdString, kKnownLayerSlots> m_knownLayers;
  // The same names held by the address of their text, in one of a few slots chosen by it: the
  // slot holding the text of `buffer`, else the one it is to take.
  static constexpr std::size_t kKnownLayerTextSlots = 64;  // a power of two
  static constexpr std::size_t kKnownLayerTextProbes = 4;
  OdString* knownLayerText(const OdChar* buffer);
  std::array<OdString, kKnownLayerTextSlots> m_knownLayerTexts;
  std::size_t m_knownLayerTextTurn = 0;
  std::size_t m_left = 0;
};

}  // namespace OdDbDxfLoad
