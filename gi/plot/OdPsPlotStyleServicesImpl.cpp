/*
 * Connects the module interface to the file reader and writer. Starting the module publishes it as
 * the one that new tables hold on to, and stopping it withdraws it. Reading turns an OdError into
 * a console line and a null table, while writing lets errors reach the caller.
 */
#include "gi/plot/OdPsPlotStyleServicesImpl.h"
#include "gi/plot/OdPsPlotStyleFile.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdStreamBuf.h"

void OdPsPlotStyleServicesImpl::initApp() { odSetPlotStyleServicesModule(this); }

void OdPsPlotStyleServicesImpl::uninitApp() { odSetPlotStyleServicesModule(nullptr); }

OdPsPlotStyleTablePtr OdPsPlotStyleServicesImpl::newPlotStyleTable() {
  return OdRxObjectImpl<OdPsPlotStyleTableImpl>::createObject();
}

// A null stream gives a null table without a message. Only OdError is caught here; any other
// exception passes through.
OdPsPlotStyleTablePtr OdPsPlotStyleServicesImpl::readPlotStyleTable(OdStreamBuf* stream) {
  if (!stream) return OdPsPlotStyleTablePtr();
  try {
    return odReadPlotStyleFile(*stream);
  } catch (const OdError& error) {
    odPrintConsoleText(error.description() + u" (" + stream->fileName() +
                       u"); default plot styles used\n");
    return OdPsPlotStyleTablePtr();
  }
}

void OdPsPlotStyleServicesImpl::writePlotStyleTable(OdStreamBuf* stream,
                                                    OdPsPlotStyleTable* table) {
  if (!stream || !table) throw OdError(eNullPtr);
  odWritePlotStyleFile(*stream, *table);
}
