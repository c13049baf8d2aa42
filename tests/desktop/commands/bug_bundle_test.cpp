#include "desktop/commands/bug_bundle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

#include "tests/desktop/temporary_folder.h"

namespace pennywhistle::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

core::UtcNanoseconds now() {
  return time_point_cast<nanoseconds>(system_clock::now());
}

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

unsigned permissions_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

std::string system_error_text(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

// The answer as one text, so that a failure shows what came back.
std::string saved(std::string_view text) {
  const auto path = save_bug_bundle(text);
  return path ? "saved " + *path : "error " + path.error();
}

// The names a save made within the next few seconds could take.
std::vector<std::string> names_around_now() {
  std::vector<std::string> names;
  const auto start = now();
  for (int second = -1; second <= 5; ++second) {
    names.push_back(bug_bundle_file_name(start + seconds(second)));
  }
  return names;
}

using BugBundle = TemporaryFolderTest;

TEST(BugBundleName, CarriesTheUtcTimeToTheSecond) {
  const auto time = sys_days{2025y / October / 1} + 14h + 25min + 30s + 500ms;
  EXPECT_EQ(bug_bundle_file_name(time), "bug-report-20251001-142530.json");
  EXPECT_EQ(bug_bundle_file_name(sys_days{2024y / January / 2}), "bug-report-20240102-000000.json");
}

TEST_F(BugBundle, SavesThePrettyValueInAFolderOfTheUsersOwn) {
  const auto before = now();
  const auto path = save_bug_bundle(R"({"b":1,"a":[true,null,"x"],"c":{}})");
  const auto after = now();
  ASSERT_TRUE(path) << path.error();

  const auto folder = root_ / "pennywhistle";
  EXPECT_EQ(fs::path(*path).parent_path(), folder);
  const auto name = fs::path(*path).filename().string();
  EXPECT_TRUE(name == bug_bundle_file_name(before) || name == bug_bundle_file_name(after)) << name;
  EXPECT_EQ(read_file(*path),
            "{\n  \"a\": [\n    true,\n    null,\n    \"x\"\n  ],\n  \"b\": 1,\n  \"c\": {}\n}");
  EXPECT_EQ(permissions_of(folder), 0700u);
  EXPECT_EQ(permissions_of(*path), 0600u);
}

TEST_F(BugBundle, JoinsTheFolderNameWithoutDoublingTheSeparator) {
  ::setenv("TMPDIR", (root_.string() + "/").c_str(), 1);
  const auto path = save_bug_bundle("5");
  ASSERT_TRUE(path) << path.error();
  EXPECT_TRUE(path->starts_with(root_.string() + "/pennywhistle/bug-report-")) << *path;
  EXPECT_TRUE(path->ends_with(".json"));
  EXPECT_EQ(read_file(*path), "5");
}

TEST_F(BugBundle, RefusesTextThatIsNotJsonAndCreatesNothing) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  const Case cases[] = {
      {"", "Invalid result payload: EOF while parsing a value at line 1 column 0"},
      {"  ", "Invalid result payload: EOF while parsing a value at line 1 column 2"},
      {"\xEF\xBB\xBF{}", "Invalid result payload: expected value at line 1 column 1"},
      {"{} {}", "Invalid result payload: trailing characters at line 1 column 4"},
      {"[1e400]", "Invalid result payload: number out of range at line 1 column 6"},
  };
  for (const auto& [text, error] : cases) {
    EXPECT_EQ(saved(text), "error " + std::string(error)) << text;
  }
  EXPECT_FALSE(fs::exists(root_ / "pennywhistle"));
}

TEST_F(BugBundle, ReplacesAnEarlierBundleOfTheSameName) {
  fs::create_directory(root_ / "pennywhistle");
  fs::permissions(root_ / "pennywhistle", fs::perms::owner_all);
  for (const auto& name : names_around_now()) {
    std::ofstream(root_ / "pennywhistle" / name) << std::string(1000, 'x');
  }
  const auto path = save_bug_bundle("[]");
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(read_file(*path), "[]");
}

TEST_F(BugBundle, AnswersTheSystemErrorForAFileInTheFoldersPlace) {
  std::ofstream(root_ / "pennywhistle") << "not a folder";
  EXPECT_EQ(saved("{}"), "error " + system_error_text(EEXIST));
  EXPECT_EQ(read_file(root_ / "pennywhistle"), "not a folder");
}

TEST_F(BugBundle, RefusesALinkPlantedAtTheFoldersName) {
  fs::create_directory(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", root_ / "pennywhistle");
  EXPECT_EQ(saved("{}"), "error " + system_error_text(ELOOP));
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

TEST_F(BugBundle, RefusesALinkPlantedAtTheFilesName) {
  fs::create_directory(root_ / "pennywhistle");
  fs::permissions(root_ / "pennywhistle", fs::perms::owner_all);
  std::ofstream(root_ / "target") << "kept";
  for (const auto& name : names_around_now()) {
    fs::create_symlink(root_ / "target", root_ / "pennywhistle" / name);
  }
  EXPECT_EQ(saved("{}"), "error " + system_error_text(ELOOP));
  EXPECT_EQ(read_file(root_ / "target"), "kept");
}

}  // namespace
}  // namespace pennywhistle::desktop
