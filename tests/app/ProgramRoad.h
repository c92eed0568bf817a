#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "tests/app/ProgramDisplay.h"
#include "tests/app/ProgramRun.h"
#include "tests/winsys/x11/XvfbServer.h"

namespace program_test {

constexpr uint32_t kActiveCaption = 0x000080;

// A small image with no two pixels alike, found once in the frame wherever it shows.
extern const Picture kRoadImage;

// The built program with a fresh configuration folder on a private X server, driven only
// by keys and clicks and checked by the pixels its windows show. Set up, its frame shows
// and the start-up dialog is gone; a run that stops early leaves no program behind.
class ProgramRoad : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program the road runs: the built one, or a copy a road prepares in the scratch.
    virtual std::string Program() { return VELMORA_PROGRAM; }
    // Whether openbox manages the program's windows, as on a user's desktop.
    virtual bool UnderWindowManager() const { return false; }

    std::string Document(const std::string& name) const;
    Picture Frame() const { return display_.Grab(frame_); }

    // The mapped top-level window with an active caption that is neither the frame nor a
    // pop-up (a dialog); 0 when none shows.
    unsigned long Dialog() const;
    // Waits for a dialog; 0 (with a failure naming what) when none comes.
    unsigned long WaitForDialog(const std::string& what) const;
    // A click on the frame's status bar makes it the active window again, as after a
    // dialog.
    void ActivateFrame() const;
    // A menu item of the frame by the menu's access key and the item's.
    void Menu(const std::string& menuKey, const std::string& itemKey) const;
    // A File menu item by its access key, then the path typed into the file dialog that it
    // opens in place of the proposed name, and Return; fails when the dialog stays.
    void FileDialog(const std::string& accessKey, const std::string& path) const;
    // File > Open of the path, then waits until the frame shows the image once.
    void OpenShown(const std::string& path, const Picture& image) const;

    Scratch scratch_;
    XvfbServer server_;
    DisplayDriver display_;
    unsigned long frame_ = 0;
    pid_t pid_ = 0;
};

}  // namespace program_test
