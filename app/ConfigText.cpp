/*
 * Converts setting values between text and numbers through std::from_chars and std::to_chars,
 * which ignore the locale; one blank-skipping helper serves both parsers and the trimming.
 */
#include "app/ConfigText.h"
#include <charconv>
#include <cmath>

namespace kx::config {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view skipLeadingBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return text.substr(i);
}
}  // namespace

int parseInt(std::string_view text) {
  text = skipLeadingBlanks(text);
  // from_chars accepts a minus but no plus, so "+5" would otherwise read as 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  // Trailing text is no error: "12abc" gives 12, while "99999999999" overflows and gives 0.
  return error == std::errc{} ? value : 0;
}

double parseDouble(std::string_view text) {
  text = skipLeadingBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return error == std::errc{} ? value : 0.0;
}

std::string formatFixed(double value, int decimals) {
  char buffer[400];  // the largest double in fixed notation with six decimals fits
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A decimals count too large for the buffer ends here.
  if (error != std::errc{}) return "0";
  // to_chars writes no terminating null, so the end pointer sets the length.
  return std::string(buffer, end);
}

// The result points into the caller's characters, which must outlive it.
std::string_view trimBlanks(std::string_view text) {
  text = skipLeadingBlanks(text);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string withoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Dropped without a space in their place: "a\r\nb" becomes "ab".
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

std::string withForwardSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace kx::config
