#pragma once
#include <cstdint>

// The codes of the change notices that scene objects send along their notifier chain
// (TChangeNotifier). The target is the scene unless a code says otherwise; the data is
// the object named.

// Masters and the scene.
constexpr uint32_t kNoticeMasterRenamed = 0x80000001;   // data the master
constexpr uint32_t kNoticeMasterInserted = 0x80000006;  // data the master
constexpr uint32_t kNoticeMasterRemoved = 0x80000007;   // data the master
constexpr uint32_t kNoticeCameraJoined = 0x8000000a;
constexpr uint32_t kNoticeCameraLeft = 0x8000000b;
// A node joined the scene; also after an instance's master was replaced.
constexpr uint32_t kNoticeNodeJoined = 0x8000000e;
// A node left the scene; also before an instance's master is replaced.
constexpr uint32_t kNoticeNodeLeft = 0x8000000f;
constexpr uint32_t kNoticeCameraChanged = 0x8000001e;
constexpr uint32_t kNoticeResolutionChanged = 0x80000021;        // data none
constexpr uint32_t kNoticeProductionFormatChanged = 0x80000022;  // data none
constexpr uint32_t kNoticeCameraOffsetChanged = 0x80000023;
// Sent straight to every module, with the update mask as data.
constexpr uint32_t kNoticeTimeChanged = 0x80000024;
// A node with active behaviours begins to move; the target is the node's scene.
constexpr uint32_t kNoticeBeginMove = 55;
constexpr uint32_t kNoticeLightChanged = 39;

// Tree nodes (data the node).
constexpr uint32_t kNoticeNodeRenamed = 0x8000001d;
constexpr uint32_t kNoticeNodeMoved = 0x80000010;
constexpr uint32_t kNoticeGroupOpened = 0x80000011;
constexpr uint32_t kNoticeGroupClosed = 0x80000012;
constexpr uint32_t kNoticeNodeInvalidated = 0x80000036;
// The transform, link or deformer was read again from the animation data.
constexpr uint32_t kNoticeAnimationReread = 40;
constexpr uint32_t kNoticeShadingLevelChanged = 26;
// Baked surface images are ready, or there was nothing to bake.
constexpr uint32_t kNoticeSurfacesBaked = 70;
