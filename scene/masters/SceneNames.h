#pragma once
#include <cstdint>

class RString;

// The counters a scene makes default names from ('nxtL', 'nxtC', 'nxtG', 'nxtO'): each
// holds the last number used. A new name takes the next number after the kind's text.
struct TSceneCounters {
    int32_t light = 0;
    int32_t camera = 0;
    int32_t group = 0;
    // Kept and stored with the scene; no default name uses it.
    int32_t object = 0;

    void MakeNewCameraName(RString& name) { MakeName(name, kCameraItem, camera); }
    void MakeNewLightName(RString& name) { MakeName(name, kLightItem, light); }
    void MakeNewGroupName(RString& name) { MakeName(name, kGroupItem, group); }

private:
    static constexpr int32_t kCameraItem = 2;
    static constexpr int32_t kLightItem = 3;
    static constexpr int32_t kGroupItem = 4;

    static void MakeName(RString& name, int32_t item, int32_t& counter);
};

// The name of a scene's root group.
void MakeUniverseName(RString& name);
