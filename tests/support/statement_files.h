// Finding and loading the statement files the tests walk, such as the real-world exports under
// PENNYWHISTLE_REALWORLD_DIR.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pennywhistle::test_support {

// Every statement file under `folder`, recursively, sorted, so failures name files in a stable
// order; the expected answers stored beside some of them (see is_expected_answer) are left out.
std::vector<std::filesystem::path> files_under(const std::filesystem::path& folder);

// Every file under `folder`, recursively, whose extension is one of `extensions` (written in lower
// case with the dot, matched in any letter case); sorted, so failures name files in a stable order.
std::vector<std::filesystem::path> files_with_extensions(
    const std::filesystem::path& folder, std::initializer_list<std::string_view> extensions);

// True for the file of an expected answer: its name ends in ".answer.json" or ".answer.txt".
bool is_expected_answer(const std::filesystem::path& file);

// The file's bytes as they are on disk.
std::string read_bytes(const std::filesystem::path& file);

}  // namespace pennywhistle::test_support
