#pragma once
#include <cstdint>

#include "images/documents/CommonDocument.h"

class ProgressTask;
class TMoviePlayerView;
class TMovieReference;
class TMovieWriter;

// A movie file opened in the image module: it owns its movie, shows it in a movie window
// (view 6004) with a player, and saves it in its own format through the movie's SaveAs or,
// once the save dialog's type names another movie format, frame by frame through a copy
// of that format's writer. Saving to one file (a movie, or a copy of a one-file movie) goes
// through the file handler's new file renamed over the target; a sequence's files are each
// written to a new file of their own, so the handler hands the target over directly.
class TMovieDocument : public TCommonDocument {
public:
    static constexpr uint32_t kClassSignature = 0x4D4F5644;  // 'MOVD'
    static constexpr int16_t kWindowTemplate = 6004;
    static constexpr uint32_t kPlayerIdentifier = 0x4D4F504C;         // 'MOPL'
    static constexpr uint32_t kMagnificationIdentifier = 0x4D41474E;  // 'MAGN'

    // Takes over the file specification and the movie (unopened until the file is read).
    TMovieDocument(RFileSpec* file, TMovieReference* movie);
    ~TMovieDocument() override;

    uint32_t GetClassSignature() override { return kClassSignature; }
    // Builds the window while the application shows document windows; -5 without the
    // template or its player.
    void MakeWindows(bool) override;
    void OpenWindows() override { MakeWindows(true); }
    void Open(bool keepClosed) override;
    void CloseDocument() override;
    void RemoveWindow(RWindow* window) override;
    bool OpensAsUntitled(uint32_t) override { return opensAsUntitled_ != 0; }
    virtual void SetOpensAsUntitled(bool untitled) { opensAsUntitled_ = untitled ? 1 : 0; }
    // Opens the movie at once.
    void ReadWholeDocument(RFileSpec* file, uint32_t type) override;
    void WriteWholeDocument(RFileSpec* file, uint32_t type) override;
    void DocumentSaved(const RString& name) override;
    void AddFileTypes(int32_t command, PointerList* list) override;
    bool AddsToRecentFiles(int32_t command, uint32_t type) override;
    void BeforeWrite(RFileSpec* file, int32_t command, bool copy, uint32_t type) override;
    int32_t SaveOptions(int32_t reason, int32_t command, const PointerList* types,
                        uint32_t type) override;
    bool CheckSaveName(int32_t request, const RString& path) override;
    void DeleteScratchFile() override;

    // Request 1 is the options button, 2 a type chosen; answers the button's state.
    int32_t SaveDialogHook(int32_t request, uint32_t type);
    // A new movie of the file's kind in place of the document's (-5 when no kind reads it).
    void ReopenMovie(const RString& path);

    TMovieReference* GetMovie() const { return movie_; }
    TMovieWriter* GetWriter() const { return writer_; }
    TMoviePlayerView* GetPlayer() const { return player_; }

private:
    // The frames of the movie written one by one through the writer.
    void WriteThroughWriter(RFileSpec& file, ProgressTask& progress);
    void ReplaceWriter(TMovieWriter* writer);
    int32_t CountFrames() const;
    // Whether the save goes to one file (not a sequence of them).
    bool SavesOneFile() const;

    TMovieReference* movie_;
    TMovieWriter* writer_ = nullptr;
    TMoviePlayerView* player_ = nullptr;
    RWindow* window_ = nullptr;
    uint8_t opensAsUntitled_ = 0;
};

// Installs the movie document's maker.
void InstallMovieDocuments();
