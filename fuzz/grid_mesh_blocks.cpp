// A polygon mesh ('po  ') or patch mesh ('pa  ') block in tagged text, as a scene file
// stores it, made by the master factory and read; the read warning's alert goes on or stops
// by the input's first byte. Whatever reads writes a block that reads back into a fresh
// master of the kind and writes the same text again.
//
// Every pass over a grid of the largest size takes tens of seconds under the fuzzer's
// instrumentation, so the meshes made here pass on only the cell counts whose grid stays
// within kMostPoints (negative counts too, for their failure) and skip the others; the
// sizes up to the limit are the unit tests'.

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
constexpr int64_t kMostPoints = 100000;

template <typename Mesh>
class BoundedMesh final : public Mesh {
public:
    void ReadTag(uint32_t tag, RStream& stream) override {
        if (tag == TGridMeshBase::kCellsUTag || tag == TGridMeshBase::kCellsVTag) {
            const int32_t start = stream.GetPosition();
            const int64_t count = TaggedText::GetLong(stream);
            int64_t& own = tag == TGridMeshBase::kCellsUTag ? nu_ : nv_;
            const int64_t other = tag == TGridMeshBase::kCellsUTag ? nv_ : nu_;
            const int64_t step = this->GetStep();
            if (count > kMostPoints || (step * count + 1) * (step * other + 1) > kMostPoints)
                return;
            own = count;
            stream.SetPosition(start, RStream::kFromStart);
        }
        Mesh::ReadTag(tag, stream);
    }

private:
    int64_t nu_ = 0;
    int64_t nv_ = 0;
};

template <typename Mesh>
TInstanciableBase* NewBoundedMesh(uint32_t) {
    return new BoundedMesh<Mesh>;
}

int16_t gAlertAnswer = 1;

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    StartFuzzSceneStandIns("fuzz-grids", {"PrimRenderer.so", "PrimRenderer.DTA"});
    RegisterMasterKind(TPolygonMesh::kKind, NewBoundedMesh<TPolygonMesh>);
    RegisterMasterKind(TPatchMesh::kKind, NewBoundedMesh<TPatchMesh>);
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
    if (mesh == nullptr) return 0;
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
