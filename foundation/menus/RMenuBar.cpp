/*
 * Gives a menu bar its base behaviour: the operations that a concrete bar has to supply raise a
 * not-implemented failure, while text parsing, leaving the menu set and loading from resources
 * have real bodies. Loading goes from an 'MBAR' stream, which yields menu IDs, to one 'CMNU'
 * stream per ID, which is handed to the bar's own AddMenuFromStream. A bar must therefore override
 * that method before it can be filled this way.
 */
#include "foundation/menus/RMenuBar.h"

#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuCommands.h"
#include "foundation/menus/MenuResource.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/strings/DoubleByte.h"
#include "foundation/strings/RString.h"

namespace {

void NotImplemented() {
    RaiseFailure(kFailNotImplemented);
}

// The 'CMNU' or 'MBAR' of the ID as a stream; -5 and null when it is missing.
std::unique_ptr<RResourceStream> MenuResourceStream(uint32_t type, int16_t id) {
    RResourceHandle* handle = GetResource(type, id);
    if (handle == nullptr) {
        // AddMenusFromMenuBarResource tests for the null result, so it stops even if RaiseFailure
        // returns.
        RaiseFailure(kFailNullObject);
        return nullptr;
    }
    return std::unique_ptr<RResourceStream>(NewResourceStream(handle));
}

}  // namespace

RMenuBar::~RMenuBar() {
    // The derived part is already destroyed here, so a virtual call on the bar would reach the
    // raising versions in this class.
    ForgetMenuBar(this);
}

void RMenuBar::Reset(RNativeWindow*, bool) {
    NotImplemented();
}

void RMenuBar::Install() {
    NotImplemented();
}

void RMenuBar::DisableAllItems() {
    NotImplemented();
}

void RMenuBar::EnableMenuTitles() {
    NotImplemented();
}

void RMenuBar::AddMenuFromStream(RResourceStream&, int16_t, bool) {
    NotImplemented();
}

void RMenuBar::DrawMenuTitles(RGDPort*, const UITextStyle*, const ShortRect&) {
    NotImplemented();
}

void RMenuBar::TrackMenus(RGDPort*, const UITextStyle*, ShortPoint, REvent*, void*) {
    NotImplemented();
}

bool RMenuBar::ParseItemText(RString& text, uint8_t* key, bool parse) {
    *key = 0;
    if (!parse) return false;
    std::string rebuilt;
    bool found = false;
    // Steps by whole characters, so the second byte of a double-byte character is not mistaken for
    // a marker. "Save/S" gives "Save" with key 'S', "In\/Out" gives "In/Out" without a key, and in
    // "A/B/C" the last key, 'C', wins.
    for (const char* c = text.GetBuffer(); *c != '\0';) {
        const char marker = *c;
        int32_t bytes = CharBytesAt(c);
        if (marker == '/' || marker == '\\') {
            c += bytes;
            bytes = CharBytesAt(c);
            // Without this stop a closing "/" would report a key of 0 as found.
            if (bytes == 0) break;
            if (marker == '/') {
                *key = static_cast<uint8_t>(*c);
                found = true;
                // Skips the whole character, although only its first byte became the key.
                c += bytes;
                continue;
            }
        }
        rebuilt.append(c, static_cast<size_t>(bytes));
        c += bytes;
    }
    // The loop walks the text's own buffer, so the text may change only after it.
    text.AssignBytes(rebuilt.data(), static_cast<int32_t>(rebuilt.size()));
    return found;
}

void RMenuBar::EnableCommand(int32_t, bool) {
    NotImplemented();
}

void RMenuBar::EnableCheckCommand(int32_t, bool, bool) {
    NotImplemented();
}

void RMenuBar::SetCommandText(int32_t, const RString&) {
    NotImplemented();
}

bool RMenuBar::GetCommandText(int32_t, RString&) {
    NotImplemented();
    return false;
}

// The outputs of the query methods are set before the failure is raised, so a caller that handles
// it finds defined values.
bool RMenuBar::IsCommandEnabled(int32_t, bool* found) {
    *found = false;
    NotImplemented();
    return false;
}

bool RMenuBar::FindCommand(int32_t, int16_t* menuID, int16_t* item) {
    *menuID = 0;
    *item = 0;
    NotImplemented();
    return false;
}

bool RMenuBar::GetItemCommand(int16_t, int16_t, int32_t* command) {
    *command = 0;
    NotImplemented();
    return false;
}

void RMenuBar::SetMenuFlag(int16_t, bool) {
    NotImplemented();
}

bool RMenuBar::GetMenuFlag(int16_t) {
    NotImplemented();
    return false;
}

void RMenuBar::InsertMenuItem(int16_t, const RString&, int16_t, int32_t, bool) {
    NotImplemented();
}

void RMenuBar::InsertSeparator(int16_t, int16_t) {
    NotImplemented();
}

int16_t RMenuBar::InsertSubMenu(int16_t, const RString&, int16_t, int16_t) {
    NotImplemented();
    return -1;
}

void RMenuBar::DeleteMenuItem(int16_t, int16_t) {
    NotImplemented();
}

int16_t RMenuBar::CountMenuItems(int16_t) {
    NotImplemented();
    return 0;
}

bool RMenuBar::TrackingNeedsFollowUp() {
    NotImplemented();
    return false;
}

void RMenuBar::AddMenusFromMenuBarResource(RMenuBar& bar, int16_t menuBarID, int16_t firstIndex) {
    std::unique_ptr<RResourceStream> list = MenuResourceStream(kMenuBarType, menuBarID);
    if (list == nullptr) return;
    const int32_t count = ReadMenuBarCount(*list);
    for (int32_t i = 0; i < count; ++i) {
        // Each turn takes the next ID from the list, so the order of the 'MBAR' decides the
        // indexes: with firstIndex 2, three menus get 2, 3 and 4. A missing 'CMNU' ends the loop,
        // and the menus added before it stay in the bar.
        std::unique_ptr<RResourceStream> menu =
            MenuResourceStream(kCommandMenuType, list->ReadBigEndianShort());
        if (menu == nullptr) return;
        bar.AddMenuFromStream(*menu, static_cast<int16_t>(firstIndex + i), false);
    }
}
