// What the picture device's geometry output needs of the converter that draws the picture: its
// drawing routines and the drawing state it writes before calling them. The converter (in app/,
// above this library) implements it; the device holds it through the pointer that
// ExGDIVectorizeViewPDF::attachConverter stores.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// A device point as the device hands it over: pixels with y growing upwards.
struct DevicePoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;  // ignored
};

// A device point in whole pixels, y growing upwards.
struct DevicePointI {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A raster image (or OLE frame) met while the device draws: the picture is not drawn by the
// device but by the converter after the render, into the rectangle of these two opposite
// corners (device pixels, y up). filePath names the picture file as the drawing gives it, before
// any search. A picture that comes with its pixels (an OLE object's, a PDF page's) is never noted:
// the device draws it in place (DeviceRasterImage).
// COleDataCentent: "OLE data content", the old (misspelt) name of this picture item, kept.
struct COleDataCentent {
  DevicePoint corner1;
  DevicePoint corner2;
  // A picture turned, slanted or mirrored (under a rotated or mirrored reference, say), or
  // clipped, is mapped onto a parallelogram rather than stretched upright into the rectangle of
  // its corners: its top-left corner lands on upperLeft, its top row runs along across and its
  // left column along down (whole picture lengths, device pixels, y up); only the inside of clip
  // (device points, alternate rule) is drawn when it has three or more points.
  bool mapped = false;
  DevicePoint upperLeft;
  DevicePoint across;
  DevicePoint down;
  std::vector<DevicePoint> clip;
  std::string filePath;
};

// A raster image drawn in place, in its turn among the other primitives: its pixels (0xAARRGGBB
// premultiplied by alpha, top row first) and where they go in device pixels (y up). The
// picture's top-left corner lands on `topLeft`, one picture pixel to the right is `right`, one
// down is `down`; only the inside of `clip` (device points, alternate rule) is drawn.
struct DeviceRasterImage {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  DevicePoint topLeft;
  DevicePoint right;
  DevicePoint down;
  std::span<const DevicePoint> clip;
};

// Thrown by a run of polylines after it drew what it could: `lost` of them could not be drawn,
// the first for `what()`.
class PolylinesNotDrawn : public std::runtime_error {
 public:
  PolylinesNotDrawn(const std::string& reason, int lost) : std::runtime_error(reason), lost(lost) {}
  int lost;
};

// Thrown for a device point that is not finite (a coordinate that overflowed on its way to the
// picture, such as one near the largest double seen through the view): it has no pixel, and the
// primitive it belongs to is not drawn. Thrown before anything of that primitive is drawn.
class PointNotFinite : public std::runtime_error {
 public:
  PointNotFinite() : std::runtime_error("a point of it is not a finite number") {}
};

// ExConverterRoutines: what the converter offers the device: the routines that draw into the
// picture.
class ExConverterRoutines {
 public:
  virtual ~ExConverterRoutines() = default;

  // ---- drawing state, written by the device before each primitive ----
  std::uint32_t currentColor = 0;       // 0x00BBGGRR
  std::uint16_t currentColorIndex = 0;  // of the last colour given by index
  std::int32_t currentLineweight = 0;   // hundredths of a millimetre
  int fillPolygonFlag = 0;              // 1: polygon lists are filled, 0: outlined
  int outlineGlyphs = 0;                // 1: filled polygons are also outlined thinly
  // 1: the fill that follows stands alone (a polygon, a shell of one face, no text), and one
  // thinner than a pixel is drawn as its line rather than vanishing.
  int thinFillAsLine = 0;
  // Back to the state of a converter that has drawn nothing. Each picture starts from it, so
  // that what one picture leaves (the width rule compares a true colour with the table colour
  // of the last index) never reaches the next, whichever pictures came before it or beside it.
  void resetDrawingState() {
    currentColor = 0;
    currentColorIndex = 0;
    currentLineweight = 0;
    fillPolygonFlag = 0;
    outlineGlyphs = 0;
    thinFillAsLine = 0;
  }

  // ---- what the device reads ----
  // The converter's colour of a colour index (its own table, not the device palette).
  virtual std::uint32_t aciColor(std::uint16_t index) const = 0;
  // 0 colour, 1 grey, 2 black and white.
  virtual int colorMode() const = 0;
  // Output pixels per millimetre; 0 or less when no resolution is set.
  virtual double pixelsPerMillimetre() const = 0;

  // ---- drawing routines ----
  virtual void drawPolyline(std::span<const DevicePoint> points) = 0;
  // Polylines one after another in one drawing state (the strokes of a string): `counts` gives
  // each one's number of points, `points` holds them all. The default draws them
  // one by one, each lost alone when it cannot be drawn; the rest are drawn, and then
  // PolylinesNotDrawn says how many were lost, so that each is counted as a lost primitive.
  virtual void drawPolylines(std::span<const DevicePoint> points, std::span<const int> counts);
  virtual void drawExtrudedPolyline(std::span<const DevicePoint> points,
                                    const DevicePoint& extrusion) = 0;
  virtual void drawPolygonOutline(std::span<const DevicePoint> points) = 0;
  virtual void fillPolygon(std::span<const DevicePoint> points) = 0;
  virtual void fillBackgroundPolygon(std::span<const DevicePoint> points) = 0;
  virtual void fillDevicePolygon(std::span<const DevicePointI> points) = 0;
  // The triangles of one face (three points each, one after another), each as fillPolygon
  // fills it. The default fills them one by one; those that could not be drawn are counted
  // as PolylinesNotDrawn says, as drawPolylines does.
  virtual void fillTriangles(std::span<const DevicePoint> corners);
  virtual int saveClip() = 0;
  virtual void clipToPolygons(std::span<const DevicePointI> points, std::span<const int> loopCounts,
                              bool clip) = 0;
  virtual int resetClip() = 0;

  // A picture in place; a converter without a raster surface (metafile output) draws nothing.
  virtual void drawRasterImage(const DeviceRasterImage& /*image*/) {}

  // ---- pictures drawn after the render ----
  virtual void notePicture(const COleDataCentent& item) = 0;
};
