/*
 * Keys a movie map to run at the movie's own speed, and offers this and map creation to extensions
 * through RunHostEntry. InitRotoscope works out the times of the first and last frame and lends
 * the object a temporary time manager; KeyAt moves that manager to each time and stores the movie
 * time there.
 */
#include "scene/maps/MapHostEntries.h"

#include <memory>

#include "components/ComponentInstance.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "images/movies/MovieReference.h"
#include "scene/animation/TimeManager.h"
#include "scene/maps/MovieMap.h"

namespace {

constexpr int64_t kTicksPerSecond = 1800;
constexpr int16_t kMapTimeParam = 1;

// Sets the parameter at the scene time, which makes a key of it.
void KeyAt(TComponentInstance* manager, TTimeBased& object, TMovieMap& map, int16_t param,
           int32_t* value, int64_t sceneTime, int32_t movieTime) {
    TimeManager::SetTime(manager, static_cast<int32_t>(sceneTime));
    // Without a value the map's own time is keyed through SetTime; otherwise the value is written
    // before its parameter is marked.
    if (value == nullptr) return map.SetTime(movieTime);
    *value = movieTime;
    object.MarkModified(param);
}

}  // namespace

void InitRotoscope(TTimeBased* object, TMovieMap* map, int16_t param, int32_t* value) {
    if (map == nullptr) return;
    if (object == nullptr || value == nullptr) {
        object = &map->GetTimeBased();
        param = kMapTimeParam;
        value = nullptr;
    }
    object->EnsureData(true);
    TMovieReference* movie = map->GetMovie();
    if (movie == nullptr) return;
    const int64_t start = movie->GetStartTime();
    const int64_t scale = movie->GetTimeScale();
    const int64_t rate = movie->GetFrameRate();
    if (scale <= 0 || rate <= 0) return;
    // With 1200 units at scale 600 and rate 10 there are 20 frames. The last starts at unit 1140,
    // keyed 3420 ticks in.
    const int64_t frames = (movie->GetEndTime() - start) * rate / scale;
    const int64_t lastOffset = frames > 0 ? scale * (frames - 1) / rate : 0;
    // KeyAt writes through value, so its content is kept for the end.
    const int32_t saved = value != nullptr ? *value : 0;
    std::unique_ptr<TComponentInstance> manager(NewTimeManager());
    object->SetTimeManager(manager.get());
    // Scene ticks from movie units in whole numbers: a rounded rate per unit would put the
    // last key a tick early, inside the frame before.
    KeyAt(manager.get(), *object, *map, param, value, start * kTicksPerSecond / scale,
          static_cast<int32_t>(start));
    KeyAt(manager.get(), *object, *map, param, value,
          (start + lastOffset) * kTicksPerSecond / scale, static_cast<int32_t>(start + lastOffset));
    if (value != nullptr) *value = saved;
    // Detached before the local manager is destroyed, so the object keeps no pointer to it.
    object->SetTimeManager(nullptr);
}

extern "C" TImageMap* JXXMapNew() {
    // Stays null unless the construction completes.
    TImageMap* map = nullptr;
    RunHostEntry([&] { map = new TImageMap; });
    return map;
}

extern "C" void ZTXInitRotoscope(TTimeBased* object, TMovieMap* map, int16_t param,
                                 int32_t* value) {
    RunHostEntry([&] { InitRotoscope(object, map, param, value); });
}
