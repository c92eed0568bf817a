#pragma once
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/memory/PooledObject.h"

class RGDPort;
class RStream;

// A printer as the framework sees it. Sizes are in points as 16.16 numbers. Every
// operation but the destructor raises -3 here; the platform's printer implements them.
class RPrinter : public PooledObject {
public:
    virtual ~RPrinter() = default;
    virtual bool PrintDialog();
    virtual bool PrintSetupDialog();
    virtual RGDPort* StartJob();
    virtual RStream* OpenEscapeStream();
    virtual void EndJob();
    virtual bool SupportsEPSPrinting();
    virtual bool ReservedPrinterOpA();
    virtual void GetPaperSize(FixedNumber* width, FixedNumber* height);
    // Rectangle as top, left, bottom, right; answers 0 without driver settings.
    virtual int32_t GetPrintableRect(FixedNumber rect[4]);
    virtual int32_t GetDeviceCapability();
    virtual RGDPort* GetJobPort();
    virtual bool HasPrinter();
    virtual void SetLandscape(bool landscape);
    virtual bool IsLandscape();
    virtual void ReservedPrinterOpB(int32_t value);
    virtual bool ReservedPrinterOpC(int32_t value);
    virtual void SetShowRasterizeOption(bool show);
    virtual bool RasterizeBeforePrinting();
    virtual int16_t GetRasterizeResolution();
    virtual uint32_t GetSystemDiskFreeSpace();
    // Ends the running job without printing it, for a job whose drawing failed: nothing
    // of it reaches the printer.
    virtual void AbortJob();
};

// The platform's printer on the default printer; null when out of memory.
RPrinter* NewPrinter();
