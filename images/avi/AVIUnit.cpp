/*
 * Connects the AVI movie and writer classes to the image application's makers; both factories test
 * for video support at the call, so installing may come before loading.
 */
#include "images/avi/AVIUnit.h"

#include "images/app/ImageLayerMakers.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/AVIMovieWriter.h"
#include "images/avi/VideoLibraries.h"

TMovieReference* NewAVIMovie() {
    return IsVideoSupportLoaded() ? new TAVIMovie : nullptr;
}

TMovieWriter* NewAVIMovieWriter() {
    return IsVideoSupportLoaded() ? new TAVIMovieWriter : nullptr;
}

void InstallAVIMovies() {
    ImageLayerMakers& makers = GetImageLayerMakers();
    makers.newAVIMovie = NewAVIMovie;
    makers.newAVIMovieWriter = NewAVIMovieWriter;
}
