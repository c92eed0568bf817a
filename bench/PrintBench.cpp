// One full US letter page at 300 dpi printed through a printer DC (drawn by GDI, written
// as a PDF file at EndDoc), beside cairo writing the same raster page to a PDF file alone.

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "winsys/api/Windows.h"

namespace {

// Both benchmarks first make a PrintFolder, which creates a temporary directory and points the
// winsys print settings at it. The job benchmark then creates one DC and runs a whole document
// through it per iteration, while the baseline fills a pixel vector and has cairo write it. Both
// take their shapes and colours from kBands, so the page content matches. The PDF made in an
// iteration is deleted with the timer paused, and the folder goes when the benchmark returns.
constexpr int kDpi = 300;
constexpr int kWidth = 2400;  // the printable area of letter paper at 300 dpi
constexpr int kHeight = 3150;
constexpr int kMargin = 75;
constexpr double kPaperWidth = 612;
constexpr double kPaperHeight = 792;

struct Band {
    RECT rect;
    COLORREF color;
};
// RECT runs left, top, right, bottom, with right and bottom exclusive. The baseline writes these
// into its pixel vector unclipped, so a band must stay within 2400 by 3150; the last one ends
// exactly there.
const Band kBands[] = {{{100, 100, 2300, 400}, RGB(200, 30, 30)},
                       {{300, 800, 2000, 2900}, RGB(20, 120, 220)},
                       {{0, 3000, 2400, 3150}, RGB(0, 0, 0)}};

class PrintFolder {
public:
    // Must run before the DC is created, so that the folder and resolution are already set by
    // then. The pattern is a writable array because mkdtemp replaces the X's in place.
    PrintFolder() {
        char pattern[] = "/tmp/printbenchXXXXXX";
        path = mkdtemp(pattern);
        std::string win32 = "C:" + path;
        std::replace(win32.begin(), win32.end(), '/', '\\');
        WriteProfileStringA("winsys", "PrintFolder", win32.c_str());
        WriteProfileStringA("Winsys PDF", "Resolution", std::to_string(kDpi).c_str());
    }
    ~PrintFolder() { std::system(("rm -rf " + path).c_str()); }
    // The quotes end before the wildcard, so the shell still expands it.
    void Clear() const { std::system(("rm -f '" + path + "'/*.pdf").c_str()); }
    std::string path;
};

void BM_PrintJobPage(benchmark::State& state) {
    PrintFolder folder;
    HDC dc = CreateDCA("WINSYS", "Winsys PDF", "FILE:", nullptr);
    for (auto _ : state) {
        // With no output name given here, the job goes to the port named when the DC was created.
        DOCINFOA info{sizeof(DOCINFOA), "Bench", nullptr, nullptr, 0};
        StartDocA(dc, &info);
        StartPage(dc);
        for (const Band& band : kBands) {
            HBRUSH brush = CreateSolidBrush(band.color);
            FillRect(dc, &band.rect, brush);
            DeleteObject(brush);
        }
        EndPage(dc);
        benchmark::DoNotOptimize(EndDoc(dc));
        state.PauseTiming();
        folder.Clear();
        state.ResumeTiming();
    }
    DeleteDC(dc);
}
BENCHMARK(BM_PrintJobPage)->Unit(benchmark::kMillisecond);

// The baseline: the same pixels filled directly and written by cairo alone.
void BM_CairoRasterPagePdf(benchmark::State& state) {
    PrintFolder folder;
    std::string file = folder.path + "/baseline.pdf";
    for (auto _ : state) {
        // Allocating and whitening the 7,560,000 pixels is part of the timed work.
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0x00FFFFFF);
        for (const Band& band : kBands) {
            // COLORREF keeps red in the low byte, while cairo's RGB24 wants it in bits 16 to 23:
            // RGB(200, 30, 30) becomes 0xC81E1E.
            uint32_t value =
                GetRValue(band.color) << 16 | GetGValue(band.color) << 8 | GetBValue(band.color);
            for (LONG y = band.rect.top; y < band.rect.bottom; ++y)
                std::fill_n(&pixels[size_t(y) * kWidth + band.rect.left],
                            band.rect.right - band.rect.left, value);
        }
        cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), kPaperWidth, kPaperHeight);
        // The surface borrows the vector's memory, so pixels has to outlive the drawing and the
        // finishing of the PDF.
        cairo_surface_t* image =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
        cairo_t* cr = cairo_create(pdf);
        // From here one user unit is one pixel, 0.24 point. The margin of 75 pixels becomes 18
        // points, and 18 + 576 + 18 fills the 612-point width.
        cairo_scale(cr, 72.0 / kDpi, 72.0 / kDpi);
        cairo_translate(cr, kMargin, kMargin);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(image);
        // Finishing completes the file, so it has to happen before the timer is paused.
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
        state.PauseTiming();
        unlink(file.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CairoRasterPagePdf)->Unit(benchmark::kMillisecond);

}  // namespace
