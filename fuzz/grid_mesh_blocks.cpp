// A polygon mesh ('po  ') or patch mesh ('pa  ') block in tagged text, as a scene file
// stores it, made by the master factory and read; the read warning's alert goes on or stops
// by the input's first byte. Whatever reads writes a block that reads back into a fresh
// master of the kind and writes the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/hooks/FoundationHooks.h"
#include "fuzz/FuzzSceneStandIns.h"
#include "fuzz/FuzzSupport.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/primitives/PatchMesh.h"
#include "scene/primitives/PolygonMesh.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {
    -1, -5, -7, -36, -39, -108, 17001, 32000, kFailReadRefused};
// Writing a grid takes a line a point: larger grids are read, not written back.
constexpr int32_t kMostPointsWritten = 100000;

int16_t gAlertAnswer = 1;

void SetUpOnce() {
    StartFuzzSceneStandIns("fuzz-grids", {"PrimRenderer.so", "PrimRenderer.DTA"});
    GetFoundationHooks().alerts.showAlertWithParams = [](int16_t, std::string_view,
                                                         std::string_view, std::string_view,
                                                         bool) { return gAlertAnswer; };
}

// The grid mesh of the block's tag, read from its text; none for other tags.
std::unique_ptr<TGridMeshBase> ReadMesh(RStream& stream) {
    uint32_t kind = 0;
    if (TaggedText::ReadTagToken(stream, kind) != TaggedText::TokenKind::kWord) return nullptr;
    if (kind != TPolygonMesh::kKind && kind != TPatchMesh::kKind) return nullptr;
    std::unique_ptr<TGridMeshBase> mesh(static_cast<TGridMeshBase*>(CreateMasterByKind(kind)));
    if (mesh != nullptr) mesh->ReadFrom(stream);
    return mesh;
}

std::string Written(TGridMeshBase& mesh) {
    return WrittenText([&](RMemoryStream& out) { mesh.WriteTo(out); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetUpOnce();
    gAlertAnswer = (data[0] & 1) != 0 ? 2 : 1;
    FuzzText text(data + 1, size - 1);
    std::unique_ptr<TGridMeshBase> mesh;
    Guarded(kExpected, [&] { mesh = ReadMesh(text.Stream()); });
    if (mesh == nullptr || mesh->CountPoints() > kMostPointsWritten) return 0;
    // Every point is inside the grid: the accessors reach the last one.
    if (mesh->HasPoints() && mesh->PointAt(mesh->GetCellsU(), mesh->GetCellsV(), 0, 0) == nullptr)
        std::abort();
    std::string block = Written(*mesh);
    RMemoryStream stream(reinterpret_cast<uint8_t*>(block.data()),
                         static_cast<int32_t>(block.size()), RStream::kReadable);
    std::unique_ptr<TGridMeshBase> again;
    {
        CatchFrame frame;
        again = ReadMesh(stream);
    }
    if (again == nullptr || Written(*again) != block) std::abort();
    return 0;
}
