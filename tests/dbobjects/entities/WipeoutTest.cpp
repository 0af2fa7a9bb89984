// Wipeouts: the mask in the background colour, the frame by WIPEOUTFRAME, the outline placed by
// setFrom, and the image fields through DWG and DXF.
#include <cmath>
#include <cstdio>
#include "tests/dbobjects/entities/EntityDrawTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/images/OdDbWipeout.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Draws wipeouts into a recording log and checks the logged lines, then checks the outline and the
// fields that setFrom leaves behind. wipeout() puts an entity built from corner points into model
// space, and drawn() plays its drawInWorld into a log and returns the lines of the given names in
// drawing order. What is drawn also depends on state outside the entity: the palette background
// and the plotting switch in m_context, and WIPEOUTFRAME in the database header. Tests therefore
// set these before they call drawn(), and a value set once stays in force for later calls in the
// same test.
class WipeoutTest : public DbDrawContextTest {
 protected:
  OdDbWipeoutPtr wipeout(const std::vector<OdGePoint3d>& points) {
    OdDbWipeoutPtr w = OdDbWipeout::createObject();
    m_db->addObjectWithOwner(w.get(), m_db->idOfModelSpaceBlock());
    w->setFrom(points);
    return w;
  }
  // Each call has its own log, so a count covers one drawing only. Pass kOdGiForExtents to see
  // what the entity reports for its extents.
  std::vector<std::string> drawn(const OdDbWipeout* w, const std::vector<std::string>& names,
                                 OdGiRegenType regen = kOdGiStandardDisplay) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&m_context);
    draw.setRegenType(regen);
    w->drawInWorld(&draw);
    return log.only(names);
  }
};

// A convex outline given open, without repeating its first corner, so the mask can be one polygon
// of 5 points.
const std::vector<OdGePoint3d> kPentagon = {{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}};

TEST_F(WipeoutTest, MasksInTheBackgroundColourAndFramesByWipeoutframe) {
  OdDbWipeoutPtr w = wipeout(kPentagon);
  m_context.setPaletteBackground(0x00FFFFFF);
  auto lines = drawn(w.get(), {"assignTrueColor", "drawPolygon"});
  ASSERT_GE(lines.size(), 2u);
  // The colour must come ahead of the polygon in the log, or the mask would be filled with
  // whatever colour was set before. The palette value keeps its lower three bytes and gets 0xC2 on
  // top: 0x00FFFFFF becomes 0xC2FFFFFF.
  EXPECT_EQ(lines[0], "assignTrueColor 0xC2FFFFFF");
  EXPECT_EQ(lines[1].substr(0, 13), "drawPolygon 5");
  m_context.setPaletteBackground(0);
  EXPECT_EQ(drawn(w.get(), {"assignTrueColor"}).front(), "assignTrueColor 0xC2000000");

  struct Case {
    OdInt16 frame;
    bool plotting;
    bool shown;
  };
  // Value 0 hides the frame and 1 shows it, plotting or not; 2 shows it on screen but not on a
  // plot.
  for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{2, false, true},
                        Case{0, true, false}, Case{1, true, true}, Case{2, true, false}}) {
    OdDbDatabaseImpl::getImpl(m_db.get())->m_header.wipeoutframe = c.frame;
    m_context.plotting = c.plotting;
    EXPECT_EQ(drawn(w.get(), {"drawPolyline"}).size(), c.shown ? 1u : 0u)
        << c.frame << (c.plotting ? " plotting" : "");
  }
  // Extents: no mask, the frame always.
  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.wipeoutframe = 0;
  EXPECT_EQ(drawn(w.get(), {"drawPolygon", "drawPolyline"}, kOdGiForExtents).size(), 1u);
}

// A bow tie fills its two triangles, never the outline's hull: the mask comes as pieces of the
// inside, a plain quadrilateral as one polygon.
TEST_F(WipeoutTest, ABowTieIsMaskedByThePiecesOfItsInside) {
  // The edges (0,0)-(4,4) and (4,0)-(0,4) cross at (2,2), which leaves a left and a right
  // triangle, each of base 4 and height 2.
  OdDbWipeoutPtr bowTie = wipeout({{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 0}});
  const auto pieces = drawn(bowTie.get(), {"drawPolygon"});
  EXPECT_GE(pieces.size(), 2u);
  double area = 0;
  for (const std::string& line : pieces) {
    std::vector<OdGePoint2d> p;
    // Each opening bracket in the logged line starts one point; z is left unread.
    for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      double x = 0, y = 0;
      std::sscanf(line.c_str() + at, "(%lf,%lf", &x, &y);
      p.emplace_back(x, y);
    }
    // Shoelace sum over all pieces. It is signed, so pieces wound in opposite directions would
    // cancel; only the overall direction is free.
    for (size_t k = 0; k < p.size(); ++k)
      area += (p[k].x * p[(k + 1) % p.size()].y - p[(k + 1) % p.size()].x * p[k].y) / 2;
  }
  EXPECT_NEAR(std::fabs(area), 8.0, 1e-6);  // two triangles of 4, not the square of 16
  OdDbWipeoutPtr quad = wipeout({{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {0, 4, 0}});
  EXPECT_EQ(drawn(quad.get(), {"drawPolygon"}).size(), 1u);
}

TEST_F(WipeoutTest, SetFromPlacesTheOutlineAndRefusesBadPoints) {
  OdDbWipeoutPtr w = wipeout(kPentagon);
  const std::vector<OdGePoint3d> outline = w->wipeoutImpl()->outline();
  // outline() comes back closed: five corners give six points.
  ASSERT_EQ(outline.size(), kPentagon.size() + 1);
  for (size_t i = 0; i < kPentagon.size(); ++i)
    EXPECT_TRUE(outline[i].isEqualTo(kPentagon[i], OdGeTol(1e-9))) << i;

  struct Case {
    std::vector<OdGePoint3d> points;
    OdResult error;
  };
  // No points, three points on one line, and a fourth point 5 off the plane of the others. Each is
  // refused by an exception, not by a returned code.
  for (const Case& c :
       {Case{{}, eInvalidIndex}, Case{{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, eDegenerateGeometry},
        Case{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 5}}, eNonCoplanarGeometry}}) {
    try {
      OdDbWipeout::createObject()->setFrom(c.points);
      ADD_FAILURE() << "accepted " << c.points.size() << " points";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), c.error);
    }
  }
}

TEST_F(WipeoutTest, FieldsComeBackFromDwgAndDxfAndAZeroImageSizeReadsAsOnePixel) {
  OdDbWipeoutPtr w = OdDbWipeout::createObject();
  w->setFrom(kPentagon);
  // A reference into w, so w has to outlive each use of same().
  const OdDbWipeoutImpl& impl = *w->wipeoutImpl();
  const auto same = [&](const OdDbWipeoutImpl& back, const char* what) {
    EXPECT_TRUE(back.m_origin.isEqualTo(impl.m_origin)) << what;
    EXPECT_TRUE(back.m_u.isEqualTo(impl.m_u)) << what;
    EXPECT_EQ(back.m_clipBoundary.size(), impl.m_clipBoundary.size()) << what;
    // The boundary must still be closed after reading, with its last point on its first.
    EXPECT_TRUE(back.m_clipBoundary.back().isEqualTo(back.m_clipBoundary.front())) << what;
    EXPECT_TRUE(back.m_clippingEnabled) << what;
  };
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  w->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbWipeoutPtr fromDwg = OdDbWipeout::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  same(*fromDwg->wipeoutImpl(), "DWG");

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  w->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbWipeoutPtr fromDxf = OdDbWipeout::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  same(*fromDxf->wipeoutImpl(), "DXF");

  auto zero = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  zero->add(100, OdString(u"AcDbWipeout"));
  // Group 13 carries the image size, here zero in both directions.
  zero->add(13, OdGePoint3d(0, 0, 0));
  zero->rewind();
  OdDbWipeoutPtr read = OdDbWipeout::createObject();
  ASSERT_EQ(read->readDxfFields(zero.get()), eOk);
  EXPECT_EQ(read->wipeoutImpl()->m_imageSize, OdGeVector2d(1, 1));
}

}  // namespace
