#pragma once
#include <cstdint>

#include "framework/views/RView.h"

class RResourceFile;

// The more-information part of a wizard page: it keeps the page's text and, when its
// 'More' button is pressed, shows the text in a window of template 9515 of the wizard's
// file (the text in its panel 'INFO') until that window is dismissed.
class RWizardMoreInfo : public RView {
public:
    static constexpr int16_t kTemplateID = 9503;
    static constexpr int16_t kWindowTemplateID = 9515;
    static constexpr uint32_t kMoreButton = 0x4D6F7265;  // 'More'
    static constexpr uint32_t kTextPanel = 0x494E464F;   // 'INFO'

    RWizardMoreInfo() = default;
    ~RWizardMoreInfo() override;

    void* DoEvent(int32_t number, RObject* source, void* data) override;

    // A copy of length bytes, ended with 0; a negative length counts as 0.
    void SetText(const char* data, int32_t length);
    void ClearText();
    const char* GetText() const { return text_; }
    int32_t GetTextLength() const { return textLength_; }
    void SetResourceFile(RResourceFile* file) { file_ = file; }

private:
    void ShowInfoWindow();

    char* text_ = nullptr;
    int32_t textLength_ = 0;
    RResourceFile* file_ = nullptr;
};
