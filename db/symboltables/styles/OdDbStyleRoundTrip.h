// Shared steps of the save and load conversions of layers, linetypes and styles: the data that
// an older file version cannot hold travels in the xrecord "ACAD_XREC_ROUNDTRIP" of the object's
// extension dictionary, and is taken back (and removed) after a read.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdResBuf.h"

namespace OdDbRoundTrip {
inline constexpr const OdChar* kXrecordName = u"ACAD_XREC_ROUNDTRIP";
// Format codes of the conversions.
inline constexpr int kDwg = 0;
inline constexpr int kDxf = 1;

// Whether round-trip data is written on save: the "SAVEROUNDTRIP" switch of the object's host.
bool enabled(const OdDbObject* object);

// The round-trip xrecord's id in the extension dictionary, or null.
OdDbObjectId xrecordId(const OdDbObject* object);
// The same, found from the extension dictionary's id: for the load's closing steps, which hand
// an object over closed.
OdDbObjectId xrecordIdIn(const OdDbObjectId& dictionaryId);
// For those closing steps: whether the object (its own id `id`, its extension dictionary
// `dictionaryId`) keeps a round-trip xrecord to take back and can be changed. Unless it is open
// for write already, it is opened so into `opened`, which keeps it open while the caller edits.
bool openToTakeBack(const OdDbObject* object, const OdDbObjectId& id,
                    const OdDbObjectId& dictionaryId, OdDbObjectPtr& opened);
// Appends `items` to the xrecord's data (xrecord and extension dictionary made when missing).
void appendItems(OdDbObject* object, const OdResBuf* items);
// Replaces the xrecord's data by `items`.
void replaceItems(OdDbObject* object, const OdResBuf* items);
// The xrecord's data, or null without one.
OdResBufPtr readItems(const OdDbObject* object);
// Stores `items` as the new data; with no items left the xrecord is erased, and an extension
// dictionary left empty as well.
void storeOrErase(OdDbObject* object, const OdResBuf* items);

// Reduces one application's extended data to its 1001 group (the application is dropped).
void clearXdataOf(OdDbObject* object, const OdString& appName);

// The items of a chain as unlinked copies, and a chain made of such items (linked in order).
std::vector<OdResBufPtr> toList(const OdResBuf* chain);
OdResBufPtr fromList(const std::vector<OdResBufPtr>& items);

// Appends `item` at the end of the chain that starts at `head`; answers the item.
OdResBuf* append(OdResBufPtr& head, const OdResBufPtr& item);
}  // namespace OdDbRoundTrip
