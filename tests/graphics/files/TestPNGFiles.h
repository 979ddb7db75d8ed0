#pragma once

// Writes small PNG files for the image tests, with libpng, into the test process's own folder.

#include "tests/support/TestFolder.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace TestPNGFiles
{

struct CPNGSpec
{
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // The stored samples, row after row, exactly as the file holds them.
    std::vector<unsigned char> data;
    // For palette images: RGB triples, and optional alphas of the transparency chunk.
    std::vector<png_color> palette;
    std::vector<unsigned char> transparency;
};

inline std::string OutputPath(const std::string& name)
{
    return OrvexTest::ProcessFolder() + "/" + name;
}

// False when libpng refuses the picture.
inline bool WritePNG(const std::string& path, const CPNGSpec& spec)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = spec.data.size() / size_t(spec.height);
    std::vector<png_bytep> rows(spec.height);
    for (int y = 0; y < spec.height; ++y)
        rows[y] = const_cast<png_bytep>(spec.data.data()) + size_t(y) * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// An 8-bit RGBA picture from (R, G, B, A) quadruples.
inline CPNGSpec RGBA(int width, int height, const std::vector<unsigned char>& samples)
{
    CPNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.data = samples;
    return spec;
}

// An 8-bit RGB picture from (R, G, B) triples.
inline CPNGSpec RGB(int width, int height, const std::vector<unsigned char>& samples)
{
    CPNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.data = samples;
    return spec;
}

inline std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

inline void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace TestPNGFiles
