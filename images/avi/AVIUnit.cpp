#include "images/avi/AVIUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "images/app/ImageLayerMakers.h"
#include "images/avi/AVIMovie.h"
#include "images/avi/AVIMovieControllerView.h"
#include "images/avi/AVIMovieWriter.h"
#include "images/avi/VideoLibraries.h"

REGISTER_CLASS(TAVIMovieControllerView)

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
