// The values of the variables of the current viewport, layout, drawing file and clock that are
// worked out from plain data, apart so that they can be checked without a clock or a file.
#pragma once

#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTimeStamp.h"

// The file name after its last "/" (or, without one, its last "\"), and up to and including it;
// both the whole name when it has neither.
OdString odDwgNameOf(const OdString& fileName);
OdString odDwgPrefixOf(const OdString& fileName);
// DATE: the Julian day and the fraction of the day gone.
double odDateValue(const OdTimeStamp& local);
// CDATE: yyyymmdd.hhmmss followed by the milliseconds, which are scaled by 1e-8 (so that they
// add to the last two digits of the seconds).
double odCDateValue(const OdTimeStamp& local);
