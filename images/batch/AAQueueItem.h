#pragma once
#include <cstdint>

#include "images/batch/BatchSettings.h"
#include "images/batch/QueueItem.h"
#include "images/enhance/EnhanceSettings.h"

class TAAQueueBehavior;
class TImageDocument;

// The job of the batch enhancement tool: opens one image file as a batch image document,
// enhances it (easy enhancing, mode 0; the job's settings, mode 1) or filters it (mode 2),
// and saves it beside the source under the document's title, in the source's format or
// through the chosen format plug-in. The document is closed in every case once the job
// has unwound. The job owns its settings, handles included: copying settings copies them.
class TAAQueueItem : public TQueueItem {
public:
    enum Mode : int32_t { kEasyEnhance = 0, kEnhance = 1, kFilter = 2 };

    TAAQueueItem(const char* name, RFileSpec* file, QueueState* queue, TAAQueueBehavior* behavior);
    ~TAAQueueItem() override;

    void Run() override;
    // Asks the document at work to stop; the worker goes on.
    void Abort() override;
    void EditSettings() override;
    void CopySettingsFrom(TQueueItem& other) override;

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    EnhanceSettings& GetEnhanceSettings() { return enhance_; }
    FilterSettings& GetFilterSettings() { return filter_; }
    SaveSettings& GetSaveSettings() { return save_; }
    TAAQueueBehavior* GetBehavior() const { return behavior_; }
    // Takes over the handles (the old ones are freed when different).
    void SetFilterParameters(PlugInHandle parameters);
    void SetSaveOptions(PlugInHandle options);

private:
    void Process(TImageDocument& document);
    void Enhance(TImageDocument& document);
    void Save(TImageDocument& document);
    // Yields until the document's operation has ended; its failure is raised.
    void WaitFor(TImageDocument& document);

    int32_t mode_ = kEasyEnhance;
    EnhanceSettings enhance_;
    FilterSettings filter_;
    SaveSettings save_;
    TImageDocument* document_ = nullptr;
    TAAQueueBehavior* behavior_;
};

// The width or height of a resampled image: the size times the ratio of the resolutions
// (16.16, the ratio taken first), truncated to whole pixels.
int16_t ResampledSize(int16_t size, int32_t from, int32_t to);
