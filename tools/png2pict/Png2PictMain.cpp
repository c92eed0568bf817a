// png2pict [--id N] [--name text] input.png output.r
//
// Converts a small PNG file into a resource source that defines one 'PICT' resource: a
// version 2 picture of one direct 32-bit pixel map at the top of its frame. Exit status 1
// on a fault of the input, 2 on a usage fault; a failed run leaves no output file.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/png2pict/PictWriter.h"
#include "tools/png2pict/PngInput.h"
#include "tools/png2pict/ResourceSource.h"

namespace {

struct Options {
    long id = 128;
    std::string name;
    std::string input;
    std::string output;
};

int Usage() {
    std::fprintf(stderr, "usage: png2pict [--id N] [--name text] input.png output.r\n");
    return 2;
}

bool ParseId(const char* text, long* id) {
    char* end = nullptr;
    *id = std::strtol(text, &end, 10);
    return *end == '\0' && end != text && *id >= -32768 && *id <= 32767;
}

bool Parse(int argc, char** argv, Options* options) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        const std::string flag = argv[i];
        if (flag == "--id" && i + 1 < argc) {
            if (!ParseId(argv[++i], &options->id)) return false;
        } else if (flag == "--name" && i + 1 < argc) {
            options->name = argv[++i];
        } else {
            return false;
        }
    }
    if (argc - i != 2) return false;
    options->input = argv[i];
    options->output = argv[i + 1];
    return true;
}

int Fail(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", path.c_str(), message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, &options)) return Usage();
    PictImage image;
    std::string error;
    if (!ReadPng(options.input, &image, &error)) return Fail(options.input, error);
    const std::string source =
        PictResourceSource(WritePict(image), static_cast<int32_t>(options.id), options.name,
                           "Made by png2pict from " + options.input);
    const std::string temporary = options.output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return Fail(options.output, "cannot write the file");
        }
    }
    if (std::rename(temporary.c_str(), options.output.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Fail(options.output, "cannot write the file");
    }
    return 0;
}
