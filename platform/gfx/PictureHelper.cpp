#include "platform/gfx/PictureHelper.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>
#include "platform/gfx/FreeImageSupport.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureLimits.h"
#include "platform/kernel/OdHelperProcess.h"
#include "platform/startup/OdStartupEntry.h"

namespace kx::gfx::detail {
namespace {

constexpr char kPictureHelperSwitch[] = "--kestrix-internal-picture";
// The helper's end of its channel to the program.
constexpr int kChannel = 3;
// Longer failure texts or labels are cut: they only name the picture.
constexpr std::size_t kMostLabelBytes = 8192;
constexpr std::size_t kMostFailureBytes = 16384;

enum class PictureWork : std::uint32_t { kSize = 1, kDecoded, kDecodedBytes, kImage, kMetafile };

// A request: this, the label's bytes, and the descriptors of the picture and of the memory file
// the answer is written to.
struct PictureRequest {
  PictureWork work;
  std::uint32_t labelBytes;
  std::uint64_t maxPixels;
};

enum class PictureStatus : std::uint32_t { kAnswered = 0, kRefused = 1 };

// The reply: the answer's bytes are in the memory file (a refusal's, its text).
struct PictureReply {
  PictureStatus status;
  std::uint32_t reserved;
  std::uint64_t bytes;
};

struct SizeAnswer {
  std::int64_t width, height;
};

// A DecodedPicture: this, its rows, its palette.
struct DecodedAnswer {
  std::int32_t width, height, bitsPerPixel, green6, transparentIndex, reserved;
  std::int32_t fileWidth, fileHeight;
  std::uint64_t pitch, paletteBytes;
  double dotsPerMetreX, dotsPerMetreY;
};

// An Image: this, its pixels.
struct ImageAnswer {
  std::int32_t width, height;
  double dpi;
};

// What a picture's decoding may map beyond what the helper maps before it: the picture at its
// deepest (128 bits a pixel) and in 32 bits, twice, and room for the readers' own tables.
long long pictureDecodeRoom(unsigned long long maxPixels) {
  const unsigned long long pixels =
      maxPixels == 0 ? kMaxPixelCount : std::min<unsigned long long>(maxPixels, kMaxPixelCount);
  return (256LL << 20) + static_cast<long long>(pixels) * 24;
}

// ---- The helper's side ----

// The answer's bytes written to the memory file, counted.
class AnswerWriter {
 public:
  explicit AnswerWriter(int descriptor) : m_descriptor(descriptor) {}
  void put(const void* data, std::size_t size) {
    m_written = m_written && odWriteAll(m_descriptor, data, size);
    m_bytes += size;
  }
  void put(const DecodedPicture& picture) {
    const DecodedAnswer head{
        picture.width,          picture.height,           picture.bitsPerPixel,
        picture.green6 ? 1 : 0, picture.transparentIndex, 0,
        picture.fileWidth,      picture.fileHeight,       picture.pitch,
        picture.palette.size(), picture.dotsPerMetreX,    picture.dotsPerMetreY};
    put(&head, sizeof head);
    put(picture.rows.data(), picture.rows.size());
    put(picture.palette.data(), picture.palette.size());
  }
  void put(const Image& image) {
    const ImageAnswer head{image.width(), image.height(), image.dpi()};
    put(&head, sizeof head);
    put(image.pixels().data(), image.pixels().size() * sizeof(std::uint32_t));
  }
  // The bytes written; ends the helper when they could not all be.
  std::uint64_t bytes() const {
    if (!m_written) ::_exit(1);
    return m_bytes;
  }

 private:
  int m_descriptor;
  bool m_written = true;
  std::uint64_t m_bytes = 0;
};

// A picture larger than the budget is decoded whole here and reduced before it is answered
// (PictureReduction.h): the room it may map is that of its declared size, within the picture
// limits, rather than the budget's.
void allowRoomForDeclared(long long width, long long height, unsigned long long maxPixels) {
  if (maxPixels == 0 || width <= 0 || height <= 0) return;
  const unsigned long long pixels =
      static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
  if (pixels > maxPixels && pixels <= kMaxPixelCount)
    odLimitHelper(kPictureDecodeSeconds, pictureDecodeRoom(pixels));
}

std::uint64_t answerOf(PictureWork work, int input, int output, const std::string& label,
                       unsigned long long maxPixels) {
  AnswerWriter answer(output);
  if (work == PictureWork::kDecodedBytes || work == PictureWork::kMetafile) {
    struct stat status {};
    if (::fstat(input, &status) != 0 || status.st_size < 0) ::_exit(1);
    std::vector<std::uint8_t> held(std::size_t(status.st_size));
    if (!odReadAllAt(input, held.data(), held.size(), 0)) ::_exit(1);
    if (work == PictureWork::kMetafile)
      answer.put(metafilePictureHere(held, label, maxPixels));
    else
      answer.put(decodedPictureBytesHere(held, label, maxPixels));
    return answer.bytes();
  }
  const PictureFile file = openPictureDescriptor(input);
  if (!file) ::_exit(1);
  if (work == PictureWork::kDecoded || work == PictureWork::kImage) {
    long long width = 0, height = 0;
    pictureSizeHere(file.get(), label, width, height);
    allowRoomForDeclared(width, height, maxPixels);
  }
  if (work == PictureWork::kSize) {
    long long width = 0, height = 0;
    pictureSizeHere(file.get(), label, width, height);
    const SizeAnswer size{width, height};
    answer.put(&size, sizeof size);
  } else if (work == PictureWork::kDecoded) {
    answer.put(decodedPictureHere(file.get(), label, maxPixels));
  } else if (work == PictureWork::kImage) {
    answer.put(imageHere(file.get(), label, maxPixels));
  } else {
    ::_exit(1);
  }
  return answer.bytes();
}

// Serves the program's requests until it closes its end of the channel (or ends).
[[noreturn]] void servePictures() {
  // The library opened once (a dozen milliseconds) for every picture this helper serves; one
  // that cannot be opened is said in each request's refusal.
  try {
    ensureFreeImage();
  } catch (const GfxError&) {
  }
  std::vector<char> label(kMostLabelBytes);
  while (true) {
    PictureRequest request{};
    iovec parts[2] = {{&request, sizeof request}, {label.data(), label.size()}};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(kChannel, &message, MSG_CMSG_CLOEXEC);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) ::_exit(0);
    int descriptors[2] = {-1, -1};
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (header != nullptr && header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS &&
        header->cmsg_len == CMSG_LEN(sizeof descriptors))
      std::memcpy(descriptors, CMSG_DATA(header), sizeof descriptors);
    if (descriptors[0] < 0 || descriptors[1] < 0 || std::size_t(got) < sizeof request ||
        request.labelBytes > std::size_t(got) - sizeof request)
      ::_exit(1);
    odLimitHelper(kPictureDecodeSeconds, pictureDecodeRoom(request.maxPixels));
    const std::string text(label.data(), request.labelBytes);
    PictureReply reply{PictureStatus::kAnswered, 0, 0};
    try {
      reply.bytes = answerOf(request.work, descriptors[0], descriptors[1], text, request.maxPixels);
    } catch (const GfxError& error) {
      const std::size_t length = std::min(std::strlen(error.what()), kMostFailureBytes);
      if (::ftruncate(descriptors[1], 0) != 0 || ::lseek(descriptors[1], 0, SEEK_SET) != 0 ||
          !odWriteAll(descriptors[1], error.what(), length))
        ::_exit(1);
      reply = {PictureStatus::kRefused, 0, length};
    }
    ::close(descriptors[0]);
    ::close(descriptors[1]);
    if (::send(kChannel, &reply, sizeof reply, MSG_NOSIGNAL) != ssize_t(sizeof reply)) ::_exit(1);
  }
}

// The helper's mode, entered as the program starts, before main (OdHelperProcess.h).
void enterPictureHelperMode(int argc, char** argv, char**) {
  if (odInHelperMode(argc, argv, kPictureHelperSwitch, 0)) servePictures();
}
OD_STARTUP_ENTRY(pictureHelperModeEntry, enterPictureHelperMode);

// ---- The program's side ----

// The thread's mark: unique for the process's whole run, unlike a thread's id, which a later
// thread may be given again.
std::uint64_t threadMark() {
  static std::atomic<std::uint64_t> lastMark{0};
  thread_local const std::uint64_t mark = ++lastMark;
  return mark;
}

// A helper and the program's end of its channel.
class PictureHelper {
 public:
  PictureHelper() = default;
  PictureHelper(PictureHelper&&) = default;
  PictureHelper& operator=(PictureHelper&&) = default;
  // Killed, not waited for: an idle helper may still be opening the library, and the program's
  // end must not wait for that.
  ~PictureHelper() {
    m_channel = OdOwnedDescriptor();
    m_process.stop();
  }
  bool running() const { return m_process.started(); }
  int channel() const { return m_channel.get(); }
  // The thread that started it, with whose end it dies.
  std::uint64_t starter() const { return m_starter; }
  bool start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    OdOwnedDescriptor ours(ends[0]), theirs(ends[1]);
    const OdHelperDescriptor descriptors[] = {{theirs.get(), kChannel}};
    m_process = OdHelperProcess("kestrix-picture", kPictureHelperSwitch, {}, descriptors);
    if (!m_process.started()) return false;
    m_starter = threadMark();
    m_channel = std::move(ours);
    return true;
  }
  // The helper's end after it failed a request (`timedOut`: it was not answering).
  OdHelperEnding end(bool timedOut = false) {
    m_channel = OdOwnedDescriptor();
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(timedOut ? 0 : 2);
    return m_process.started() ? m_process.waitForEnd(grace) : OdHelperEnding{};
  }

 private:
  OdHelperProcess m_process;
  OdOwnedDescriptor m_channel;
  std::uint64_t m_starter = 0;
};

// The helpers no request holds: done with a picture and ready for the next.
// A thread takes one of those it started for each request (or starts one) and gives it back
// unless it ended: a helper dies with the thread that started it, which may end (a batch's
// worker out of drawings) while another thread still converts.
class IdlePictureHelpers {
 public:
  PictureHelper take() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const std::uint64_t mark = threadMark();
    for (auto helper = m_idle.rbegin(); helper != m_idle.rend(); ++helper) {
      if (helper->starter() != mark) continue;
      PictureHelper taken = std::move(*helper);
      m_idle.erase(std::next(helper).base());
      return taken;
    }
    return PictureHelper();
  }
  void give(PictureHelper helper) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // More than the threads that decode at once would only wait.
    if (m_idle.size() < kMostIdleHelpers) m_idle.push_back(std::move(helper));
  }

 private:
  static constexpr std::size_t kMostIdleHelpers = 16;
  std::mutex m_mutex;
  std::vector<PictureHelper> m_idle;
};

IdlePictureHelpers& idlePictureHelpers() {
  static IdlePictureHelpers helpers;
  return helpers;
}

std::string refusalOfEnd(const OdHelperEnding& ending, bool timedOut) {
  const std::string seconds = std::to_string(kPictureDecodeSeconds);
  if (timedOut) return "its decoding took more than " + seconds + " seconds";
  if (ending.signal == SIGXCPU)
    return "its decoding took more than " + seconds + " seconds of processor time";
  if (ending.end == OdHelperEnd::kTooCostly)
    return "its decoding needed more memory than a picture's decoding may have";
  if (ending.end == OdHelperEnd::kCrashed)
    return "the picture library failed on it (its decoder ended on signal " +
           std::to_string(ending.signal) + ")";
  return "its decoder ended without an answer";
}

bool sendRequest(int channel, const PictureRequest& request, const std::string& label, int input,
                 int output) {
  iovec parts[2] = {{const_cast<PictureRequest*>(&request), sizeof request},
                    {const_cast<char*>(label.data()), request.labelBytes}};
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = 2;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(2 * sizeof(int));
  const int descriptors[2] = {input, output};
  std::memcpy(CMSG_DATA(header), descriptors, sizeof descriptors);
  while (true) {
    const ssize_t sent = ::sendmsg(channel, &message, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    return sent == ssize_t(sizeof request + request.labelBytes);
  }
}

// The answer: its memory file and its length, checked against the file.
struct PictureAnswer {
  OdOwnedDescriptor file;
  std::size_t bytes = 0;
};

// Asks this thread's helper for `work` on `input`; the answer, or GfxError for a refusal.
PictureAnswer askPictureHelper(PictureWork work, int input, const std::string& label,
                               unsigned long long maxPixels) {
  PictureHelper helper = idlePictureHelpers().take();
  PictureAnswer answer{odMemoryFile("kestrix-picture"), 0};
  if (answer.file.get() < 0)
    throw GfxError(pictureFailure(label, "no memory file for its decoding can be made"));
  const PictureRequest request{work, std::uint32_t(std::min(label.size(), kMostLabelBytes)),
                               maxPixels};
  // A helper that ended while it waited (killed from outside, say) is started again once.
  bool sent =
      helper.running() && sendRequest(helper.channel(), request, label, input, answer.file.get());
  if (!sent) {
    helper.end(true);
    sent =
        helper.start() && sendRequest(helper.channel(), request, label, input, answer.file.get());
  }
  if (!sent) {
    helper.end(true);
    throw GfxError(pictureFailure(label, "its decoder cannot be started"));
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(kPictureDecodeSeconds);
  PictureReply reply{};
  ssize_t got = -1;
  bool timedOut = false;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd ready{helper.channel(), POLLIN, 0};
    const int polled = ::poll(&ready, 1, int(left.count()) + 1);
    if (polled <= 0) continue;  // interrupted, or the time is up: asked again above
    got = ::recv(helper.channel(), &reply, sizeof reply, 0);
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  if (got != ssize_t(sizeof reply)) {
    const OdHelperEnding ending = helper.end(timedOut);
    throw GfxError(pictureFailure(label, refusalOfEnd(ending, timedOut)));
  }
  struct stat status {};
  if (::fstat(answer.file.get(), &status) != 0 || std::uint64_t(status.st_size) != reply.bytes) {
    helper.end(true);
    throw GfxError(pictureFailure(label, "its decoder ended without an answer"));
  }
  answer.bytes = std::size_t(reply.bytes);
  idlePictureHelpers().give(std::move(helper));
  if (reply.status == PictureStatus::kRefused) {
    std::string text(std::min(answer.bytes, kMostFailureBytes), '\0');
    if (!odReadAllAt(answer.file.get(), text.data(), text.size(), 0))
      text = pictureFailure(label, "");
    throw GfxError(text);
  }
  return answer;
}

GfxError unreadAnswer(const std::string& label) {
  return GfxError(pictureFailure(label, "its decoder answered with what is no picture"));
}

template <typename Head>
Head headOfAnswer(const PictureAnswer& answer, const std::string& label) {
  Head head{};
  if (answer.bytes < sizeof head || !odReadAllAt(answer.file.get(), &head, sizeof head, 0))
    throw unreadAnswer(label);
  return head;
}

DecodedPicture decodedPictureOfAnswer(const PictureAnswer& answer, const std::string& label,
                                      unsigned long long maxPixels) {
  const DecodedAnswer head = headOfAnswer<DecodedAnswer>(answer, label);
  const int bits = head.bitsPerPixel;
  if (head.width <= 0 || head.height <= 0 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw unreadAnswer(label);
  checkPictureSize(head.width, head.height, 96.0);
  if (std::uint64_t(head.width) * std::uint64_t(head.height) > maxPixels) throw unreadAnswer(label);
  // Reduced pixels stand for a larger picture, within the limits.
  if (head.fileWidth < head.width || head.fileHeight < head.height ||
      std::uint64_t(head.fileWidth) * std::uint64_t(head.fileHeight) > kMaxPixelCount)
    throw unreadAnswer(label);
  const std::uint64_t needed = (std::uint64_t(head.width) * std::uint64_t(bits) + 7) / 8;
  if (head.pitch < needed || head.pitch % 4 != 0 || head.pitch > needed + 4 ||
      head.paletteBytes > 1024 || head.paletteBytes % 4 != 0 ||
      sizeof head + head.pitch * std::uint64_t(head.height) + head.paletteBytes != answer.bytes)
    throw unreadAnswer(label);
  DecodedPicture picture;
  picture.width = head.width;
  picture.height = head.height;
  picture.bitsPerPixel = bits;
  picture.pitch = std::size_t(head.pitch);
  picture.green6 = head.green6 != 0;
  picture.transparentIndex = head.transparentIndex;
  picture.dotsPerMetreX = head.dotsPerMetreX;
  picture.dotsPerMetreY = head.dotsPerMetreY;
  picture.fileWidth = head.fileWidth;
  picture.fileHeight = head.fileHeight;
  picture.rows.resize(picture.pitch * std::size_t(picture.height));
  picture.palette.resize(std::size_t(head.paletteBytes));
  if (!odReadAllAt(answer.file.get(), picture.rows.data(), picture.rows.size(), sizeof head) ||
      !odReadAllAt(answer.file.get(), picture.palette.data(), picture.palette.size(),
                   sizeof head + picture.rows.size()))
    throw unreadAnswer(label);
  return picture;
}

Image imageOfAnswer(const PictureAnswer& answer, const std::string& label,
                    unsigned long long maxPixels) {
  const ImageAnswer head = headOfAnswer<ImageAnswer>(answer, label);
  if (head.width <= 0 || head.height <= 0) throw unreadAnswer(label);
  checkPictureSize(head.width, head.height, head.dpi);
  const std::uint64_t pixels = std::uint64_t(head.width) * std::uint64_t(head.height);
  if ((maxPixels != 0 && pixels > maxPixels) || sizeof head + pixels * 4 != answer.bytes)
    throw unreadAnswer(label);
  std::vector<std::uint32_t> values(static_cast<std::size_t>(pixels));
  if (!odReadAllAt(answer.file.get(), values.data(), values.size() * 4, sizeof head))
    throw unreadAnswer(label);
  return Image(head.width, head.height, head.dpi, std::move(values));
}

}  // namespace

int pictureFileForHelper(const std::string& utf8Path, PictureFile& file) {
  file = openPictureFile(utf8Path);
  if (!file)
    throw GfxError(
        pictureFailure(utf8Path, "not a picture file of a known format, or not readable"));
  return ::fileno(file.get());
}

void pictureSizeByHelper(int descriptor, const std::string& label, long long& width,
                         long long& height) {
  const PictureAnswer answer = askPictureHelper(PictureWork::kSize, descriptor, label, 0);
  const SizeAnswer size = headOfAnswer<SizeAnswer>(answer, label);
  if (answer.bytes != sizeof size) throw unreadAnswer(label);
  width = size.width;
  height = size.height;
}

DecodedPicture decodedPictureByHelper(int descriptor, const std::string& label,
                                      unsigned long long maxPixels) {
  return decodedPictureOfAnswer(
      askPictureHelper(PictureWork::kDecoded, descriptor, label, maxPixels), label, maxPixels);
}

DecodedPicture decodedPictureBytesByHelper(std::span<const std::uint8_t> bytes,
                                           const std::string& label, unsigned long long maxPixels) {
  const OdOwnedDescriptor held = odMemoryFile("kestrix-picture-bytes");
  if (held.get() < 0 || !odWriteAll(held.get(), bytes.data(), bytes.size()))
    throw GfxError(pictureFailure(label, "it cannot be opened in memory"));
  return decodedPictureOfAnswer(
      askPictureHelper(PictureWork::kDecodedBytes, held.get(), label, maxPixels), label, maxPixels);
}

Image imageByHelper(int descriptor, const std::string& label, unsigned long long maxPixels) {
  return imageOfAnswer(askPictureHelper(PictureWork::kImage, descriptor, label, maxPixels), label,
                       maxPixels);
}

Image metafilePictureByHelper(std::span<const std::uint8_t> request, const std::string& label,
                              unsigned long long maxPixels) {
  const OdOwnedDescriptor held = odMemoryFile("kestrix-metafile");
  if (held.get() < 0 || !odWriteAll(held.get(), request.data(), request.size()))
    throw GfxError(pictureFailure(label, "it cannot be opened in memory"));
  return imageOfAnswer(askPictureHelper(PictureWork::kMetafile, held.get(), label, maxPixels),
                       label, maxPixels);
}

}  // namespace kx::gfx::detail
