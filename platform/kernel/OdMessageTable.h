// The kernel's message table: one text per result code (0 .. 458) and per message id
// (459 .. 855). Texts of messages may hold printf-like placeholders for OdString::format.
#pragma once

#include <cstdarg>

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdString.h"

// The text of a code or message id; "Unknown message (code: <n>)" outside the table. Never empty.
OdString odResultText(int code);
inline OdString odResultText(OdResult code) { return odResultText(static_cast<int>(code)); }
// The table's text without a copy, or null outside the table.
const OdChar* odMessageTemplate(int code);
// The text of a message id with its placeholders filled from the arguments (OdString::format
// rules). A code outside the table gives its unknown-message text and ignores the arguments.
OdString odFormatMessage(int code, ...);
OdString odFormatMessageV(int code, va_list args);
