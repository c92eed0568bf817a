#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"

namespace test_support {

inline std::string TestResourcePath(const char* name) {
    return std::string(VELMORA_TEST_RESOURCES) + "/" + name;
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The test data file with the override file linked in front of it, the override current,
// as the program opens its own files.
class ResourceChainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = OpenResourceFile(TestResourcePath("data.rsrc").c_str());
        override_ = OpenResourceFile(TestResourcePath("override.rsrc").c_str());
        ASSERT_NE(data_, nullptr);
        ASSERT_NE(override_, nullptr);
        override_->SetNextFile(data_);
        SetCurrentResourceFile(override_);
    }
    void TearDown() override {
        CloseResourceFile(override_);
        CloseResourceFile(data_);
    }

    RResourceFile* data_ = nullptr;
    RResourceFile* override_ = nullptr;
};

}  // namespace test_support
