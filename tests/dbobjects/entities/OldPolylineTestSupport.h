// The old-style polyline tests' fixture: 2D and 3D polylines built vertex by vertex in model
// space, and what their drawing hands to the geometry.
#pragma once

#include "BlockRefTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "tests/support/RecordingGeometry.h"

// Builds old-style polylines in the model space of the fixture's database and captures what they
// draw. A builder appends the polyline to model space first and its vertices afterwards, in the
// order given, so each vertex joins an owner that already has its place in the database. The
// drawing helpers run drawInWorld against a recording geometry and either copy the polyline
// primitive or return the log's drawPolyline entries.
struct Vertex2d {
  // Only x and y need a value: {0, 0, 1} gives a vertex at the origin with bulge 1, zero widths
  // and no flags.
  double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  OdUInt8 flags = 0;
};

class OldPolylineTest : public BlockRefTest {
 protected:
  OdDb2dPolylinePtr add2d(const std::vector<Vertex2d>& vertices, bool closed = false) {
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    appendToModelSpace(polyline.get());
    if (closed) polyline->markClosed();
    for (const Vertex2d& v : vertices) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setPosition(OdGePoint3d(v.x, v.y, 0.0));
      vertex->setBulge(v.bulge);
      vertex->setStartWidth(v.startWidth);
      vertex->setEndWidth(v.endWidth);
      vertex->setVertexFlags(v.flags);
      polyline->appendVertex(vertex.get());
    }
    return polyline;
  }

  OdDb3dPolylinePtr add3d(const std::vector<std::pair<OdGePoint3d, OdUInt8>>& vertices,
                          bool closed = false) {
    OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
    appendToModelSpace(polyline.get());
    if (closed) polyline->markClosed();
    for (const auto& [position, flags] : vertices) {
      OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
      vertex->setPosition(position);
      vertex->setVertexFlags(flags);
      polyline->appendVertex(vertex.get());
    }
    return polyline;
  }

  void appendToModelSpace(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(entity);
  }

  // Writes the header field on the database's implementation, so the setting stays until a test
  // sets it back.
  void setSplineFrame(bool on) { OdDbDatabaseImpl::getImpl(m_db.get())->m_header.splframe = on; }
};

// The polyline primitive a 2D polyline hands to the geometry, copied.
struct DrawnPline {
  bool drawn = false;
  OdGiRPlPlineProc pline;
};

// A later primitive overwrites an earlier one, so `result` ends up with the last. If none is
// drawn, `drawn` keeps the value it came in with.
inline void drawPline(const OdDbEntity* entity, DrawnPline& result) {
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.geometry().onPline = [&](const OdGiPolyline& pline) {
    result.drawn = true;
    result.pline.assignFrom(pline);
  };
  EXPECT_TRUE(entity->drawInWorld(&draw));
}

// The other calls in the log are filtered out, so an empty result means that nothing was drawn as
// a polyline.
inline std::vector<std::string> polylinesDrawn(const OdDbEntity* entity) {
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_TRUE(entity->drawInWorld(&draw));
  return log.only({"drawPolyline"});
}

inline OdGePoint3d pointOf(double x, double y, double z = 0.0) { return OdGePoint3d(x, y, z); }
