// Laid-out lines of multiline text written back as contents: a line's fragments with their
// format codes, and the blanks or indent codes that stand in for an offset an older version
// cannot express otherwise.
#pragma once

#include "db/annotation/mtext/OdMTextLayout.h"
#include "platform/kernel/OdString.h"

class OdGiContext;

// The fewest blanks (at least one) in the fragment's formatting that reach `width` less half a
// blank; empty when a blank has no width or the width is below half a blank.
OdString odMTextSpacesForWidth(const TextProps& fragment, double width, OdGiContext* context);

// Contents that indent by `width`: a first-line indent code "\pi<width>;", or, `useSpaces`, a
// group of blanks widened to the width in the fragment's font. Empty when a blank has no width
// or (blanks) the width is under a tenth of one.
OdString odMTextIndentCode(const TextProps& fragment, double width, OdGiContext* context,
                           bool useSpaces);

// The line's characters with the codes that give them their formatting against `base`, each
// differing stretch in a "{...}" group; stacks as "\S" codes. Tabs stay tab characters with
// `keepTabs`, else become the blanks that fill the room they took. Breaks are not written.
OdString odMTextLineContents(const OdMTextLaidLine& line, const TextProps& base, bool keepTabs,
                             OdGiContext* context);
