#pragma once
#include <initializer_list>
#include <memory>

class TComponentRegistry;

// The stand-in extensions of the scene's objects, and the component layer started as the
// 3D application starts it for its scenes: the animation kinds and the scene's object
// families registered, then the extension folder discovered. A test copies the libraries
// it needs into its extension folder first (AnimationTest::InstallExtension); every
// primitive needs the primitive renderers' library (PrimRendererStandIn::kLibrary).
inline constexpr const char* kTestPrimsLibrary = "TestPrims.so";        // 'sp  ', 'noth'
inline constexpr const char* kTestPrimsComLibrary = "TestPrimsCom.so";  // 'cprm'
inline constexpr const char* kTestCamerasLibrary = "TestCameras.so";    // 'coni', 'shap', 'bare'
inline constexpr const char* kTestLightsLibrary = "TestLights.so";        // lights and gels
inline constexpr const char* kTestLightsComLibrary = "TestLightsCom.so";  // 'clit', 'cgel'

void RegisterSceneFamilies(TComponentRegistry& registry);
std::unique_ptr<TComponentRegistry> StartSceneComponents();

// Installs each library through install(library), then starts the layer.
template <typename Install>
std::unique_ptr<TComponentRegistry> StartSceneStandIns(
    Install&& install, std::initializer_list<const char*> libraries) {
    for (const char* library : libraries) install(library);
    return StartSceneComponents();
}
