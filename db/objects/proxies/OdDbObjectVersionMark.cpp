/*
 * Edits one application's extended data as a list: each function takes the data out, changes the
 * list and hands the whole list back through setXData, so the application's other items keep their
 * place. Adding appends a name and a zero at the end, and removing looks for that name wherever it
 * stands.
 */
#include "db/objects/proxies/OdDbObjectVersionMark.h"
#include <algorithm>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"

namespace {
constexpr const OdChar* kVersionsApp = u"ACAD";
constexpr const OdChar* kSavedByObjectVersion = u"AcDbSavedByObjectVersion";
}  // namespace

void odDbAddObjectVersionMark(OdDbObject* object) {
  std::vector<OdResBufPtr> items =
      OdDbRoundTrip::toList(object->xdataForApplication(kVersionsApp).get());
  // With no data yet, the list has to start with the 1001 item naming the application.
  if (items.empty()) items.push_back(OdResBuf::newRb(1001, OdString(kVersionsApp)));
  items.push_back(OdResBuf::newRb(1000, OdString(kSavedByObjectVersion)));
  items.push_back(OdResBuf::newRb(1070, OdInt64(0)));
  if (OdDbDatabase* db = object->hostDatabase()) db->addRegisteredApplication(kVersionsApp);
  object->setXData(OdDbRoundTrip::fromList(items).get());
}

void odDbRemoveObjectVersionMark(OdDbObject* object) {
  OdResBufPtr xdata = object->xdataForApplication(kVersionsApp);
  if (xdata.isNull()) return;
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(xdata.get());
  const auto mark = std::find_if(items.begin(), items.end(), [](const OdResBufPtr& item) {
    return item->restype() == 1000 && item->getString().iCompare(kSavedByObjectVersion) == 0;
  });
  if (mark == items.end()) return;
  // The number goes only when it directly follows the name: 1000, 1070 erases two items, 1000
  // alone erases one.
  const bool valueFollows = mark + 1 != items.end() && (*(mark + 1))->restype() == 1070;
  items.erase(mark, mark + (valueFollows ? 2 : 1));
  object->setXData(OdDbRoundTrip::fromList(items).get());
}
