/*
 * Ties the scene's maps to the layers below through hooks that those layers call. Starting
 * installs the map factory, the external image reader and an unregister hook that goes to the
 * file-reference table, then registers a maker for each kind of shared object. Stopping clears or
 * restores the hooks and destroys the table. gSavedUnregister carries the earlier hook from the
 * start to the stop.
 */
#include "scene/maps/MapStartup.h"

#include "components/ParamMapObjects.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "images/movies/MovieReference.h"
#include "images/plugins/FormatRunners.h"
#include "scene/files/FileRefTable.h"
#include "scene/maps/MovieMap.h"

namespace {

constexpr uint32_t kImageMapValue = FourCharCode("mptr");
constexpr uint32_t kMovieKind = FourCharCode("MOVI");

// Null means that no earlier hook is being kept.
void (*gSavedUnregister)(void*) = nullptr;

TImageMap* AsMap(void* map) {
    return static_cast<TImageMap*>(map);
}

const ParamMapFactory kMapFactory = {
    [](uint32_t valueType) -> void* {
        // 'mvtr' is not tested by name: every value type other than 'mptr' gives a movie map.
        if (valueType == kImageMapValue) return new TImageMap;
        return new TMovieMap;
    },
    [](void* map, RStream& stream) { AsMap(map)->ReadFrom(stream); },
    [](void* map, RStream& stream, uint32_t tag) { AsMap(map)->WriteTagged(stream, tag); },
    [](void* map, int32_t mode) -> void* { return AsMap(map)->CloneMap(mode); },
    [](void* target, void* source, int32_t mode) { AsMap(target)->CopyFrom(*AsMap(source), mode); },
    [](void* map) { delete AsMap(map); },
    [](void* map) -> TTimeBased* { return &AsMap(map)->GetTimeBased(); },
};

// False when there is no application or no format matches the file's extension. The image's own
// cache is preferred, and the application's serves only an image that has none.
bool ReadImageFile(TPersistentImage& image, RFileSpec& file) {
    TImageApplication* application = GetImageApplication();
    if (application == nullptr) return false;
    PlugInRecord* format = application->FindFormatByExtension(file);
    if (format == nullptr) return false;
    RString255 path;
    file.GetFullPath(path);
    TileCache* cache = image.GetCache() != nullptr ? image.GetCache() : application->GetTileCache();
    OpenWithFormatPlugIn(*format, image, cache, path.GetBuffer(), {});
    return true;
}

// Registered only after MakesMovies found the maker present, so the pointer is not tested again
// here.
RStreamable* NewMovie() {
    return GetImageLayerMakers().newAVIMovie();
}

// A maker that is present may still answer null, so one movie is made and deleted at once just to
// find out.
bool MakesMovies() {
    ImageLayerMakers& makers = GetImageLayerMakers();
    if (makers.newAVIMovie == nullptr) return false;
    TMovieReference* movie = makers.newAVIMovie();
    delete movie;
    return movie != nullptr;
}

}  // namespace

void StartSceneMaps() {
    SetParamMapFactory(&kMapFactory);
    // A start that follows another without a stop keeps the hook already saved, since saving again
    // would store the lambda below in its place.
    if (gSavedUnregister == nullptr)
        gSavedUnregister = GetFoundationHooks().scene.unregisterFileRef;
    GetFoundationHooks().scene.unregisterFileRef = [](void* item) {
        GetFileRefTable().ForgetObject(item);
    };
    SetExternalImageReader(ReadImageFile);
    TFileRefTable& table = GetFileRefTable();
    if (MakesMovies()) table.RegisterKind(kMovieKind, NewMovie);
    table.RegisterKind(TImageMap::kTypeCode,
                       [] { return static_cast<RStreamable*>(new TImageMap); });
    table.RegisterKind(TMovieMap::kTypeCode,
                       [] { return static_cast<RStreamable*>(new TMovieMap); });
}

void StopSceneMaps() {
    SetParamMapFactory(nullptr);
    // Comes before the table is destroyed, because the hook installed at the start reaches into
    // that table.
    if (gSavedUnregister != nullptr)
        GetFoundationHooks().scene.unregisterFileRef = gSavedUnregister;
    gSavedUnregister = nullptr;
    SetExternalImageReader(nullptr);
    DestroyFileRefTable();
}
