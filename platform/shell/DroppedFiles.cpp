/*
 * Turns files dropped on the program into open requests. The paths are read into file specs first
 * and the drop handle is then released, so nothing after that may use it. The specs are grouped by
 * document kind and file type, and each group is posted through the application's hooks.
 */
#include "platform/shell/DroppedFiles.h"

#include <algorithm>
#include <string>

#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "platform/entry/WinMain.h"

namespace {

constexpr UINT kMaxDroppedPath = 256;
constexpr UINT kCountFiles = 0xFFFFFFFF;

std::vector<RFileSpec*> ReadDroppedFiles(HDROP drop) {
    std::vector<RFileSpec*> files;
    UINT count = DragQueryFileA(drop, kCountFiles, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call answers the path's length less its terminator, so the buffer
        // below is one character longer.
        UINT length = DragQueryFileA(drop, i, nullptr, 0);
        // A refused path drops only that file; the rest of the drop still opens.
        if (length == 0 || length > kMaxDroppedPath) continue;
        std::string path(length + 1, '\0');
        DragQueryFileA(drop, i, path.data(), length + 1);
        if (RFileSpec* file = NewFileSpecOfPath(path.c_str())) files.push_back(file);
    }
    return files;
}

}  // namespace

std::vector<DroppedFileGroup> GroupDroppedFiles(const std::vector<RFileSpec*>& files) {
    std::vector<int32_t> kinds;
    std::vector<DroppedFileGroup> byKindAndType;
    for (RFileSpec* file : files) {
        int32_t kind = GetFoundationHooks().shell.getOpenKind(file);
        uint32_t type = 0;
        file->GetFileType(type);
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
        auto group = std::find_if(byKindAndType.begin(), byKindAndType.end(),
                                  [&](auto& g) { return g.kind == kind && g.type == type; });
        if (group == byKindAndType.end())
            group = byKindAndType.insert(byKindAndType.end(), DroppedFileGroup{kind, type, {}});
        group->files.push_back(file);
    }
    std::vector<DroppedFileGroup> groups;
    // Files of kinds 1, 2, 1 with types a, b, c form groups a, b, c; this pass puts them out as a,
    // c, b. Each kind is listed once, so no group is moved twice.
    for (int32_t kind : kinds)
        for (DroppedFileGroup& group : byKindAndType)
            if (group.kind == kind) groups.push_back(std::move(group));
    return groups;
}

void PostDroppedFiles(HDROP drop) {
    std::vector<RFileSpec*> files = ReadDroppedFiles(drop);
    DragFinish(drop);
    for (DroppedFileGroup& group : GroupDroppedFiles(files))
        GetFoundationHooks().shell.postOpenDocuments(group.kind, group.files, group.type);
}
