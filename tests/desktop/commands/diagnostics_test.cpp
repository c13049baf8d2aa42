/*
 * Checks that write_diagnostics_report writes compact JSON: appVersion, generatedAt, then checks,
 * with each check as name then status in the given order. An empty check list gives "checks":[].
 * out is cleared between the two writes.
 */
#include "desktop/commands/diagnostics.h"

#include <gtest/gtest.h>

namespace pennywhistle::desktop {
namespace {

TEST(DiagnosticsAnswer, WritesTheMembersAndChecksInOrder) {
  const DiagnosticsReport report{"0.1.0",
                                 "2025-10-01T12:30:45+00:00",
                                 {{"parser_core", "healthy"}, {"secure_storage", "enabled"}}};
  std::string out;
  write_diagnostics_report(out, report);
  EXPECT_EQ(out, R"({"appVersion":"0.1.0","generatedAt":"2025-10-01T12:30:45+00:00","checks":[)"
                 R"({"name":"parser_core","status":"healthy"},)"
                 R"({"name":"secure_storage","status":"enabled"}]})");
  out.clear();
  write_diagnostics_report(out, DiagnosticsReport{"1.2.3", "t", {}});
  EXPECT_EQ(out, R"({"appVersion":"1.2.3","generatedAt":"t","checks":[]})");
}

}  // namespace
}  // namespace pennywhistle::desktop
