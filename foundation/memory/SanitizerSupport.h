#pragma once

// VELMORA_ASAN is defined when AddressSanitizer instruments the build (g++ and clang say
// so differently); VELMORA_NO_ASAN keeps a function out of its checks.

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif

#ifdef VELMORA_ASAN
#define VELMORA_NO_ASAN __attribute__((no_sanitize("address")))
#else
#define VELMORA_NO_ASAN
#endif
