// Number and text conversions of the configuration file. Numbers never follow the process
// locale: a French locale must not turn the pen widths' "0.020000," into "0,020000,", which
// the comma-separated pen lines could no longer be read back from.
#pragma once

#include <string>
#include <string_view>

namespace kx::config {

// As the C library's atoi: leading blanks skipped, optional sign, digits up to the first
// other character; 0 when there is no number (or it does not fit an int).
int parseInt(std::string_view text);
// As the C library's atof in the "C" locale; 0.0 when there is no number.
double parseDouble(std::string_view text);
// printf's "%.Nf" in the "C" locale.
std::string formatFixed(double value, int decimals);

std::string_view trimBlanks(std::string_view text);
// A value written on one line: line breaks inside it would split it over two lines.
std::string withoutLineBreaks(std::string_view text);
// Paths read from a file written on Windows use "\" as separator.
std::string withForwardSlashes(std::string_view path);

}  // namespace kx::config
