/*
 * Gives tests a bare primitive that can be cloned and given another renderer, and starts the
 * component layer with the renderers' extension installed first.
 */
#include "tests/scene/primitives/PrimTestSupport.h"

#include "components/ComponentInstance.h"
#include "scene/primitives/SceneObjectFamilies.h"

namespace prim_test {

TInstanciableBase* TTestPrim::Clone(int32_t mode) {
    auto copy = std::make_unique<TTestPrim>();
    CopyTo(mode, copy.get());
    copy->cloneMode = mode;
    return copy.release();
}

void TTestPrim::UseRenderer(TComponentInstance* renderer) {
    delete primitiveRenderer_;
    // The primitive owns the renderer it is given from here on.
    primitiveRenderer_ = renderer;
}

void PrimTest::StartWithRenderers() {
    const std::string path = InstallExtension(PrimRendererStandIn::kLibrary);
    StartUp(false, RegisterSceneObjectFamilies);
    renderers_.Open(path);
}

}  // namespace prim_test
