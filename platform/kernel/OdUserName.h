// The name of the user the process runs as.
#pragma once

#include "platform/kernel/OdString.h"

// The account's login name; the LOGNAME or USER environment variable when the account database
// has no entry; empty when neither tells.
OdString odProcessUserName();
