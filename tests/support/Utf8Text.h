// UTF-8 of a kernel string, for readable assertions and messages.
#pragma once

#include <string>
#include "platform/kernel/OdString.h"

inline std::string utf8(const OdString& text) { return text.toUtf8(); }
