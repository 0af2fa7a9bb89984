/*
 * Tries the page's encoder on each ASCII character, stopping at the first mismatch, and keeps the
 * last answer per thread, so no lock is needed.
 */
#include "platform/kernel/OdCodePageAscii.h"
#include "platform/kernel/OdCodePage.h"

bool odCodePageKeepsAscii(int codePage) {
  thread_local bool answered = false;
  thread_local int known = 0;
  thread_local bool keeps = false;
  if (!answered || known != codePage) {
    keeps = true;
    for (OdChar c = 1; c < 0x80 && keeps; ++c) {
      OdUInt16 code = 0;
      keeps = odWideCharToCodePage(c, codePage, code) && code == c;
    }
    known = codePage;
    answered = true;
  }
  return keeps;
}
