#include "platform/kernel/OdRxSystemServices.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstddef>
#include <random>
#include <string_view>
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdThreadLocal.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject)

OdString OdRxSystemServices::formatMsg(unsigned int code, ...) {
  va_list args;
  va_start(args, code);
  OdString text;
  try {
    text = formatMessage(code, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

namespace {
// A thread's generator of GUIDs, made at its first GUID: its 2.5 KB in the thread's static
// storage were zeroed at every thread's start, the process's first among them.
struct GuidGenerator {
  std::mt19937_64 engine{std::random_device{}()};
};
}  // namespace

OdString OdRxSystemServices::createGuid() {
  // Version 4 (random) layout: the version nibble 4 and the variant bits 10.
  thread_local OdThreadLocal<GuidGenerator> t_generator;
  std::mt19937_64& generator = t_generator.get().engine;
  OdUInt8 b[16];
  for (int i = 0; i < 16; i += 8) {
    const OdUInt64 r = generator();
    for (int k = 0; k < 8; ++k) b[i + k] = OdUInt8(r >> (8 * k));
  }
  b[6] = OdUInt8((b[6] & 0x0F) | 0x40);
  b[8] = OdUInt8((b[8] & 0x3F) | 0x80);
  // Written digit by digit: every new database asks for one, and the formatter's walk of a
  // pattern of 16 conversions cost more than the random numbers.
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  char16_t text[38];
  std::size_t at = 0;
  text[at++] = u'{';
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text[at++] = u'-';
    text[at++] = kDigits[b[i] >> 4];
    text[at++] = kDigits[b[i] & 0x0F];
  }
  text[at++] = u'}';
  return OdString(std::u16string_view(text, at));
}

namespace {
bool statFile(const OdString& path, struct stat& info) {
  if (path.isEmpty()) return false;
  return ::stat(path.toUtf8().c_str(), &info) == 0;
}
}  // namespace

OdStreamBufPtr OdPlainSystemServices::createFile(const OdString& path, OdUInt32 access,
                                                 OdUInt32 share, OdUInt32 disposition) {
  return OdFileStreamBuf::createNew(path, access, share, disposition);
}

bool OdPlainSystemServices::accessFile(const OdString& path, OdUInt32 access) {
  if (odRegularFileKind(path) != OdFileKind::kRegular) return false;
  int mode = F_OK;
  if (access & Oda::kFileRead) mode |= R_OK;
  if (access & Oda::kFileWrite) mode |= W_OK;
  return ::access(path.toUtf8().c_str(), mode) == 0;
}

OdInt64 OdPlainSystemServices::getFileCTime(const OdString& path) {
  // POSIX keeps no creation time; the status-change time is the nearest it has.
  struct stat info {};
  return statFile(path, info) ? OdInt64(info.st_ctime) : -1;
}

OdInt64 OdPlainSystemServices::getFileMTime(const OdString& path) {
  struct stat info {};
  return statFile(path, info) ? OdInt64(info.st_mtime) : -1;
}

OdInt64 OdPlainSystemServices::getFileSize(const OdString& path) {
  struct stat info {};
  return statFile(path, info) ? OdInt64(info.st_size) : -1;
}

OdString OdPlainSystemServices::formatMessage(unsigned int code, va_list* args) {
  if (!args || code >= unsigned(kOdMessageCount)) return odResultText(int(code));
  va_list copy;
  va_copy(copy, *args);
  OdString text = odFormatMessageV(int(code), copy);
  va_end(copy);
  return text;
}

OdCodePageId OdPlainSystemServices::systemCodePage() const { return odSystemCodePage(); }
