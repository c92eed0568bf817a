#pragma once
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "winsys/gdi/PixelMap.h"
#include "winsys/printing/PrinterDrivers.h"

// Internal to winsys: the printer behind a printer DC and its running job. Pages are drawn
// into pixels of the printable area at the printer's resolution; each finished page goes
// into a PDF of the paper size, written to a temporary file in the output folder and given
// its name at the end of the job. Whatever ends a job early (AbortDoc, a failed write, the
// DC deleted mid-job) removes the temporary file.
class PrintJob {
public:
    explicit PrintJob(PrinterSetup setup) : setup_(std::move(setup)) {}
    ~PrintJob() { Abort(); }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    const PrinterSetup& Setup() const { return setup_; }
    bool Running() const { return pdf_ != nullptr; }
    bool InPage() const { return inPage_; }

    bool Start(const char* documentName);
    // The pixel map that drawing goes into while a page is open.
    bool StartPage(PixelMap* map);
    bool EndPage();
    bool Finish();
    void Abort();

private:
    bool Publish();

    PrinterSetup setup_;
    std::string folder_;
    std::string documentName_;
    std::string temporaryPath_;
    FILE* file_ = nullptr;
    cairo_surface_t* pdf_ = nullptr;
    bool inPage_ = false;
    std::vector<uint32_t> page_;
};

// The folder jobs are written to: [winsys] "PrintFolder", else the user's documents folder.
bool PrintFolder(std::string* posix);
// The name a job's file takes: the document name, or "Untitled" when it cannot name a file.
std::string JobFileStem(const char* documentName);
