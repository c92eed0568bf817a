#pragma once
#include <cstdint>

class RObject;
class TImageMap;
class TSharedImage;
class TShElement;

// What shading asks of the layers above the scene model: the shading tools' preview
// renderer, the shader family's default element, the paint tools' canvas size, their
// map editor and the shader editor's view classes. Each hook's default answers as the
// program does without that layer; the layer assigns its own at start-up, a test assigns
// what it drives, and ResetShadingHooks puts the defaults back. They are a part of the
// scene model's hooks (SceneModelHooks), which ResetSceneModelHooks puts back as a whole.
struct ShadingHooks {
    // Renders the element's preview of the kind and answers the image that holds it: the
    // image given (the element's own, already private to it) or a new one, none when
    // nothing was rendered; validates the preview when the picture is done. May yield.
    // Default: none.
    TSharedImage* (*renderPreview)(TShElement* element, int32_t previewKind, TSharedImage* image);
    // A new element of the shader family's default kind, owned by the caller; written in
    // place of elements that older scene files cannot hold. Default: none.
    TShElement* (*newDefaultElement)();
    // The side in pixels of the square picture a new painted map gets. Default: 512.
    int32_t (*paintCanvasSize)();
    // Opens the map in the editor (the paint tools' view) in the mode. Default: nothing.
    void (*openMapEditor)(RObject* editor, TImageMap* map, int32_t mode);
    // Registers the shader editor's element view classes, once however often it is
    // called; the shader family calls it when it registers. Default: nothing.
    void (*registerElementEditorViews)();
    // The family's default object shader, which new primers receive; the family keeps
    // it. Default: none (not loaded).
    TShElement* (*defaultObjectShader)();
};

ShadingHooks& GetShadingHooks();
void ResetShadingHooks();
// The defaults that ResetShadingHooks puts back.
ShadingHooks DefaultShadingHooks();

// Queues on the application a command that cannot be undone and changes nothing and
// that, when performed, calls the function (when there is one) with the argument: work
// that a cooperative thread leaves for the program thread. Raises kFailCannotDoNow
// without an application.
void PostDeferredCall(void (*function)(void*), void* argument);
