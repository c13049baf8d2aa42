/*
 * Tests save_bug_bundle and its two naming helpers. bug_bundle_file_name turns a UTC time and an
 * attempt number into a file name. bug_bundle_folder_name picks a folder name from who owns the
 * shared and per-user names. save_bug_bundle checks that the text is JSON, pretty-prints it and
 * writes it below a temporary folder. The BugBundle fixture sends every save through saved_in with
 * the fixed time saved_at, so each expected path can be spelled out in full. The tests cover
 * folder creation and permissions, name collisions, planted entries, failed writes and a process
 * killed mid-write.
 */
#include "desktop/commands/bug_bundle.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <system_error>

#include "tests/desktop/cut_off_writer.h"
#include "tests/desktop/temporary_folder.h"

namespace pennywhistle::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// 2025-10-01 14:25:30.500 UTC. The half second never shows in a file name, which carries the time
// only to the second.
const core::UtcNanoseconds saved_at = sys_days{2025y / October / 1} + 14h + 25min + 30s + 500ms;
constexpr std::string_view saved_name = "bug-report-20251001-142530.json";

// A user id that is not this process's.
constexpr UserId other_user = 65534;

// lstat describes a symbolic link itself rather than its target. A failed call records a test
// failure naming the path and returns the zeroed struct.
struct stat status_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

unsigned permissions_of(const fs::path& path) {
  // Keeps only the permission, setuid, setgid and sticky bits and drops the file-type bits, so the
  // result compares directly with octal values such as 0700.
  return status_of(path).st_mode & 07777;
}

std::string system_error_text(int code) {
  // The error text the tests expect from a save: the system's message for the code, then the code
  // in parentheses.
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

// root_ comes from ScratchFolderTest and serves as the temporary folder for most saves.
class BugBundle : public ScratchFolderTest {
 protected:
  // The answer as one text, so that a failure shows what came back.
  std::string saved(std::string_view text) const { return saved_in(root_, text); }

  // Static so that a test can save below a folder other than root_. Prefixing "saved " or "error "
  // puts both outcomes in one string, so a mismatch prints the whole answer.
  static std::string saved_in(const fs::path& temporary, std::string_view text) {
    const auto path = save_bug_bundle(text, temporary, saved_at);
    return path ? "saved " + *path : "error " + path.error();
  }

  // The shared folder name, which bug_bundle_folder_name returns when no other user holds it.
  fs::path folder() const { return root_ / "pennywhistle"; }

  // Creates the folder ahead of a save and sets it to 0700, so that a test can plant entries in it
  // first.
  void make_folder() const {
    fs::create_directory(folder());
    fs::permissions(folder(), fs::perms::owner_all);
  }
};

TEST(BugBundleName, CarriesTheUtcTimeToTheSecondAndACounterFromTheSecondTry) {
  struct Case {
    core::UtcNanoseconds time;
    unsigned attempt;
    std::string_view name;
  };
  // Attempt 1 has no suffix. From attempt 2 on, the number follows a dash with no padding, so 10
  // gives "-10". Midnight on 2024-01-02 shows that the time part is always six digits.
  const Case cases[] = {
      {saved_at, 1, "bug-report-20251001-142530.json"},
      {saved_at, 2, "bug-report-20251001-142530-2.json"},
      {saved_at, 10, "bug-report-20251001-142530-10.json"},
      {sys_days{2024y / January / 2}, 1, "bug-report-20240102-000000.json"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bug_bundle_file_name(c.time, c.attempt), c.name);
  }
}

// Another user's folder is never written into: past the shared name, the user's own name, and
// past both a fresh folder (no name).
TEST(BugBundleFolderName, PassesNamesThatAnotherUserHolds) {
  struct Case {
    std::optional<UserId> shared_owner;
    std::optional<UserId> own_owner;
    UserId user;
    std::optional<std::string_view> name;
  };
  // Each row holds the owners of the shared name and of the per-user name (nullopt where nothing
  // stands), the user, and the expected name. The shared name is used when it is free or the
  // user's own. Otherwise the per-user name is used on the same terms, and nullopt asks for a
  // fresh folder. User 0 gets no exception: user 1000 passes a shared name held by 0, and user 0
  // passes names held by 1000.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1000, "pennywhistle"},
      {1000, std::nullopt, 1000, "pennywhistle"},
      {std::nullopt, 1001, 1000, "pennywhistle"},
      {1000, 1001, 1000, "pennywhistle"},
      {0, std::nullopt, 1000, "pennywhistle-1000"},
      {1001, 1000, 1000, "pennywhistle-1000"},
      {1000, std::nullopt, 0, "pennywhistle-0"},
      {1001, 1001, 1000, std::nullopt},
      {0, 1001, 1000, std::nullopt},
      {1000, 1000, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    // 99 stands in the failure message for an owner that is absent.
    EXPECT_EQ(bug_bundle_folder_name(c.shared_owner, c.own_owner, c.user), c.name)
        << c.shared_owner.value_or(99) << " " << c.own_owner.value_or(99) << " " << c.user;
  }
}

TEST_F(BugBundle, SavesThePrettyValueInAFolderOfTheUsersOwn) {
  // Keys come out as a, b, c with a two-space indent and no trailing newline, and the empty object
  // stays {}.
  EXPECT_EQ(saved(R"({"b":1,"a":[true,null,"x"],"c":{}})"),
            "saved " + (folder() / saved_name).string());
  EXPECT_EQ(read_file(folder() / saved_name),
            "{\n  \"a\": [\n    true,\n    null,\n    \"x\"\n  ],\n  \"b\": 1,\n  \"c\": {}\n}");
  // Only the owner may enter the folder or read and write the file.
  EXPECT_EQ(permissions_of(folder()), 0700u);
  EXPECT_EQ(permissions_of(folder() / saved_name), 0600u);
}

TEST_F(BugBundle, JoinsTheFolderNameWithoutDoublingTheSeparator) {
  // A trailing slash on the temporary folder must not lead to "//" in the answered path. A bare
  // number is valid JSON and is written unchanged.
  EXPECT_EQ(saved_in(root_.string() + "/", "5"),
            "saved " + root_.string() + "/pennywhistle/" + std::string(saved_name));
  EXPECT_EQ(read_file(folder() / saved_name), "5");
}

TEST_F(BugBundle, RefusesTextThatIsNotJsonAndCreatesNothing) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  // Empty text stops at column 0 and two spaces stop at column 2. A leading byte order mark is not
  // skipped, so the first byte is already unexpected. A second value after a valid object is
  // refused, and 1e400 is out of range.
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
  // The text is checked before any folder is made, so a refused text leaves nothing on disk.
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(BugBundle, NeverReplacesAnEarlierBundleSavedInTheSameSecond) {
  // All three saves share saved_at, so the second and third must take counters 2 and 3 rather than
  // overwrite the first.
  for (const std::string_view text : {"1", "2", "3"}) {
    EXPECT_TRUE(saved(text).starts_with("saved ")) << text;
  }
  EXPECT_EQ(read_file(folder() / "bug-report-20251001-142530.json"), "1");
  EXPECT_EQ(read_file(folder() / "bug-report-20251001-142530-2.json"), "2");
  EXPECT_EQ(read_file(folder() / "bug-report-20251001-142530-3.json"), "3");
}

// Whatever stands at the file's name is left as it is, and the bundle takes the next name.
TEST_F(BugBundle, NeverWritesThroughAnEntryPlantedAtTheFilesName) {
  struct Case {
    std::string_view planted;
    void (*plant)(const fs::path& target, const fs::path& at);
  };
  // Each case puts a different entry at the first name: a link to a real file, a link to a missing
  // file, a second hard link to the file, or an empty folder.
  const Case cases[] = {
      {"link", [](const fs::path& target, const fs::path& at) { fs::create_symlink(target, at); }},
      {"dangling link",
       [](const fs::path& target, const fs::path& at) {
         fs::create_symlink(target.string() + ".missing", at);
       }},
      {"hard link",
       [](const fs::path& target, const fs::path& at) { fs::create_hard_link(target, at); }},
      {"folder", [](const fs::path&, const fs::path& at) { fs::create_directory(at); }},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty folder, so entries from the previous case do not shift the
    // expected counter.
    fs::remove_all(folder());
    make_folder();
    std::ofstream(root_ / "target") << "kept";
    c.plant(root_ / "target", folder() / saved_name);

    // The first name is taken, so the save must move on to attempt 2 without opening what stands
    // there.
    EXPECT_EQ(saved("{}"), "saved " + (folder() / "bug-report-20251001-142530-2.json").string())
        << c.planted;
    EXPECT_EQ(read_file(root_ / "target"), "kept") << c.planted;
    // The link count is 2 only where the test itself added a hard link, which shows that the save
    // added none.
    EXPECT_EQ(status_of(root_ / "target").st_nlink, c.planted == "hard link" ? 2u : 1u);
  }
}

TEST_F(BugBundle, CreatesMissingFoldersAboveTheBundleFolderForTheUserAlone) {
  // Two missing levels below root_ that the save has to create.
  const fs::path temporary = root_ / "a" / "b";
  EXPECT_EQ(saved_in(temporary, "[]"),
            "saved " + (temporary / "pennywhistle" / saved_name).string());
  // Every folder the save creates gets 0700, not just the bundle folder.
  for (const fs::path& made : {root_ / "a", root_ / "a" / "b", temporary / "pennywhistle"}) {
    EXPECT_EQ(permissions_of(made), 0700u) << made;
  }
}

TEST_F(BugBundle, TightensLoosePermissionsOfItsOwnFolder) {
  // Mode 0755 and the fully open 0777 must each come back as 0700 after a save.
  for (const auto loose : {fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec,
                           fs::perms::all}) {
    fs::remove_all(folder());
    fs::create_directory(folder());
    fs::permissions(folder(), loose);
    EXPECT_TRUE(saved("[]").starts_with("saved "));
    EXPECT_EQ(permissions_of(folder()), 0700u);
  }
}

TEST_F(BugBundle, AnswersTheSystemErrorForAFileInTheWay) {
  std::ofstream(root_ / "file") << "not a folder";
  struct Case {
    fs::path temporary;
    int error;
  };
  // A regular file used as the temporary folder, or standing above it, makes folder creation fail
  // with ENOTDIR.
  const Case cases[] = {
      {root_ / "file" / "below", ENOTDIR},
      {root_ / "file", ENOTDIR},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(saved_in(c.temporary, "{}"), "error " + system_error_text(c.error)) << c.temporary;
  }
  // A regular file at the bundle folder's own name gives EEXIST instead, because it is not taken
  // for a folder.
  std::ofstream(folder()) << "not a folder";
  EXPECT_EQ(saved("{}"), "error " + system_error_text(EEXIST));
  EXPECT_EQ(read_file(folder()), "not a folder");
  EXPECT_EQ(read_file(root_ / "file"), "not a folder");
}

TEST_F(BugBundle, RefusesALinkPlantedAtTheFoldersName) {
  fs::create_directory(root_ / "elsewhere");
  // A symbolic link at the folder name is refused with ELOOP rather than followed, so nothing
  // lands in the folder it points to.
  fs::create_directory_symlink(root_ / "elsewhere", folder());
  EXPECT_EQ(saved("{}"), "error " + system_error_text(ELOOP));
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

// A name in the folder is always a whole bundle: nothing of a failed write stays behind, and the
// next save takes the first name again.
TEST_F(BugBundle, RemovesAFileThatCouldNotBeWrittenWhole) {
  // A JSON string of 100002 bytes, well over either size limit.
  const std::string text = "\"" + std::string(100'000, 'x') + "\"";
  // With limit 0 the first write fails. With limit 4096, part of the file can be written before
  // EFBIG. In both cases no file may stay behind.
  for (const rlim_t room : {rlim_t{0}, rlim_t{4096}}) {
    fs::remove_all(folder());
    {
      // Scoped so that the retry below runs after limit is gone and is expected to succeed.
      const FileSizeLimit limit(room);
      EXPECT_EQ(saved(text), "error " + system_error_text(EFBIG)) << room;
    }
    // The folder exists but is empty, since it was made before the failing write.
    EXPECT_TRUE(fs::is_empty(folder())) << room;
    EXPECT_EQ(saved(text), "saved " + (folder() / saved_name).string()) << room;
    EXPECT_TRUE(read_file(folder() / saved_name) == text) << room;
  }
}

// Killed while it writes a bundle, the program leaves none behind under a name that is not hidden
// (and nothing at all where the file system keeps unnamed files); the next save takes the first
// name.
TEST_F(BugBundle, LeavesNoPartialBundleWhenKilledWhileWritingIt) {
  const std::string text = "\"" + std::string(2'700'000, 'x') + "\"";
  for (const CutOff cut_off : {CutOff::file_size_signal, CutOff::kill}) {
    fs::remove_all(folder());
    make_folder();
    const int status = status_of_cut_off_writer(cut_off, 64 << 10, [&] {
      (void)saved(text);
      return 0;
    });
    EXPECT_TRUE(ended_as(status, cut_off, 0)) << status;
    const auto left = entries_of(folder());
    // Any entry left must have a hidden dot name, so it can never match a bug-report name.
    for (const auto& name : left) {
      EXPECT_TRUE(name.starts_with(".")) << name;
    }
    // Where the file system keeps unnamed files, the cut-off data never got a name, so the folder
    // must be empty.
    if (keeps_unnamed_files(folder())) {
      EXPECT_TRUE(left.empty());
    }
    // The cut-off save did not use up the first name.
    EXPECT_EQ(saved(text), "saved " + (folder() / saved_name).string());
    EXPECT_TRUE(read_file(folder() / saved_name) == text);
  }
}

// Handing a folder to another user takes the privilege to change owners.
TEST_F(BugBundle, UsesAFolderOfItsOwnBesideOneThatAnotherUserHolds) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "changing a folder's owner needs root";
  }
  // The per-user name, used when another user holds the shared folder.
  const fs::path own = root_ / ("pennywhistle-" + std::to_string(::geteuid()));
  make_folder();
  // Hands the shared folder to other_user, so the save must pass it by.
  ASSERT_EQ(::chown(folder().c_str(), other_user, other_user), 0);
  EXPECT_EQ(saved("{}"), "saved " + (own / saved_name).string());
  EXPECT_EQ(permissions_of(own), 0700u);
  EXPECT_TRUE(fs::is_empty(folder()));

  // A link of another user at the shared name is passed by the same way.
  fs::remove_all(folder());
  // The link points back at root_, and lchown changes the owner of the link itself. The per-user
  // folder already holds the first name, so this save takes counter 2.
  fs::create_directory_symlink(root_, folder());
  ASSERT_EQ(::lchown(folder().c_str(), other_user, other_user), 0);
  EXPECT_EQ(saved("{}"), "saved " + (own / "bug-report-20251001-142530-2.json").string());

  // With both names held by another user, each save goes into a fresh folder of the user's own.
  ASSERT_EQ(::chown(own.c_str(), other_user, other_user), 0);
  // With both names held by another user, each save makes a new folder named pennywhistle- plus
  // six letters or digits.
  for (const std::string_view text : {"1", "2"}) {
    const std::string answer = saved(text);
    std::smatch fresh;
    ASSERT_TRUE(
        std::regex_match(answer, fresh,
                         std::regex("saved (" + root_.string() + "/pennywhistle-[A-Za-z0-9]{6})/" +
                                    std::string(saved_name))))
        << answer;
    EXPECT_EQ(status_of(fresh.str(1)).st_uid, ::geteuid());
    EXPECT_EQ(permissions_of(fresh.str(1)), 0700u);
    EXPECT_EQ(read_file(fresh.str(1) + "/" + std::string(saved_name)), text);
  }
  // The per-user folder still holds only the two bundles saved before it changed hands.
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace pennywhistle::desktop
