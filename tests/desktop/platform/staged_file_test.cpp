#include "desktop/platform/posix/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/desktop/cut_off_writer.h"
#include "tests/desktop/temporary_folder.h"

namespace pennywhistle::desktop {
namespace {

namespace fs = std::filesystem;
using Route = StagedFile::Route;

struct RouteCase {
  Route route;
  std::string_view name;
};
constexpr RouteCase routes[] = {
    {Route::link_unnamed, "unnamed file linked"},
    {Route::move_temporary, "temporary moved"},
    {Route::link_temporary, "temporary linked"},
};

class StagedFileTest : public ScratchFolderTest {
 protected:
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
};

// Whatever stands at a name stays as it is, and the same file then takes another name.
TEST_F(StagedFileTest, TakesOnlyAFreeNameAndNothingElseStays) {
  for (const auto& [route, route_name] : routes) {
    const fs::path path = fresh_folder(route_name);
    std::ofstream(path / "kept") << "old";
    fs::create_symlink(path / "missing", path / "dangling");
    const PrivateFolder folder = opened(path);
    {
      auto staged = stage_private_file(folder, "content", route);
      ASSERT_TRUE(staged.has_value()) << route_name << ": " << staged.error();
      for (const std::string taken : {"kept", "dangling"}) {
        const auto named = staged->name(taken);
        EXPECT_EQ(named ? 0 : named.error(), EEXIST) << route_name << " " << taken;
      }
      EXPECT_TRUE(staged->name("new").has_value()) << route_name;
    }
    EXPECT_EQ(entries_of(path), (std::set<std::string>{"dangling", "kept", "new"})) << route_name;
    EXPECT_EQ(read_file(path / "new"), "content") << route_name;
    EXPECT_EQ(read_file(path / "kept"), "old") << route_name;
    struct stat status {};
    ASSERT_EQ(::lstat((path / "new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << route_name;
    EXPECT_EQ(status.st_nlink, 1u) << route_name;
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
  for (const auto& [route, route_name] : routes) {
    for (const auto& [cut_off, cut_off_name] : cut_offs) {
      const std::string label = std::string(route_name) + ", " + std::string(cut_off_name);
      const fs::path path = fresh_folder(label);
      const PrivateFolder folder = opened(path);
      const int status = status_of_cut_off_writer(cut_off, 64 << 10, [&] {
        const auto staged = stage_private_file(folder, content, route);
        return staged ? 0 : staged.error();
      });
      EXPECT_TRUE(ended_as(status, cut_off, EFBIG)) << label << ": " << status;

      const auto left = entries_of(path);
      for (const auto& name : left) {
        EXPECT_TRUE(name.starts_with(".")) << label << ": " << name;
      }
      if (cut_off == CutOff::failed_write ||
          (route == Route::link_unnamed && keeps_unnamed_files(path))) {
        EXPECT_TRUE(left.empty()) << label;
      }

      auto staged = stage_private_file(folder, content, route);
      ASSERT_TRUE(staged.has_value()) << label;
      ASSERT_TRUE(staged->name("whole").has_value()) << label;
      EXPECT_TRUE(read_file(path / "whole") == content) << label;
    }
  }
}

}  // namespace
}  // namespace pennywhistle::desktop
