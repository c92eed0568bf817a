/*
 * Gives each operation of the general printer a body that raises kFailNotImplemented, so a derived
 * printer that leaves one out fails at the call instead of quietly doing nothing. The values after
 * the raises only satisfy the return types and carry no answer about a printer.
 */
#include "platform/printing/RPrinter.h"

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"

bool RPrinter::PrintDialog() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
bool RPrinter::PrintSetupDialog() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
// A derived printer has to supply the whole job sequence, from here to EndJob or AbortJob, as no
// step has a working default.
RGDPort* RPrinter::StartJob() {
    RaiseFailure(kFailNotImplemented);
    return nullptr;
}
RStream* RPrinter::OpenEscapeStream() {
    RaiseFailure(kFailNotImplemented);
    return nullptr;
}
void RPrinter::EndJob() {
    RaiseFailure(kFailNotImplemented);
}
bool RPrinter::SupportsEPSPrinting() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
bool RPrinter::ReservedPrinterOpA() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
// Neither output is written, so no default paper size can be expected from here.
void RPrinter::GetPaperSize(FixedNumber*, FixedNumber*) {
    RaiseFailure(kFailNotImplemented);
}
// The rectangle is left untouched.
int32_t RPrinter::GetPrintableRect(FixedNumber*) {
    RaiseFailure(kFailNotImplemented);
    return 0;
}
int32_t RPrinter::GetDeviceCapability() {
    RaiseFailure(kFailNotImplemented);
    return 0;
}
RGDPort* RPrinter::GetJobPort() {
    RaiseFailure(kFailNotImplemented);
    return nullptr;
}
bool RPrinter::HasPrinter() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
void RPrinter::SetLandscape(bool) {
    RaiseFailure(kFailNotImplemented);
}
bool RPrinter::IsLandscape() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
void RPrinter::ReservedPrinterOpB(int32_t) {
    RaiseFailure(kFailNotImplemented);
}
bool RPrinter::ReservedPrinterOpC(int32_t) {
    RaiseFailure(kFailNotImplemented);
    return false;
}
void RPrinter::SetShowRasterizeOption(bool) {
    RaiseFailure(kFailNotImplemented);
}
bool RPrinter::RasterizeBeforePrinting() {
    RaiseFailure(kFailNotImplemented);
    return false;
}
int16_t RPrinter::GetRasterizeResolution() {
    RaiseFailure(kFailNotImplemented);
    return 0;
}
uint32_t RPrinter::GetSystemDiskFreeSpace() {
    RaiseFailure(kFailNotImplemented);
    return 0;
}
// Clean-up after a failed job raises as well unless it is overridden.
void RPrinter::AbortJob() {
    RaiseFailure(kFailNotImplemented);
}
