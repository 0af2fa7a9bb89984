// The silhouettes a modeler entity (3D solid, region, body) keeps per viewport, so that drawing
// it again in a view that has not changed needs no new outline, and so that the outlines can be
// written with the drawing and found again when it is read. While the drawing is open a record
// belongs to its viewport by id; in a file it names the viewport by its position in the
// current space, as ids do not survive a save.
//
// The records themselves are the modeler entities' (which stand above this library), so the
// cache takes their type as a parameter. A record provides `wireTransform` (OdGeMatrix3d),
// `viewportPosition` (OdInt64, -1 for none), `viewportId` (OdDbObjectId), `wires` (each with
// an OdCmEntityColor `color`) and `wiresChecked` (bool).
#pragma once

#include <algorithm>
#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbDatabase;

// The viewports of the drawing's current space in the order that numbers silhouette records:
// in model space (TILEMODE 1) every viewport table record that is not erased, in table order;
// in a paper-space layout its displayed viewports (switched on) in the layout's viewport order.
// Empty without a database or a current space. A viewport table, current block or layout of
// another class raises OdError_NotThatKindOfClass.
std::vector<OdDbObjectId> odDbSilhouetteViewportOrder(OdDbDatabase* db);

template <class Silhouette>
class wrSilhouetteCache {
 public:
  const std::vector<Silhouette>& records() const { return m_records; }
  // True while the cache holds no silhouette computed in this session.
  bool nothingCached() const { return m_nothingCached; }
  bool idsUnresolved() const { return m_idsUnresolved; }

  // A silhouette computed for a viewport.
  void add(Silhouette record) {
    m_records.push_back(std::move(record));
    m_nothingCached = false;
  }
  // A record as a file holds it: placed by position, its viewport id still to be found.
  void addRead(Silhouette record) { m_records.push_back(std::move(record)); }
  void clear() {
    m_records.clear();
    m_nothingCached = true;
    m_idsUnresolved = true;
  }

  // The first record of the viewport; null for a null id or when there is none.
  Silhouette* findByViewportId(const OdDbObjectId& id) {
    if (id.isNull()) return nullptr;
    for (Silhouette& s : m_records)
      if (s.viewportId == id) return &s;
    return nullptr;
  }
  Silhouette* findByPosition(OdInt64 position) {
    for (Silhouette& s : m_records)
      if (s.viewportPosition == position) return &s;
    return nullptr;
  }

  // Once per cache: each record takes the id of the viewport at its position.
  void resolveViewportIds(OdDbDatabase* db) {
    if (!m_idsUnresolved) return;
    m_idsUnresolved = false;
    const std::vector<OdDbObjectId> order = odDbSilhouetteViewportOrder(db);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (Silhouette* s = findByPosition(OdInt64(i))) s->viewportId = order[i];
  }
  void resetPositions() {
    for (Silhouette& s : m_records) s.viewportPosition = -1;
  }
  // Each record's transform becomes m after it.
  void applyTransform(const OdGeMatrix3d& m) {
    for (Silhouette& s : m_records) s.wireTransform = m * s.wireTransform;
  }
  void setWireColour(const OdCmEntityColor& color) {
    for (Silhouette& s : m_records) {
      for (auto& wire : s.wires) wire.color = color;
      s.wiresChecked = true;
    }
  }
  // Removes the records no viewport was found for, keeping the order of the others.
  void dropUnplaced() {
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const Silhouette& s) { return s.viewportPosition == -1; }),
                    m_records.end());
  }
  // Before writing: every record gets its viewport's present position, and the silhouettes of
  // viewports that are gone or not displayed are dropped. Nothing while nothing was cached.
  void renumber(OdDbDatabase* db) {
    if (m_nothingCached) return;
    resolveViewportIds(db);
    resetPositions();
    const std::vector<OdDbObjectId> order = odDbSilhouetteViewportOrder(db);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (Silhouette* s = findByViewportId(order[i])) s->viewportPosition = OdInt64(i);
    dropUnplaced();
  }

 private:
  std::vector<Silhouette> m_records;
  bool m_nothingCached = true;
  bool m_idsUnresolved = true;
};
