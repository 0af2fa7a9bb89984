// The fonts' text walk (OdTextIterator) behind the shared-object face the database and the
// graphics system name (gi/OdDbTextIterator.h); the font services hand these out.
#pragma once

#include "gi/OdDbTextIterator.h"
#include "gi/traits/OdGiTextStyle.h"

namespace OdDbTextIteratorImpl {
// An iterator at the first character of `text`, in the fonts `style` holds (none for a null
// style). `text` is not copied: it must outlive the iterator. `length` -1 walks to the
// terminating 0.
OdDbTextIteratorPtr createObject(const OdChar* text, int length, bool raw, int codePage,
                                 const OdGiTextStyle* style);
}  // namespace OdDbTextIteratorImpl
