/*
 * Publishes the video functions as two in-process modules that can be looked up by name.
 * VideoModules builds the tables of names and functions and leaves out what `missing` names;
 * InstallVideoLibraries replaces the installed modules with the result. ResetVideo is separate: it
 * clears the video state and the dialog script but leaves the modules as installed.
 */
#include "winsys/video/VideoModules.h"

#include "winsys/api/WinsysPaths.h"
#include "winsys/control/CompressionDialogScript.h"
#include "winsys/control/VideoLibraries.h"
#include "winsys/system/StateReset.h"
#include "winsys/video/VideoState.h"

namespace {

constexpr const char* kAviFile = "AVIFIL32.DLL";
constexpr const char* kVideo = "MSVFW32.DLL";

// The cast erases the function's type, so whoever looks the entry up must cast it back to the true
// signature before calling it.
template <typename Function>
InProcessExport Entry(const char* name, Function* function) {
    return {name, 0, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function))};
}

std::vector<InProcessExport> AviFileEntries() {
    return {Entry("AVIFileInit", AVIFileInit),
            Entry("AVIFileExit", AVIFileExit),
            Entry("AVIFileRelease", AVIFileRelease),
            Entry("AVISaveOptionsFree", AVISaveOptionsFree),
            Entry("AVISaveOptions", AVISaveOptions),
            Entry("AVIFileInfoA", AVIFileInfoA),
            Entry("AVIFileOpenA", AVIFileOpenA),
            Entry("AVISaveVA", AVISaveVA),
            Entry("AVIFileGetStream", AVIFileGetStream),
            Entry("AVIStreamRelease", AVIStreamRelease),
            Entry("AVIStreamStart", AVIStreamStart),
            Entry("AVIStreamLength", AVIStreamLength),
            Entry("AVIStreamTimeToSample", AVIStreamTimeToSample),
            Entry("AVIStreamGetFrame", AVIStreamGetFrame),
            Entry("AVIStreamReadFormat", AVIStreamReadFormat),
            Entry("AVIStreamInfoA", AVIStreamInfoA),
            Entry("AVIStreamGetFrameOpen", AVIStreamGetFrameOpen),
            Entry("AVIStreamSampleToTime", AVIStreamSampleToTime),
            Entry("AVIFileCreateStreamA", AVIFileCreateStreamA),
            Entry("AVIStreamSetFormat", AVIStreamSetFormat),
            Entry("AVIMakeCompressedStream", AVIMakeCompressedStream),
            Entry("AVIStreamWrite", AVIStreamWrite),
            Entry("AVIStreamRead", AVIStreamRead)};
}

std::vector<InProcessExport> VideoEntries() {
    return {Entry("DrawDibSetPalette", DrawDibSetPalette), Entry("DrawDibOpen", DrawDibOpen),
            Entry("DrawDibClose", DrawDibClose),           Entry("DrawDibDraw", DrawDibDraw),
            Entry("ICOpen", ICOpen),                       Entry("ICImageCompress", ICImageCompress),
            Entry("ICClose", ICClose),                     Entry("ICSendMessage", ICSendMessage)};
}

}  // namespace

std::vector<std::pair<std::string, std::vector<InProcessExport>>> VideoModules(
    const std::string& missing) {
    std::vector<std::pair<std::string, std::vector<InProcessExport>>> modules;
    modules.emplace_back(kAviFile, AviFileEntries());
    modules.emplace_back(kVideo, VideoEntries());
    // `missing` may name a module, compared without regard to case, or a function, compared
    // exactly: "msvfw32.dll" drops that whole module, "ICOpen" drops one entry, "icopen" drops
    // nothing.
    std::erase_if(modules, [&](const auto& module) { return NamesEqualIgnoringCase(module.first, missing); });
    for (auto& module : modules)
        std::erase_if(module.second, [&](const InProcessExport& entry) { return entry.name == missing; });
    return modules;
}

void InstallVideoLibraries(const std::string& missing) {
    // Both modules are removed first. One that `missing` leaves out is not installed again below,
    // so an earlier copy would otherwise stay available.
    for (const char* name : {kAviFile, kVideo}) RemoveInProcessModule(name);
    for (auto& [name, entries] : VideoModules(missing)) InstallInProcessModule(name, std::move(entries));
}

// Replaces the whole state, so pointers into it, such as the lpParms set by AVISaveOptions, must
// not be used afterwards.
void ResetVideo() {
    Video() = VideoState{};
    ResetCompressionDialog();
}
