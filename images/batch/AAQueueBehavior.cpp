/*
 * Supplies the batch queue with its file types and jobs, and installs the queue in the
 * application. Both plug-in lists are drawn from the application's format plug-ins: those that
 * read become file types for choosing files, those that write are kept in writers_ for the jobs.
 */
#include "images/batch/AAQueueBehavior.h"

#include <memory>

#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/objects/ClassRegistry.h"
#include "images/app/ImageApplication.h"
#include "images/app/ImageLayerMakers.h"
#include "images/batch/AAQueueItem.h"
#include "images/batch/TevSettingsDialog.h"
#include "images/plugins/PlugInRecord.h"

REGISTER_CLASS(TAAQueueBehavior)

namespace {

RBehavior* NewBatchEnhancement() {
    return new TAAQueueBehavior;
}

}  // namespace

TAAQueueBehavior::TAAQueueBehavior() {
    RegisterTevSettingsClasses();
}

// Rebuilds the list from nothing, so repeated calls add no duplicates, and without an application
// it stays empty. The entries are the application's own records, not copies.
void TAAQueueBehavior::RefreshWritingFormats() {
    writers_.Clear();
    TImageApplication* application = GetImageApplication();
    if (application == nullptr) return;
    PointerList& formats = application->GetFormatPlugIns();
    // PointerList counts from 1, so the last index is Count() itself.
    for (int32_t i = 1; i <= formats.Count(); ++i) {
        auto* format = static_cast<PlugInRecord*>(formats.At(i));
        if (format->CanWrite()) writers_.Append(format);
    }
}

// The writing formats are refreshed first, so they are brought up to date even when types is null.
void TAAQueueBehavior::AddFileTypes(PointerList* types) {
    RefreshWritingFormats();
    TImageApplication* application = GetImageApplication();
    if (application == nullptr || types == nullptr) return;
    PointerList& formats = application->GetFormatPlugIns();
    for (int32_t i = 1; i <= formats.Count(); ++i) {
        auto* format = static_cast<PlugInRecord*>(formats.At(i));
        if (!format->CanRead()) continue;
        auto record = std::make_unique<FileTypeRecord>();
        format->FillFileTypeRecord(*record, false);
        // A format without extensions adds no file type; the unique_ptr frees its record.
        if (record->CountExtensions() == 0) continue;
        types->Append(record.release());
    }
}

TQueueItem* TAAQueueBehavior::MakeItem(RFileSpec* file, bool) {
    RString255 path;
    file->GetFullPath(path);
    return new TAAQueueItem(path.GetBuffer(), file, &GetQueue(), this);
}

void InstallBatchQueue() {
    GetImageLayerMakers().newBatchEnhancement = NewBatchEnhancement;
    RegisterClassId("TQueueBehavior", 0x71626876);      // 'qbhv'
    RegisterClassId("TAAQueueBehavior", 0x61716268);    // 'aqbh'
    RegisterClassId("TBatchQueueWindow", 0x62717764);   // 'bqwd'
    RegisterClassId("TQueueListView", 0x716C7374);      // 'qlst'
    RegisterClassId("TQueueView", 0x71766965);          // 'qvie'
    RegisterTevSettingsClasses();
}
