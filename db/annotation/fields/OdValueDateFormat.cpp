/*
 * Turns a date value's seconds into local calendar fields once, then renders text from those
 * fields alone. The last "%" in the format decides the path: without one, the format is split into
 * a date picture and a time picture; with one, a single conversion and the text after it are
 * written. The conversions for whole dates and times call the picture renderer, so both paths
 * share its names and padding. Seconds that make no local time, and unknown conversions, give no
 * result rather than partial text.
 */
#include "db/annotation/fields/OdValueDateFormat.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace {

// Indexed by tm_wday, so Sunday must stay first. Short names are the first three letters, so no
// entry may be shorter than that.
constexpr std::array<const char*, 7> kDateWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kDateMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The month counts from 1, while the weekday (0 is Sunday) and the day of the year count from 0.
// The defaults describe 1 January 1970, a Thursday.
struct DateLocalParts {
  int year = 1970, month = 1, day = 1, weekday = 4, yearDay = 0;
  int hour = 0, minute = 0, second = 0;
  long utcOffsetSeconds = 0;
  const char* zoneName = "";
};

std::optional<DateLocalParts> dateLocalPartsOf(OdInt64 seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  // Where time_t has 32 bits, 2147483648 would wrap to a date in 1901; the round trip catches that
  // and gives no date.
  if (static_cast<OdInt64>(time) != seconds) return std::nullopt;
  std::tm local{};
  if (!localtime_r(&time, &local)) return std::nullopt;
  DateLocalParts parts;
  parts.year = local.tm_year + 1900;
  parts.month = local.tm_mon + 1;
  parts.day = local.tm_mday;
  parts.weekday = local.tm_wday;
  parts.yearDay = local.tm_yday;
  parts.hour = local.tm_hour;
  parts.minute = local.tm_min;
  parts.second = local.tm_sec;
  parts.utcOffsetSeconds = local.tm_gmtoff;
  // A null name becomes an empty one, because appendAscii builds a string view from it and that
  // needs a valid pointer.
  parts.zoneName = local.tm_zone ? local.tm_zone : "";
  return parts;
}

void appendAscii(std::u16string& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

// A number in at least `width` digits (0: as it is).
void appendNumber(std::u16string& out, long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
  appendAscii(out, buffer);
}

void appendName(std::u16string& out, const char* name, bool abbreviated) {
  appendAscii(out, abbreviated ? std::string_view(name, 3) : std::string_view(name));
}

// Midnight and noon both read 12: hours 0 and 12 give 12, hour 13 gives 1.
int dateHour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// ---- pictures: "M/d/yyyy", "h:mm:ss tt" ----

// One run of `count` equal picture letters; false for a letter that is no picture element.
bool appendPictureElement(std::u16string& out, char16_t letter, std::size_t count,
                          const DateLocalParts& t) {
  // One letter writes the bare number and two or more write two digits, so "hhh" reads like "hh".
  const int width = count >= 2 ? 2 : 0;
  switch (letter) {
    case u'd':
      if (count >= 3)
        appendName(out, kDateWeekdayNames[std::size_t(t.weekday)], count == 3);
      else
        appendNumber(out, t.day, width);
      return true;
    case u'M':
      if (count >= 3)
        appendName(out, kDateMonthNames[std::size_t(t.month - 1)], count == 3);
      else
        appendNumber(out, t.month, width);
      return true;
    case u'y':
      // For 2005, "y" gives "5", "yy" gives "05", and three or more letters give "2005".
      if (count >= 3)
        appendNumber(out, t.year, 0);
      else
        appendNumber(out, t.year % 100, width);
      return true;
    case u'g':
      appendAscii(out, "A.D.");
      return true;
    case u'h':
      appendNumber(out, dateHour12(t.hour), width);
      return true;
    case u'H':
      appendNumber(out, t.hour, width);
      return true;
    case u'm':
      appendNumber(out, t.minute, width);
      return true;
    case u's':
      appendNumber(out, t.second, width);
      return true;
    case u't':
      appendAscii(out, t.hour < 12 ? (count == 1 ? "A" : "AM") : (count == 1 ? "P" : "PM"));
      return true;
    default:
      return false;
  }
}

std::u16string pictureText(std::u16string_view picture, const DateLocalParts& t) {
  std::u16string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char16_t c = picture[i];
    if (c == u'\'') {  // quoted text; two quotes make one
      // An unclosed quote takes the rest of the picture: end stops at the size, and i then lands
      // past it and ends the loop.
      std::size_t end = i + 1;
      while (end < picture.size() && picture[end] != u'\'') ++end;
      if (end == i + 1 && end < picture.size()) out += u'\'';
      out.append(picture.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    // Separators and unknown letters come out unchanged, as many times as they stood in the run.
    if (!appendPictureElement(out, c, run, t)) out.append(run, c);
    i += run;
  }
  return out;
}

// The picture split into its date and its time part: each part starts at the first of its
// letters; the earlier part ends one separator before the later one.
std::u16string formatPicture(std::u16string_view picture, const DateLocalParts& t) {
  const std::size_t timeStart = picture.find_first_of(u"hHmst");
  const std::size_t dateStart = picture.find_first_of(u"dMyg");
  std::u16string_view datePicture = picture, timePicture;
  // A picture with time letters only is all time. One with neither kind stays the date part, so
  // its plain text is still written.
  if (timeStart != std::u16string_view::npos && dateStart == std::u16string_view::npos) {
    datePicture = {};
    timePicture = picture;
  } else if (timeStart != std::u16string_view::npos) {
    // In "M/d/yyyy h:mm tt" the date starts at 0 and the time at 9, so the earlier part is the
    // first 8 characters and the space at index 8 is dropped. The parts are joined again with one
    // space and the date in front, even when the picture has the time first.
    const std::size_t later = std::max(timeStart, dateStart);
    const std::u16string_view laterPart = picture.substr(later);
    const std::u16string_view earlierPart = picture.substr(0, later >= 1 ? later - 1 : 0);
    datePicture = dateStart < timeStart ? earlierPart : laterPart;
    timePicture = dateStart < timeStart ? laterPart : earlierPart;
  }
  const std::u16string dateText =
      datePicture.empty() ? std::u16string() : pictureText(datePicture, t);
  const std::u16string timeText =
      timePicture.empty() ? std::u16string() : pictureText(timePicture, t);
  if (dateText.empty()) return timeText;
  if (timeText.empty()) return dateText;
  return dateText + u' ' + timeText;
}

// ---- "%" conversions ----

// One conversion; "#" leaves leading zeros out and makes "c" and "x" long. False for a
// conversion the time formatting does not know.
bool appendConversion(std::u16string& out, char16_t conversion, bool alternate,
                      const DateLocalParts& t) {
  const int two = alternate ? 0 : 2;
  switch (conversion) {
    case u'a':
      appendName(out, kDateWeekdayNames[std::size_t(t.weekday)], true);
      return true;
    case u'A':
      appendName(out, kDateWeekdayNames[std::size_t(t.weekday)], false);
      return true;
    case u'b':
      appendName(out, kDateMonthNames[std::size_t(t.month - 1)], true);
      return true;
    case u'B':
      appendName(out, kDateMonthNames[std::size_t(t.month - 1)], false);
      return true;
    case u'c':
      out += alternate ? pictureText(u"dddd, MMMM d, yyyy, HH:mm:ss", t)
                       : pictureText(u"MM/dd/yy HH:mm:ss", t);
      return true;
    case u'x':
      out += pictureText(alternate ? u"dddd, MMMM d, yyyy" : u"MM/dd/yy", t);
      return true;
    case u'X':
      out += pictureText(u"HH:mm:ss", t);
      return true;
    case u'd':
      appendNumber(out, t.day, two);
      return true;
    case u'H':
      appendNumber(out, t.hour, two);
      return true;
    case u'I':
      appendNumber(out, dateHour12(t.hour), two);
      return true;
    case u'j':
      appendNumber(out, t.yearDay + 1, alternate ? 0 : 3);
      return true;
    case u'm':
      appendNumber(out, t.month, two);
      return true;
    case u'M':
      appendNumber(out, t.minute, two);
      return true;
    case u'p':
      appendAscii(out, t.hour < 12 ? "AM" : "PM");
      return true;
    case u'S':
      appendNumber(out, t.second, two);
      return true;
    case u'U':
      // Weeks start on Sunday, and the days before the first one are week 0. If 1 January is a
      // Wednesday, (0 + 7 - 3) / 7 is 0, and the Sunday after it, day 4, gives 11 / 7, so 1.
      appendNumber(out, (t.yearDay + 7 - t.weekday) / 7, two);
      return true;
    case u'W':
      // The same count with Monday as day 0 and Sunday as day 6.
      appendNumber(out, (t.yearDay + 7 - (t.weekday + 6) % 7) / 7, two);
      return true;
    case u'w':
      appendNumber(out, t.weekday, 0);
      return true;
    case u'y':
      appendNumber(out, t.year % 100, two);
      return true;
    case u'Y':
      appendNumber(out, t.year, 0);
      return true;
    case u'z': {
      // The sign is taken off before dividing. An offset of 19800 seconds is 330 minutes, 5 * 100
      // + 30, written "+0530".
      const long minutes = (t.utcOffsetSeconds < 0 ? -t.utcOffsetSeconds : t.utcOffsetSeconds) / 60;
      out += t.utcOffsetSeconds < 0 ? u'-' : u'+';
      appendNumber(out, minutes / 60 * 100 + minutes % 60, 4);
      return true;
    }
    case u'Z':
      appendAscii(out, t.zoneName);
      return true;
    case u'%':
      out += u'%';
      return true;
    default:
      return false;
  }
}

std::optional<std::u16string> formatConversions(std::u16string_view format,
                                                const DateLocalParts& t) {
  std::u16string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') {
      out += format[i];
      continue;
    }
    const bool alternate = i + 1 < format.size() && format[i + 1] == u'#';
    const std::size_t at = i + (alternate ? 2 : 1);
    // A "%" at the end or an unknown conversion drops the whole text, including what was already
    // written.
    if (at >= format.size() || !appendConversion(out, format[at], alternate, t))
      return std::nullopt;
    i = at;
  }
  return out;
}

}  // namespace

std::optional<std::u16string> odValueFormatDate(OdInt64 secondsSince1970,
                                                std::u16string_view format) {
  const std::optional<DateLocalParts> parts = dateLocalPartsOf(secondsSince1970);
  if (!parts) return std::nullopt;
  // Cutting at the last "%" leaves one conversion: "%A %d" becomes "%d", and the weekday is not
  // written.
  const std::size_t lastPercent = format.rfind(u'%');
  if (lastPercent == std::u16string_view::npos) return formatPicture(format, *parts);
  return formatConversions(format.substr(lastPercent), *parts);
}
