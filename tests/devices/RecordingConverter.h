// A converter that records every call of the picture device as one line: the routine, its
// points in device pixels and the drawing state it found (colour, index, lineweight, fill).
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>
#include "devices/ExConverterRoutines.h"

// Stands in for a real converter so that a test can compare output as plain text. The overridden
// drawing routines append one string each to `calls`, in call order; primitives go through add(),
// which also writes the inherited drawing state as it is at that moment, while clips, pictures and
// images build their own text without it. Tests set the public fields before drawing to choose
// scale, colour mode or failures, and clear `calls` between steps, because nothing here empties
// it.
class RecordingConverter : public ExConverterRoutines {
 public:
  std::vector<std::string> calls;
  double ppm = 4.0;  // pixels per millimetre
  int mode = 0;
  bool failDrawing = false;
  std::size_t failWithPoints = 0;  // a primitive of this many points cannot be drawn (0: none)

  // Repeats the index in three bytes, so index 7 gives 0x070707 and indices up to 255 stay
  // distinct greys.
  std::uint32_t aciColor(std::uint16_t index) const override { return 0x010101u * index; }
  int colorMode() const override { return mode; }
  double pixelsPerMillimetre() const override { return ppm; }

  void drawPolyline(std::span<const DevicePoint> points) override { add("polyline", points); }
  void drawExtrudedPolyline(std::span<const DevicePoint> points, const DevicePoint& e) override {
    add("extruded(" + number(e.x) + "," + number(e.y) + ")", points);
  }
  void drawPolygonOutline(std::span<const DevicePoint> points) override { add("outline", points); }
  // Whether each fill (polygon or face) came with thinFillAsLine set, in order.
  std::vector<bool> thinFills;
  void fillPolygon(std::span<const DevicePoint> points) override {
    // Noted before add(), so a fill that throws still leaves its entry here.
    thinFills.push_back(thinFillAsLine != 0);
    add("fill", points);
  }
  void fillBackgroundPolygon(std::span<const DevicePoint> points) override {
    add("background", points);
  }
  void fillDevicePolygon(std::span<const DevicePointI> points) override {
    thinFills.push_back(thinFillAsLine != 0);
    add("face", points);
  }
  // With `takeTriangles`, a face's triangles are one call; else each a fill of its own.
  bool takeTriangles = false;
  void fillTriangles(std::span<const DevicePoint> corners) override {
    if (!takeTriangles) return ExConverterRoutines::fillTriangles(corners);
    add("triangles", corners);
  }
  int saveClip() override {
    calls.push_back("saveClip");
    return 0;
  }
  void clipToPolygons(std::span<const DevicePointI> points, std::span<const int> counts,
                      bool clip) override {
    // Point counts come first: loops of 4 and 3 points read "clip 4 3 |" and then all seven points
    // in one run.
    std::string loops;
    for (int c : counts) loops += " " + std::to_string(c);
    calls.push_back(std::string(clip ? "clip" : "noclip") + loops + " |" + pointsText(points));
  }
  int resetClip() override {
    calls.push_back("resetClip");
    return 0;
  }
  void notePicture(const COleDataCentent& item) override {
    std::string text = "picture (" + number(item.corner1.x) + "," + number(item.corner1.y) +
                       ") (" + number(item.corner2.x) + "," + number(item.corner2.y) + ") " +
                       item.filePath;
    if (item.mapped)
      text += " mapped at (" + number(item.upperLeft.x) + "," + number(item.upperLeft.y) +
              ") across (" + number(item.across.x) + "," + number(item.across.y) + ") down (" +
              number(item.down.x) + "," + number(item.down.y) + ") clip" + pointsText(std::span<const DevicePoint>(item.clip));
    calls.push_back(text);
  }

  void drawRasterImage(const DeviceRasterImage& image) override {
    calls.push_back("image " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                    " at (" + number(image.topLeft.x) + "," + number(image.topLeft.y) +
                    ") right (" + number(image.right.x) + "," + number(image.right.y) + ") down (" +
                    number(image.down.x) + "," + number(image.down.y) + ") clip" +
                    pointsText(image.clip));
    // Copied, so a test can read the pixels after the call; the source must hold width times
    // height values without row padding.
    imagePixels.assign(image.pixels,
                       image.pixels + std::size_t(image.width) * std::size_t(image.height));
  }
  std::vector<std::uint32_t> imagePixels;  // of the last image

  // The calls that draw, without the clip traffic around each view pass.
  std::vector<std::string> drawing() const {
    std::vector<std::string> out;
    // The prefix must stand at position 0, so "noclip" lines are kept.
    for (const std::string& c : calls)
      if (c != "saveClip" && c != "resetClip" && c.rfind("clip", 0) != 0) out.push_back(c);
    return out;
  }

  static std::string number(double v) {
    std::ostringstream s;
    // Without the zero case -1e-9 would print as "-0". Others are rounded to three decimals, then
    // the stream keeps six significant digits: 1234.567 becomes 1234.57.
    s << (std::fabs(v) < 5e-7 ? 0.0 : std::round(v * 1000) / 1000);
    return s.str();
  }

 private:
  // Point is deduced only from an argument that is already a span, hence the explicit span in
  // notePicture. No points give an empty string.
  template <class Point>
  static std::string pointsText(std::span<const Point> points) {
    std::string out;
    for (const Point& p : points) out += " (" + number(p.x) + "," + number(p.y) + ")";
    return out;
  }
  template <class Point>
  void add(const std::string& name, std::span<const Point> points) {
    // Thrown before anything is recorded, so a failed primitive leaves no line in `calls`. The
    // point count must match exactly.
    if (failDrawing || (failWithPoints && points.size() == failWithPoints))
      throw std::runtime_error("cannot draw");
    std::ostringstream s;
    // Only the colour is hexadecimal, without leading zeros: 0x000000FF reads "0xff".
    s << name << " " << points.size() << pointsText(points) << " | color=0x" << std::hex
      << currentColor << std::dec << " index=" << currentColorIndex << " lw=" << currentLineweight
      << " fill=" << fillPolygonFlag << " glyphs=" << outlineGlyphs;
    calls.push_back(s.str());
  }
};
