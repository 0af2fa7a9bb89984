// A feature control frame whose first two rows open with the same single symbol (a composite
// frame) draws that symbol once, centred between the rows, in a first compartment two rows high;
// other frames keep one boxed compartment per row.
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using Polyline = std::vector<OdGePoint3d>;

std::vector<Polyline> drawnPolylines(const OdString& text) {
  OdDbFcfPtr frame = OdDbFcf::createObject();
  frame->setText(text);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  frame->drawInWorld(&draw);
  std::vector<Polyline> out;
  const std::regex point(R"(\(([-0-9.e+]+),([-0-9.e+]+),([-0-9.e+]+)\))");
  for (const std::string& line : log.only({"drawPolyline"})) {
    Polyline& polyline = out.emplace_back();
    for (std::sregex_iterator it(line.begin(), line.end(), point), end; it != end; ++it)
      polyline.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]));
  }
  return out;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// The frame's lines: axis-parallel two-point lines whose ends lie on row edges.
struct Frame {
  double left = 0.0, top = 0.0, inner = 0.0, bottom = 0.0;
  double innerEdgeStart = 0.0;  // where the edge between the first two rows begins
  double firstSeparator = 0.0;  // the right border of the first compartment
  std::vector<Polyline> other;  // everything else: the symbols' strokes
};

Frame frameOf(const std::vector<Polyline>& polylines) {
  Frame frame;
  frame.left = frame.bottom = std::numeric_limits<double>::max();
  frame.top = -frame.bottom;
  std::vector<const Polyline*> horizontal;
  for (const Polyline& p : polylines)
    if (p.size() == 2 && near(p[0].y, p[1].y) && !near(p[0].x, p[1].x)) {
      horizontal.push_back(&p);
      frame.top = std::max(frame.top, p[0].y);
      frame.bottom = std::min(frame.bottom, p[0].y);
      frame.left = std::min({frame.left, p[0].x, p[1].x});
    }
  frame.inner = (frame.top + frame.bottom) / 2;  // two rows of equal height
  frame.innerEdgeStart = std::numeric_limits<double>::max();
  for (const Polyline* p : horizontal)
    if (near((*p)[0].y, frame.inner)) frame.innerEdgeStart = std::min((*p)[0].x, (*p)[1].x);
  const auto onEdge = [&](double y) {
    return near(y, frame.top) || near(y, frame.inner) || near(y, frame.bottom);
  };
  frame.firstSeparator = std::numeric_limits<double>::max();
  for (const Polyline& p : polylines) {
    const bool vertical = p.size() == 2 && near(p[0].x, p[1].x) && onEdge(p[0].y) && onEdge(p[1].y);
    const bool edge = vertical || (p.size() == 2 && near(p[0].y, p[1].y) && onEdge(p[0].y));
    if (vertical && p[0].x > frame.left + 1e-6)
      frame.firstSeparator = std::min(frame.firstSeparator, p[0].x);
    if (!edge) frame.other.push_back(p);
  }
  return frame;
}

// The symbol strokes that lie in the first compartment.
std::vector<Polyline> firstCompartmentStrokes(const Frame& frame) {
  std::vector<Polyline> strokes;
  for (const Polyline& p : frame.other) {
    bool inside = true;
    for (const OdGePoint3d& point : p) inside = inside && point.x < frame.firstSeparator;
    if (inside) strokes.push_back(p);
  }
  return strokes;
}

class FcfCompositeFrame : public AnnotationDrawingTest {};

TEST_F(FcfCompositeFrame, TheSharedSymbolIsDrawnOnceBetweenTheFirstTwoRows) {
  const size_t oneSymbol =
      firstCompartmentStrokes(frameOf(drawnPolylines(u"{\\Fgdt;p}%%v0.1"))).size();
  ASSERT_GT(oneSymbol, 0u);
  // A trailing line break adds no row of compartments and changes nothing.
  for (const char16_t* text :
       {u"{\\Fgdt;p}%%v0.1\n{\\Fgdt;p}%%v0.2", u"{\\Fgdt;p}%%v0.1\n{\\Fgdt;p}%%v0.2\n"}) {
    SCOPED_TRACE(OdString(text).toUtf8());
    const Frame composite = frameOf(drawnPolylines(text));
    // The edge between the rows leaves the shared compartment out.
    EXPECT_TRUE(near(composite.innerEdgeStart, composite.firstSeparator))
        << composite.innerEdgeStart << " vs " << composite.firstSeparator;
    // The symbol once, centred on the line between the rows.
    const std::vector<Polyline> strokes = firstCompartmentStrokes(composite);
    EXPECT_EQ(strokes.size(), oneSymbol);
    double lowest = composite.top, highest = composite.bottom;
    for (const Polyline& p : strokes)
      for (const OdGePoint3d& point : p)
        lowest = std::min(lowest, point.y), highest = std::max(highest, point.y);
    EXPECT_NEAR((lowest + highest) / 2, composite.inner, (composite.top - composite.bottom) / 20);
  }
}

TEST_F(FcfCompositeFrame, RowsThatDoNotShareOneSymbolKeepTheirOwnCompartments) {
  const char16_t* const texts[] = {
      u"{\\Fgdt;p}%%v0.1\n{\\Fgdt;r}%%v0.2",   // different symbols
      u"{\\Fgdt;p}%%v0.1\n{\\Fgdt;p}0.2%%vA",  // the second opens with more than the symbol
      u"A%%v0.1\nAB%%v0.2",                    // two characters are no shared symbol
  };
  for (const char16_t* text : texts) {
    const Frame frame = frameOf(drawnPolylines(text));
    EXPECT_TRUE(near(frame.innerEdgeStart, frame.left))
        << OdString(text).toUtf8() << ": edge starts at " << frame.innerEdgeStart;
  }
}

}  // namespace
