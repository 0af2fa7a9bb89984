// The hyperlinks of entities, fields and block records: a plain ordered collection, and the
// extension that keeps an object's links in its "PE_URL" extended data. Per link: 1000 the
// name; only when there is a description, 1002 "{", 1000 the description, 1000 the
// sub-location when there is one, 1002 "}". The flag word is never written.
#pragma once

#include "db/core/xdata/OdDbHyperlink.h"

// A new, empty collection.
OdDbHyperlinkCollectionPtr odDbNewHyperlinkCollection();

// Attaches the extension to OdDbEntity, OdDbField and OdDbBlockTableRecord, and takes it off.
void odDbAttachHyperlinkExtension();
void odDbDetachHyperlinkExtension();
