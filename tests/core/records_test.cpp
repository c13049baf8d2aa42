/*
 * Checks the small record helpers: the text of an error, the lower-case words of the enumerations,
 * transaction ids drawn from an environment's random bytes, RFC 3339 stamps, and audit entries
 * stamped from an environment's clock. Each Environment is built by designated initializers that
 * replace only fill_random or now, so a test fixes exactly the randomness or the time it checks.
 * TransactionIdSource draws its bytes from a pool that it refills from the environment, which the
 * id tests run past.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"
#include "core/timestamp.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {
namespace {

TEST(ErrorText, PutsTheKindPrefixBeforeTheMessage) {
  struct Case {
    CoreError error;
    std::string_view text;
  };
  // The empty message still gets its prefix and trailing space, so the prefix never depends on the
  // message.
  const Case cases[] = {
      {{ErrorKind::Parse, "Missing TRNAMT in OFX/QFX/QBO"},
       "Parse error: Missing TRNAMT in OFX/QFX/QBO"},
      {{ErrorKind::Parse, ""}, "Parse error: "},
      {{ErrorKind::Validation, "v"}, "Validation error: v"},
      {{ErrorKind::Export, "e"}, "Export error: e"},
      {{ErrorKind::Internal, "i"}, "Internal error: i"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe_error(c.error), c.text);
  }
}

TEST(EnumerationWords, AreTheLowerCaseNames) {
  EXPECT_EQ(input_format_word(InputFormat::qbo), "qbo");
  EXPECT_EQ(input_format_word(InputFormat::pdf), "pdf");
  EXPECT_EQ(output_format_word(OutputFormat::iif), "iif");
  EXPECT_EQ(severity_word(Severity::info), "info");
}

TEST(TransactionId, IsAVersion4UuidAndFresh) {
  // The third group must begin with 4, the version, and the fourth with 8, 9, a or b, the variant.
  const std::regex layout("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const Environment system;
  TransactionIdSource source(system);
  std::set<std::string> seen;
  // More than one pool's worth, so the refill is exercised too.
  for (int i = 0; i < 600; ++i) {
    const std::string id(source.next());
    ASSERT_TRUE(std::regex_match(id, layout)) << id;
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

TEST(TransactionId, SetsTheVersionAndVariantBitsOfTheDrawnBytes) {
  // Bytes 0, 1, 2, ... in the order drawn; every byte of the pool is drawn before the refill.
  unsigned char next_byte = 0;
  // The counter is captured by reference, so it keeps counting across refills of the pool; as an
  // unsigned char it wraps after 0xFF.
  const Environment counting{.fill_random = [&](std::span<unsigned char> bytes) {
    for (unsigned char& byte : bytes) {
      byte = next_byte++;
    }
  }};
  TransactionIdSource source(counting);
  // Trace: byte 0x06 keeps its low nibble under version 4 and gives 46; byte 0x08 keeps its low
  // six bits under variant 10 and gives 88. In the second id 0x16 gives 46 and 0x18 gives 98.
  EXPECT_EQ(source.next(), "00010203-0405-4607-8809-0a0b0c0d0e0f");
  EXPECT_EQ(source.next(), "10111213-1415-4617-9819-1a1b1c1d1e1f");
  // 0xF0 to 0xFF: the version nibble and the top two variant bits are replaced.
  for (int i = 2; i < 15; ++i) {
    (void)source.next();
  }
  // Two ids plus thirteen skipped use bytes 0x00 to 0xEF, so this sixteenth id gets 0xF0 to 0xFF;
  // 0xF8 becomes b8.
  EXPECT_EQ(source.next(), "f0f1f2f3-f4f5-46f7-b8f9-fafbfcfdfeff");
}

TEST(AuditTimestamp, WritesTheShortestExactFractionAndAPlusZeroOffset) {
  using namespace std::chrono;
  const UtcNanoseconds base = sys_days{2024y / March / 5} + 14h + 7min + 9s;
  struct Case {
    nanoseconds fraction;
    std::string_view text;
  };
  // Digits come in groups of three: 120ms keeps ".120" rather than ".12", and 123456700ns needs
  // all nine.
  const Case cases[] = {
      {0ns, "2024-03-05T14:07:09+00:00"},
      {120ms, "2024-03-05T14:07:09.120+00:00"},
      {123456us, "2024-03-05T14:07:09.123456+00:00"},
      {123456700ns, "2024-03-05T14:07:09.123456700+00:00"},
      {1ns, "2024-03-05T14:07:09.000000001+00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_rfc3339(base + c.fraction), c.text);
    // An audit entry holds its stamp in place: the longest must fit whole.
    EXPECT_EQ(TimestampText(format_rfc3339(base + c.fraction)).view(), c.text);
  }
  EXPECT_EQ(format_rfc3339(UtcNanoseconds{}), "1970-01-01T00:00:00+00:00");
}

TEST(AuditEntry, BothConstructorsStampTheEnvironmentsTime) {
  using namespace std::chrono;
  // Midnight plus 120ms, so the expected stamp shows both the date and a three-digit fraction.
  const Environment clock{
      .now = [] { return UtcNanoseconds{sys_days{2024y / March / 5} + 120ms}; }};
  const AuditEntry expected{"2024-03-05T00:00:00.120+00:00", "parse_start",
                            "Parsing input payload"};
  // new_entry and new_owned must give equal entries, the second taking its message as an owned
  // string.
  EXPECT_EQ(AuditEntry::new_entry(clock, "parse_start", "Parsing input payload"), expected);
  EXPECT_EQ(AuditEntry::new_owned(clock, "parse_start", std::string("Parsing input payload")),
            expected);
}

}  // namespace
}  // namespace pennywhistle::core
