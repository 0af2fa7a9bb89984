// Files before R14 know no hatch: a hatch saved for one stands there as a block reference to an
// anonymous block of its pieces, and the reference's "ACAD" extended data keeps the whole hatch
// (group "R14_HATCH_DATA", with "HATCH" before it for a pattern). Reading such a file rebuilds
// the hatch from that data.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchXDataFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdInt32 kDerivedLoop = OdDbHatchLoop::kDerived;

bool isText(const OdResBuf* item, int code, const OdChar* text) {
  return item && item->restype() == code && item->getString().compare(text) == 0;
}

// Appends items to a chain and keeps its end.
struct ChainWriter {
  // `head` owns the chain through its links, while `last` is a plain pointer into it and is valid
  // only as long as `head` holds the chain.
  OdResBufPtr head;
  OdResBuf* last = nullptr;
  explicit ChainWriter(OdResBufPtr first) : head(first), last(first.get()) {}
  void add(OdResBufPtr item) { last = last->setNext(item.get()); }
  void text(int code, const OdString& value) { add(OdResBuf::newRb(code, value)); }
  void integer(int code, OdInt64 value) { add(OdResBuf::newRb(code, value)); }
  void real(double value) { add(OdResBuf::newRb(1040, value)); }
  void point(int code, const OdGePoint3d& value) { add(OdResBuf::newRb(code, value)); }
  // What a DWG writer writes, as the items the extended-data filer makes of it.
  template <class Write>
  void filed(Write write) {
    // The 5000 item is only a temporary anchor for the filer to append to. What follows it is
    // linked into the real chain while the anchor still holds it, and the anchor itself is never
    // part of the data.
    OdResBufPtr start = OdResBuf::newRb(5000);
    OdSmartPtr<HatchXDataFiler> filer = HatchXDataFiler::createObject(start.get());
    write(filer.get());
    if (OdResBuf* items = start->next()) {
      add(items);
      // `add` leaves `last` on the first of the filed items. It has to move on to their end, or
      // the next `add` would replace the link to the second item and lose the rest.
      last = last->last();
    }
  }
};

// Walks a chain item by item; every item must have the code the data needs (68 otherwise).
class ChainReader {
 public:
  // `m_at` is the item consumed last, not the one to be read next, so a reader set on a marker
  // such as "R14_HATCH_DATA" delivers the item after it. The chain is not owned and must outlive
  // the reader.
  explicit ChainReader(OdResBuf* at) : m_at(at) {}
  OdResBuf* at() const { return m_at; }
  void moveTo(OdResBuf* item) { m_at = item; }
  // The position moves only after the check, so on a wrong code or at the end of the chain the
  // reader still stands on the last good item when it throws.
  OdResBuf& next(int code) {
    OdResBuf* item = m_at ? m_at->next() : nullptr;
    if (!item || item->restype() != code) throw OdError(eInvalidResBuf);
    m_at = item;
    return *item;
  }
  void skip() {
    if (!m_at || !m_at->next()) throw OdError(eInvalidResBuf);
    m_at = m_at->next();
  }
  // Reads with a filer that starts after the current item and goes on where it stopped.
  template <class Read>
  void filed(Read read) {
    OdSmartPtr<HatchXDataFiler> filer = HatchXDataFiler::createObject(m_at);
    read(filer.get());
    m_at = filer->current().get();
  }

 private:
  OdResBuf* m_at;
};

// The order here is the order readHatchXdata reads: flags, then the polyline or the counted edges,
// then the counted source handles. A change on one side needs the same change on the other.
void writeLoop(ChainWriter& out, const OdDbHatchLoop& loop) {
  out.integer(1071, loop.flags);
  if (loop.isPolyline()) {
    out.filed([&](OdDbDwgFiler* filer) { odDbWriteHatchPolyline(filer, loop); });
  } else {
    out.integer(1071, OdInt64(loop.edges.size()));
    for (const OdDbHatchEdge& edge : loop.edges) {
      const bool known = edge.kind >= 1 && edge.kind <= 4;
      // An edge of a kind outside 1 to 4 is written as the bare code 255 with no geometry. It
      // still counts in the edge total, and the reader consumes the code and drops the edge, so
      // both stay in step.
      out.integer(1070, known ? edge.kind : 255);
      if (known) out.filed([&](OdDbDwgFiler* filer) { odDbWriteHatchEdge(filer, edge); });
    }
  }
  out.integer(1071, OdInt64(loop.sources.size()));
  for (const OdDbObjectId& id : loop.sources)
    out.add(OdResBuf::newRb(1005, OdDbHandle(id.handle())));
}

}  // namespace

// Builds one chain whose items carry no names, so their order and group codes are the format.
// Pattern hatches get an extra leading section with name, scale, angle and, when associative, the
// boundary handles and one seed point; solid ones start directly with the brace and
// "R14_HATCH_DATA".
OdResBufPtr OdDbHatchImpl::buildHatchXdata(const OdDbObject* hatch) const {
  ChainWriter out(OdResBuf::newRb(1001, OdString(u"ACAD")));
  const bool pattern = !m_solidFill;
  if (pattern) out.text(1000, OdString(u"HATCH"));
  out.text(1002, OdString(u"{"));
  if (pattern) {
    out.integer(1070, 19);
    out.text(1000, m_patternName);
    out.real(m_patternScale);
    out.real(m_patternAngle);
    if (m_associative) {
      out.text(1000, OdString(u"ASC_BOUNDS"));
      out.integer(1070, OdInt64(m_loops.size()));
      for (const OdDbHatchLoop& loop : m_loops) {
        out.integer(1070, 2);
        out.integer(1070, OdInt64(loop.sources.size()));
        for (const OdDbObjectId& id : loop.sources)
          out.add(OdResBuf::newRb(1005, OdDbHandle(id.handle())));
      }
      out.text(1000, OdString(u"ASC_SEEDPOINT"));
      // This section holds exactly one point: the first seed, or the origin when the hatch has
      // none. The full list of seeds follows at the end of the data.
      const OdGePoint2d seed = m_seedPoints.empty() ? OdGePoint2d() : m_seedPoints.front();
      out.point(1011, OdGePoint3d(seed.x, seed.y, 0.0));
    }
  }
  out.text(1000, OdString(u"R14_HATCH_DATA"));
  const OdDbObjectId self = hatch ? hatch->selfId() : OdDbObjectId();
  out.text(1000, OdDbHandle(self.isNull() ? 0 : self.handle()).ascii());
  out.point(1011, OdGePoint3d(1, 0, 0));
  out.point(1011, OdGePoint3d(0, 1, 0));
  out.point(1011, OdGePoint3d(0, 0, 1));
  out.real(m_elevation);
  out.point(1010, OdGePoint3d(m_normal.x, m_normal.y, m_normal.z));
  out.text(1000, m_patternName);
  out.integer(1070, m_solidFill ? 1 : 0);
  // This first type field holds only 1 or 2, so type 0 is written as 1 here. The unchanged type
  // follows after the loops, and the reader lets that later value win.
  out.integer(1070, m_patternType == 2 ? 2 : 1);
  out.integer(1071, OdInt64(m_loops.size()));
  for (const OdDbHatchLoop& loop : m_loops) writeLoop(out, loop);
  out.integer(1070, m_hatchStyle);
  out.integer(1070, m_patternType);
  if (pattern) {
    out.real(m_patternAngle);
    out.real(m_patternScale);
    out.integer(1070, m_patternDouble ? 1 : 0);
    out.integer(1070, OdInt64(m_patternLines.size()));
    for (const OdHatchPatternLine& line : m_patternLines) {
      for (double value : {line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY})
        out.real(value);
      out.integer(1070, OdInt64(line.dashes.size()));
      for (double dash : line.dashes) out.real(dash);
    }
  }
  // The pixel size has no marker of its own. The reader expects it exactly when one of the loop
  // flags it has read contains the derived bit, so this condition must agree with that test.
  if (anyDerivedLoop()) out.real(m_pixelSize);
  out.integer(1071, OdInt64(m_seedPoints.size()));
  for (const OdGePoint2d& seed : m_seedPoints) {
    out.real(seed.x);
    out.real(seed.y);
    out.real(0.0);
  }
  out.text(1002, OdString(u"}"));
  return out.head;
}

// Turns an OdError from the reading into false. Members may already be overwritten by then, so
// after a false result the hatch must not be used.
bool OdDbHatchImpl::setFromHatchXdata(OdDbHatch* hatch, OdResBuf* first,
                                      const OdDbBlockReference* reference) {
  try {
    readHatchXdata(hatch, first, reference);
    return true;
  } catch (const OdError&) {
    return false;  // the reference stays; the caller drops the half-read hatch
  }
}

void OdDbHatchImpl::readHatchXdata(OdDbHatch* hatch, OdResBuf* first,
                                   const OdDbBlockReference* reference) {
  if (reference) hatch->setPropertiesFrom(reference, false);
  // The hatch's own data: "HATCH" outside any braces, or "R14_HATCH_DATA" inside one.
  int nesting = 0, kind = 0;
  OdResBuf* at = first;
  // `at` stays on the item that decided the kind. For a pattern, "HATCH" comes at nesting 0,
  // before the brace, and gives kind 1; for a solid fill the brace raises nesting to 1 and
  // "R14_HATCH_DATA" gives kind 2.
  for (; at && !kind; at = kind ? at : at->next()) {
    if (isText(at, 1002, u"{")) ++nesting;
    if (isText(at, 1002, u"}")) --nesting;
    if (nesting == 0 && isText(at, 1000, u"HATCH")) kind = 1;
    if (nesting == 1 && isText(at, 1000, u"R14_HATCH_DATA")) kind = 2;
  }
  if (!kind) throw OdError(eInvalidResBuf);

  m_associative = 0;
  bool allFound = true;
  ChainReader in(at);
  if (kind == 2) {
    m_solidFill = 1;
  } else {
    m_solidFill = 0;
    in.next(1002);
    // The leading section is optional: it is read only if a 1070 item follows the brace. Otherwise
    // the search below goes straight on to "R14_HATCH_DATA", which also passes over the boundary
    // and seed items.
    if (isText(in.at(), 1002, u"{") && in.at()->next() && in.at()->next()->restype() == 1070) {
      in.skip();
      in.skip();  // the pattern name, read again below
      m_patternScale = in.next(1040).getDouble();
      m_patternAngle = in.next(1040).getDouble();
    }
    OdResBuf* data = in.at();
    while (data && !isText(data, 1000, u"R14_HATCH_DATA")) data = data->next();
    if (!data) throw OdError(eInvalidResBuf);
    in.moveTo(data);
  }

  for (int i = 0; i < 4; ++i) in.skip();  // the handle and the three axes
  m_elevation = in.next(1040).getDouble();
  const OdGePoint3d normal = in.next(1010).getPoint3d();
  m_normal = OdGeVector3d(normal.x, normal.y, normal.z);
  m_patternName = in.next(1000).getString();
  m_hatchStyle = 0;
  // A suffix on the name gives a provisional style: "NAME,_O" yields 1 and "NAME,_I" yields 2. The
  // suffix stays in the name, and the style field after the loops replaces this value.
  if (const int comma = m_patternName.find(u','); comma >= 0) {
    const OdString suffix = m_patternName.mid(comma + 1);
    if (suffix.compare(u"_O") == 0) m_hatchStyle = 1;
    if (suffix.compare(u"_I") == 0) m_hatchStyle = 2;
  }
  // The stored flag replaces the guess made from the kind of data, and it decides below whether
  // pattern fields are expected.
  m_solidFill = in.next(1070).getInt16() != 0;
  const OdInt16 type = in.next(1070).getInt16();
  if (type < 0 || type > 2) throw OdError(eInvalidResBuf);
  m_patternType = type;

  OdDbDatabase* database = reference ? reference->hostDatabase() : nullptr;
  const OdInt32 loopCount = in.next(1071).getInt32();
  if (loopCount < 0) throw OdError(eInvalidResBuf);
  bool pixelSizeFollows = false;
  m_loops.clear();
  // Every loop takes at least one item: a count larger than the chain fails on the way.
  for (OdInt32 i = 0; i < loopCount; ++i) {
    OdDbHatchLoop loop;
    loop.flags = in.next(1071).getInt32();
    if (loop.flags & kDerivedLoop) pixelSizeFollows = true;
    if (loop.isPolyline()) {
      in.filed([&](OdDbDwgFiler* filer) { odDbReadHatchPolyline(filer, loop); });
    } else {
      const OdInt32 edges = in.next(1071).getInt32();
      if (edges < 0) throw OdError(eInvalidResBuf);
      for (OdInt32 e = 0; e < edges; ++e) {
        OdDbHatchEdge edge;
        edge.kind = in.next(1070).getInt16();
        if (edge.kind < 1 || edge.kind > 4) continue;
        in.filed([&](OdDbDwgFiler* filer) { odDbReadHatchEdge(filer, edge); });
        loop.edges.push_back(std::move(edge));
      }
    }
    const OdInt32 sources = in.next(1071).getInt32();
    if (sources < 0) throw OdError(eInvalidResBuf);
    if (sources > 0) m_associative = 1;
    for (OdInt32 s = 0; s < sources; ++s) {
      const OdResBuf& item = in.next(1005);
      // The item may hold its handle as a handle value or as text, and both forms are accepted.
      const OdDbHandle handle = std::holds_alternative<OdDbHandle>(item.value())
                                    ? item.getHandle()
                                    : OdDbHandle(item.getString());
      const OdDbObjectId id = database ? database->getOdDbObjectId(handle) : OdDbObjectId();
      OdDbObjectPtr source = id.isNull() ? OdDbObjectPtr() : id.openObject();
      if (source.isNull()) {
        allFound = false;
        continue;
      }
      loop.sources.push_back(id);
      if (m_solidFill && reference) {
        // The reference's id becomes the hatch's when the hatch takes its place.
        source->upgradeToWrite();
        source->attachPersistentReactorId(reference->selfId());
      }
    }
    m_loops.push_back(std::move(loop));
  }
  m_loopCount = int(m_loops.size());
  // Association is all or nothing: if one source out of three cannot be found, the source lists of
  // all loops are cleared and the hatch becomes non-associative.
  if (m_associative && !allFound) {
    m_associative = 0;
    for (OdDbHatchLoop& loop : m_loops) loop.sources.clear();
  }

  m_hatchStyle = in.next(1070).getInt16();
  const OdInt16 laterType = in.next(1070).getInt16();
  if (laterType < 0 || laterType > 2) throw OdError(eInvalidResBuf);
  m_patternType = laterType;
  m_patternLines.clear();
  if (!m_solidFill) {
    // Angle comes before scale here, the reverse of the leading section; both are 1040 items, so a
    // swap would not be noticed by the code check.
    m_patternAngle = in.next(1040).getDouble();
    m_patternScale = in.next(1040).getDouble();
    m_patternDouble = in.next(1070).getInt16() != 0;
    const OdInt16 lines = in.next(1070).getInt16();
    for (OdInt16 l = 0; l < lines; ++l) {
      OdHatchPatternLine line;
      line.angle = in.next(1040).getDouble();
      line.baseX = in.next(1040).getDouble();
      line.baseY = in.next(1040).getDouble();
      line.offsetX = in.next(1040).getDouble();
      line.offsetY = in.next(1040).getDouble();
      const OdInt16 dashes = in.next(1070).getInt16();
      for (OdInt16 d = 0; d < dashes; ++d) line.dashes.append(in.next(1040).getDouble());
      m_patternLines.append(line);
    }
  }
  if (pixelSizeFollows) m_pixelSize = in.next(1040).getDouble();
  const OdInt32 seeds = in.next(1071).getInt32();
  m_seedPoints.clear();
  for (OdInt32 s = 0; s < seeds; ++s) {
    const double x = in.next(1040).getDouble();
    const double y = in.next(1040).getDouble();
    // Each seed is stored as three reals; the third is consumed and dropped to keep the reader
    // aligned with the next seed.
    in.next(1040);
    m_seedPoints.emplace_back(x, y);
  }
  if (reference) {
    // The loops and seeds are stored as the hatch had them, so the reference's placement is
    // applied last, once all geometry has been read. An identity placement leaves the values as
    // read.
    const OdGeMatrix3d placement = reference->insertionMatrix();
    if (!placement.isEqualTo(OdGeMatrix3d::kIdentity)) transformBy(placement);
  }
}
