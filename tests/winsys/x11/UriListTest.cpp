/*
 * Feeds text/uri-list strings to DroppedFilePaths and compares the local paths it keeps, in list
 * order, with other hosts, other schemes and malformed entries left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winsys/x11/UriList.h"

namespace {

using Paths = std::vector<std::string>;

struct Case {
    const char* list;
    Paths paths;
};

TEST(UriListTest, KeepsOnlyTheLocalFilesOfAList) {
    // The slash and kMaxDroppedPath - 1 letters make exactly the longest path kept; with one more
    // "b" it is dropped.
    const std::string longest = "/" + std::string(kMaxDroppedPath - 1, 'a');
    const Case cases[] = {
        {"file:///home/u/a.scn\r\nfile:///tmp/b%20c.tif\r\n", {"/home/u/a.scn", "/tmp/b c.tif"}},
        {"file:/x\nFILE://localhost/y\r\nfile://here/z\r\n", {"/x", "/y", "/z"}},
        {"# a comment\r\n\r\nfile:///kept", {"/kept"}},
        {"file://elsewhere/a\r\nhttp://here/b\r\nfile:relative\r\nsmb://s/c\r\n", {}},
        {"file:///%C3%A9t%c3%A9\r\n", {"/\xC3\xA9t\xC3\xA9"}},
        {"file:///bad%2\r\nfile:///bad%zz\r\nfile:///nul%00x\r\nfile:///ok%25\r\n", {"/ok%"}},
        {"file://localhostx/a\r\nfile://\r\nfile:\r\nfile://here\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DroppedFilePaths(c.list, "here"), c.paths) << c.list;
    EXPECT_EQ(DroppedFilePaths("file://" + longest, ""), Paths{longest});
    EXPECT_EQ(DroppedFilePaths("file://" + longest + "b", ""), Paths{});
    // The length is given because the text holds a null byte: 9 + 1 + 1 + 2 + 9 = 22 bytes.
    EXPECT_EQ(DroppedFilePaths(std::string("file:///a\0b\r\nfile:///c", 22), ""), Paths{"/c"});
}

TEST(UriListTest, AnEmptyHostNameMatchesNoNamedHost) {
    EXPECT_EQ(DroppedFilePaths("file://h/a\r\nfile:///b", ""), Paths{"/b"});
}

}  // namespace
