#pragma once
#include <cstdint>

#include "framework/documents/RDocument.h"

class RFileHandler;
class RStream;

// A document kept in a file, through its file handler. The file begins with an optional
// page-setup block of three text lines (CR LF):
//     IsLandscape= T|F
//     PaperSize= <width> <height>
//     PrintableArea= <top> <left> <bottom> <right>
// each value the raw bits of a 16.16 number as a signed decimal; the document's own
// content follows, read and written by the Extra hooks.
//
// The handler is made at construction through this class's MakeFileSpec and
// MakeFileHandler (a constructor reaches only its own class's operations).
class RFileDocument : public RDocument {
public:
    static constexpr uint32_t kUnknownType = 0x3F3F3F3F;  // '????'
    // Read modes: 1 opens a file as itself even where the document opens files as
    // untitled copies.
    static constexpr int32_t kModeAsFile = 1;

    // Takes over the file specification; null makes a new empty one.
    RFileDocument(RFileSpec* file, uint32_t type);
    ~RFileDocument() override;

    virtual RFileSpec* MakeFileSpec(int32_t command);
    virtual RFileHandler* MakeFileHandler(RFileSpec* file);
    virtual bool SavesAsCopy(int32_t, uint32_t) { return false; }
    virtual bool OpensAsUntitled(uint32_t) { return false; }
    virtual void BeforeWrite(RFileSpec*, int32_t, bool, uint32_t) {}
    virtual void ReadExtraPageSetup(RStream&, int32_t) {}
    virtual void WriteExtraPageSetup(RStream&, bool) {}
    virtual void WriteDocument(RFileSpec* file, uint32_t type, bool copy);
    virtual void AfterWrite(RFileSpec*, uint32_t, bool) {}
    virtual bool CheckSaveName(int32_t, const RString&) { return false; }
    virtual void DocumentSaved(const RString& fileName);
    virtual void AddFileTypes(int32_t, PointerList*) {}
    virtual void GetFileTypes(int32_t command, PointerList* types, uint32_t* defaultType);
    virtual int32_t SaveOptions(int32_t, int32_t, const PointerList*, uint32_t) { return 3; }
    // The handler's check; its problem 35529 asks alert 133 (2 cancels silently), any other
    // is raised when asked.
    virtual void CheckFileProblem(int16_t listID, int32_t index, bool raise);
    virtual void CloseFile();
    virtual RFileHandler* GetFileHandler() { return handler_; }
    virtual void GetSuggestedFileName(RString& name);
    // Direction 0 writes, 1 reads; true lets the document handle the whole file itself.
    virtual bool WritesWholeFile(int32_t, uint32_t) { return false; }
    virtual int32_t EstimateSize(uint32_t) { return 0; }
    virtual void WritePageSetup(RStream& stream, uint32_t type, bool copy);
    virtual void WriteWholeDocument(RFileSpec*, uint32_t) {}
    // Reads the block when the stream starts with one (a malformed block raises -1 and
    // changes nothing), else leaves the stream where it was.
    virtual void ReadPageSetup(RStream& stream, uint32_t type, int32_t mode);
    virtual void ReadWholeDocument(RFileSpec*, uint32_t) {}
    virtual void SetDefaultFileType(int32_t command, uint32_t type);
    virtual bool AddsToRecentFiles(int32_t, uint32_t) { return false; }

    bool HasFile(RFileSpec* file) override;
    void ReadDocument(uint32_t type, int32_t mode) override;
    void Save(int32_t command) override;
    // Reads the file again; on failure the document is closed through the queue.
    void Revert() override;
    void SetTitle(const RString& title) override;
    void PrepareMenus() override;

    uint32_t GetFileType() const { return fileType_; }
    bool IsLandscape() const { return landscape_; }
    // Paper width and height, then the printable area's top, left, bottom and right.
    const int32_t* GetPaperSize() const { return paperSize_; }
    const int32_t* GetPrintableArea() const { return printableArea_; }
    bool WasPageSetupRead() const { return pageSetupRead_; }
    int32_t GetDocumentKind() const { return documentKind_; }
    void SetDocumentKind(int32_t kind) { documentKind_ = kind; }

    static uint32_t GetDefaultFileType();

protected:
    // Replaces the handler made at construction by one of a derived class, which takes
    // over the old handler's file specification.
    void ReplaceFileHandler(RFileHandler* handler);

private:
    // A known document type or '****' becomes the file's own; 35535 when it has none.
    static uint32_t ResolveType(RFileSpec* file, uint32_t type);

    RFileHandler* handler_ = nullptr;
    uint32_t fileType_;
    bool landscape_ = false;
    int32_t paperSize_[2] = {532 << 16, 730 << 16};
    int32_t printableArea_[4] = {10 << 16, 10 << 16, 720 << 16, 522 << 16};
    bool pageSetupRead_ = false;
    int32_t documentKind_ = 0;

    friend class RFileHandler;
};
