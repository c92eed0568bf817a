// The workspace reader over the fuzzer's bytes: as the 'wkmg' and 'ApWS' sections of the
// preferences, as a scene's 'wkmg' block and as a 'prwk' resource (a read stream that
// never reads past its data). A malformed text fails with a reader's code; what was read
// writes back out, and reads again to as many workspaces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/resources/ResourceStream.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/workspaces/RWorkspaceManager.h"
#include "framework/workspaces/WorkspaceNames.h"
#include "fuzz/FuzzSupport.h"

namespace {

const std::initializer_list<int16_t> kReaderCodes = {
    kFailGeneral,        kFailIO,
    kFailEndOfFile,      kFailStringTooLong,
    kFailStreamNoNumber, kFailStreamPosition,
    kFailStreamPastEnd,
};

void WriteBackAndReread(RWorkspaceManager& manager) {
    RMemoryStream out;
    PointerList& list = const_cast<PointerList&>(manager.GetUserList());
    manager.WriteSection(out, RWorkspaceManager::kUserSectionTag, list);
    const int32_t length = out.GetOffset();
    out.SetPosition(4, RStream::kFromStart);  // past the section's tag
    std::vector<uint8_t> text(static_cast<size_t>(length - 4) + 1, 0);
    out.Read(text.data(), length - 4);
    RWorkspaceManager again(RWorkspaceManager::kTemporaryMenu);
    RMemoryStream in(text.data(), length - 4, RStream::kReadable);
    again.ReadSection(RWorkspaceManager::kUserSectionTag, in);
    if (again.GetUserList().Count() != list.Count()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0 || size > 1 << 18) return 0;
    std::vector<uint8_t> data(bytes, bytes + size);
    const auto length = static_cast<int32_t>(size);
    TaggedText::ResetSettings(true);
    for (uint32_t tag :
         {RWorkspaceManager::kUserSectionTag, RWorkspaceManager::kBuiltInSectionTag}) {
        RWorkspaceManager manager(RWorkspaceManager::kTemporaryMenu);
        bool read = false;
        Guarded(kReaderCodes, [&] {
            RMemoryStream stream(data.data(), length, RStream::kReadable);
            manager.ReadSection(tag, stream);
            read = true;
        });
        if (read && tag == RWorkspaceManager::kUserSectionTag) {
            WorkspaceNames::StripPlatformPrefixes(const_cast<PointerList&>(manager.GetUserList()));
            Guarded({}, [&] { WriteBackAndReread(manager); });
        }
    }
    Guarded(kReaderCodes, [&] {
        RMemoryStream stream(data.data(), length, RStream::kReadable);
        FreeWorkspaceRecord(ReadWorkspaceManager(stream));
    });
    Guarded(kReaderCodes, [&] {
        RWorkspaceManager manager(RWorkspaceManager::kTemporaryMenu);
        RReadStream stream(data.data(), length);
        manager.ReadFrom(stream);
    });
    return 0;
}
