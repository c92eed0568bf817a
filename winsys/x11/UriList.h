#pragma once
#include <string>
#include <string_view>
#include <vector>

// Internal to winsys: the files named by a dropped text/uri-list (one URI a line, lines
// ending in CR LF, comment lines starting with '#'). Only file: URIs of this machine
// count: no host, "localhost" or the given host name. Each path is percent-decoded and
// kept when it is absolute, holds no NUL and is at most kMaxDroppedPath characters long;
// every other line is skipped.
constexpr size_t kMaxDroppedPath = 256;

std::vector<std::string> DroppedFilePaths(std::string_view uriList, std::string_view hostName);
