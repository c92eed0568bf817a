#pragma once
#include "winsys/api/WinVideo.h"

// The video libraries, bound by name once at start-up. Support counts as loaded only when
// both libraries loaded and every entry below bound, so that the AVI code may call any of
// them; without support the AVI kind and writer do not exist.
struct VideoEntries {
    decltype(&::AVIFileInit) AVIFileInit;
    decltype(&::AVIFileExit) AVIFileExit;
    decltype(&::AVIFileRelease) AVIFileRelease;
    decltype(&::AVISaveOptionsFree) AVISaveOptionsFree;
    decltype(&::AVISaveOptions) AVISaveOptions;
    decltype(&::AVIFileInfoA) AVIFileInfoA;
    decltype(&::AVIFileOpenA) AVIFileOpenA;
    decltype(&::AVISaveVA) AVISaveVA;
    decltype(&::AVIFileGetStream) AVIFileGetStream;
    decltype(&::AVIStreamRelease) AVIStreamRelease;
    decltype(&::AVIStreamStart) AVIStreamStart;
    decltype(&::AVIStreamLength) AVIStreamLength;
    decltype(&::AVIStreamTimeToSample) AVIStreamTimeToSample;
    decltype(&::AVIStreamGetFrame) AVIStreamGetFrame;
    decltype(&::AVIStreamReadFormat) AVIStreamReadFormat;
    decltype(&::AVIStreamInfoA) AVIStreamInfoA;
    decltype(&::AVIStreamGetFrameOpen) AVIStreamGetFrameOpen;
    decltype(&::AVIStreamSampleToTime) AVIStreamSampleToTime;
    decltype(&::AVIFileCreateStreamA) AVIFileCreateStreamA;
    decltype(&::AVIStreamSetFormat) AVIStreamSetFormat;
    decltype(&::AVIMakeCompressedStream) AVIMakeCompressedStream;
    decltype(&::AVIStreamWrite) AVIStreamWrite;
    decltype(&::AVIStreamRead) AVIStreamRead;
    decltype(&::DrawDibSetPalette) DrawDibSetPalette;
    decltype(&::DrawDibOpen) DrawDibOpen;
    decltype(&::DrawDibClose) DrawDibClose;
    decltype(&::DrawDibDraw) DrawDibDraw;
    decltype(&::ICOpen) ICOpen;
    decltype(&::ICImageCompress) ICImageCompress;
    decltype(&::ICClose) ICClose;
    decltype(&::ICSendMessage) ICSendMessage;
};

// Loads and binds the libraries and initialises the file library; further calls do
// nothing until UnloadVideoLibraries.
void LoadVideoLibraries();
bool IsVideoSupportLoaded();
// Frees the libraries and returns the loader to its state before loading.
void UnloadVideoLibraries();
// The bound entries; 1100 without support.
const VideoEntries& GetVideoEntries();

bool IsRunningOnWin32s();

// Failure code of every error the video libraries report.
inline constexpr int16_t kFailVideoLibrary = 1100;
