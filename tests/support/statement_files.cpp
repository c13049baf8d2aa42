/*
 * Walks a folder tree for statement files, leaves out stored answers and, when asked, files of
 * other extensions, and reads a file's bytes whole.
 */
#include "tests/support/statement_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/ascii.h"

namespace pennywhistle::test_support {

std::vector<std::filesystem::path> files_under(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  // The iterator throws std::filesystem::filesystem_error when the folder cannot be opened, so a
  // missing folder fails loudly instead of giving no files.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && !is_expected_answer(entry.path())) {
      files.push_back(entry.path());
    }
  }
  std::ranges::sort(files);
  return files;
}

std::vector<std::filesystem::path> files_with_extensions(
    const std::filesystem::path& folder, std::initializer_list<std::string_view> extensions) {
  std::vector<std::filesystem::path> files = files_under(folder);
  std::erase_if(files, [&](const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Lower-casing lets ".QFX" match ".qfx"; a file without an extension has an empty one and is
    // kept only if "" is listed.
    std::ranges::transform(extension, extension.begin(), core::ascii_lower);
    return std::ranges::find(extensions, extension) == extensions.end();
  });
  return files;
}

bool is_expected_answer(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name.ends_with(".answer.json") || name.ends_with(".answer.txt");
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace pennywhistle::test_support
