// The name a cache file gives the drawing: the path's last component, backslashes taken as
// slashes; the whole path when it has no separator.
#pragma once

#include "platform/kernel/OdString.h"

OdString odgsFileNameOfPath(const OdString& path);
