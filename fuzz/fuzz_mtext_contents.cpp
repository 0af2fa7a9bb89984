// Fuzzes multiline text contents: the input (as UTF-16 code units) is read in code mode with and
// without fields and in plain mode, laid out at a few widths, heights and attachments, without
// and with static and dynamic columns at hostile column settings, the background and frame boxes
// are computed, and the placed fragments and bars are drawn into the null sink. The fragments
// are written back as codes, and the contents rewritten as the 8-bit text of older files. Besides
// running without a sanitizer report it checks that every placed position is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include "db/annotation/mtext/OdMTextBackground.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiEmptyGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Measures like a real font would in size, without one: proportional to length and style.
class MeasuringContext : public OdGiContext {
 public:
  void textExtentsBox(const OdGiTextStyle& style, const OdChar* /*text*/, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* end) override {
    const double w = length * style.textSize() * style.xScale() * 0.8;
    minPoint.set(0, -0.2 * style.textSize(), 0);
    maxPoint.set(w, style.textSize(), 0);
    if (end) end->set(w, 0, 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OdString contents;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const OdChar c = OdChar(data[i] | (data[i + 1] << 8));
    if (c == 0) break;
    contents += c;
  }
  for (bool plain : {false, true}) {
    for (bool fields : {false, true}) {
      TextPropsList fragments;
      TextPropsStack stack(1);
      stack.back().textStyle.edit().setTextSize(1.0);
      std::vector<ParagraphProps> paragraphs;
      OdMTextIterator iterator(contents.c_str(), contents.getLength());
      iterator.recogniseFields = fields;
      iterator.parseFragments(fragments, stack, paragraphs, plain);
      require(!fragments.empty() && !stack.empty() && !paragraphs.empty());
      for (const TextProps& f : fragments)
        require(f.runLength >= 0 && (f.runLength == 0 || f.runChars()));
      // Writing the fragments and paragraphs back as codes.
      OdString written;
      const TextProps* open = nullptr;
      for (const TextProps& f : fragments) appendAsContents(f, written, open, stack.front());
      for (const ParagraphProps& p : paragraphs) written += paragraphFormatCode(p, plain);
    }
  }
  // Heights made relative, and the 8-bit text of older files (no drawing: its own code page).
  odRelativizeHeightCodes(contents, 2.5);
  odRewriteMTextContents(contents, nullptr, OdDbObjectId());
  static OdStaticRxObject<MeasuringContext> context;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double widths[] = {0.0, 3.0, -1.0, nan, 1e300};
  const double heights[] = {1.0, 1e-300, 1e300};
  OdGiConveyorGeometry& sink = OdGiEmptyGeometry::kind();
  for (int attachment = 1; attachment <= 9; attachment += 4) {
    for (double width : widths) {
      for (double height : heights) {
        OdMTextLayoutParams params;
        params.base.textStyle.edit().setTextSize(height);
        params.referenceWidth = width;
        params.attachment = attachment;
        // Columns follow from the attachment and width so every setting meets every input.
        params.columnType = attachment % 3;
        params.columnCount = attachment == 5 ? 1 << 30 : 3;
        params.columnWidth = width;
        params.gutter = width;
        params.definedHeight = height * 3.0;
        params.autoHeight = width == 3.0;
        params.columnHeights = {height, width, 0.0};
        params.vertical = width == 0.0;
        OdMTextLayout layout;
        odLayOutMText(&context, contents, params, layout);
        require(layout.lastColumn >= 0 && layout.lastColumn < kMaxMTextColumns);
        OdMTextBackgroundInput background;
        background.flags = 0x11;
        background.scaleFactor = attachment == 1 ? -1.1 : width;
        OdMTextBackgroundBoxes boxes;
        odMTextBackgroundBoxes(background, params, layout, boxes);
        require(boxes.boxes.size() <= size_t(kMaxMTextColumns));
        for (const TextProps& f : layout.placed) {
          require(std::isfinite(f.position.x) && std::isfinite(f.position.y));
          const OdGeVector3d u(f.textStyle->textSize(), 0, 0), v(0, f.textStyle->textSize(), 0);
          sink.drawText(f.position, u, v, f.runChars(), f.runLength, false, &f.textStyle.get(), nullptr);
        }
        for (const OdMTextBar& bar : layout.bars) {
          const OdGePoint3d points[2] = {bar.start, bar.end};
          sink.drawPolyline(2, points);
        }
      }
    }
  }
  return 0;
}
