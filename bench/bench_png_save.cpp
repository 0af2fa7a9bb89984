// The PNG save (platform/gfx/PngWriter.h) against libspng and against rows filtered as libpng
// does and compressed whole by libdeflate, on the same pictures, at the file sizes each gives.
// libspng runs at its defaults (every filter, zlib's default strategy) at three levels, and at
// its fastest settings for a drawing: every row filtered Up, zlib's run strategy (Z_RLE).
//
//     build-bench/bench/bench_png_save [picture.png ...] [benchmark flags]
//
// The pictures are PNG files the program wrote (decoded with libspng, then saved again by
// each); without any, the golden pictures of tests/app/golden. For a figure that stands for a
// conversion, give pictures of corpus drawings at 1168 x 826 (the size bench_program converts
// to). Each benchmark saves every picture once an iteration: "ms_per_picture" is the mean wall
// time of one save, "bytes_per_picture" the mean file size. Ours splits a large picture over
// helper threads (PngImageData.h); the others take the calling thread alone.
// Built where libspng-dev and libdeflate-dev are installed (scripts/setup).
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <spng.h>
#include <zlib.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/gfx/PngWriter.h"

#ifndef KX_GOLDEN_PICTURES_DIR
#error "KX_GOLDEN_PICTURES_DIR is set by the build (bench/CMakeLists.txt)"
#endif

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;      // 3 bytes a pixel, as the others take them
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, as ours takes them
};

std::vector<Picture> pictures;

bool decodePicture(const fs::path& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  spng_ctx* ctx = spng_ctx_new(0);
  if (ctx == nullptr) return false;
  spng_ihdr header{};
  std::size_t size = 0;
  const bool read = spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
                    spng_get_ihdr(ctx, &header) == 0 &&
                    spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0;
  if (read) {
    picture.rgb.resize(size);
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
  }
  const bool decoded =
      read && spng_decode_image(ctx, picture.rgb.data(), size, SPNG_FMT_RGB8, 0) == 0;
  spng_ctx_free(ctx);
  if (!decoded) return false;
  picture.pixels.resize(size / 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = 0xFF000000u | std::uint32_t(picture.rgb[3 * i]) << 16 |
                        std::uint32_t(picture.rgb[3 * i + 1]) << 8 | picture.rgb[3 * i + 2];
  return true;
}

std::size_t saveOurs(const Picture& picture) {
  kx::gfx::PixelView view;
  view.pixels = picture.pixels.data();
  view.width = picture.width;
  view.height = picture.height;
  view.strideWords = static_cast<std::size_t>(picture.width);
  return kx::gfx::pngBytes(view, false).size();
}

// libspng at zlib `level`, with its own filter choice (every filter, libpng's heuristic) and
// zlib's default strategy, or with `upAndRuns` every row filtered Up and zlib's run strategy.
std::size_t saveSpng(const Picture& picture, int level, bool upAndRuns = false) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, level);
  if (upAndRuns) {
    spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
  }
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(picture.width);
  header.height = static_cast<std::uint32_t>(picture.height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(ctx, &header);
  std::size_t size = 0;
  int error = spng_encode_image(ctx, picture.rgb.data(), picture.rgb.size(), SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE);
  void* png = error == 0 ? spng_get_png_buffer(ctx, &size, &error) : nullptr;
  std::free(png);
  spng_ctx_free(ctx);
  return size;
}

// Each row filtered by None, Sub, Up, Average or Paeth, whichever leaves the least sum of
// absolute values (libpng's heuristic), the rows compressed as one zlib stream by libdeflate
// at `level`; the chunks' framing counted, not written.
std::size_t saveDeflate(const Picture& picture, libdeflate_compressor* compressor) {
  const std::size_t rowBytes = std::size_t(picture.width) * 3;
  std::vector<std::uint8_t> filtered((rowBytes + 1) * std::size_t(picture.height));
  std::vector<std::uint8_t> candidate(rowBytes);
  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.rgb.data() + std::size_t(y) * rowBytes;
    const std::uint8_t* above = y > 0 ? row - rowBytes : zeros.data();
    std::uint8_t* out = filtered.data() + std::size_t(y) * (rowBytes + 1);
    unsigned long best = ~0ul;
    for (int filter = 0; filter < 5; ++filter) {
      unsigned long sum = 0;
      for (std::size_t i = 0; i < rowBytes; ++i) {
        const int a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
        int predicted = 0;
        if (filter == 1) predicted = a;
        if (filter == 2) predicted = b;
        if (filter == 3) predicted = (a + b) / 2;
        if (filter == 4) {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        candidate[i] = static_cast<std::uint8_t>(row[i] - predicted);
        sum += static_cast<unsigned long>(std::abs(static_cast<std::int8_t>(candidate[i])));
      }
      if (sum < best) {
        best = sum;
        out[0] = static_cast<std::uint8_t>(filter);
        std::copy(candidate.begin(), candidate.end(), out + 1);
      }
    }
  }
  std::vector<std::uint8_t> compressed(libdeflate_zlib_compress_bound(compressor, filtered.size()));
  const std::size_t bytes = libdeflate_zlib_compress(compressor, filtered.data(), filtered.size(),
                                                     compressed.data(), compressed.size());
  constexpr std::size_t kSignatureAndChunks = 8 + (12 + 13) + (12 + 9) + 12 + 12;
  return bytes + kSignatureAndChunks;
}

template <typename Save>
void measure(benchmark::State& state, Save save) {
  if (pictures.empty()) return state.SkipWithError("no pictures");
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const Picture& picture : pictures) bytes += save(picture);
  }
  const double saves = double(state.iterations()) * double(pictures.size());
  state.counters["ms_per_picture"] =
      benchmark::Counter(saves * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_picture"] = double(bytes) / double(pictures.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<fs::path> paths;
  for (int i = 1; i < argc; ++i) paths.emplace_back(argv[i]);
  if (paths.empty())
    for (const auto& entry : fs::directory_iterator(KX_GOLDEN_PICTURES_DIR))
      if (entry.path().extension() == ".png") paths.push_back(entry.path());
  for (const fs::path& path : paths) {
    Picture picture;
    if (decodePicture(path, picture))
      pictures.push_back(std::move(picture));
    else
      std::fprintf(stderr, "bench_png_save: not a picture to save: %s\n", path.c_str());
  }
  benchmark::RegisterBenchmark("Ours", [](benchmark::State& state) {
    measure(state, saveOurs);
  })->UseRealTime();
  for (int level : {1, 3, 6}) {
    benchmark::RegisterBenchmark(
        ("Spng/level:" + std::to_string(level)).c_str(),
        [level](benchmark::State& state) {
          measure(state, [level](const Picture& picture) { return saveSpng(picture, level); });
        })
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("Spng/up_rle/level:6", [](benchmark::State& state) {
    measure(state, [](const Picture& picture) { return saveSpng(picture, 6, true); });
  })->UseRealTime();
  for (int level : {1, 3, 6, 9}) {
    benchmark::RegisterBenchmark(("Libdeflate/level:" + std::to_string(level)).c_str(),
                                 [level](benchmark::State& state) {
                                   libdeflate_compressor* compressor =
                                       libdeflate_alloc_compressor(level);
                                   measure(state, [compressor](const Picture& picture) {
                                     return saveDeflate(picture, compressor);
                                   });
                                   libdeflate_free_compressor(compressor);
                                 })
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
