// Decode cost of the picture readers against plain baselines, on large pictures made in
// memory (no file access is timed):
// - PNG through cPng (palette and RGBA, 1024 x 1024) against libpng's own simplified
//   reader decoding the same bytes into the same layout;
// - 8-bit BMP through the texture slots' reader (header checks, palette conversion,
//   rows turned top row first, 1023 x 1024 so that rows carry padding) against one
//   memcpy of the same number of bytes.
//
// After the benchmarks, prints one line per case: "<case>: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "collecting_reporter.h"
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "render/picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSide = 1024;

// A picture with some structure, so that the PNG filters and deflate have real work.
uint8_t Sample(int x, int y, int channel) {
    return static_cast<uint8_t>((x * (3 + channel) + y * (5 + 2 * channel) + ((x ^ y) >> 3)) & 0xFF);
}

Bytes EncodePng(bool paletted) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    Bytes pixels;
    Bytes colormap;
    if (paletted) {
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        image.colormap_entries = 256;
        colormap.resize(256 * 4);
        for (int i = 0; i < 256; ++i) {
            colormap[4 * i + 0] = static_cast<uint8_t>(i);
            colormap[4 * i + 1] = static_cast<uint8_t>(255 - i);
            colormap[4 * i + 2] = static_cast<uint8_t>(i * 7);
            colormap[4 * i + 3] = 255;
        }
        pixels.resize(size_t{kSide} * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) pixels[size_t(y) * kSide + x] = Sample(x, y, 0);
    } else {
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(size_t{kSide} * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 4; ++c) pixels[(size_t(y) * kSide + x) * 4 + c] = Sample(x, y, c);
    }
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap.empty() ? nullptr : colormap.data());
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0,
                                   colormap.empty() ? nullptr : colormap.data())) {
        std::fprintf(stderr, "PNG encoding failed: %s\n", image.message);
        std::exit(1);
    }
    out.resize(size);
    return out;
}

Bytes EncodeBmp8(int width, int height) {
    const uint32_t stride = (static_cast<uint32_t>(width) + 3u) & ~3u;
    const uint32_t offset = 54 + 1024;
    Bytes b(offset + size_t{stride} * height, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 8;
    put32(46, 256);
    for (int i = 0; i < 256; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<uint8_t>(i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b[offset + size_t{stride} * y + x] = Sample(x, y, 1);
    return b;
}

void PngReader(benchmark::State& st, const Bytes* file) {
    for (auto _ : st) {
        cPng png;
        if (png.LoadFromMemory(file->data(), file->size(), "bench.png") != 0) st.SkipWithError("cPng failed");
        benchmark::DoNotOptimize(png.GetData(0));
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(file->size()));
}

// libpng's simplified reader into the layout cPng keeps: indices plus an RGBA colour map
// for a palette picture, RGBA bytes otherwise.
void PngLibpng(benchmark::State& st, const Bytes* file, bool paletted) {
    Bytes out(size_t{kSide} * kSide * (paletted ? 1 : 4));
    Bytes colormap(256 * 4);
    for (auto _ : st) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file->data(), file->size())) st.SkipWithError("libpng failed");
        image.format = paletted ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, paletted ? colormap.data() : nullptr))
            st.SkipWithError("libpng failed");
        benchmark::DoNotOptimize(out.data());
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(file->size()));
}

void BmpReader(benchmark::State& st, const Bytes* file) {
    for (auto _ : st) {
        GfxBmp8Info info;
        std::string error;
        if (!GfxParseBmp8(file->data(), file->size(), &info, &error)) st.SkipWithError(error.c_str());
        const size_t blockSize = size_t{info.width} * info.height + info.paletteBytes;
        auto* block = static_cast<uint8_t*>(std::malloc(blockSize));
        GfxDecodeBmp8(file->data(), info, block);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(file->size()));
}

// The same number of bytes moved by one memcpy into a fresh block.
void BmpMemcpy(benchmark::State& st, const Bytes* file) {
    const size_t blockSize = size_t{kSide - 1} * kSide + 1024;
    for (auto _ : st) {
        auto* block = static_cast<uint8_t*>(std::malloc(blockSize));
        std::memcpy(block, file->data() + 54, blockSize);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(file->size()));
}


}  // namespace

int main(int argc, char** argv) {
    const Bytes palettePng = EncodePng(true);
    const Bytes rgbaPng = EncodePng(false);
    const Bytes bmp = EncodeBmp8(kSide - 1, kSide);

    benchmark::RegisterBenchmark("png palette/reader", PngReader, &palettePng);
    benchmark::RegisterBenchmark("png palette/baseline", PngLibpng, &palettePng, true);
    benchmark::RegisterBenchmark("png rgba/reader", PngReader, &rgbaPng);
    benchmark::RegisterBenchmark("png rgba/baseline", PngLibpng, &rgbaPng, false);
    benchmark::RegisterBenchmark("bmp 8-bit/reader", BmpReader, &bmp);
    benchmark::RegisterBenchmark("bmp 8-bit/baseline", BmpMemcpy, &bmp);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ndecode time against the baseline (libpng's simplified reader; one memcpy for BMP):\n");
    for (const char* name : {"png palette", "png rgba", "bmp 8-bit"}) {
        auto r = reporter.best.find(std::string(name) + "/reader");
        auto b = reporter.best.find(std::string(name) + "/baseline");
        if (r == reporter.best.end() || b == reporter.best.end() || b->second <= 0) continue;
        std::printf("%s: %.2fx baseline\n", name, r->second / b->second);
    }
    return 0;
}
