// Fuzzes the units text: any text read as a distance, an angle or a bounded integer either gives
// a number or raises "Invalid input", a number read back is written in every unit kind, and any
// format string formats a real, an integer, a point and a text without a sanitizer report.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "db/annotation/fields/OdValue.h"
#include "db/core/values/OdUnitsFormatter.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdString.h"

namespace {

template <class F>
void unitsFuzzParse(F&& parse) {
  try {
    const double value = parse();
    for (int kind = 0; kind <= 5; ++kind) {
      const int precision = static_cast<int>(std::fabs(std::fmod(value, 40.0)));
      if (odUnitsFormatDistance(value, kind, precision, kind * 3, kind & 1).isEmpty()) std::abort();
      if (odUnitsFormatAngle(value, kind, precision, kind * 3, kind & 1).isEmpty()) std::abort();
    }
  } catch (const OdError& error) {
    if (error.code() != eInvalidInput) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string wide =
      odUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  const OdString text(wide.c_str(), int(wide.size()));
  unitsFuzzParse([&] { return odUnitsParseDistance(text); });
  unitsFuzzParse([&] { return odUnitsParseAngle(text); });
  unitsFuzzParse([&] { return double(odUnitsParseIntegerInRange(text, -1000, 1000)); });

  OdValue real(18.5), whole(OdInt32(-7)), words(OdString(u"C:\\dir\\name.dwg")), point;
  point.setPoint3d(OdGePoint3d(1.5, -2.25, 1e9));
  for (OdValue* value : {&real, &whole, &words, &point})
    for (int options : {0, int(OdValue::kForEditing), int(OdValue::kMaximumPrecision)})
      value->format(text, options, nullptr);
  return 0;
}
