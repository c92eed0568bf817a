#pragma once

// Hands the sound output the bound stream calls of the video library, or stops the sound and takes
// them away.
void InstallAudioStreamCalls();
void RemoveAudioStreamCalls();
