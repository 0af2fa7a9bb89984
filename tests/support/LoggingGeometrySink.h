// A conveyor geometry sink that writes every primitive it receives, in order, as one text line
// into a KxDrawLog, followed by the resolved traits of the drawing in progress when a conveyor
// context is attached:
//
//   drawPolyline 2 (0,0,0) (1,0,0) | color=0xC3000001 layer=A lt=null lw=25 flags=0
//
// Points print with six significant digits, so tests compare exact text. Only the geometry of a
// primitive and the traits a device uses are printed, never pointers (ids print by their log
// name). Not reference counted: make it on the stack.
#pragma once

#include <string>
#include "gi/OdGiConveyorGeometry.h"
#include "gi/raster/OdGiRasterImage.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "tests/support/RecordingGeometry.h"

// Turns each conveyor call into text and stops there: nothing is simplified, tessellated or passed
// on to a further sink. An override formats its arguments with KxDrawLog's formatters and the
// static helpers, then hands the finished text to one shared method that appends the traits suffix
// and stores the line. Optional arguments such as a normal or an extrusion add their part only
// when given, so a line shows whether the caller supplied them. Several parameters are left out on
// purpose of the format, so equal lines do not prove equal calls. The only state is the log, the
// context and the suffix switch.
class KxLoggingGeometrySink : public OdGiConveyorGeometry {
 public:
  // The log is held by reference and the context by pointer, and neither is owned, so both must
  // outlive the sink's use of them.
  explicit KxLoggingGeometrySink(KxDrawLog& log, const OdGiConveyorContext* context = nullptr)
      : m_log(log), m_context(context) {}
  // Takes effect from the next primitive on, and null ends the suffix; lines already in the log
  // keep what they had.
  void setContext(const OdGiConveyorContext* context) { m_context = context; }
  // Whether lines carry the traits suffix (on by default when a context is attached).
  void setShowTraits(bool show) { m_showTraits = show; }

  // Asks the context afresh for each line, so a trait changed between two primitives shows from
  // the second one on. The result starts with its own separator and is empty when there is no
  // context or the switch is off, so it can be appended unconditionally. Colour prints in hex, but
  // lineweight and flags in decimal.
  std::string traits() const {
    if (!m_context || !m_showTraits) return "";
    const OdGiSubEntityTraitsData& t = m_context->effectiveTraits();
    return " | color=" + KxDrawLog::hex(t.color.color()) + " layer=" + m_log.id(t.layer) +
           " lt=" + m_log.id(t.lineType) + " lw=" + std::to_string(t.lineWeight) +
           " flags=" + std::to_string(t.flags);
  }
  // The count comes first, then each point after a space, as in "2 (0,0,0) (1,0,0)". With a count
  // of zero the array is never read, so it may be null then.
  static std::string points(OdInt32 n, const OdGePoint3d* pts) {
    std::string text = std::to_string(n);
    for (OdInt32 i = 0; i < n; ++i) text += " " + KxDrawLog::point(pts[i]);
    return text;
  }
  // Tests the pointer, not the vector: a zero extrusion that was passed still prints, and only
  // null leaves the part out.
  static std::string ext(const OdGeVector3d* extrusion) {
    return extrusion ? " ext=" + KxDrawLog::vector(*extrusion) : "";
  }
  // Every override logs through here, which keeps the suffix the same and last on all lines.
  void add(const std::string& line) { m_log.add(line + traits()); }

  // Only the vertex range and the presence of a transform are logged. The polyline's own points
  // and the matrix values do not show.
  void plineProc(const OdGiPolyline&, const OdGeMatrix3d* xform, OdUInt32 first,
                 OdUInt32 num) override {
    add("plineProc " + std::to_string(first) + " " + std::to_string(num) + (xform ? " xform" : ""));
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    // A marker of -1 counts as none and prints nothing, while marker 0 prints " marker=0".
    add("drawPolyline " + points(n, pts) + (normal ? " n=" + KxDrawLog::vector(*normal) : "") +
        ext(extrusion) + (marker != -1 ? " marker=" + std::to_string(marker) : ""));
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override {
    add("drawPolygon " + points(n, pts) + (normal ? " n=" + KxDrawLog::vector(*normal) : "") +
        ext(extrusion));
  }
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    add("drawXline2pt " + KxDrawLog::point(a) + " " + KxDrawLog::point(b));
  }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    add("drawRay2pt " + KxDrawLog::point(a) + " " + KxDrawLog::point(b));
  }
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData*,
                const OdGiFaceData*, const OdGiVertexData*) override {
    // Reads rows * cols points, so the array must hold that many. The product prints again as the
    // point count: 3 rows by 2 columns start "drawMesh 3x2 6". Edge, face and vertex data are not
    // logged.
    add("drawMesh " + std::to_string(rows) + "x" + std::to_string(cols) + " " +
        points(rows * cols, pts));
  }
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                 const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override {
    std::string list;
    // The bound is the length of the face list, not a number of faces. The entries print raw: a
    // length of 5 over 4,0,1,2,3 gives "faces=4,0,1,2,3".
    for (OdInt32 i = 0; i < fs; ++i) list += (i ? "," : "") + std::to_string(faces[i]);
    add("drawShell " + points(n, pts) + " faces=" + list);
  }
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                     const OdGeVector3d* extrusion) override {
    // The three points print as given, with no centre or radius worked out, so the log tells this
    // form from drawCircle.
    add("drawCircle3pt " + KxDrawLog::point(a) + " " + KxDrawLog::point(b) + " " +
        KxDrawLog::point(c) + ext(extrusion));
  }
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                  const OdGeVector3d* extrusion) override {
    add("drawCircle " + KxDrawLog::point(c) + " r=" + KxDrawLog::num(r) +
        " n=" + KxDrawLog::vector(n) + ext(extrusion));
  }
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                          OdGiArcType t, const OdGeVector3d* extrusion) override {
    add("drawCircularArc3pt " + KxDrawLog::point(a) + " " + KxDrawLog::point(b) + " " +
        KxDrawLog::point(c) + " type=" + std::to_string(int(t)) + ext(extrusion));
  }
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& s,
                       double sweep, OdGiArcType t, const OdGeVector3d* extrusion) override {
    add("drawCircularArc " + KxDrawLog::point(c) + " r=" + KxDrawLog::num(r) +
        " n=" + KxDrawLog::vector(n) + " start=" + KxDrawLog::vector(s) +
        " sweep=" + KxDrawLog::num(sweep) + " type=" + std::to_string(int(t)) + ext(extrusion));
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType t,
                    const OdGeVector3d* extrusion) override {
    // Each axis is multiplied by its radius, so one vector carries both: direction (1,0,0) with
    // radius 2 prints as major=(2,0,0). When end points are given, exactly two are read.
    add("drawEllipArc " + KxDrawLog::point(arc.center()) +
        " major=" + KxDrawLog::vector(arc.majorAxis() * arc.majorRadius()) +
        " minor=" + KxDrawLog::vector(arc.minorAxis() * arc.minorRadius()) +
        " angles=" + KxDrawLog::num(arc.startAng()) + "," + KxDrawLog::num(arc.endAng()) +
        (ends ? " ends=" + KxDrawLog::point(ends[0]) + "," + KxDrawLog::point(ends[1]) : "") +
        " type=" + std::to_string(int(t)) + ext(extrusion));
  }
  void drawNurbs(const OdGeNurbCurve3d& curve) override {
    // Control points, knots and weights are not printed, so curves that differ only in those give
    // the same line.
    add("drawNurbs degree=" + std::to_string(curve.degree()) +
        " points=" + std::to_string(curve.numControlPoints()));
  }
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle*,
                const OdGeVector3d* extrusion) override {
    add("drawText " + KxDrawLog::point(p) + " u=" + KxDrawLog::vector(u) +
        " v=" + KxDrawLog::vector(v) + " \"" + text(msg, len) + "\"" + (raw ? " raw" : "") +
        ext(extrusion));
  }
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle*,
                           const OdGeVector3d* extrusion, const void* passedOn) override {
    std::string box;
    // The untyped pointer is read as an array of two points, the corners of the box. A caller must
    // pass exactly that, or null for no box part.
    if (const auto* given = static_cast<const OdGePoint3d*>(passedOn))
      box = " box=" + KxDrawLog::point(given[0]) + "-" + KxDrawLog::point(given[1]);
    add("drawTextWithExtents " + KxDrawLog::point(p) + " u=" + KxDrawLog::vector(u) +
        " v=" + KxDrawLog::vector(v) + " \"" + text(msg, len) + "\"" + (raw ? " raw" : "") +
        ext(extrusion) + box);
  }
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,
                 const OdGiTextStyle*, const OdGeVector3d* extrusion) override {
    add("drawShape " + KxDrawLog::point(p) + " u=" + KxDrawLog::vector(u) +
        " v=" + KxDrawLog::vector(v) + " shape=" + std::to_string(shape) + ext(extrusion));
  }
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d*, OdUInt32 nb,
                       bool transparent, double, double, double) override {
    std::string size;
    // Without an image the size part is missing altogether. With one it reads width, height and
    // bits per pixel, as in "image=640x480@24". The boundary shows only as its point count.
    if (image)
      size = " image=" + std::to_string(image->widthInPixels()) + "x" +
             std::to_string(image->heightInPixels()) + "@" + std::to_string(image->bitsPerPixel());
    add("drawRasterImage " + KxDrawLog::point(o) + " u=" + KxDrawLog::vector(u) +
        " v=" + KxDrawLog::vector(v) + " boundary=" + std::to_string(nb) + size +
        (transparent ? " transparent" : ""));
  }
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile*, bool, bool) override {
    add("drawMetafile " + KxDrawLog::point(o) + " u=" + KxDrawLog::vector(u) +
        " v=" + KxDrawLog::vector(v));
  }
  // The second argument is a direction here but a point in drawXline2pt; the name at the start of
  // the line says which was received.
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override {
    add("drawXline " + KxDrawLog::point(p) + " " + KxDrawLog::vector(d));
  }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override {
    add("drawRay " + KxDrawLog::point(p) + " " + KxDrawLog::vector(d));
  }
  void passExtents(const OdGePoint3d* extents, bool valid) override {
    // Null extents print "invalid" even when the flag says valid, so the two corners are read only
    // when both conditions hold.
    add("passExtents " + (valid && extents
                              ? KxDrawLog::point(extents[0]) + " " + KxDrawLog::point(extents[1])
                              : std::string("invalid")));
  }
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar ch, const OdGePoint3d& p, const OdGeBoundBlock3d*) override {
    // The character prints as its numeric code, so 'A' gives 65. The line is logged although the
    // answer to the caller is false.
    add("drawTtfChar " + std::to_string(int(ch)) + " " + KxDrawLog::point(p));
    return false;
  }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32*, const void*,
                       const OdGiFaceData*) override {
    // Here "faces=" is the length of the face list, whereas drawShell prints the entries
    // themselves.
    add("drawTtfPolygons " + points(n, pts) + " faces=" + std::to_string(fs));
  }
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32& flags) override {
    // Logs the incoming flags and leaves both the flags and the box as the caller set them.
    add("passBoundaryInfo flags=" + KxDrawLog::hex(flags));
  }
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor*, const OdUInt32*,
                     const OdGeVector3d*, const OdGeVector3d*, const OdInt32*,
                     OdInt32 size) override {
    add("drawPolypoint " + points(n, pts) + " size=" + std::to_string(size));
  }
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override {
    // The row stays one line with its count, start and step; the single dots are not worked out.
    add("drawRowOfDots " + std::to_string(n) + " " + KxDrawLog::point(start) + " " +
        KxDrawLog::vector(step));
  }
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override {
    add("edgeProc " + std::to_string(edges.size()) + (xform ? " xform" : ""));
  }

 private:
  // Makes message text printable in a log line: values below 128 are kept and each other one
  // becomes a single '?', so different accented letters look alike. A null message gives empty
  // text.
  static std::string text(const OdChar* msg, OdInt32 len) {
    std::string out;
    if (!msg) return out;
    // A negative length means the text ends at its zero; otherwise exactly that many characters
    // are read, zeros included. For "abcdef", length 3 gives "abc" and -1 gives all six.
    for (OdInt32 i = 0; len < 0 ? msg[i] != 0 : i < len; ++i)
      out += msg[i] < 128 ? char(msg[i]) : '?';
    return out;
  }

  KxDrawLog& m_log;
  // May be null, which leaves the suffix off whatever the switch below says.
  const OdGiConveyorContext* m_context;
  bool m_showTraits = true;
};
