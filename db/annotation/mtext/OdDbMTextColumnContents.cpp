// Multiline text written back as contents for older file versions: one string per column, and
// the whole text with its paragraph formatting turned into breaks, blanks and plain codes.
#include <cmath>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/annotation/mtext/OdMTextLineContents.h"

namespace {

const ParagraphProps& paragraphOf(const OdMTextLayout& layout, const OdMTextLaidLine& line) {
  static const ParagraphProps kNone;
  return line.paragraph < layout.paragraphs.size() ? layout.paragraphs[line.paragraph] : kNone;
}

// The fragment a line's indent is written in: its first one, else the base formatting.
const TextProps& leadingFragment(const OdMTextLayout& layout, const OdMTextLaidLine& line) {
  for (const TextProps& fragment : line.fragments)
    if (!fragment.endsLine) return fragment;
  return layout.base;
}

bool endsWithBreak(const OdMTextLaidLine& line) {
  return line.endsParagraph || line.endsColumn || line.endsWithLineBreak;
}

}  // namespace

OdString OdDbMTextImpl::splitColumnContents(OdGiContext* context, OdDbDatabase* db, int version) {
  if (!m_columnContents.empty() &&
      std::fabs(odMTextWideChecksum(m_contents) - m_contentsChecksum) <= 1e-10)
    return m_columnContents.front();
  OdMTextLayoutParams params = layoutParams(db);
  params.keepLines = true;
  // Columns are laid out across; a text whose style runs it downward splits as it would.
  params.vertical = false;
  OdMTextLayout layout;
  odLayOutMText(context, m_contents, params, layout);
  m_columnContents.clear();
  const bool paragraphCodes = version > 23;
  const bool plainForm = version < 28;
  OdString current;
  int column = 0;
  bool columnStarted = false;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const OdMTextLaidLine& line = layout.lines[i];
    while (column < line.column) {
      m_columnContents.push_back(current);
      current.empty();
      ++column;
      columnStarted = false;
    }
    // A column that starts inside a paragraph repeats the paragraph's codes.
    if (paragraphCodes && (line.firstOfParagraph || !columnStarted))
      current += paragraphFormatCode(paragraphOf(layout, line), plainForm);
    columnStarted = true;
    current += odMTextLineContents(line, layout.base, true, context);
    const bool lastOfColumn =
        i + 1 == layout.lines.size() || layout.lines[i + 1].column != line.column;
    // A column break that ends a column is the column's edge. Other breaks stay, also at a
    // column's end: the columns put back one after the other give the text again.
    if (line.endsParagraph || (line.endsColumn && !lastOfColumn))
      current += u"\\P";
    else if (line.endsWithLineBreak)
      current += u"\n";
  }
  if (!current.isEmpty() && m_columnType != 0) m_columnContents.push_back(current);
  return m_columnContents.empty() ? OdString() : m_columnContents.front();
}

OdString OdDbMTextImpl::rewriteContentsForVersion(OdGiContext* context, OdDbDatabase* db,
                                                  int mode) {
  OdMTextLayoutParams params = layoutParams(db);
  params.keepLines = true;
  params.vertical = false;
  // A text with columns shows its first column in an older version: it wraps as that does.
  if (m_columnType != 0 && m_columnWidth > 1e-10) params.referenceWidth = m_columnWidth;
  params.columnType = 0;
  OdMTextLayout layout;
  odLayOutMText(context, m_contents, params, layout);
  const double textHeight = params.base.textStyle->textSize();
  const bool keepCodes = mode == 0;
  OdString out;
  bool paragraphWroteCodes = false, previousWroteCodes = false;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const OdMTextLaidLine& line = layout.lines[i];
    const bool afterWrap = i > 0 && !line.firstOfParagraph && !endsWithBreak(layout.lines[i - 1]);
    if (line.firstOfParagraph || i == 0) {
      previousWroteCodes = paragraphWroteCodes;
      const OdString codes =
          keepCodes ? paragraphFormatCode(paragraphOf(layout, line), true) : OdString();
      out += codes;
      paragraphWroteCodes = !codes.isEmpty();
    }
    if (!paragraphWroteCodes) {
      const bool indented = line.inkStart > textHeight / 10.0;
      // A wrapped line's indent needs a line of its own: blanks written into the running text
      // would land wherever the older version wraps it.
      if (indented && !(afterWrap && keepCodes)) {
        if (afterWrap) out += u"\\P";
        out += odMTextIndentCode(leadingFragment(layout, line), line.inkStart, context, !keepCodes);
      } else if (keepCodes && previousWroteCodes && line.firstOfParagraph) {
        out += u"\\pi0;";
      }
    }
    out += odMTextLineContents(line, layout.base, keepCodes, context);
    if (endsWithBreak(line) || i + 1 == layout.lines.size()) out += u"\\P";
  }
  return out;
}
