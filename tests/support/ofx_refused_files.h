// The real-world exports under PENNYWHISTLE_REALWORLD_DIR that the OFX reader refuses although they
// hold a <STMTTRN> marker, each with its message and why. Every other file either reads or holds no
// marker at all.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

namespace pennywhistle::test_support {

struct RefusedFile {
  // Relative to the real-world folder.
  std::string_view path;
  std::string_view message;
};

inline constexpr std::string_view ofx_missing_amount = "Missing TRNAMT in OFX/QFX/QBO";

inline constexpr RefusedFile ofx_refused_files[] = {
    // Its tags were cut out and replaced by "*snipped*": the one transaction has no amount.
    {"asgrim-ofxparser/tests/fixtures/ofxdata-banking-xml200.ofx", ofx_missing_amount},
    // A crasher found by fuzzing: it opens <OFX> and ends right after its only <STMTTRN>.
    {"libofx/doc/ofx_sample_files/null-ptr-deref-1.ofx",
     "OFX/QFX/QBO statement is cut off: no </OFX> after its last transaction"},
    // Another one: it ends right after its only <STMTTRN> too, but it opens <OFC>, not <OFX>, so
    // its
    // empty transaction is read, and has no amount.
    {"libofx/doc/ofx_sample_files/use-after-free.ofx", ofx_missing_amount},
    // The amount is written $120.
    {"ofxparse/tests/fixtures/fail_nice/decimal_error.ofx", ofx_missing_amount},
};

// The entry of `files` for `path`, relative to the real-world folder, or null.
inline const RefusedFile* find_refused_file(std::span<const RefusedFile> files,
                                            std::string_view path) {
  const auto found = std::ranges::find(files, path, &RefusedFile::path);
  return found == files.end() ? nullptr : &*found;
}

}  // namespace pennywhistle::test_support
