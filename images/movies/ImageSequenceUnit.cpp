/*
 * Fills two slots of the shared image-layer makers with factories that return a new heap object
 * built from the format record they are given, so code holding only the makers can create sequence
 * movies and writers.
 */
#include "images/movies/ImageSequenceUnit.h"

#include "foundation/objects/ClassRegistry.h"
#include "images/app/ImageLayerMakers.h"
#include "images/movies/ImageSequenceMovie.h"
#include "images/movies/ImageSequenceWriter.h"
#include "images/movies/SeqMovieOptionsDialog.h"

REGISTER_CLASS(TSeqMovieOptionsDialog)

namespace {

TMovieReference* NewImageSequenceMovie(const PlugInRecord& format) {
    return new TImageSequenceMovie(format);
}

TMovieWriter* NewImageSequenceWriter(const PlugInRecord& format) {
    return new TImageSequenceWriter(format);
}

}  // namespace

void InstallImageSequences() {
    ImageLayerMakers& makers = GetImageLayerMakers();
    makers.newImageSequenceMovie = NewImageSequenceMovie;
    makers.newImageSequenceWriter = NewImageSequenceWriter;
}
