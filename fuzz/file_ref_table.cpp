#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "fuzz/FuzzSupport.h"
#include "images/TileCache.h"
#include "platform/palette/ScreenPalette.h"
#include "scene/files/FileRefTable.h"
#include "scene/maps/MapStartup.h"
#include "scene/maps/MovieMap.h"

// A file of map references and 'TABL' blocks in any order, as scene files hold them: the
// table, its kinds, entries, identities and data blocks, and the references all come from
// the input. Every map that a reference answers is the reader's to free.
namespace {

constexpr std::initializer_list<int16_t> kExpected = {-1, -5, -7, -36, -39, -108, 17001};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        InitScreenGraphics();
        StartSceneMaps();
        return true;
    }();
    (void)ready;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty()) return 0;
    TaggedText::ResetSettings(true);
    RMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()), RStream::kReadable);
    TFileRefTable& table = GetFileRefTable();
    RString255 name;
    name.AssignNulTerminated("C:\\fuzz.scn");
    table.BeginRead(stream, name);
    std::set<TImageMap*> maps;
    Guarded(kExpected, [&] {
        char token[TaggedText::kTokenBufferSize];
        while (TaggedText::ReadToken(stream, token, false) == 0) {
            if (TaggedText::TokenToTag(token) == TFileRefTable::kTableTag)
                table.ReadTable(stream);
            else
                maps.insert(ReadMapReference(stream));
        }
    });
    table.EndRead(stream, false);
    for (TImageMap* map : maps) delete map;
    return 0;
}
