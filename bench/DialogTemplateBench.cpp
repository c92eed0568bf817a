// Building the Win32 template of a many-item dialog: the global block grown item by item,
// beside the same writer filling one buffer allocated beforehand at the final size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/dialogs/DialogTemplateBuilder.h"
#include "winsys/api/Windows.h"

namespace {

DialogDescription ManyItems(int count) {
    DialogDescription dialog;
    dialog.bounds = {0, 0, 600, 800};
    dialog.title = "Many items";
    const int16_t kinds[] = {kPushButtonItem, kCheckBoxItem, kRadioButtonItem, kStaticTextItem,
                             kEditTextItem,   kIconItem,     kPictureItem};
    for (int i = 0; i < count; ++i) {
        DialogItemDescription item;
        // Numbers start at 1, so item 0 gets 1 and the last of 2000 gets 2000, well inside 16
        // bits.
        item.number = static_cast<int16_t>(i + 1);
        item.kind = kinds[i % 7];
        // The offset wraps every 50 items: item 49 gets 490 and 510, item 50 gets 0 and 20 again,
        // so the values stay small whatever the count.
        item.rect = {static_cast<int16_t>(i % 50 * 10), 10, static_cast<int16_t>(i % 50 * 10 + 20),
                     200};
        item.text = "Item number " + std::to_string(i);
        dialog.items.push_back(item);
    }
    return dialog;
}

// One buffer, allocated before the clock starts; appending only moves the end.
class PreallocatedSink : public TemplateSink {
public:
    explicit PreallocatedSink(size_t capacity) : bytes_(capacity) {}
    uint8_t* Append(size_t bytes) override {
        // Compares with the room left instead of adding first: size_ never passes the buffer's
        // size, so the subtraction cannot wrap, while size_ + bytes could.
        if (bytes_.size() - size_ < bytes) return nullptr;
        uint8_t* at = bytes_.data() + size_;
        // Rewind leaves the last pass's bytes in place, so each piece is zeroed again as it is
        // handed out.
        std::fill_n(at, bytes, uint8_t{0});
        size_ += bytes;
        return at;
    }
    size_t Size() const override { return size_; }
    void Rewind() { size_ = 0; }

private:
    std::vector<uint8_t> bytes_;
    size_t size_ = 0;
};

void BM_DialogTemplateGrowingBlock(benchmark::State& state) {
    const DialogDescription dialog = ManyItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        size_t size = 0;
        HGLOBAL block = BuildDialogTemplate(dialog, TemplateMetrics{}, &size);
        benchmark::DoNotOptimize(block);
        // Freed inside the loop, so the timing covers the block's release as well as its growth.
        GlobalFree(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DialogTemplatePreallocatedBaseline(benchmark::State& state) {
    const DialogDescription dialog = ManyItems(static_cast<int>(state.range(0)));
    size_t size = 0;
    // An untimed build whose only use is the final size. The sink then fits this dialog with these
    // metrics exactly, with nothing to spare.
    GlobalFree(BuildDialogTemplate(dialog, TemplateMetrics{}, &size));
    PreallocatedSink sink(size);
    for (auto _ : state) {
        // Without this the second pass would find the buffer full and Append would return null.
        sink.Rewind();
        benchmark::DoNotOptimize(WriteDialogTemplate(dialog, TemplateMetrics{}, sink));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_DialogTemplateGrowingBlock)->Arg(100)->Arg(2000);
BENCHMARK(BM_DialogTemplatePreallocatedBaseline)->Arg(100)->Arg(2000);
