#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace program_test {

// A scratch folder of one run: the configuration folder (empty at first), the documents,
// the program's surfaces, its temporary folder and its standard error. Removed with the object.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& Root() const { return root_; }
    std::string Config() const { return root_ + "/config"; }
    std::string Documents() const { return root_ + "/documents"; }
    std::string Shots() const { return root_ + "/shots"; }
    std::string ErrorLog() const { return root_ + "/stderr"; }
    std::string Temporary() const { return root_ + "/tmp"; }

private:
    std::string root_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The names in the folder, sorted.
std::vector<std::string> ListFolder(const std::string& folder);
// The Win32 form the program gives a POSIX path ("C:" and backslashes).
std::string Win32Path(const std::string& posix);

// Starts the program with the arguments; its configuration folder is the scratch's, its
// standard error goes to the scratch's log, and the given variables are added. The display
// is the one named, or none (headless).
pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Scratch& scratch, const std::vector<std::string>& variables,
                   const std::string& displayName);
// Waits for the program's end; false (after killing it) when it does not end in time.
bool WaitForExit(pid_t pid, int& status);

// A PNG file's pixels as 0xRRGGBB, rows top to bottom; empty when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture ReadPng(const std::string& path);
// Writes the picture as an 8-bit RGB PNG file; false when it cannot.
bool WritePng(const std::string& path, const Picture& picture);
// The picture as a 24-bit BMP file (rows bottom to top, each padded to 4 bytes).
std::string BmpBytes(const Picture& picture);
// A picture of the size whose pixels the function gives.
template <typename Pixel>
Picture MakePicture(int width, int height, Pixel pixel) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(pixel(x, y));
    return picture;
}

// The picture with each pixel repeated as a square of the scale's side.
Picture Enlarged(const Picture& picture, int scale);

struct Corner {
    int x = 0;
    int y = 0;
};
// Where the image shows whole inside the picture, top-left corners in reading order.
std::vector<Corner> FindImage(const Picture& picture, const Picture& image);

// Polls the condition until it holds; false when it still fails after the patience.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds patience = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace program_test
