#include "desktop/platform/posix/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "tests/desktop/cut_off_writer.h"
#include "tests/desktop/temporary_folder.h"

namespace pennywhistle::desktop {
namespace {

namespace fs = std::filesystem;

struct WaysCase {
  std::string name;
  StagingWays ways;
  // Whether the file is unnamed while it is written, so that a writer cut off leaves nothing.
  bool unnamed;
};

class StagedFileTest : public ScratchFolderTest {
 protected:
  // An unnamed file whose link fails at naming time: the listing of open files is an empty folder.
  StagingWays refused_link() const {
    const fs::path empty_listing = root_ / "empty listing";
    fs::create_directory(empty_listing);
    return {.open_files = empty_listing.string()};
  }

  // Each way a file comes to its name, and each fallback at the moment it is taken.
  std::vector<WaysCase> ways_cases() const {
    return {
        {"unnamed file linked", {}, true},
        {"unnamed file refused its link", refused_link(), true},
        {"no listing of open files", {.open_files = (root_ / "missing").string()}, false},
        {"temporary moved", {.unnamed_file = false}, false},
        {"temporary linked", {.unnamed_file = false, .move_without_replacing = false}, false},
    };
  }

  // A fresh folder of the user's own for one case.
  fs::path fresh_folder(std::string_view name) const {
    const fs::path path = root_ / name;
    fs::create_directory(path);
    return path;
  }

  static PrivateFolder opened(const fs::path& path) {
    auto folder = open_private_folder(path, ::geteuid());
    EXPECT_TRUE(folder.has_value()) << path;
    return folder ? std::move(*folder) : PrivateFolder(-1);
  }

  static int error_of(const std::expected<void, int>& result) {
    return result ? 0 : result.error();
  }

  static void expect_private_with_one_link(const fs::path& path, const std::string& label) {
    struct stat status {};
    ASSERT_EQ(::lstat(path.c_str(), &status), 0) << label;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << label;
    EXPECT_EQ(status.st_nlink, 1u) << label;
  }
};

// Whatever stands at a name stays as it is, and the same file then takes another name.
TEST_F(StagedFileTest, TakesOnlyAFreeNameAndNothingElseStays) {
  for (const auto& [label, ways, unnamed] : ways_cases()) {
    const fs::path path = fresh_folder(label);
    std::ofstream(path / "kept") << "old";
    fs::create_symlink(path / "missing", path / "dangling");
    const PrivateFolder folder = opened(path);
    {
      auto staged = stage_private_file(folder, "content", ways);
      ASSERT_TRUE(staged.has_value()) << label << ": " << staged.error();
      for (const std::string taken : {"kept", "dangling"}) {
        EXPECT_EQ(error_of(staged->name(taken)), EEXIST) << label << " " << taken;
      }
      EXPECT_EQ(error_of(staged->name("new")), 0) << label;
    }
    EXPECT_EQ(entries_of(path), (std::set<std::string>{"dangling", "kept", "new"})) << label;
    EXPECT_EQ(read_file(path / "new"), "content") << label;
    EXPECT_EQ(read_file(path / "kept"), "old") << label;
    expect_private_with_one_link(path / "new", label);
  }
}

// Named once, the file takes no second name, not even its own again.
TEST_F(StagedFileTest, IsNamedOnlyOnce) {
  for (const auto& [label, ways, unnamed] : ways_cases()) {
    const fs::path path = fresh_folder(label);
    const PrivateFolder folder = opened(path);
    auto staged = stage_private_file(folder, "content", ways);
    ASSERT_TRUE(staged.has_value()) << label << ": " << staged.error();
    ASSERT_EQ(error_of(staged->name("first")), 0) << label;
    for (const std::string again : {"second", "first"}) {
      EXPECT_EQ(error_of(staged->name(again)), EALREADY) << label << " " << again;
    }
    EXPECT_EQ(entries_of(path), (std::set<std::string>{"first"})) << label;
    EXPECT_EQ(read_file(path / "first"), "content") << label;
    expect_private_with_one_link(path / "first", label);
  }
}

// Cut off midway, a writer leaves nothing under a name that is not hidden, and nothing at all
// where the file was unnamed or the failure was seen; the folder takes the next file as before.
TEST_F(StagedFileTest, LeavesNothingPartialUnderANameWhenTheWriterIsCutOff) {
  const std::string content(1 << 20, 'x');
  const struct {
    CutOff cut_off;
    std::string_view name;
  } cut_offs[] = {
      {CutOff::file_size_signal, "killed by SIGXFSZ"},
      {CutOff::kill, "killed by SIGKILL"},
      {CutOff::failed_write, "write failed"},
  };
  for (const auto& [ways_name, ways, unnamed] : ways_cases()) {
    for (const auto& [cut_off, cut_off_name] : cut_offs) {
      const std::string label = ways_name + ", " + std::string(cut_off_name);
      const fs::path path = fresh_folder(label);
      const PrivateFolder folder = opened(path);
      const int status = status_of_cut_off_writer(cut_off, 64 << 10, [&] {
        const auto staged = stage_private_file(folder, content, ways);
        return staged ? 0 : staged.error();
      });
      EXPECT_TRUE(ended_as(status, cut_off, EFBIG)) << label << ": " << status;

      const auto left = entries_of(path);
      for (const auto& name : left) {
        EXPECT_TRUE(name.starts_with(".")) << label << ": " << name;
      }
      if (cut_off == CutOff::failed_write || (unnamed && keeps_unnamed_files(path))) {
        EXPECT_TRUE(left.empty()) << label;
      }

      auto staged = stage_private_file(folder, content, ways);
      ASSERT_TRUE(staged.has_value()) << label;
      ASSERT_EQ(error_of(staged->name("whole")), 0) << label;
      EXPECT_TRUE(read_file(path / "whole") == content) << label;
    }
  }
}

// Where the unnamed file cannot be linked in, its content is written again at naming time; cut off
// there, nothing is left under a name that is not hidden, and the staged file still takes its name.
TEST_F(StagedFileTest, LeavesNothingPartialWhenCutOffWhileFallingBackAtNaming) {
  if (!keeps_unnamed_files(root_)) {
    GTEST_SKIP() << "the file system keeps no unnamed files";
  }
  const std::string content(1 << 20, 'x');
  for (const CutOff cut_off : {CutOff::file_size_signal, CutOff::kill, CutOff::failed_write}) {
    const fs::path path = fresh_folder("cut off " + std::to_string(static_cast<int>(cut_off)));
    const PrivateFolder folder = opened(path);
    auto staged = stage_private_file(folder, content, refused_link());
    ASSERT_TRUE(staged.has_value()) << staged.error();
    const int status = status_of_cut_off_writer(cut_off, 64 << 10,
                                                [&] { return error_of(staged->name("whole")); });
    EXPECT_TRUE(ended_as(status, cut_off, EFBIG)) << status;
    for (const auto& name : entries_of(path)) {
      EXPECT_TRUE(name.starts_with(".")) << name;
    }
    if (cut_off == CutOff::failed_write) {
      EXPECT_TRUE(entries_of(path).empty());
    }

    ASSERT_EQ(error_of(staged->name("whole")), 0);
    EXPECT_TRUE(read_file(path / "whole") == content);
    expect_private_with_one_link(path / "whole", "whole");
  }
}

// A fallback that fails at naming time keeps the content for the next try.
TEST_F(StagedFileTest, KeepsTheContentWhenTheFallbackAtNamingFails) {
  if (!keeps_unnamed_files(root_)) {
    GTEST_SKIP() << "the file system keeps no unnamed files";
  }
  const std::string content(100'000, 'x');
  const PrivateFolder folder = opened(root_);
  auto staged = stage_private_file(folder, content, refused_link());
  ASSERT_TRUE(staged.has_value()) << staged.error();
  {
    const FileSizeLimit limit(4096);
    EXPECT_EQ(error_of(staged->name("whole")), EFBIG);
  }
  EXPECT_EQ(entries_of(root_), (std::set<std::string>{"empty listing"}));
  ASSERT_EQ(error_of(staged->name("whole")), 0);
  EXPECT_TRUE(read_file(root_ / "whole") == content);
}

}  // namespace
}  // namespace pennywhistle::desktop
