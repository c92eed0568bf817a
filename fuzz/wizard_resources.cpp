// The wizard's readers over a resource file of the fuzzer's bytes: every step list, choice
// page, data page and more-information text the file holds (the first few of each type).
// A malformed record may raise -39 and nothing else; nothing is read past a resource.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/wizards/WizardResources.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::initializer_list<int16_t> kExpected = {kFailEndOfFile};
constexpr int32_t kMostVisited = 8;
constexpr uint32_t kTypes[] = {kStepListType, kChoicePageType, kDataPageType, kMoreInfoType};

void ReadRecord(RResourceFile* file, uint32_t type, int16_t id) {
    Guarded(kExpected, [&] {
        if (type == kStepListType) {
            WizardStepList list;
            ReadStepList(file, id, &list);
            for (const WizardStep& step : list.steps) step.EntryFor(1);
        } else if (type == kChoicePageType) {
            ChoicePage page;
            ReadChoicePage(file, id, &page);
        } else if (type == kDataPageType) {
            DataPage page;
            ReadDataPage(file, id, &page);
        } else {
            std::unique_ptr<RResourceStream> text(OpenMoreInfo(file, id));
        }
    });
}

void VisitFile(const char* path) {
    RResourceFile* file = nullptr;
    Guarded(kExpected, [&] { file = OpenResourceFile(path); });
    if (file == nullptr) return;
    SetCurrentResourceFile(file);
    for (uint32_t type : kTypes) {
        int32_t count = 0;
        Guarded(kExpected, [&] { count = CountResources(type); });
        for (int32_t index = 1; index <= count && index <= kMostVisited; ++index) {
            int16_t id = 0;
            bool found = false;
            Guarded(kExpected, [&] {
                std::unique_ptr<RResourceHandle> handle(GetIndexedResource(type, index));
                found = handle != nullptr;
                if (found) id = handle->id;
            });
            if (found) ReadRecord(file, type, id);
        }
    }
    CloseResourceFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VisitFile(InputAsFile(data, size));
    return 0;
}
