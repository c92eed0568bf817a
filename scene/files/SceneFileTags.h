/*
 * Names the four-character tags that mark the blocks and values of a scene file, grouped by the
 * level they stand at, along with a failure code and the writer's name. The tags are stored data:
 * changing one would make existing files unreadable at that place. Upper and lower case differ,
 * and shorter names are filled up with spaces that belong to the tag.
 */
#pragma once
#include <cstdint>

#include "foundation/utilities/ValueRecords.h"

// The tags of a scene file's frame: its top level, header and body.
namespace SceneFileTags {
// Top level.
inline constexpr uint32_t kHeaderTag = FourCharCode("3DC ");
// Is3DCFile compares with "3DC " alone, so it answers false for a file that begins with this tag.
inline constexpr uint32_t kOldHeaderTag = FourCharCode("3DX ");
inline constexpr uint32_t kWorkspaceTag = FourCharCode("wkmg");
inline constexpr uint32_t kPreviewTag = FourCharCode("prvw");
// The source of the cameras-and-lights exclusion that SceneReadScope saves and restores around a
// nested read.
inline constexpr uint32_t kExcludeCamerasTag = FourCharCode("clrt");
inline constexpr uint32_t kShadingOverridesTag = FourCharCode("sovr");
inline constexpr uint32_t kAmbientTag = FourCharCode("ambi");
inline constexpr uint32_t kAtmosphereTag = FourCharCode("atmo");
inline constexpr uint32_t kBackgroundTag = FourCharCode("back");
inline constexpr uint32_t kBackdropTag = FourCharCode("drop");
// A shading override's node name and shading block.
inline constexpr uint32_t kOverrideNameTag = FourCharCode("inst");
// Two letters and two spaces; FourCharCode("sh") would not be the same tag.
inline constexpr uint32_t kOverrideShadingTag = FourCharCode("sh  ");
// Header.
inline constexpr uint32_t kPlainCharactersTag = FourCharCode("asci");
inline constexpr uint32_t kVersionTag = FourCharCode("vs  ");
inline constexpr uint32_t kWriterTag = FourCharCode("sf  ");
inline constexpr uint32_t kWidthTag = FourCharCode("sizh");
inline constexpr uint32_t kHeightTag = FourCharCode("sizv");
inline constexpr uint32_t kResolutionTag = FourCharCode("reso");
inline constexpr uint32_t kAmbientRedTag = FourCharCode("ambR");
inline constexpr uint32_t kAmbientGreenTag = FourCharCode("ambG");
inline constexpr uint32_t kAmbientBlueTag = FourCharCode("ambB");
// Differs from the blue tag 'ambB' only in the case of its last letter, so tags must be compared
// exactly.
inline constexpr uint32_t kAmbientBrightnessTag = FourCharCode("ambb");
inline constexpr uint32_t kCommentTag = FourCharCode("comm");
inline constexpr uint32_t kRenderSettingsTag = FourCharCode("RSet");
inline constexpr uint32_t kCameraNamesTag = FourCharCode("CamL");
inline constexpr uint32_t kCameraNameTag = FourCharCode("CamN");
// Body.
inline constexpr uint32_t kLightCounterTag = FourCharCode("nxtL");
inline constexpr uint32_t kCameraCounterTag = FourCharCode("nxtC");
inline constexpr uint32_t kGroupCounterTag = FourCharCode("nxtG");
inline constexpr uint32_t kObjectCounterTag = FourCharCode("nxtO");
// Like 'tr  ' below, filled up to four characters with two spaces.
inline constexpr uint32_t kMastersTag = FourCharCode("ob  ");
inline constexpr uint32_t kTreeTag = FourCharCode("tr  ");
inline constexpr uint32_t kNamedPositionsTag = FourCharCode("CPos");
inline constexpr uint32_t kTimeManagerTag = FourCharCode("TMgr");
}  // namespace SceneFileTags

// A top-level value that cannot be skipped (35527 in its 16-bit form).
inline constexpr int16_t kFailUnreadableTopLevel = static_cast<int16_t>(35527 - 65536);
// The writer named in the header.
inline constexpr const char* kSceneWriterText = "Velmora(R) 3";
