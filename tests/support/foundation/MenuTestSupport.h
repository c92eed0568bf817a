/*
 * Gives each menu test two linked resource files and a menu set, with small helpers to fill a menu
 * bar and look into it. The order is fixed: the files are linked and made current before the menu
 * set is built, and the set is freed before the services and files go. Tests add menus by resource
 * ID, then check items and command texts through the bars.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/strings/FixedStrings.h"
#include "tests/support/foundation/ResourceTestSupport.h"

namespace test_support {

// The menu test file with the malformed menus behind it, the menu set built over them, and
// the stand-in menu services put back afterwards.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        malformed_ = OpenResourceFile(TestResourcePath("menus-malformed.rsrc").c_str());
        menus_ = OpenResourceFile(TestResourcePath("menus.rsrc").c_str());
        ASSERT_NE(malformed_, nullptr);
        ASSERT_NE(menus_, nullptr);
        menus_->SetNextFile(malformed_);
        SetCurrentResourceFile(menus_);
        // Saved before InitMenus, so that whatever is installed from there on is undone in
        // TearDown.
        savedServices_ = GetFoundationHooks().menus;
        InitMenus();
    }
    void TearDown() override {
        FreeMenus();
        GetFoundationHooks().menus = savedServices_;
        CloseResourceFile(menus_);
        CloseResourceFile(malformed_);
    }

    static RCommandMenuBar& Main() { return static_cast<RCommandMenuBar&>(*GetMainMenuBar()); }
    static RCommandMenuBar& PopUp() { return static_cast<RCommandMenuBar&>(*GetPopUpMenuBar()); }

    // 'CMNU' id read into the bar (-5 is not expected here).
    static void AddMenu(RMenuBar& bar, int16_t id, int16_t index, bool ignoreKeys = false) {
        std::unique_ptr<RResourceStream> stream(
            NewResourceStream(GetResource(kCommandMenuType, id)));
        // A failed ASSERT returns from this helper only; the calling test goes on without the
        // menu.
        ASSERT_NE(stream->GetHandle(), nullptr) << id;
        bar.AddMenuFromStream(*stream, index, ignoreKeys);
    }

    static const RCommandMenuItem* Item(const RCommandMenuBar& bar, int16_t menuID, int32_t item) {
        const RCommandMenu* menu = bar.FindMenu(menuID);
        return menu != nullptr ? menu->ItemAt(item) : nullptr;
    }

    // "(none)" means the lookup answered false; "unchanged" means it answered true but left the
    // text alone.
    static std::string CommandText(RMenuBar& bar, int32_t command) {
        RString255 text("unchanged");
        if (!bar.GetCommandText(command, text)) return "(none)";
        return text.GetBuffer();
    }

    RResourceFile* menus_ = nullptr;
    RResourceFile* malformed_ = nullptr;
    MenuHooks savedServices_{};
};

}  // namespace test_support
