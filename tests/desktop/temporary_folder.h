// A fresh folder made the system temporary folder for one test (through TMPDIR), removed after.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pennywhistle::desktop {

class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* previous = std::getenv("TMPDIR")) {
      previous_ = previous;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "pw-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ::setenv("TMPDIR", root_.c_str(), 1);
  }

  void TearDown() override {
    if (previous_) {
      ::setenv("TMPDIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;

 private:
  std::optional<std::string> previous_;
};

}  // namespace pennywhistle::desktop
