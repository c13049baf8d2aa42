// Fresh folders for one test, removed after: ScratchFolderTest makes one; TemporaryFolderTest also
// makes it the system temporary folder (through TMPDIR), for tests that go through the commands.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pennywhistle::desktop {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pw-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;
};

class TemporaryFolderTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("TMPDIR")) {
      previous_ = previous;
    }
    ScratchFolderTest::SetUp();
    ::setenv("TMPDIR", root_.c_str(), 1);
  }

  void TearDown() override {
    if (previous_) {
      ::setenv("TMPDIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    ScratchFolderTest::TearDown();
  }

 private:
  std::optional<std::string> previous_;
};

}  // namespace pennywhistle::desktop
