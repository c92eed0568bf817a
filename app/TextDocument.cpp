/*
 * Carries a file's bytes from the stream to the text pages and back unchanged, with content_ as
 * the single copy that reading fills, ShowContent hands out and writing saves.
 */
#include "app/TextDocument.h"

#include "app/TextPageView.h"
#include "foundation/streams/RStream.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"

void TextDocument::OpenWindows() {
    if (CountWindows() == 0) GetViewServer().CreateViewsByID(kWindowTemplate, this);
    // The content may have been read before a window existed, so new pages receive it here.
    ShowContent();
    RFileDocument::OpenWindows();
}

void TextDocument::ShowContent() {
    for (int32_t i = 1; i <= CountWindows(); ++i) {
        RView* page = GetWindowAt(i)->FindSubview(TextPageView::kIdentifier);
        // The signature is checked besides the identifier because the static_cast is valid just
        // for a TextPageView.
        if (page != nullptr && page->GetClassSignature() == TextPageView::kClassSignature)
            static_cast<TextPageView*>(page)->SetContent(content_);
    }
}

void TextDocument::ReadExtraPageSetup(RStream& stream, int32_t) {
    content_.clear();
    uint8_t chunk[4096];
    while (true) {
        stream.Read(chunk, sizeof chunk);
        const int32_t count = stream.GetLastCount();
        content_.insert(content_.end(), chunk, chunk + count);
        // A short count marks the end: 10000 bytes arrive as 4096, 4096 and 1808, while 8192 bytes
        // need a third read that yields 0.
        if (count < static_cast<int32_t>(sizeof chunk)) break;
    }
    ShowContent();
}

void TextDocument::WriteExtraPageSetup(RStream& stream, bool) {
    if (!content_.empty()) stream.Write(content_.data(), static_cast<int32_t>(content_.size()));
}
