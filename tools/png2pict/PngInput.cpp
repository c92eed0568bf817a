/*
 * Decodes a PNG file through libpng into rows of red, green and blue bytes. ReadPng opens the file
 * and builds the libpng structures, then Decode reads the header and rows under a single jump
 * target. The file and the structures are released by their destructors when ReadPng returns,
 * whether it succeeded or not.
 */
#include "tools/png2pict/PngInput.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so a failed open does not reach
    // fclose.
    void operator()(FILE* file) const { std::fclose(file); }
};

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng accepts null structures here, so a reader that was only partly created can be
    // destroyed too.
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool CheckSize(const PictImage& image, std::string* error) {
    if (image.width <= kMostDirectWidth && image.height <= kMostPictSide) return true;
    *error = "the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
             " pixels; a picture holds at most " + std::to_string(kMostDirectWidth) + " x " +
             std::to_string(kMostPictSide);
    return false;
}

// Runs under libpng's error jump; nothing here owns memory that the jump would leak.
bool Decode(PngReader& reader, FILE* file, PictImage* image, std::string* error) {
    if (setjmp(png_jmpbuf(reader.png))) {
        *error = "not a readable PNG file";
        return false;
    }
    png_init_io(reader.png, file);
    png_read_info(reader.png, reader.info);
    image->indexed = false;
    png_set_strip_16(reader.png);
    png_set_strip_alpha(reader.png);
    png_set_packing(reader.png);
    png_set_expand(reader.png);
    png_set_gray_to_rgb(reader.png);
    // The conversions must be requested before this call, which updates the info to describe the
    // converted rows; the row size taken below depends on it.
    png_read_update_info(reader.png, reader.info);
    image->width = static_cast<int32_t>(png_get_image_width(reader.png, reader.info));
    image->height = static_cast<int32_t>(png_get_image_height(reader.png, reader.info));
    // The size is checked before the buffer is allocated, so an oversized image costs no pixel
    // memory.
    if (!CheckSize(*image, error)) return false;
    const size_t rowBytes = png_get_rowbytes(reader.png, reader.info);
    image->pixels.resize(rowBytes * static_cast<size_t>(image->height));
    for (int32_t y = 0; y < image->height; ++y)
        png_read_row(reader.png, image->pixels.data() + rowBytes * static_cast<size_t>(y), nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, PictImage* image, std::string* error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open the file";
        return false;
    }
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (reader.png != nullptr) reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr) {
        *error = "out of memory";
        return false;
    }
    return Decode(reader, file.get(), image, error);
}
