// The metafile container and the playing of the records that are more than one call.
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/metafile/OdGiMetafileRecords.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiGeometryMetafile, OdRxObject, OdGiRecordListMetafile)

void OdGiGeometryMetafile::setFirstRecord(Record*) { throw OdError(eNotApplicable); }

void OdGiGeometryMetafile::playAll(OdGiConveyorGeometry& destination,
                                   OdGiConveyorContext& context) const {
  for (const Record* record = firstRecord(); record;) {
    // The successor is fetched before the record plays, so the loop does not touch the record
    // again once playInto returns.
    const Record* next = record->next();
    record->playInto(destination, context);
    record = next;
  }
}

void OdGiGeometryMetafile::forEachRecord(const std::function<void(const Record&)>& visit) const {
  for (const Record* record = firstRecord(); record; record = record->next()) visit(*record);
}

void OdGiRecordListMetafile::deleteAllRecords() {
  // Iteratively: a metafile of a million records must not recurse a million deep.
  Record* record = m_first;
  // The head is cleared before anything is deleted, so the metafile already reads as empty while
  // records are being destroyed, and a second call, such as the one from the destructor, finds
  // nothing to do.
  m_first = nullptr;
  while (record) {
    Record* next = record->next();
    delete record;
    record = next;
  }
}

// Walks the list on each call, since no running total is kept. A record class without its own
// figure counts as 8, and an empty list gives 0.
OdUInt64 OdGiGeometryMetafile::memoryUsage() const {
  OdUInt64 total = 0;
  for (const Record* record = firstRecord(); record; record = record->next())
    total += record->memoryUsage();
  return total;
}

namespace OdGiMetafileRecords {

// Replays either one polyline or several packed end to end. With no counts, all points form a
// single line. With counts {3, 2} and five points, the first call gets points 0 to 2 and the
// second points 3 and 4. The counts must not add up to more than the points held; normal,
// extrusion and marker are shared by all the lines.
void RecPolylineArray::playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const {
  const OdGeVector3d* n = normal ? &*normal : nullptr;
  if (counts.empty()) {
    d.drawPolyline(static_cast<OdInt32>(points.size()), points.data(), n, extrusion(), baseMarker);
    return;
  }
  std::size_t at = 0;
  for (OdInt32 count : counts) {
    d.drawPolyline(count, points.data() + at, n, extrusion(), baseMarker);
    at += static_cast<std::size_t>(count);
  }
}

void RecShellArray::playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const {
  // Running offsets into the shared arrays. After an entry with 4 vertices and a face list of 5,
  // the next one starts at vertex 4 and list element 5. The normal and flag offsets move only for
  // entries that have such data, so entries must be played in stored order.
  std::size_t vertex = 0, normal = 0, face = 0, flag = 0;
  for (const Entry& e : entries) {
    OdGiFaceData faceData;
    if (e.normalCount > 0) {
      faceData.setNormals(normals.data() + normal);
      normal += static_cast<std::size_t>(e.normalCount);
    }
    // Flags decide the primitive: an entry with them goes out as TrueType polygons, one without as
    // an ordinary shell. Either way the face data is passed, with no normals set when the entry
    // has none.
    if (e.flagCount > 0) {
      d.drawTtfPolygons(e.vertexCount, vertices.data() + vertex, e.faceListSize,
                        faceLists.data() + face, flags.data() + flag, &faceData);
      flag += static_cast<std::size_t>(e.flagCount);
    } else {
      d.drawShell(e.vertexCount, vertices.data() + vertex, e.faceListSize, faceLists.data() + face,
                  nullptr, &faceData, nullptr);
    }
    vertex += static_cast<std::size_t>(e.vertexCount);
    face += static_cast<std::size_t>(e.faceListSize);
  }
}

OdUInt64 RecShellArray::memoryUsage() const {
  // A fixed 56 plus 16 per entry, then 24 per vertex or normal, 4 per face list element and 1 per
  // flag. One entry of 4 vertices, 1 normal, a list of 5 and no flags gives 56 + 16 + 96 + 24 + 20
  // = 212.
  OdUInt64 total = 56 + 16 * entries.size();
  for (const Entry& e : entries)
    total += 24 * OdUInt64(e.vertexCount) + 24 * OdUInt64(e.normalCount) +
             4 * OdUInt64(e.faceListSize) + OdUInt64(e.flagCount);
  return total;
}

void RecPolypoint::playInto(OdGiConveyorGeometry& d, OdGiConveyorContext&) const {
  // An empty vector may still return a non-null data(), so absence is turned into an explicit
  // null. An array that is present needs one element per point, as only the point count is passed
  // on.
  auto or_null = [](const auto& v) { return v.empty() ? nullptr : v.data(); };
  d.drawPolypoint(static_cast<OdInt32>(points.size()), points.data(), or_null(colors),
                  or_null(transparency), or_null(normals), or_null(extrusions), or_null(markers),
                  pointSize);
}

// Assigns a whole set of traits and notifies the context once at the end, so that it sees the
// finished set and not a half-changed one. The fill plane is not part of this set; it is replayed
// by a RecTrait record.
void RecTraits::play(const OdGiSubEntityTraitsData& traits, OdGiConveyorContext& context) {
  OdGiSubEntityTraits& t = context.subEntityTraits();
  t.assignTrueColor(traits.color);
  t.assignFillType(traits.fillType);
  t.assignLayer(traits.layer);
  t.assignLineType(traits.lineType);
  t.assignLineTypeScale(traits.lineTypeScale);
  t.assignLineWeight(traits.lineWeight);
  t.assignPlotStyleName(traits.plotStyleNameType, traits.plotStyleNameId);
  t.assignMaterial(traits.material);
  t.assignMapper(traits.mapperPtr());
  t.assignVisualStyle(traits.visualStyle);
  t.assignTransparency(traits.transparency);
  t.assignDrawFlags(traits.drawFlags);
  t.assignSelectionGeom(traits.selectionGeom());
  t.assignShadowFlags(traits.shadowFlags);
  t.assignSectionable(traits.sectionable());
  t.assignSelectionFlags(traits.selectionFlags());
  t.assignSecondaryTrueColor(traits.secondaryColor);
  t.assignLineStyleModifiers(traits.lineStyleModifiersPtr());
  t.assignFill(traits.fill.get());
  context.onTraitsModified();
}

// Applies just the part of the stored value that the kind selects; the other members of the value
// are ignored. Layer and line type each carry a second member that is assigned along with them.
void RecTrait::playInto(OdGiConveyorGeometry&, OdGiConveyorContext& context) const {
  OdGiSubEntityTraits& t = context.subEntityTraits();
  const OdGiSubEntityTraitsData& v = value;
  switch (kind) {
    case TraitKind::kTrueColor:
      t.assignTrueColor(v.color);
      break;
    case TraitKind::kLayer:
      t.assignLayer(v.layer);
      // Assigned after the layer, so the recorded colour is the last one the traits receive.
      t.assignTrueColor(v.color);
      break;
    case TraitKind::kLineType:
      t.assignLineType(v.lineType);
      t.assignLineTypeScale(v.lineTypeScale);
      break;
    case TraitKind::kFillType:
      t.assignFillType(v.fillType);
      break;
    case TraitKind::kLineWeight:
      t.assignLineWeight(v.lineWeight);
      break;
    case TraitKind::kPlotStyle:
      t.assignPlotStyleName(v.plotStyleNameType, v.plotStyleNameId);
      break;
    case TraitKind::kMaterial:
      t.assignMaterial(v.material);
      break;
    case TraitKind::kMapper:
      t.assignMapper(v.mapperPtr());
      break;
    case TraitKind::kVisualStyle:
      t.assignVisualStyle(v.visualStyle);
      break;
    case TraitKind::kTransparency:
      t.assignTransparency(v.transparency);
      break;
    case TraitKind::kDrawFlags:
      t.assignDrawFlags(v.drawFlags);
      break;
    case TraitKind::kSelectionGeom:
      t.assignSelectionGeom(v.selectionGeom());
      break;
    case TraitKind::kShadowFlags:
      t.assignShadowFlags(v.shadowFlags);
      break;
    case TraitKind::kSectionable:
      t.assignSectionable(v.sectionable());
      break;
    case TraitKind::kSelectionFlags:
      t.assignSelectionFlags(v.selectionFlags());
      break;
    case TraitKind::kSecondaryTrueColor:
      t.assignSecondaryTrueColor(v.secondaryColor);
      break;
    case TraitKind::kLineStyleModifiers:
      t.assignLineStyleModifiers(v.lineStyleModifiersPtr());
      break;
    case TraitKind::kFill:
      t.assignFill(v.fill.get());
      break;
    case TraitKind::kFillPlane:
      // The plane comes from the record's own optional member, not from the traits value, and null
      // is passed when it is empty.
      t.assignFillPlane(fillPlane ? &*fillPlane : nullptr);
      // Alone it changes nothing drawn; after other traits it ends their group, and notifies.
      if (notify) context.onTraitsModified();
      return;
  }
  // A record with notify off leaves its change pending, so several trait records can be played as
  // one group and announced by the last.
  if (notify) context.onTraitsModified();
}

}  // namespace OdGiMetafileRecords
