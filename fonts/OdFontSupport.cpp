/*
 * Asks the kernel for its services at each call, falling back to one shared plain object, and
 * lower-cases A to Z only.
 */
#include "fonts/OdFontSupport.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdRxSystemServices& odFontSystemServices() {
  if (OdRxSystemServices* services = odrxSystemServices()) return *services;
  static OdStaticRxObject<OdPlainSystemServices> plain;
  return plain;
}

std::string odLowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return text;
}
