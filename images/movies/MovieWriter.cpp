/*
 * Keeps the path, frame size and rate a movie was begun with, so that a flush can end the output
 * and begin it again from those values with resume set.
 */
#include "images/movies/MovieWriter.h"

#include "images/movies/MovieReference.h"

void TMovieWriter::Begin(const RString& path, int16_t width, int16_t height, int16_t frameRate,
                         bool) {
    path_.Assign(path);
    frameWidth_ = width;
    frameHeight_ = height;
    frameRate_ = frameRate;
}

void TMovieWriter::Flush() {
    End(false);
    // Begin assigns its path argument to path_, so it gets a copy rather than path_ itself.
    Begin(RString255(path_), frameWidth_, frameHeight_, frameRate_, true);
}

void TMovieWriter::GetFramePath(RString& path, int32_t) {
    path.Assign(path_);
}

void TMovieWriter::GetFileTypeRecord(FileTypeRecord& record, bool allTypes) const {
    CopyMovieFileTypeRecord(fileType_, record, allTypes);
}
