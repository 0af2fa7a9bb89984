// The plain text of multiline text: what a reader sees, without the codes that format it.
#include <vector>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextFragments.h"
#include "db/annotation/mtext/OdMTextNoBreakSpaces.h"

// Parses the contents into fragments and joins their characters in order, writing tabs and line,
// paragraph or column ends as plain characters; the caller's string is assigned only once the
// whole result is built.
void OdDbMText::fetchPlainText(OdString& text) const {
  assertReadEnabled();
  const OdString codes = odMTextWithNoBreakSpaces(contents());
  TextPropsStack stack(1);
  TextPropsList fragments;
  std::vector<ParagraphProps> paragraphs;
  OdMTextIterator iterator(codes.c_str(), codes.getLength());
  iterator.applyWordBreaks = false;
  iterator.parseFragments(fragments, stack, paragraphs, false);
  OdString out;
  for (const TextProps& fragment : fragments) {
    if (fragment.endOfText) break;
    const OdString characters = fragment.runInText ? fragment.text
                                : fragment.run     ? OdString(fragment.run, fragment.runLength)
                                                   : OdString();
    // A stack with top "1", bottom "2" and kind '/' comes out as "1/2"; characters outside the two
    // ranges are dropped.
    if (fragment.isStacked && fragment.stackKind != 0) {
      out += characters.mid(fragment.stackTopStart, fragment.stackTopLength);
      out += OdChar(fragment.stackKind);
      out += characters.mid(fragment.stackBottomStart, fragment.stackBottomLength);
    } else {
      out += characters;
    }
    // At most one separator per fragment: a tab wins over a break, and ending both line and
    // paragraph adds a single "\r\n".
    if (fragment.isTab)
      out += u"\t";
    else if (fragment.endsLine || fragment.endsParagraph || fragment.endsColumn)
      out += u"\r\n";
  }
  text = out;
}
