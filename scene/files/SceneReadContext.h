#pragma once
#include <cstdint>

// The state a scene read sets for everything read inside it: the registry's
// missing-component policy (the family default while a scene is read), the text
// conversion of the header's 'asci', the cameras-and-lights exclusion of 'clrt', the
// reading-done flag and the mark that some animation data was read. A read inside a read
// (a scene that a component or a shared data object reads while the outer file is read)
// gives the outer read its state back when it ends, however it ends; its animation data
// count as the outer file's. Only the outermost read leaves the policy at asking and the
// reading-done flag set; the conversion and the exclusion keep the last file's values.
class SceneReadScope {
public:
    SceneReadScope();
    ~SceneReadScope();
    SceneReadScope(const SceneReadScope&) = delete;
    SceneReadScope& operator=(const SceneReadScope&) = delete;

private:
    int16_t policy_;
    bool plainCharacters_;
    uint8_t camerasAndLightsExcluded_;
    uint8_t readingDone_;
    bool animationRead_;
};
