// The file forms of a multileader's annotation context: its DWG fields and its DXF groups (the
// "CONTEXT_DATA{" block with its "LEADER{" and "LEADER_LINE{" blocks), with the text or block
// content inside. Every count a DWG file gives is checked against the data left.
#include "db/annotation/OdDbAnnotationFiling.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// The fewest bits of a bit-stream point, of a bit-stream 32-bit value.
constexpr OdUInt64 kContextPointBits = 6;
// Both figures must stay lower bounds. One set above the true minimum would refuse a valid object
// whose values are mostly zeros and so take the fewest bits.
constexpr OdUInt64 kContextCountBits = 2;

// Replaces the pairs with those of the file. It has no result to return, so a count that does not
// fit is thrown, and readDwg lets that exception pass through to its own caller.
void readMLeaderPairs(OdDbDwgFiler* filer, std::vector<std::pair<OdGePoint3d, OdGePoint3d>>& pairs) {
  const OdInt32 count = filer->rdInt32();
  // A pair is two points, so it takes at least 2 * 6 = 12 bits; a count of 100 needs 1200 bits
  // still to come. Checking before the loop keeps a damaged count from driving a huge allocation.
  if (!odDwgCountFits(filer, count, 2 * kContextPointBits)) throw OdError(eDwgObjectImproperlyRead);
  pairs.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    // The two reads stand in statements of their own because C++ leaves the order of evaluating a
    // call's arguments open; read inside the emplace_back call, start and end could change places.
    const OdGePoint3d start = filer->rdPoint3d();
    const OdGePoint3d end = filer->rdPoint3d();
    pairs.emplace_back(start, end);
  }
}

void writeMLeaderPairs(OdDbDwgFiler* filer, const std::vector<std::pair<OdGePoint3d, OdGePoint3d>>& pairs) {
  filer->wrInt32(OdInt32(pairs.size()));
  for (const auto& [start, end] : pairs) {
    filer->wrPoint3d(start);
    filer->wrPoint3d(end);
  }
}

// The fields have no tags in DWG, so this order is the format: it must match writeTextContentDwg
// line for line, in width and pointer kind too. One read too many or too few shifts everything
// after it.
void readTextContentDwg(OdDbDwgFiler* filer, OdMLeaderTextContent& text) {
  text.contents = filer->rdString();
  text.normal = filer->rdVector3d();
  text.textStyleId = filer->rdHardPointerId();
  text.location = filer->rdPoint3d();
  text.direction = filer->rdVector3d();
  text.rotation = filer->rdDouble();
  text.boundaryWidth = filer->rdDouble();
  text.boundaryHeight = filer->rdDouble();
  text.lineSpacingFactor = filer->rdDouble();
  text.lineSpacingStyle = filer->rdInt16();
  text.color.readDwgColor(filer);
  text.alignment = filer->rdInt16();
  text.flowDirection = filer->rdInt16();
  text.backgroundColor.readDwgColor(filer);
  text.backgroundScale = filer->rdDouble();
  text.backgroundTransparency = filer->rdInt32();
  text.useBackgroundColor = filer->rdBool();
  text.backgroundFill = filer->rdBool();
  text.columnType = filer->rdInt16();
  text.columnAutoHeight = filer->rdBool();
  text.columnWidth = filer->rdDouble();
  text.columnGutter = filer->rdDouble();
  text.columnFlowReversed = filer->rdBool();
  const OdInt32 heights = filer->rdInt32();
  // A bit-stream double takes at least 2 bits, hence the figure given for each height.
  if (!odDwgCountFits(filer, heights, 2)) throw OdError(eDwgObjectImproperlyRead);
  text.columnHeights.clear();
  for (OdInt32 i = 0; i < heights; ++i) text.columnHeights.push_back(filer->rdDouble());
  text.wordBreak = filer->rdBool();
  // This flag travels in DWG only; the DXF reader and writer have no group for it.
  text.reserved = filer->rdBool();
}

// The mirror of readTextContentDwg. A change to the order or type of a field here has to be made
// there as well.
void writeTextContentDwg(OdDbDwgFiler* filer, const OdMLeaderTextContent& text) {
  filer->wrString(text.contents);
  filer->wrVector3d(text.normal);
  filer->wrHardPointerId(text.textStyleId);
  filer->wrPoint3d(text.location);
  filer->wrVector3d(text.direction);
  filer->wrDouble(text.rotation);
  filer->wrDouble(text.boundaryWidth);
  filer->wrDouble(text.boundaryHeight);
  filer->wrDouble(text.lineSpacingFactor);
  filer->wrInt16(text.lineSpacingStyle);
  text.color.writeDwgColor(filer);
  filer->wrInt16(text.alignment);
  filer->wrInt16(text.flowDirection);
  text.backgroundColor.writeDwgColor(filer);
  filer->wrDouble(text.backgroundScale);
  filer->wrInt32(text.backgroundTransparency);
  filer->wrBool(text.useBackgroundColor);
  filer->wrBool(text.backgroundFill);
  filer->wrInt16(text.columnType);
  filer->wrBool(text.columnAutoHeight);
  filer->wrDouble(text.columnWidth);
  filer->wrDouble(text.columnGutter);
  filer->wrBool(text.columnFlowReversed);
  filer->wrInt32(OdInt32(text.columnHeights.size()));
  for (double height : text.columnHeights) filer->wrDouble(height);
  filer->wrBool(text.wordBreak);
  filer->wrBool(text.reserved);
}

// Reads the same sequence that writeBlockContentDwg puts out. The block is filed as a soft
// pointer, while the text style of text content is a hard one, and each side has to keep to the
// same kind.
void readBlockContentDwg(OdDbDwgFiler* filer, OdMLeaderBlockContent& block) {
  block.blockId = filer->rdSoftPointerId();
  block.normal = filer->rdVector3d();
  block.location = filer->rdPoint3d();
  block.scale.sx = filer->rdDouble();
  block.scale.sy = filer->rdDouble();
  block.scale.sz = filer->rdDouble();
  block.rotation = filer->rdDouble();
  block.color.readDwgColor(filer);
  // All sixteen values are filed row by row, the bottom row included, so the translation comes as
  // the fourth, eighth and twelfth value.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) block.transform(row, column) = filer->rdDouble();
}

void writeBlockContentDwg(OdDbDwgFiler* filer, const OdMLeaderBlockContent& block) {
  filer->wrSoftPointerId(block.blockId);
  filer->wrVector3d(block.normal);
  filer->wrPoint3d(block.location);
  filer->wrDouble(block.scale.sx);
  filer->wrDouble(block.scale.sy);
  filer->wrDouble(block.scale.sz);
  filer->wrDouble(block.rotation);
  block.color.writeDwgColor(filer);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) filer->wrDouble(block.transform(row, column));
}

// Asked before each nextItem, so that neither the end of the object nor the start of its extended
// data is consumed; whoever reads the object next finds it still there.
bool atContextBoundary(OdDbDxfFiler* filer) {
  return filer->atEndOfObject() || filer->atExtendedData();
}

// Takes over the groups after a true 290 until group 296 turns up. The order of the groups between
// does not matter, and codes it does not know are passed over.
void readTextContentDxf(OdDbDxfFiler* filer, OdMLeaderTextContent& text) {
  while (!atContextBoundary(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      // Group 296 belongs to the context: it says whether block content follows. It is put back so
      // that the loop in readDxf meets it and sets hasBlock.
      case 296: filer->pushBackItem(); return;
      case 304: text.contents = filer->rdString(); break;
      case 11: text.normal = filer->rdVector3d(); break;
      case 340: text.textStyleId = filer->rdObjectId(); break;
      case 12: text.location = filer->rdPoint3d(); break;
      case 13: text.direction = filer->rdVector3d(); break;
      case 42: text.rotation = filer->rdDouble(); break;
      case 43: text.boundaryWidth = filer->rdDouble(); break;
      case 44: text.boundaryHeight = filer->rdDouble(); break;
      case 45: text.lineSpacingFactor = filer->rdDouble(); break;
      case 170: text.lineSpacingStyle = filer->rdInt16(); break;
      case 90: text.color = odColorFromPackedWord(filer->rdInt32()); break;
      case 171: text.alignment = filer->rdInt16(); break;
      case 172: text.flowDirection = filer->rdInt16(); break;
      case 91: text.backgroundColor = odColorFromPackedWord(filer->rdInt32()); break;
      case 141: {
        const double value = filer->rdDouble();
        // A value beyond the largest finite single-precision number is stored as 0 instead.
        text.backgroundScale = value > 3.4028234663852886e+38 ? 0.0 : value;
        break;
      }
      case 92: text.backgroundTransparency = filer->rdInt32(); break;
      case 291: text.useBackgroundColor = filer->rdBool(); break;
      case 292: text.backgroundFill = filer->rdBool(); break;
      case 173: text.columnType = filer->rdInt16(); break;
      case 293: text.columnAutoHeight = filer->rdBool(); break;
      case 142: text.columnWidth = filer->rdDouble(); break;
      case 143: text.columnGutter = filer->rdDouble(); break;
      case 294: text.columnFlowReversed = filer->rdBool(); break;
      // DXF gives no count of the heights; each 144 adds one more, in file order.
      case 144: text.columnHeights.push_back(filer->rdDouble()); break;
      case 295: text.wordBreak = filer->rdBool(); break;
      default: break;
    }
  }
}

// Block content has no closing group, so its end is found by counting the groups it is made of.
void readBlockContentDxf(OdDbDxfFiler* filer, OdMLeaderBlockContent& block) {
  int recognised = 0;
  int matrixValues = 0;
  // 22 is six single groups (341, 14, 15, 16, 46 and 93) and sixteen matrix values under 47.
  // Stopping there leaves the plane groups, 110 onwards, to readDxf. A group added to the block
  // content has to raise this number too.
  while (recognised < 22 && !atContextBoundary(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 341: block.blockId = filer->rdObjectId(); break;
      case 14: block.normal = filer->rdVector3d(); break;
      case 15: block.location = filer->rdPoint3d(); break;
      case 16: {
        const OdGePoint3d scale = filer->rdPoint3d();
        block.scale = OdGeScale3d(scale.x, scale.y, scale.z);
        break;
      }
      case 46: block.rotation = filer->rdDouble(); break;
      case 93: block.color = odColorFromPackedWord(filer->rdInt32()); break;
      case 47: {
        const double value = filer->rdDouble();
        // The running count gives the cell, row by row: the value with count 6 goes to row 6 / 4 =
        // 1, column 6 % 4 = 2. Values past the sixteenth are not stored, as they would fall
        // outside the matrix.
        if (matrixValues < 16) block.transform(matrixValues / 4, matrixValues % 4) = value;
        ++matrixValues;
        break;
      }
      // This continue belongs to the while loop and so skips the increment below: an unknown group
      // does not use up one of the 22.
      default: continue;
    }
    ++recognised;
  }
}
}  // namespace

// The unit normal of the content plane, from the cross product of its axes; it does not change the
// context. Axes (1,0,0) and (0,2,0) give (0,0,2), normalized to (0,0,1). Swapping the axes turns
// the normal round. normalReversed plays no part in the result.
OdGeVector3d OdMLeaderContext::planeNormal() const {
  OdGeVector3d x = planeXAxis, y = planeYAxis;
  const bool xBad = x.isZeroLength(), yBad = y.isZeroLength();
  // With no usable axis the world X and Y stand in, which gives world Z. With one missing, a
  // perpendicular of the other replaces it, so the normal is at least square to the axis that was
  // given.
  if (xBad && yBad) {
    x = OdGeVector3d::kXAxis;
    y = OdGeVector3d::kYAxis;
  } else if (xBad) {
    x = y.perpVector();
  } else if (yBad) {
    y = x.perpVector();
  }
  OdGeVector3d normal = x.crossProduct(y);
  // Parallel axes span no plane and their product is zero, which cannot be normalized; world Z is
  // answered for them.
  if (normal.isZeroLength()) return OdGeVector3d::kZAxis;
  normal.normalize();
  return normal;
}

// Empties the context and refills it in the order writeDwg files it: roots with their lines, sizes
// and attachments, content, plane. A count that does not fit ends the read with an error result,
// or with an exception from the helpers. The context then holds just the roots finished before
// that point, so a caller should not use it after a failure.
OdResult OdMLeaderContext::readDwg(OdDbDwgFiler* filer) {
  const int version = filer->dwgVersion();
  roots.clear();
  hasText = hasBlock = false;
  text.reset();
  block.reset();
  const OdInt32 rootCount = filer->rdInt32();
  // A root is reckoned at no less than 8 * 2 = 16 bits, a line below at 3 * 2 = 6 and a break at 2
  // * 2 = 4. These are loose floors, there to refuse absurd counts before anything is built.
  if (!odDwgCountFits(filer, rootCount, 8 * kContextCountBits)) return eDwgObjectImproperlyRead;
  for (OdInt32 r = 0; r < rootCount; ++r) {
    OdMLeaderRoot root;
    root.connectionSet = filer->rdBool();
    root.directionSet = filer->rdBool();
    root.connection = filer->rdPoint3d();
    root.doglegDirection = filer->rdVector3d();
    readMLeaderPairs(filer, root.doglegBreaks);
    root.index = filer->rdInt32();
    root.doglegLength = filer->rdDouble();
    const OdInt32 lineCount = filer->rdInt32();
    if (!odDwgCountFits(filer, lineCount, 3 * kContextCountBits)) return eDwgObjectImproperlyRead;
    for (OdInt32 l = 0; l < lineCount; ++l) {
      OdMLeaderLine line;
      // rootIndex is not filed. It is copied from the root, which is why the root's index has to
      // be read before its lines.
      line.rootIndex = root.index;
      const OdInt32 pointCount = filer->rdInt32();
      if (!odDwgCountFits(filer, pointCount, kContextPointBits)) return eDwgObjectImproperlyRead;
      for (OdInt32 i = 0; i < pointCount; ++i) line.vertices.push_back(filer->rdPoint3d());
      const OdInt32 breakCount = filer->rdInt32();
      if (!odDwgCountFits(filer, breakCount, 2 * kContextCountBits)) return eDwgObjectImproperlyRead;
      for (OdInt32 b = 0; b < breakCount; ++b) {
        OdMLeaderBreak gap;
        gap.segment = filer->rdInt32();
        readMLeaderPairs(filer, gap.gaps);
        line.breaks.push_back(std::move(gap));
      }
      line.index = filer->rdInt32();
      // Formats up to vAC21 carry none of these per-line values, so the line keeps what its
      // constructor gave it. The test has to agree with the one in writeDwg, or the stream slips.
      if (version > OdDb::vAC21) {
        line.leaderType = filer->rdInt16();
        line.color.readDwgColor(filer);
        line.linetypeId = filer->rdHardPointerId();
        line.lineweight = filer->rdInt32();
        line.arrowSize = filer->rdDouble();
        line.arrowheadId = filer->rdHardPointerId();
        line.overrideFlags = filer->rdInt32();
      }
      root.lines.push_back(std::move(line));
    }
    if (version > OdDb::vAC21) root.attachmentDirection = filer->rdInt16();
    roots.push_back(std::move(root));
  }
  scale = filer->rdDouble();
  contentBasePoint = filer->rdPoint3d();
  textHeight = filer->rdDouble();
  arrowSize = filer->rdDouble();
  landingGap = filer->rdDouble();
  textLeftAttachment = filer->rdInt16();
  textRightAttachment = filer->rdInt16();
  textAlignment = filer->rdInt16();
  blockConnection = filer->rdInt16();
  hasText = filer->rdBool();
  if (hasText) {
    text = std::make_unique<OdMLeaderTextContent>();
    readTextContentDwg(filer, *text);
  } else {
    // The block flag is in the stream only when the text flag was false: text and block content
    // exclude each other in DWG.
    hasBlock = filer->rdBool();
    if (hasBlock) {
      block = std::make_unique<OdMLeaderBlockContent>();
      readBlockContentDwg(filer, *block);
    }
  }
  planeOrigin = filer->rdPoint3d();
  planeXAxis = filer->rdVector3d();
  planeYAxis = filer->rdVector3d();
  normalReversed = filer->rdBool();
  // For an older format the two attachments are left as they were before the read, since nothing
  // above resets them.
  if (version > OdDb::vAC21) {
    textTopAttachment = filer->rdInt16();
    textBottomAttachment = filer->rdInt16();
  }
  return eOk;
}

// Files the fields in the order that readDwg expects, leaving out for formats up to vAC21 what
// that reader will not look for.
void OdMLeaderContext::writeDwg(OdDbDwgFiler* filer) const {
  const int version = filer->dwgVersion();
  filer->wrInt32(OdInt32(roots.size()));
  for (const OdMLeaderRoot& root : roots) {
    filer->wrBool(root.connectionSet);
    filer->wrBool(root.directionSet);
    filer->wrPoint3d(root.connection);
    filer->wrVector3d(root.doglegDirection);
    writeMLeaderPairs(filer, root.doglegBreaks);
    filer->wrInt32(root.index);
    filer->wrDouble(root.doglegLength);
    filer->wrInt32(OdInt32(root.lines.size()));
    for (const OdMLeaderLine& line : root.lines) {
      filer->wrInt32(OdInt32(line.vertices.size()));
      for (const OdGePoint3d& point : line.vertices) filer->wrPoint3d(point);
      filer->wrInt32(OdInt32(line.breaks.size()));
      for (const OdMLeaderBreak& gap : line.breaks) {
        filer->wrInt32(gap.segment);
        writeMLeaderPairs(filer, gap.gaps);
      }
      filer->wrInt32(line.index);
      if (version > OdDb::vAC21) {
        filer->wrInt16(line.leaderType);
        line.color.writeDwgColor(filer);
        filer->wrHardPointerId(line.linetypeId);
        filer->wrInt32(line.lineweight);
        filer->wrDouble(line.arrowSize);
        filer->wrHardPointerId(line.arrowheadId);
        filer->wrInt32(line.overrideFlags);
      }
    }
    if (version > OdDb::vAC21) filer->wrInt16(root.attachmentDirection);
  }
  filer->wrDouble(scale);
  filer->wrPoint3d(contentBasePoint);
  filer->wrDouble(textHeight);
  filer->wrDouble(arrowSize);
  filer->wrDouble(landingGap);
  filer->wrInt16(textLeftAttachment);
  filer->wrInt16(textRightAttachment);
  filer->wrInt16(textAlignment);
  filer->wrInt16(blockConnection);
  // The flag is written from what is really there: hasText with a null record goes out as false,
  // and the block then gets its turn. Writing true with nothing after it would make the reader
  // take the plane's fields for text.
  const bool writesText = hasText && text;
  filer->wrBool(writesText);
  if (writesText) {
    writeTextContentDwg(filer, *text);
  } else {
    const bool writesBlock = hasBlock && block;
    filer->wrBool(writesBlock);
    if (writesBlock) writeBlockContentDwg(filer, *block);
  }
  filer->wrPoint3d(planeOrigin);
  filer->wrVector3d(planeXAxis);
  filer->wrVector3d(planeYAxis);
  filer->wrBool(normalReversed);
  if (version > OdDb::vAC21) {
    filer->wrInt16(textTopAttachment);
    filer->wrInt16(textBottomAttachment);
  }
}

// Reads the groups one at a time, the state saying what each code means at that place. When not
// embedded, the context has to begin with group 300 or directly with its scale, and anything else
// gives eInvalidInput, by which time the roots are already cleared. A text or block record already
// present is filled in place, so single values missing from the file keep what they were.
OdResult OdMLeaderContext::readDxf(OdDbDxfFiler* filer, bool embedded) {
  hasText = hasBlock = false;
  roots.clear();
  if (!embedded) {
    if (atContextBoundary(filer)) return eOk;
    const int code = filer->nextItem();
    if (code == 40) {
      // Group 40 is the scale itself, so it is put back for the main loop to read. The string of
      // group 300 is consumed below without being compared.
      filer->pushBackItem();
    } else if (code == 300) {
      filer->rdString();
    } else {
      return eInvalidInput;
    }
  }
  // One pass goes from the context into a root (302), into a line (304), out of the line (305),
  // then into the next line (304) or out of the root (303). The states are needed because codes
  // are reused: group 40 is the scale in the context, the dogleg length in a root and the arrow
  // size in a line.
  enum { kInContext = 1, kInRoot, kInLine, kAfterLine, kAfterRoot } state = kInContext;
  OdMLeaderRoot* root = nullptr;
  OdMLeaderLine* line = nullptr;
  while (!atContextBoundary(filer)) {
    const int code = filer->nextItem();
    // These six codes carry strings, and they are taken before the state switches below. A string
    // that opens or closes nothing at this point is dropped and the state stays.
    if (code == 302 || code == 304 || code == 305 || code == 303 || code == 301 || code == 300) {
      const OdString marker = filer->rdString();
      if (code == 302 && marker == u"LEADER{") {
        roots.emplace_back();
        // The pointer is taken anew because adding a root can move those already stored. There is
        // no current line until this root opens one.
        root = &roots.back();
        line = nullptr;
        state = kInRoot;
      } else if (code == 304 && state != kInContext && root && marker == u"LEADER_LINE{") {
        root->lines.emplace_back();
        line = &root->lines.back();
        // This copies the index the root has by now, so the root's group 90 must come before its
        // first line, as writeDxf puts it.
        line->rootIndex = root->index;
        state = kInLine;
      } else if (code == 304 && state == kInContext && hasText && text) {
        // Group 304 is both the text's contents and the start of a line, and the state decides. In
        // the context it is contents whatever it says, even the words LEADER_LINE{. This branch
        // serves a 304 that comes after the text reader has handed back.
        text->contents = marker;
      } else if (code == 305 && state == kInLine && marker == u"}") {
        state = kAfterLine;
      } else if (code == 303 && state == kAfterLine && marker == u"}") {
        state = kAfterRoot;
      } else if (code == 301 && (state == kInContext || state == kAfterRoot) && marker == u"}") {
        // The closing brace counts only outside roots and lines. Reading stops right after it, so
        // later groups of the object are left for the caller.
        return eOk;
      }
      continue;
    }
    // Context values are accepted both before the first root and after a closed one; the second
    // case is needed for 272 and 273, which writeDxf puts behind the roots.
    if (state == kInContext || state == kAfterRoot) {
      switch (code) {
        case 10: contentBasePoint = filer->rdPoint3d(); break;
        case 40: scale = filer->rdDouble(); break;
        case 41: textHeight = filer->rdDouble(); break;
        case 140: arrowSize = filer->rdDouble(); break;
        case 145: landingGap = filer->rdDouble(); break;
        case 174: textLeftAttachment = filer->rdInt16(); break;
        case 175: textRightAttachment = filer->rdInt16(); break;
        case 176: textAlignment = filer->rdInt16(); break;
        case 177: blockConnection = filer->rdInt16(); break;
        case 110: planeOrigin = filer->rdPoint3d(); break;
        case 111: planeXAxis = filer->rdVector3d(); break;
        case 112: planeYAxis = filer->rdVector3d(); break;
        case 297: normalReversed = filer->rdBool(); break;
        case 272: textBottomAttachment = filer->rdInt16(); break;
        case 273: textTopAttachment = filer->rdInt16(); break;
        case 290:
          hasText = filer->rdBool();
          if (hasText) {
            if (!text) text = std::make_unique<OdMLeaderTextContent>();
            // Text content displaces a block record held from before, so the old block does not
            // outlive the switch to text.
            block.reset();
            readTextContentDxf(filer, *text);
          }
          break;
        case 296:
          hasBlock = filer->rdBool();
          if (hasBlock) {
            if (!block) block = std::make_unique<OdMLeaderBlockContent>();
            // The call returns after the last of the counted groups, and this loop goes on with
            // the plane.
            readBlockContentDxf(filer, *block);
          }
          break;
        default: break;
      }
    } else if (state == kInRoot && root) {
      switch (code) {
        case 290: root->connectionSet = filer->rdBool(); break;
        case 291: root->directionSet = filer->rdBool(); break;
        case 10: root->connection = filer->rdPoint3d(); break;
        case 11: root->doglegDirection = filer->rdVector3d(); break;
        // In a root, 12 starts a break and 13 ends it. The end stays at the default point until
        // its 13 arrives, and a 13 with no break before it is read and dropped.
        case 12: root->doglegBreaks.emplace_back(filer->rdPoint3d(), OdGePoint3d()); break;
        case 13: {
          const OdGePoint3d end = filer->rdPoint3d();
          if (!root->doglegBreaks.empty()) root->doglegBreaks.back().second = end;
          break;
        }
        case 90: root->index = filer->rdInt32(); break;
        case 40: root->doglegLength = filer->rdDouble(); break;
        default: break;
      }
    } else if (state == kInLine && line) {
      switch (code) {
        case 10: line->vertices.push_back(filer->rdPoint3d()); break;
        case 90: line->breaks.emplace_back().segment = filer->rdInt32(); break;
        // In a line, 11 starts a gap and 12 ends it, unlike in a root, where 12 is the start. A
        // gap begins with both ends at the same point, so one whose 12 never comes has no length;
        // a 12 with no gap open is ignored.
        case 11:
        case 12: {
          const OdGePoint3d point = filer->rdPoint3d();
          if (line->breaks.empty()) break;  // a gap point without its segment: dropped
          auto& gaps = line->breaks.back().gaps;
          if (code == 11)
            gaps.emplace_back(point, point);
          else if (!gaps.empty())
            gaps.back().second = point;
          break;
        }
        case 91: line->index = filer->rdInt32(); break;
        case 170: line->leaderType = filer->rdInt16(); break;
        case 92: line->color = odColorFromPackedWord(filer->rdInt32()); break;
        case 340: line->linetypeId = filer->rdObjectId(); break;
        // DXF carries the lineweight in 16 bits, where the DWG form has 32; writeDxf narrows it to
        // match.
        case 171: line->lineweight = filer->rdInt16(); break;
        case 40: line->arrowSize = filer->rdDouble(); break;
        case 341: line->arrowheadId = filer->rdObjectId(); break;
        case 93: line->overrideFlags = filer->rdInt32(); break;
        default: break;
      }
    } else if (state == kAfterLine && root && code == 271) {
      // Group 271 is taken only between the end of a line and the end of its root, where writeDxf
      // places it.
      root->attachmentDirection = filer->rdInt16();
    }
  }
  // Reached when the groups run out before a closing 301, which is how an embedded context ends.
  // Content whose flag came out false is let go, so that a record does not remain with its flag
  // down.
  if (!hasText) text.reset();
  if (!hasBlock) block.reset();
  return eOk;
}

// Writes the groups in an order that readDxf can follow. An embedded context goes out without its
// opening 300 and closing 301, so the reader must be told the same value of embedded.
void OdMLeaderContext::writeDxf(OdDbDxfFiler* filer, bool embedded) const {
  const int version = filer->dwgVersion();
  if (!embedded) filer->wrString(300, u"CONTEXT_DATA{");
  filer->wrDouble(40, scale);
  filer->wrPoint3d(10, contentBasePoint);
  filer->wrDouble(41, textHeight);
  filer->wrDouble(140, arrowSize);
  filer->wrDouble(145, landingGap);
  filer->wrInt16(174, textLeftAttachment);
  filer->wrInt16(175, textRightAttachment);
  filer->wrInt16(176, textAlignment);
  filer->wrInt16(177, blockConnection);
  const bool writesText = hasText && text;
  filer->wrBool(290, writesText);
  if (writesText) {
    const OdMLeaderTextContent& t = *text;
    filer->wrString(304, t.contents);
    filer->wrVector3d(11, t.normal);
    filer->wrObjectId(340, t.textStyleId);
    filer->wrPoint3d(12, t.location);
    filer->wrVector3d(13, t.direction);
    filer->wrDouble(42, t.rotation);
    filer->wrDouble(43, t.boundaryWidth);
    filer->wrDouble(44, t.boundaryHeight);
    filer->wrDouble(45, t.lineSpacingFactor);
    filer->wrInt16(170, t.lineSpacingStyle);
    filer->wrInt32(90, OdInt32(t.color.color()));
    filer->wrInt16(171, t.alignment);
    filer->wrInt16(172, t.flowDirection);
    filer->wrInt32(91, OdInt32(t.backgroundColor.color()));
    filer->wrDouble(141, t.backgroundScale);
    filer->wrInt32(92, t.backgroundTransparency);
    filer->wrBool(291, t.useBackgroundColor);
    filer->wrBool(292, t.backgroundFill);
    filer->wrInt16(173, t.columnType);
    filer->wrBool(293, t.columnAutoHeight);
    filer->wrDouble(142, t.columnWidth);
    filer->wrDouble(143, t.columnGutter);
    filer->wrBool(294, t.columnFlowReversed);
    // One group for each height and no count, which is what the reader's appending relies on.
    for (double height : t.columnHeights) filer->wrDouble(144, height);
    filer->wrBool(295, t.wordBreak);
  }
  const bool writesBlock = !writesText && hasBlock && block;
  // Group 296 goes out even when false. The text reader stops only there or at the object's end,
  // so without it the plane groups that follow would be swallowed as unknown text groups.
  filer->wrBool(296, writesBlock);
  if (writesBlock) {
    const OdMLeaderBlockContent& b = *block;
    filer->wrObjectId(341, b.blockId);
    filer->wrVector3d(14, b.normal);
    filer->wrPoint3d(15, b.location);
    // The three factors travel as one point group, and the reader unpacks x, y and z into the
    // scale again.
    filer->wrPoint3d(16, OdGePoint3d(b.scale.sx, b.scale.sy, b.scale.sz));
    filer->wrDouble(46, b.rotation);
    filer->wrInt32(93, OdInt32(b.color.color()));
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) filer->wrDouble(47, b.transform(row, column));
  }
  filer->wrPoint3d(110, planeOrigin);
  filer->wrVector3d(111, planeXAxis);
  filer->wrVector3d(112, planeYAxis);
  filer->wrBool(297, normalReversed);
  for (const OdMLeaderRoot& root : roots) {
    filer->wrString(302, u"LEADER{");
    filer->wrBool(290, root.connectionSet);
    filer->wrBool(291, root.directionSet);
    filer->wrPoint3d(10, root.connection);
    filer->wrVector3d(11, root.doglegDirection);
    for (const auto& [start, end] : root.doglegBreaks) {
      filer->wrPoint3d(12, start);
      filer->wrPoint3d(13, end);
    }
    // The index has to precede the lines: the reader hands it to each line at the moment the line
    // opens.
    filer->wrInt32(90, root.index);
    filer->wrDouble(40, root.doglegLength);
    for (const OdMLeaderLine& line : root.lines) {
      filer->wrString(304, u"LEADER_LINE{");
      for (const OdGePoint3d& point : line.vertices) filer->wrPoint3d(10, point);
      for (const OdMLeaderBreak& gap : line.breaks) {
        // The segment comes ahead of its gaps because the reader attaches gap points to the last
        // segment seen and drops those that come before any.
        filer->wrInt32(90, gap.segment);
        for (const auto& [start, end] : gap.gaps) {
          filer->wrPoint3d(11, start);
          filer->wrPoint3d(12, end);
        }
      }
      filer->wrInt32(91, line.index);
      if (version > OdDb::vAC21) {
        filer->wrInt16(170, line.leaderType);
        filer->wrInt32(92, OdInt32(line.color.color()));
        filer->wrObjectId(340, line.linetypeId);
        filer->wrInt16(171, OdInt16(line.lineweight));
        filer->wrDouble(40, line.arrowSize);
        filer->wrObjectId(341, line.arrowheadId);
        filer->wrInt32(93, line.overrideFlags);
      }
      filer->wrString(305, u"}");
    }
    if (version > OdDb::vAC21) filer->wrInt16(271, root.attachmentDirection);
    filer->wrString(303, u"}");
  }
  if (version > OdDb::vAC21) {
    // These two follow the roots, so the reader meets them in its after-root state, or still in
    // the context when there are no roots.
    filer->wrInt16(272, textBottomAttachment);
    filer->wrInt16(273, textTopAttachment);
  }
  if (!embedded) filer->wrString(301, u"}");
}
