// icon2png [-I folder]... --id N source.r output.png
//
// Compiles the resource source and writes its 'ICON' resource of that number as a 32 x 32
// PNG file with an alpha channel, for desktops that show the program's icon. Exit status 1
// on a fault of the input, 2 on a usage fault; a failed run leaves no output file.

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/posix/ReplacementFile.h"
#include "tools/icon2png/IconPixels.h"
#include "tools/rescomp/Compiler.h"

namespace {

// An id of -1 stands for "no --id given", so Parse turns down an explicit -1 too.
struct Options {
    std::vector<std::string> includeFolders;
    long id = -1;
    std::string source;
    std::string output;
};

// Options and file names may be mixed in any order. Each -I adds a folder in the order given,
// while a repeated --id replaces the one before.
bool Parse(int argc, char** argv, Options& options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "-I" || argument == "--id") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (argument == "-I") {
                options.includeFolders.push_back(value);
            } else {
                char* end = nullptr;
                options.id = std::strtol(value.c_str(), &end, 10);
                // Text after the digits is refused, as in "12x", and so is a number outside the
                // signed 16-bit range. A number too big for a long is clamped by strtol and so
                // fails the range test as well.
                if (*end != '\0' || options.id < -32768 || options.id > 32767) return false;
            }
        } else if (!argument.empty() && argument[0] == '-') {
            // Catches unknown options, and also -I or --id as the last argument with no value
            // after it.
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 2 || options.id == -1) return false;
    options.source = positional[0];
    options.output = positional[1];
    return true;
}

// Returns the exit status for a fault of the input, so main can report and leave in one statement.
int Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": error: " << what << "\n";
    return 1;
}

// Expects kIconSide rows of kIconSide pixels, four bytes each in RGBA order, with no padding: at a
// side of 32, row 2 starts at byte 256. The caller keeps ownership of the file.
bool WritePng(std::FILE* file, const std::vector<uint8_t>& pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns nonzero, so any
    // later failure is cleaned up here. The null test comes first because png_jmpbuf needs a valid
    // png.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kIconSide, kIconSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kIconSide; ++y)
        png_write_row(png, pixels.data() + size_t(y * kIconSide * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::cerr << "usage: icon2png [-I folder]... --id N source.r output.png\n";
        return 2;
    }
    // Stays empty until a resource matches both type and number; if several match, the last one
    // decides.
    std::optional<std::vector<uint8_t>> pixels;
    try {
        rescomp::Compiler compiler(rescomp::ReadSourceFile, options.includeFolders);
        compiler.CompileFile(options.source);
        for (const rescomp::CompiledResource& resource : compiler.Resources())
            if (resource.type == "ICON" && resource.id == options.id)
                pixels = IconPixels(resource.data);
    } catch (const rescomp::CompileError& error) {
        return Fail(options.source, error.what());
    }
    if (!pixels) return Fail(options.source, "no 32 x 32 'ICON' " + std::to_string(options.id));
    std::string created;
    // The image is built in a separate file, whose path comes back in created, so an existing
    // output stays whole until the rename.
    const int descriptor = CreateReplacementBeside(options.output, created);
    // Once fdopen succeeds the stream owns the descriptor, and fclose closes both.
    std::FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr) {
        if (descriptor >= 0) ::close(descriptor);
        return Fail(options.output, "cannot create a file beside it");
    }
    const bool written = WritePng(file, *pixels);
    // The close comes first and happens even after a failed write; it can fail itself, because
    // buffered data may reach the disk only then. The rename is tried only when both went well,
    // otherwise the new file is removed and the old output remains.
    if (std::fclose(file) != 0 || !written || std::rename(created.c_str(), options.output.c_str()) != 0) {
        std::remove(created.c_str());
        return Fail(options.output, "cannot write the file");
    }
    return 0;
}
