#pragma once
#include <cstdint>

class PlugInRecord;
class RBehavior;
class RCommandBase;
class RDocument;
class RFileSpec;
class TImageApplication;
class TMovieReference;
class TMovieWriter;

// What the image application makes through the layers that come after it: each maker is
// installed by the layer that builds the class and stays null until then. Without the
// document makers an open request of their kind raises 35527; without the movie makers
// the movie lists stay empty; without the batch behaviour or the acquire command those
// steps are skipped.
struct ImageLayerMakers {
    // A new image document for the file (null: empty) read by the format plug-in (null
    // for an empty one); batch for the batch enhancement tool's request.
    RDocument* (*newImageDocument)(RFileSpec* file, PlugInRecord* format, bool batch) = nullptr;
    // A new movie document for the file, taking over the movie.
    RDocument* (*newMovieDocument)(RFileSpec* file, TMovieReference* movie) = nullptr;
    // The AVI kind and writer; null when the video libraries are absent.
    TMovieReference* (*newAVIMovie)() = nullptr;
    TMovieWriter* (*newAVIMovieWriter)() = nullptr;
    // The image-sequence kind and writer of a format plug-in that reads, writes and
    // writes RGB.
    TMovieReference* (*newImageSequenceMovie)(const PlugInRecord& format) = nullptr;
    TMovieWriter* (*newImageSequenceWriter)(const PlugInRecord& format) = nullptr;
    RBehavior* (*newBatchEnhancement)() = nullptr;
    RCommandBase* (*newAcquireCommand)(TImageApplication& application) = nullptr;
    // Makes the document's windows and acquires an image into it with the plug-in.
    void (*acquireImage)(RDocument* document, PlugInRecord& plugIn) = nullptr;
};

ImageLayerMakers& GetImageLayerMakers();
void ResetImageLayerMakers();

// The part of the image and movie documents that the quit command asks: whether the
// document runs an operation, and a request to stop it.
class TBusyDocument {
public:
    virtual ~TBusyDocument() = default;
    virtual bool IsBusy() = 0;
    virtual void RequestCancel() = 0;
};
