// Fuzzes the macro language of reactive text: any expression evaluates without a sanitizer
// report, within its limits, and gives a result no longer than a result may be (or one of the
// short error marks).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "db/annotation/fields/OdDieselEvaluator.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdString.h"

namespace {

class EchoVariables : public OdDieselVariables {
 public:
  bool value(const OdString& name, OdString& text) const override {
    if (name.getLength() > 8) return false;
    text = name;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string wide =
      odUtf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  EchoVariables variables;
  const OdString result = odEvaluateDiesel(OdString(wide.c_str(), int(wide.size())), &variables);
  if (result.getLength() > kDieselResultLimit + 2) std::abort();
  return 0;
}
