// The entities a DXF load leaves unread (OdDbObjectsOnDemand.h of db/core): the values the
// scan read for each record are kept, compactly, and the record's object is made from them when
// it is first opened, as the full load would have made it then, without reading the file again.
//
// Only records the loader has proved plain go this way (OdDbDxfLoaderOnDemand.h says which):
// every name they reference is in the drawing by the end of the load, so making them later
// makes the same object as making them then. A record is kept as its shape, the codes of its
// groups with their kinds of value and their texts, shared by every record of the same shape
// (records of one kind on one layer have one), and its numbers and handles in blocks that only
// grow: each in the fewest bytes that hold it exactly (none for a zero or for the record's own
// handle and owner, four for a real a float holds or a whole number of 32 bits, else eight),
// after a byte of their widths for every four. The stub's word packs the record's kind, its
// shape and where its numbers start.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbResidentObject.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfFileContents.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbNameIdMemo.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDatabaseImpl;

class OdDbDxfRecordsOnDemand : public OdDbOnDemandSource {
 public:
  // The plainest records of the kinds made straight from their kept values.
  enum PlainKind : std::uint8_t { kNotPlain, kPlainLine, kPlainCircle, kPlainArc };
  // How many kinds a load may leave, and the groups a record may have at most to be kept.
  static constexpr std::size_t kMaxKinds = 16;
  static constexpr std::size_t kMaxKeptGroups = 256;

  static OdSmartPtr<OdDbDxfRecordsOnDemand> create();
  ~OdDbDxfRecordsOnDemand() override;

  // How records are made later: the drawing and the version whose rules its records follow.
  void setReading(OdDbDatabase* database, int version, int maintenance);
  // The number a class of records goes by, with its extents noted or not; -1 when the kinds are
  // all taken.
  int kindOf(OdRxClass* cls, bool extentsNoted = false);
  // Adds the extents of a line left unread with a kind of noted extents: its two points, finite,
  // noted with the layer its record names.
  void noteLine(const OdGePoint3d& start, const OdGePoint3d& end, const OdString& layer);
  // Keeps the values of `record` (of kind `kind`, made by kindOf), on the loading thread while
  // the load runs, `handle` the handle its stub gets and `owner` its stub's owner (a group 330
  // naming it is kept as a mark, read back as the stub's owner): answers the word its stub
  // keeps, or 0 when the record cannot be kept (too many groups, a binary chunk, the shapes or
  // values all taken), to be read now. Only the record's first `groups` groups are kept (a
  // block's BLOCK leaves the header its block record took).
  OdUInt64 keep(const OdDxfRecord& record, int kind, OdUInt64 handle, OdUInt64 owner,
                std::size_t groups = std::size_t(-1));
  // keep() of a dimension whose group `nameAt` (a group 2) names its block, which the load's
  // end may number anew: kept as the handle of `block`, its record, which the dimension read
  // back takes (its name is not looked up again).
  OdUInt64 keepNamingBlock(const OdDxfRecord& record, int kind, OdUInt64 handle, OdUInt64 owner,
                           std::size_t nameAt, OdUInt64 block);
  // Whether a record is of the plainest line form (kPlainForms): its type, handle, owner, the
  // entity's marker, a layer named, the line's marker and its six coordinates, in that order,
  // each of the kind of value the form has (the coordinates reals), and nothing else.
  bool isPlainLineForm(const OdDxfRecord& record);
  // keep() of a record of that form: the same word and kept values, without looking at its
  // groups one by one (every line of a plain drawing comes this way).
  OdUInt64 keepPlainLine(const OdDxfRecord& record, int kind, OdUInt64 handle, OdUInt64 owner);
  // The bytes the kept records take (their numbers and shapes).
  std::size_t keptBytes() const;

  OdDbObject* loadObject(OdDbStub* stub) override;
  OdRxClass* classOfUnloaded(const OdDbStub* stub) const override;
  std::vector<OdRxClass*> classesOfUnloaded() const override;
  std::size_t notedExtents(OdGeExtents3d& extents,
                           const LayerLeftOut& leftOut = nullptr) const override;
  bool extentsNoted(const OdDbStub* stub) const override;
  // A LINE kept in the plainest form whose layer its read would find as it stands: every such
  // line of a layer takes that layer's traits and nothing else, so the layer's record is the key.
  bool keptLineOf(const OdDbStub* stub, OdGePoint3d ends[2], OdGeVector3d& normal,
                  const void*& drawsLike) override;

  // Records read again so far, and those among them that could not be (stand-ins made).
  std::size_t recordsRead() const { return m_recordsRead; }
  std::size_t recordsUnreadable() const { return m_recordsUnreadable; }
  // Records among them made straight from their kept values, without the filer.
  std::size_t recordsMadeDirectly() const { return m_recordsMadeDirectly; }

 private:
  // A group of a shape in one word: its code (16 bits), the index of its value's alternative
  // (8 bits) and for a text the text's number (32 bits), from the low bits up.
  using ShapeGroup = std::uint64_t;
  struct Shape {
    std::vector<ShapeGroup> groups;
    std::uint32_t values = 0;  // the groups holding a number, a handle or a flag
    std::uint8_t plain = 0;    // the PlainKind of its groups (plainKindOfShape)
  };
  struct KeptValueReader;
  struct KeptValueWriter;
  // What a plain record's read takes from its kept values.
  struct PlainRecord {
    const OdString* layerName = nullptr;
    OdDbObjectId layer;    // the layer its name gives, null until found
    double reals[6] = {};  // its reals in the order of its groups
  };

  // The shape of the record the word names and a reader of its values, every one of them
  // within what was kept; null when the word names nothing kept.
  const Shape* keptValuesOf(OdUInt64 word, OdUInt64 handle, OdUInt64 owner,
                            KeptValueReader& values) const;
  // The kind of plain record whose groups a shape's are, all of them and nothing else (the
  // type, handle, owner, entity's marker, a layer, the kind's marker and its values in full).
  PlainKind plainKindOfShape(const std::vector<ShapeGroup>& groups) const;
  // The values of the plain record the word names when its owner is its stub's, of a file from
  // R13 on: its kind, kNotPlain otherwise.
  PlainKind plainRecordOf(OdUInt64 word, const OdDbStub* stub, PlainRecord& plain);
  // The record's object made from them, bound to its stub; false with nothing changed when its
  // read would do more (it is then read through the filer).
  static bool readPlainRecord(OdDbObject* object, PlainKind kind, const PlainRecord& plain);

  // The groups of the record the word names (its stub's handle `handle` and owner `owner`),
  // made again into m_groups; false when the word names nothing kept.
  bool rebuildGroups(OdUInt64 word, OdUInt64 handle, OdUInt64 owner);
  // The record made anew into a new object of kind `kind` bound to `stub`, closed: answers it
  // with one reference for the caller besides the stub's, or null when it cannot be made.
  OdDbObject* readRecord(OdDbStub* stub, OdUInt64 word, std::size_t kind);
  // Checks that the drawing's memo of layers by name still gives a record of that name for
  // `name`: answers the record found valid, null when the memo has no valid entry for it.
  OdDbStub* keepLayerFoundValid(OdDbDatabaseImpl* drawing, const OdString& name);
  // The number of a text (kept once for every record naming it).
  std::uint32_t textNumber(const OdString& text);
  // Where the values `kept` go (`start`); false when no word could name them.
  bool placeOf(const KeptValueWriter& kept, std::uint64_t& start) const;
  // The values written at `start` (placeOf): the word naming them, of shape `shape`.
  OdUInt64 store(const KeptValueWriter& kept, std::uint64_t start, std::uint32_t shape, int kind);
  // keep()'s work: the group at `nameAt` (none when beyond the groups) kept as `block`.
  OdUInt64 keepGroups(const OdDxfRecord& record, int kind, OdUInt64 handle, OdUInt64 owner,
                      std::size_t groups, std::size_t nameAt, OdUInt64 block);
  // The number of the shape in m_shapeScratch, made when new; false when the shapes are all taken.
  bool shapeNumber(std::uint64_t hash, std::uint32_t values, std::uint32_t& number);

  // Bytes of kept values, in blocks of 2^kValueBlockBits; a record's values lie in one block.
  static constexpr unsigned kValueBlockBits = 19;
  static constexpr std::uint64_t kValueBlockBytes = std::uint64_t(1) << kValueBlockBits;

  std::mutex m_lock;  // drawings drawn on several threads open their entities concurrently
  OdDbDatabase* m_database = nullptr;  // the drawing owns this source
  int m_version = 0;
  int m_maintenance = 0;
  std::vector<OdRxClassPtr> m_kinds;
  std::vector<bool> m_kindNoted;  // per kind: its records' extents are in m_noted
  // Per kind: its class is a multiline text's, asked once rather than for every record read back.
  std::vector<bool> m_kindIsMText;
  // And a dimension's, settled as the load's closing step settles those in memory.
  std::vector<bool> m_kindIsDimension;
  int m_lastKind = -1;  // the kind kindOf answered last
  // The extents noted, by the layer name their records give: a picture leaves frozen layers out.
  // The name is held as the scan gave it, which keeps its buffer for the next record to match.
  struct NotedOnLayer {
    OdString layer;
    OdGeExtents3d extents;
  };
  std::vector<NotedOnLayer> m_notedByLayer;
  std::unordered_map<std::u16string, std::uint32_t> m_notedLayerNumbers;
  std::uint32_t m_lastNotedLayer = 0;  // the layer of the line noted last
  // The first layers noted are found by the buffer of their name before their letters are
  // looked up: the buffers of their texts, side by side.
  static constexpr std::size_t kNotedLayersByBuffer = 16;
  const OdChar* m_notedLayerBuffers[kNotedLayersByBuffer] = {};
  std::size_t m_notedCount = 0;
  // The kept records: their texts, their shapes (found by a hash of their groups) and their
  // numbers, in blocks that stay where they are as more come.
  std::vector<OdString> m_texts;
  std::unordered_map<std::u16string_view, std::uint32_t> m_textNumbers;  // views of m_texts
  std::vector<Shape> m_shapes;
  std::unordered_multimap<std::uint64_t, std::uint32_t> m_shapeNumbers;
  std::vector<std::unique_ptr<unsigned char[]>> m_valueBlocks;
  std::uint64_t m_valueBytes = 0;          // where the next record's values go (block and offset)
  std::vector<ShapeGroup> m_shapeScratch;  // the shape of the record being kept
  // The plainest line form: its groups, and its fixed texts (its type and its two markers), the
  // groups they are in and their letters. Each is held as last met, with its number once known,
  // so that the shared texts of the scan are told by their address.
  static constexpr std::size_t kPlainLineGroups = 12;
  static constexpr std::size_t kLineFormTexts = 3;
  static constexpr std::size_t kLineFormTextGroups[kLineFormTexts] = {0, 3, 5};
  static constexpr std::u16string_view kLineFormLetters[kLineFormTexts] = {u"LINE", u"AcDbEntity",
                                                                           u"AcDbLine"};
  struct LineFormText {
    OdString text;
    std::uint32_t number = 0;
    bool numbered = false;
  };
  LineFormText m_lineFormTexts[kLineFormTexts];
  // The shapes of plain lines by a slot of their layer text's number, with the numbers of their
  // texts (type, markers, layer): drawings keep their lines on a few layers.
  struct PlainLineShape {
    std::uint32_t texts[4] = {};
    std::uint32_t shape = 0;
    bool set = false;
  };
  static constexpr std::size_t kPlainLineShapeSlots = 16;  // a power of two
  PlainLineShape m_plainLineShapes[kPlainLineShapeSlots];
  // Its values as they are kept, their widths aside.
  unsigned char m_valueScratch[kMaxKeptGroups * 8] = {};
  // The numbers of the texts last looked up, by a pair of slots of their buffer (a buffer of
  // m_texts).
  static constexpr std::size_t kRecentTextSlots = 64;  // a power of two
  // Texts up to this length may come in a new buffer of the scan's (it shares short texts).
  static constexpr std::size_t kAdoptedTextLength = 48;
  const OdChar* m_recentTextBuffers[kRecentTextSlots] = {};
  std::uint32_t m_recentTextNumbers[kRecentTextSlots] = {};
  // The last shape found for each slot of a hash: records of a few shapes keep coming.
  static constexpr std::size_t kRecentShapeSlots = 64;  // a power of two
  std::uint32_t m_recentShapes[kRecentShapeSlots] = {};
  bool m_recentShapeSet[kRecentShapeSlots] = {};
  // The layer records keepLayerFoundValid found for a kept layer name, by a slot of its buffer.
  struct CheckedLayer {
    const OdChar* name = nullptr;
    OdDbStub* layer = nullptr;
  };
  static constexpr std::size_t kCheckedLayerSlots = 16;  // a power of two
  static constexpr std::size_t kCheckedLayerProbes = 4;  // the slots from its own a name may take
  CheckedLayer m_checkedLayers[kCheckedLayerSlots] = {};
  std::size_t m_checkedLayerTurn = 0;  // which slot of a full window gives way next
  // Records come back one at a time and name a few blocks: their memo notes the names they ask
  // for, not every record of the block table as a load's memo does for its many references.
  class RecordController : public OdDxfLoaderController {
   public:
    void setDatabase(OdDbDatabase* database) { m_database = database; }
    OdDbNameIdMemo* blockNameMemo() override;

   private:
    OdDbDatabase* m_database = nullptr;
    OdDbNameIdMemo m_names;
  };
  RecordController m_controller;
  // Tells the objects the kinds' classes make for database objects by their class, asked once.
  OdDbObjectsByClass m_objectsByClass;
  OdDbDxfInFilerPtr m_filer;
  std::vector<OdDxfGroup> m_groups;
  // The handle of the block the groups made last keep by handle (keepNamingBlock), 0 for none.
  std::uint64_t m_keptBlock = 0;
  std::size_t m_recordsRead = 0;
  std::size_t m_recordsUnreadable = 0;
  std::size_t m_recordsMadeDirectly = 0;
};
using OdDbDxfRecordsOnDemandPtr = OdSmartPtr<OdDbDxfRecordsOnDemand>;
