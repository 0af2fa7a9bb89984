// The conversions between single-line attribute text and multiline text that a multi-line
// attribute needs when it is written for, or read back from, file versions that hold only
// single-line attributes.
#pragma once

#include "platform/kernel/OdString.h"

// The extension-dictionary xrecord that keeps a multi-line attribute's multiline text for file
// versions without it, and the key of its height in the round-trip xrecord.
inline constexpr const OdChar* kOdDbMultilineAttributeRecord = u"ACAD_MLATT";
inline constexpr const OdChar* kOdDbMultilineAttributeHeightKey = u"ACAD_MATT_HEIGHT";

// The multiline-text attachment (1..9) that stands for a text's horizontal (0 left, 1 centre,
// 2 right, others) and vertical (0 baseline, 1 bottom, 2 middle, 3 top) modes.
int odMTextAttachmentFromTextModes(int horizontalMode, int verticalMode);
// "%%U" and "%%O" switches become underline and overline groups of multiline text.
OdString odSingleLineToMTextCodes(const OdString& text);
// Multiline formatting becomes single-line codes: underline and overline switches, stacks and
// paragraph breaks as "\P"; formatting with arguments is dropped.
OdString odMTextToSingleLineCodes(const OdString& contents);
