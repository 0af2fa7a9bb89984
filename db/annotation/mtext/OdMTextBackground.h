// The boxes of a multiline text's background fill and text frame, in the text's own plane (x
// along its direction, y up, the location at the origin): one box for plain text, one per column
// for column text, and for a framed column text one outline around all its columns.
#pragma once

#include <vector>
#include "db/annotation/mtext/OdMTextLayout.h"
#include "platform/ge/OdGePoint3d.h"

// How the text's box is dressed: the layout parameters (text height, reference width, defined
// height, attachment, columns) come from what the text was laid out with.
struct OdMTextBackgroundInput {
  // 0x01 fill, 0x02 the drawing's background colour, 0x10 frame.
  int flags = 0;
  // The fill grows by (factor - 1) text heights on every side; the negative values -1.1, -1.25
  // (box extended to the left) and -2.2, -2.5 (extended upward) select a box style.
  double scaleFactor = 1.5;
  bool isVertical = false;
};

struct OdMTextBackgroundBoxes {
  // Closed rings of five points each.
  std::vector<std::vector<OdGePoint3d>> boxes;
  // For a framed column text: one closed outline around the columns (empty when the columns
  // could not be joined; the frame is then drawn box by box).
  std::vector<OdGePoint3d> outline;
};

void odMTextBackgroundBoxes(const OdMTextBackgroundInput& input, const OdMTextLayoutParams& params,
                            const OdMTextLayout& layout, OdMTextBackgroundBoxes& out);

// Joins the column boxes (top left, bottom left, bottom right, top right, top left each) into one
// outline; false when no outline comes out.
bool odMTextJoinColumnBoxes(const std::vector<std::vector<OdGePoint3d>>& boxes,
                            std::vector<OdGePoint3d>& outline);

// The four corners (top left, top right, bottom left, bottom right) of a width x height box
// placed at the origin by the attachment point.
void odMTextBoxCornersAtAttachment(double width, double height, int attachment,
                                   OdGePoint3d corners[4]);
