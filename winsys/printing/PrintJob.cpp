/*
 * Turns pages of pixels into a PDF file through cairo. A job goes through Start, then pairs of
 * StartPage and EndPage, then Finish; pdf_ being set is what marks it as running, and calls out of
 * turn return false. A failure inside Start or Finish cleans up through Abort, while a failed
 * EndPage leaves the job running for the caller to end.
 */
#include "winsys/printing/PrintJob.h"

#include <cairo-pdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "winsys/api/WinsysPaths.h"
#include "winsys/kernel/Profile.h"

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr int kMostCopies = 9999;

// A short write becomes a cairo error, which stays in the surface's status, where EndPage and
// Finish look for it.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto file = static_cast<FILE*>(closure);
    return fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An inch is 254 tenths of a millimetre, so a paper width of 2100 gives about 595.3 points.
double ToPoints(int tenthsMm) {
    return tenthsMm * kPointsPerInch / 254.0;
}

}  // namespace

bool PrintFolder(std::string* posix) {
    std::string setting = ProfileValue("winsys", "PrintFolder");
    // A configured folder that cannot be used is a failure: the home folder is not tried in its
    // place.
    if (!setting.empty()) return ResolveWin32Path(setting.c_str(), *posix) == 0 && IsFolder(*posix);
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return false;
    std::string documents = std::string(home) + "/Documents";
    *posix = IsFolder(documents) ? documents : home;
    return IsFolder(*posix);
}

std::string JobFileStem(const char* documentName) {
    std::string stem = documentName ? documentName : "";
    // The length limit leaves room for the number and ending: 199 bytes plus " 9999.pdf" make 208.
    return IsValidWin32Name(stem) && stem.size() < 200 ? stem : "Untitled";
}

bool PrintJob::Start(const char* documentName) {
    if (Running() || !PrintFolder(&folder_)) return false;
    documentName_ = JobFileStem(documentName);
    // Made in the output folder itself, because Publish uses a hard link, which cannot cross file
    // systems.
    std::string pattern = folder_ + "/.print-XXXXXX";
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) return false;
    // Stored before fdopen, so that Abort can remove the file if that fails.
    temporaryPath_ = pattern;
    file_ = fdopen(descriptor, "wb");
    if (!file_) {
        // After a failed fdopen the descriptor is still open, and Abort closes only file_.
        close(descriptor);
        Abort();
        return false;
    }
    pdf_ =
        cairo_pdf_surface_create_for_stream(WriteToFile, file_, ToPoints(setup_.paperWidthTenthsMm),
                                            ToPoints(setup_.paperHeightTenthsMm));
    if (cairo_surface_status(pdf_) != CAIRO_STATUS_SUCCESS) {
        Abort();
        return false;
    }
    return true;
}

bool PrintJob::StartPage(PixelMap* map) {
    if (!Running() || inPage_) return false;
    size_t width = setup_.PrintableWidth(), height = setup_.PrintableHeight();
    page_.assign(width * height, kWhite);
    *map = PixelMap{};
    map->width = int32_t(width);
    map->height = int32_t(height);
    // The map points into page_, so it must not be used once EndPage or Abort has released the
    // buffer.
    map->top = reinterpret_cast<uint8_t*>(page_.data());
    map->stride = ptrdiff_t(width) * 4;
    inPage_ = true;
    return true;
}

bool PrintJob::EndPage() {
    if (!Running() || !inPage_) return false;
    inPage_ = false;
    int width = setup_.PrintableWidth(), height = setup_.PrintableHeight();
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page_.data()),
                                            CAIRO_FORMAT_RGB24, width, height, width * 4);
    cairo_t* cr = cairo_create(pdf_);
    // At 300 dpi a dot is 0.24 points. The scale is set before the translation, so the margin is
    // given in dots.
    double scale = kPointsPerInch / setup_.dpi;
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, setup_.Margin(), setup_.Margin());
    cairo_set_source_surface(cr, image, 0, 0);
    // The page's pixels are the printer's dots: shown as they are, never smoothed.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // The image only borrows the memory of page_, so it goes before the buffer does.
    cairo_surface_destroy(image);
    page_ = {};
    return cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS;
}

bool PrintJob::Finish() {
    if (!Running()) return false;
    // A page still open is finished too, so its drawing is not lost.
    if (inPage_ && !EndPage()) {
        Abort();
        return false;
    }
    // Finishing still writes through file_, so the file must be open here, and the status is read
    // only afterwards.
    cairo_surface_finish(pdf_);
    bool written = cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf_);
    pdf_ = nullptr;
    // The call stands first in each condition, so the file is flushed and closed even when an
    // earlier step failed.
    written = fflush(file_) == 0 && written;
    written = fclose(file_) == 0 && written;
    file_ = nullptr;
    if (!written || !Publish()) {
        Abort();
        return false;
    }
    temporaryPath_.clear();
    return true;
}

// Links the finished file under the first free name, so that no earlier job's file is
// ever replaced.
bool PrintJob::Publish() {
    // Tries "Report.pdf", then "Report 2.pdf" and so on up to 9999. The link itself fails if the
    // name is taken, so no other program can claim it between a test and its use.
    for (int number = 1; number <= kMostCopies; ++number) {
        std::string name = documentName_;
        if (number > 1) name += " " + std::to_string(number);
        std::string path = folder_ + "/" + name + ".pdf";
        if (link(temporaryPath_.c_str(), path.c_str()) == 0) {
            unlink(temporaryPath_.c_str());
            return true;
        }
        // Only a taken name is worth another number; other errors end the search.
        if (errno != EEXIST) return false;
    }
    return false;
}

// May be called in any state, also after a partial Start or with no job. The PDF goes before the
// file, since destroying it can still write through file_.
void PrintJob::Abort() {
    if (pdf_) {
        cairo_surface_destroy(pdf_);
        pdf_ = nullptr;
    }
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    inPage_ = false;
    page_ = {};
}
