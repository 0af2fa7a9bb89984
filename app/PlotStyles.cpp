// The current layout's plot style table for the drawing context.
#include "app/IMGOpenDwg.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

void CIMGOpenDwg::loadPlotStyles(OdDbDatabase* database, OdGiContextForDbDatabase& context) {
  OdDbBaseDatabasePEPtr extension =
      OdDbBaseDatabasePEPtr(database->isA()->getX(OdDbBaseDatabasePE::desc()));
  // Without the graphics extensions nothing could draw the drawing either; that failure is
  // reported where the views are made.
  if (extension.isNull()) return;
  try {
    extension->loadLayoutPlotStyleTable(&context, database);
  } catch (const OdError& error) {
    // A layout that does not open, a table module of another kind: the default styles stay.
    odPrintConsoleText(u"Plot style table not loaded: " + error.description() +
                       u"; default plot styles used\n");
  }
}
