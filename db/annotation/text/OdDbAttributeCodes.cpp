/*
 * Translates between the "%%" switches of single-line text and the backslash codes and braces of
 * multiline text, and maps text alignment modes to a multiline attachment. Each function works
 * from its arguments alone, and both string conversions are one pass from left to right. They are
 * not exact inverses: braces and codes with arguments have no single-line form, so they are lost
 * on the way back.
 */
#include "db/annotation/text/OdDbAttributeCodes.h"
#include <string>

// The nine attachments run row by row from the top, three to a row, so a row's first number plus
// the horizontal mode gives the result: middle (2) and centre (1) make 4 + 1 = 5. A horizontal
// mode outside 0..2, or a baseline text, answers 1, top left.
int odMTextAttachmentFromTextModes(int horizontalMode, int verticalMode) {
  if (horizontalMode < 0 || horizontalMode > 2) return 1;
  switch (verticalMode) {
    case 1:
      return 7 + horizontalMode;
    case 2:
      return 4 + horizontalMode;
    case 3:
      return 1 + horizontalMode;
    default:
      return 1;
  }
}

OdString odSingleLineToMTextCodes(const OdString& text) {
  std::u16string out;
  bool inGroup = false;
  const int n = text.getLength();
  for (int i = 0; i < n; ++i) {
    if (text[i] == u'%' && i + 1 < n && text[i + 1] == u'%') {
      const OdChar code = i + 2 < n ? text[i + 2] : 0;
      // Only the capital letters count as switches. "%%Uab%%U" becomes "{\Lab}": the first switch
      // opens the group and the second closes it.
      if (code == u'U' || code == u'O') {
        out += inGroup ? u"}" : (code == u'U' ? u"{\\L" : u"{\\O");
        inGroup = !inGroup;
        i += 2;
        continue;
      }
      // Any other "%%" keeps one percent sign; scanning goes on at the second.
      out += u'%';
      // "%%d" thus comes out unchanged, while "%%%U" gives one percent sign and then opens a
      // group.
      continue;
    }
    out += char16_t(text[i]);
  }
  return OdString(out.c_str(), int(out.size()));
}

namespace {
// Codes of multiline text that carry an argument up to ";".
bool codeWithArgument(OdChar c) {
  switch (c) {
    case u'A':
    case u'a':
    case u'C':
    case u'c':
    case u'H':
    case u'h':
    case u'Q':
    case u'q':
    case u'T':
    case u't':
    case u'W':
    case u'w':
      return true;
    default:
      return false;
  }
}
}  // namespace

OdString odMTextToSingleLineCodes(const OdString& contents) {
  std::u16string out;
  out.reserve(size_t(contents.getLength()) * 3);
  bool underline = false, overline = false, lSeen = false, inStack = false;
  // Counts the characters put out since the last reset, stacks aside, so that a new switch can
  // tell whether text already stands before it.
  int written = 0;
  const int n = contents.getLength();
  for (int i = 0; i < n; ++i) {
    const OdChar c = contents[i];
    if (c == u'{') {
      written = 0;
      continue;
    }
    if (c == u'}') {
      underline = overline = lSeen = false;
      if (inStack) {
        inStack = false;
        if (i + 1 < n) out += u"\\P";
      }
      continue;
    }
    if (c == u'\\' && i + 1 < n) {
      const OdChar code = contents[++i];
      switch (code) {
        case u'L':
          lSeen = true;
          if (written != 0 && (underline || overline)) {
            out += u"%%U%%O";
          } else {
            out += u"%%U";
            written = 0;
          }
          underline = !underline;
          continue;
        case u'l':
          if (!lSeen) {
            out += u"%%U";
            underline = !underline;
          }
          continue;
        case u'O':
          if (written != 0 && (underline || overline)) {
            out += u"%%U%%O";
          } else {
            written = 0;
            out += u"%%O";
          }
          overline = !overline;
          continue;
        case u'o':
          out += u"%%O";
          overline = !overline;
          continue;
        case u'P':
          out += u"\\P";
          // A paragraph that opens by ending the underline starts with both states off:
          // "\Lab\P\lcd" becomes "%%Uab\Pcd".
          if (i + 2 < n && contents[i + 1] == u'\\' &&
              (contents[i + 2] == u'l' || contents[i + 2] == u'u')) {
            underline = overline = false;
            written = 0;
          } else if (written != 0 && (underline || overline)) {
            out += u"%%U%%O";
          }
          continue;
        case u'S':
          // A stack is spread over paragraphs: "\S1/2;}x" becomes "\P1\P2\Px", the divider and the
          // end each turning into a break.
          if (i + 1 < n) {
            out += u"\\P";
            inStack = true;
            int k = i + 1;
            for (; k < n; ++k) {
              const OdChar s = contents[k];
              if (s == u';' && k + 1 < n && contents[k + 1] == u'}') {
                ++k;  // ";}" ends the stack and is consumed
                break;
              }
              if (s == u'}') {
                --k;  // the "}" rule runs on it
                break;
              }
              if (s == u'^' || s == u'#' || s == u'/' || s == u'~')
                out += u"\\P";
              else
                out += char16_t(s);
            }
            // No brace ended the stack, so the loop has copied the rest of the text and nothing is
            // left to scan.
            if (k >= n) return OdString(out.c_str(), int(out.size()));
            i = k;
            if (contents[k] == u'}' && k > 0 && contents[k - 1] == u';') {
              // consumed ";}": the stack and its group end here
              underline = overline = lSeen = false;
              inStack = false;
              if (k + 1 < n) out += u"\\P";
            }
            continue;
          }
          break;
        default:
          if (codeWithArgument(code)) {
            if (written != 0 && overline) out += u"%%O";
            int k = i + 1;
            while (k < n && contents[k] != u';' && contents[k] != u'}') ++k;
            // "\H2.5;x" leaves "x". When "}" comes before any ";", the index stops one short of it
            // so that the brace rule still runs.
            if (k < n && contents[k] == u';')
              i = k;
            else if (k < n)
              i = k - 1;
            else
              --i;  // no end: only the backslash goes
            continue;
          }
          break;
      }
      // Any other pair: the backslash is written and the character handled on its own.
      out += u'\\';
      --i;
      continue;
    }
    if (c == u'%') {
      ++written;
      // Three percent signs are the single-line code for one literal "%".
      out += u"%%%";
      continue;
    }
    ++written;
    out += char16_t(c);
  }
  return OdString(out.c_str(), int(out.size()));
}
