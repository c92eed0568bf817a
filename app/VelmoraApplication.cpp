#include "app/VelmoraApplication.h"

#include "components/ComponentRegistry.h"
#include "components/ComponentStartup.h"
#include "components/ComponentView.h"
#include "components/IteratorHostEntries.h"
#include "components/X3DIOFamilies.h"
#include "images/avi/AVIUnit.h"
#include "images/batch/AAQueueBehavior.h"
#include "images/documents/ImageDocumentUnit.h"
#include "images/movies/ImageSequenceUnit.h"
#include "images/movies/MovieDocument.h"
#include "images/movies/MovieViewsUnit.h"
#include "render/RenderUnit.h"
#include "render/effects/RenderFamilies.h"
#include "scene/animation/AnimationKinds.h"
#include "scene/links/IKSolver.h"
#include "scene/primitives/SceneObjectFamilies.h"
#include "scene/shading/ShaderFamily.h"

namespace {

// In the order of the 3D application's start-up.
void RegisterProgramFamilies(TComponentRegistry& registry) {
    RegisterX3DIOFamilies(registry);
    RegisterAnimationKinds(registry);
    RegisterShaderFamily(registry);
    RegisterSceneObjectFamilies(registry);
    RegisterRenderFamilies(registry);
}

}  // namespace

VelmoraApplication::VelmoraApplication() {
    UseMenuLayout();
    // An image document without an image has nothing to show: none opens at start.
    SetOpensUntitledAtStart(false);
}

VelmoraApplication::~VelmoraApplication() = default;

void VelmoraApplication::InitApplication(uint32_t mainFileType, uint32_t signature) {
    // The makers are filled before start-up, which may open a file given to the program.
    InstallImageDocuments();
    InstallImageSequences();
    InstallMovieDocuments();
    InitMovieViewsUnit();
    InitRenderUnit();
    InstallAVIMovies();
    InstallBatchQueue();
    InitComponentViewUnit();
    // Discovery walks the Extensions folder through the program's file types, which the
    // framework's part of the start-up registers again later.
    RebuildDocumentFileTypes();
    components_ = StartComponentLayer({AddIteratorHostEntries, RegisterProgramFamilies});
    // After discovery, so that a default shader may name an extension's element.
    LoadDefaultShaders();
    TImageApplication::InitApplication(mainFileType, signature);
    InstallBatchEnhancement();
}

void VelmoraApplication::Free() {
    // The base deletes this object.
    std::unique_ptr<TComponentRegistry> components = std::move(components_);
    TImageApplication::Free();
    FreeDefaultShaders();
    ResetInverseKinematics();
    if (components != nullptr) StopComponentLayer(std::move(components));
}

int32_t VelmoraApplication::GetDocumentKindForFile(int32_t kind, RFileSpec* file) {
    constexpr int32_t kOpenKind = 20;
    constexpr int32_t kImageFileKind = 21;
    return kind == kOpenKind ? kImageFileKind
                             : TImageApplication::GetDocumentKindForFile(kind, file);
}

REntryApplication* NewVelmoraApplication() {
    return new VelmoraApplication;
}
