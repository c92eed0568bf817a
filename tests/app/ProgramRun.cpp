/*
 * Supplies what a test needs around one run of the program: a scratch folder tree, a child process
 * with a controlled environment, a bounded wait for its exit, and pictures to feed it or compare
 * with. StartProgram points the child's configuration, temporary files and error log into the
 * Scratch it is given, so that object has to outlive the run. Pictures hold 0xRRGGBB pixels row by
 * row from the top, and the PNG and BMP functions convert between that and the files' byte order.
 */
#include "tests/app/ProgramRun.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace program_test {

namespace {

constexpr auto kPatience = std::chrono::seconds(30);

bool Overridden(const std::string& entry, const std::vector<std::string>& variables) {
    // The name keeps its '=', so that "PATH=" cannot match a longer name such as "PATHEXT=". An
    // entry without '=' yields an empty name, which matches any variable, and is dropped.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    // These two are dropped even when the run sets no replacement, so a run without a display name
    // does not inherit the user's display.
    if (name == "DISPLAY=" || name == "XDG_CONFIG_HOME=") return true;
    return std::any_of(variables.begin(), variables.end(),
                       [&](const std::string& v) { return v.rfind(name, 0) == 0; });
}

}  // namespace

Scratch::Scratch() {
    char folder[] = "/tmp/velmora-runXXXXXX";
    // mkdtemp writes the chosen name over the six X's, so the template has to be a writable array.
    if (mkdtemp(folder) != nullptr) root_ = folder;
    for (const std::string& sub : {Config(), Documents(), Shots(), Temporary()})
        std::filesystem::create_directory(sub);
}

Scratch::~Scratch() {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the process.
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets a test compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Win32Path(const std::string& posix) {
    // For example, "/tmp/a.bmp" becomes "C:\tmp\a.bmp".
    std::string path = "C:" + posix;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Scratch& scratch, const std::vector<std::string>& variables,
                   const std::string& displayName) {
    // The run's own folders, its temporary folder too: a run that is killed leaves its
    // scratch files there, not in the user's.
    std::vector<std::string> own = {"XDG_CONFIG_HOME=" + scratch.Config(),
                                    "TMPDIR=" + scratch.Temporary()};
    if (!displayName.empty()) own.push_back("DISPLAY=" + displayName);
    own.insert(own.end(), variables.begin(), variables.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!Overridden(*entry, own)) environment.push_back(*entry);
    environment.insert(environment.end(), own.begin(), own.end());
    std::vector<char*> envp;
    // The pointers refer into the strings of environment, which must not grow or change from here
    // until the spawn returns. The same holds for argumentCopy and argv below.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argumentCopy{program};
    argumentCopy.insert(argumentCopy.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentCopy) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is opened in the child only, and O_TRUNC makes the log hold the latest run's
    // errors alone.
    posix_spawn_file_actions_addopen(&actions, 2, scratch.ErrorLog().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns its error number directly. A failure is reported as pid 0, which no
    // child can have.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool WaitForExit(pid_t pid, int& status) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG the call returns 0 while the child still runs, so the loop polls every 20
        // ms until the deadline.
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // This blocking wait reaps the killed child, so no zombie is left, and fills status even
    // though the result is false.
    waitpid(pid, &status, 0);
    return false;
}

Picture ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    // The format has to be chosen before PNG_IMAGE_SIZE, which derives the buffer size from it:
    // three bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // The bytes 0x12, 0x34, 0x56 become the pixel 0x123456.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.pixels.push_back(static_cast<uint32_t>(bytes[i]) << 16 |
                                 static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2]);
    return picture;
}

bool WritePng(const std::string& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes;
    for (uint32_t pixel : picture.pixels)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(pixel >> 16),
                                   static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)});
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

Picture Enlarged(const Picture& picture, int scale) {
    // Integer division repeats each source pixel: at scale 3, columns 0 to 2 read column 0 and
    // columns 3 to 5 read column 1.
    return MakePicture(picture.width * scale, picture.height * scale,
                       [&](int x, int y) { return picture.At(x / scale, y / scale); });
}

std::string BmpBytes(const Picture& picture) {
    const auto little = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    };
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes 16; a
    // width of 48 needs 144 and gets no padding.
    const uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
    std::string file = "BM";
    // The pixels start at byte 54, behind the 14-byte file header and the 40-byte information
    // header; the order and sizes of the fields below are fixed by the format.
    little(file, 54 + imageBytes, 4);
    little(file, 0, 4);
    little(file, 54, 4);
    little(file, 40, 4);
    little(file, static_cast<uint32_t>(picture.width), 4);
    little(file, static_cast<uint32_t>(picture.height), 4);
    little(file, 1, 2);
    little(file, 24, 2);
    little(file, 0, 4);
    little(file, imageBytes, 4);
    little(file, 2835, 4);
    little(file, 2835, 4);
    little(file, 0, 4);
    little(file, 0, 4);
    // A positive height in the header means that the bottom row comes first. Writing three bytes
    // of 0xRRGGBB low end first gives the blue, green, red order that the format wants.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) little(file, picture.At(x, y), 3);
        file.append(rowBytes - static_cast<uint32_t>(picture.width) * 3, '\0');
    }
    return file;
}

std::vector<Corner> FindImage(const Picture& picture, const Picture& image) {
    std::vector<Corner> found;
    const auto showsAt = [&](int left, int top) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (picture.At(left + x, top + y) != image.At(x, y)) return false;
        return true;
    };
    // The bounds keep the image wholly inside: 4 columns in a picture of 10 are tried at 0 to 6,
    // and an image larger than the picture is never tried. Overlapping matches are each reported.
    for (int y = 0; y + image.height <= picture.height; ++y)
        for (int x = 0; x + image.width <= picture.width; ++x)
            if (showsAt(x, y)) found.push_back({x, y});
    return found;
}

}  // namespace program_test
