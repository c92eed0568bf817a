#include "framework/views/ProgramThread.h"

#include <cassert>
#include <thread>

namespace {

// Static initialisation runs on the program's thread.
[[maybe_unused]] const std::thread::id gProgramThread = std::this_thread::get_id();

}  // namespace

void AssertOnProgramThread() {
    assert(std::this_thread::get_id() == gProgramThread && "views are used on the program thread");
}
