/*
 * Formats a message by its id, handing the variable arguments on as a va_list.
 */
#include "db/entities/blockrefs/OdDbBlockRefMessages.h"

#include <cstdarg>

#include "platform/kernel/OdMessageTable.h"

OdString odDbBlockRefMessage(int id, ...) {
  va_list args;
  va_start(args, id);
  OdString result = odFormatMessageV(id, args);
  va_end(args);
  return result;
}
