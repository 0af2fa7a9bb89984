// Dates as display text. A date value holds seconds since 1970-01-01 00:00:00 UTC and is shown
// in local time, by one of two kinds of format string:
// - a picture without "%" ("M/d/yyyy h:mm tt", "dddd, MMMM d, yyyy"): day, month, year and era
//   letters make the date part, hour, minute, second and AM/PM letters the time part, text in
//   single quotes is written as it stands;
// - a "%" form ("%#c", "%x", "%A %d"): the conversions of the C runtime's time formatting, with
//   "#" asking for the long date and leading zeros left out; the text from the last "%" on.
// Names of days and months are English whatever the process locale, so a drawing converts to
// the same picture everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include "platform/kernel/OdTypes.h"

// The date's text; none when the seconds do not make a local time.
std::optional<std::u16string> odValueFormatDate(OdInt64 secondsSince1970,
                                                std::u16string_view format);
