/*
 * Produces repeatable test statements. LineSource turns a seed into a stream of dated lines
 * through Random, and the append_*_line writers lay each line out as CSV, QIF, IIF, plain-text
 * PDF, or OFX between fixed opening and closing text. generate_statement picks the writer by
 * format, generate_ofx_statement puts caller-chosen FITIDs on the same lines, and
 * generate_transactions builds core::Transaction records from them. Each starts a fresh
 * LineSource, so equal seeds give equal lines in all three.
 */
#include "tests/support/statement_generator.h"

#include <array>
#include <chrono>
#include <string_view>

#include "core/text.h"
#include "core/transaction_id.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::test_support {

namespace {

using core::InputFormat;

// Every name stays inside the built-in PDF template's description class (letters, digits, space,
// hyphen, point, comma, ampersand); two of sixteen contain "Acme" or "Coffee" for the page's rules.
constexpr std::array<std::string_view, 16> merchants = {
    "ACME COFFEE ROASTERS",
    "Blue Bottle Coffee",
    "Whole Foods Market 10233",
    "Shell Oil 57442",
    "Amazon Marketplace",
    "Netflix.com",
    "City of Springfield Water",
    "Payroll - Initech",
    "Trader Joes 552",
    "Uber Trip",
    "Comcast Cable",
    "Smith, Jones & Co",
    "Target T-1234",
    "Chevron 0091",
    "Walgreens 7781",
    "Transfer to Savings",
};

// An empty memo means the line has none.
constexpr std::array<std::string_view, 6> memos = {
    "", "Card purchase", "", "Online payment", "Direct debit", "",
};

// On average one line in four gets the category Utilities; an empty entry means no category.
constexpr std::array<std::string_view, 4> categories = {"", "", "", "Utilities"};

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // Each call advances the state by a fixed step and mixes it, so the sequence depends only on the
  // seed and the number of calls.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A value from 0 to bound - 1, and bound must not be zero; each call uses exactly one draw.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

 private:
  std::uint64_t state_;
};

struct Line {
  std::chrono::year_month_day date;
  std::string_view merchant;
  std::int64_t cents = 0;
  // Grows by one per line, so it is unique within a stream; it serves as the FITID and the PDF
  // reference.
  std::uint64_t number = 0;
  std::string_view memo;
  std::string_view category;
};

// Lines in date order, about two dozen a day from 2020-01-01 on.
class LineSource {
 public:
  explicit LineSource(std::uint64_t seed) : random_(seed) {}

  // Draws five values in a fixed order: merchant, credit or debit, amount, memo, category. Both
  // amount branches draw once, so every line uses the same number of draws and a seed always
  // yields the same lines.
  Line next() {
    using namespace std::chrono;
    Line line;
    line.date = year_month_day{sys_days{2020y / January / 1} + days{index_ / 24}};
    line.merchant = merchants[random_.below(merchants.size())];
    // About 15 lines in 100 are credits of 1000 to 300999 cents; debits run from 50 to 35049 cents
    // and are stored negative.
    const bool credit = random_.below(100) < 15;
    const auto cents = static_cast<std::int64_t>(credit ? 1'000 + random_.below(300'000)
                                                        : 50 + random_.below(35'000));
    line.cents = credit ? cents : -cents;
    line.number = 202'400'000'000ull + index_;
    line.memo = memos[random_.below(memos.size())];
    line.category = categories[random_.below(categories.size())];
    ++index_;
    return line;
  }

 private:
  Random random_;
  std::uint64_t index_ = 0;
};

// Digits are gathered least significant first and written back reversed. The do-while writes 0 as
// "0", and width pads with leading zeros, so 7 with width 2 gives "07". width may be at most 20,
// the size of digits.
void append_number(std::string& out, std::uint64_t value, int width = 0) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || count < width);
  while (count > 0) {
    out.push_back(digits[--count]);
  }
}

void append_cents(std::string& out, std::int64_t cents) {
  if (cents < 0) {
    out.push_back('-');
  }
  // -1234 cents is written "-12.34", and 5 cents "0.05", with the cents always two digits.
  const auto magnitude = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
  append_number(out, magnitude / 100);
  out.push_back('.');
  append_number(out, magnitude % 100, 2);
}

// The date as `layout` says: Y the year in four digits, m and d the month and day in two, any
// other character as it stands.
void append_date(std::string& out, const std::chrono::year_month_day& date,
                 std::string_view layout) {
  for (const char piece : layout) {
    if (piece == 'Y') {
      append_number(out, static_cast<std::uint64_t>(static_cast<int>(date.year())), 4);
    } else if (piece == 'm') {
      append_number(out, static_cast<unsigned>(date.month()), 2);
    } else if (piece == 'd') {
      append_number(out, static_cast<unsigned>(date.day()), 2);
    } else {
      out.push_back(piece);
    }
  }
}

void append_csv_line(std::string& out, const Line& line) {
  append_date(out, line.date, "Y-m-d");
  out.push_back(',');
  // Only the merchant goes through core::append_csv_field, since "Smith, Jones & Co" holds a
  // comma; no memo or category holds a comma or quote, so those are written raw.
  core::append_csv_field(out, line.merchant);
  out.push_back(',');
  append_cents(out, line.cents);
  out.push_back(',');
  append_number(out, line.number);
  out.append(",Checking,");
  out.append(line.memo);
  out.push_back(',');
  out.append(line.category);
  out.push_back('\n');
}

void append_ofx_line(std::string& out, const Line& line, std::string_view fitid) {
  out.append("<STMTTRN>\r\n<TRNTYPE>");
  // The type follows the sign; no amount is zero, since debits start at 50 cents.
  out.append(line.cents < 0 ? "DEBIT" : "CREDIT");
  out.append("\r\n<DTPOSTED>");
  append_date(out, line.date, "Ymd");
  out.append("120000.000[-5:EST]\r\n<TRNAMT>");
  append_cents(out, line.cents);
  out.append("\r\n<FITID>");
  out.append(fitid);
  // The ampersand stays raw, as many banks write it; the reader decodes no entities anyway.
  out.append("\r\n<NAME>");
  out.append(line.merchant);
  // An empty memo leaves out the MEMO tag entirely.
  if (!line.memo.empty()) {
    out.append("\r\n<MEMO>");
    out.append(line.memo);
  }
  out.append("\r\n</STMTTRN>\r\n");
}

void append_qif_line(std::string& out, const Line& line) {
  out.push_back('D');
  append_date(out, line.date, "m/d/Y");
  out.append("\nT");
  append_cents(out, line.cents);
  out.append("\nP");
  out.append(line.merchant);
  if (!line.memo.empty()) {
    out.append("\nM");
    out.append(line.memo);
  }
  // Cheque numbers on about one line in ten, as bank exports carry them.
  if (line.number % 10 == 3) {
    out.append("\nN");
    // Only the last five digits are written, so 202400000013 gives N13.
    append_number(out, line.number % 100'000);
  }
  out.append("\n^\n");
}

// A TRNS row for the bank side and an SPL row with the opposite amount, so each transaction's rows
// sum to zero; the split goes to Expenses for a debit, Income for a credit.
void append_iif_line(std::string& out, const Line& line) {
  out.append("TRNS\t");
  append_date(out, line.date, "m/d/Y");
  out.append("\tChecking\t");
  append_cents(out, line.cents);
  out.push_back('\t');
  out.append(line.merchant);
  out.push_back('\t');
  out.append(line.memo);
  out.append("\nSPL\t");
  append_date(out, line.date, "m/d/Y");
  out.append(line.cents < 0 ? "\tExpenses\t" : "\tIncome\t");
  append_cents(out, -line.cents);
  out.push_back('\t');
  out.append(line.merchant);
  out.append("\t\nENDTRNS\n");
}

void append_pdf_line(std::string& out, const Line& line) {
  append_date(out, line.date, "Y-m-d");
  out.push_back(' ');
  out.append(line.merchant);
  out.push_back(' ');
  append_cents(out, line.cents);
  // A reference line that does not start with a digit keeps the built-in template from reading
  // the next line's year as this line's amount.
  out.append("\n    Ref ");
  append_number(out, line.number);
  out.push_back('\n');
}

// The header and statement opening shared by OFX, QFX and QBO output; it declares CHARSET:1252,
// though every generated byte is ASCII.
constexpr std::string_view ofx_opening =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
    "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
    "<DTSERVER>20240131120000.000[-5:EST]<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
    "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>121000248<ACCTID>000123456789"
    "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20200101<DTEND>20240131\r\n";

// Closes the transaction list and every block that ofx_opening left open, ending with </OFX>.
constexpr std::string_view ofx_closing =
    "</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>1024.37<DTASOF>20240131</LEDGERBAL>\r\n"
    "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";

// Rough bytes per line, so the payload is allocated once.
std::size_t bytes_per_line(InputFormat format) {
  switch (format) {
    case InputFormat::csv:
      return 80;
    case InputFormat::qif:
      return 64;
    case InputFormat::iif:
      return 120;
    case InputFormat::pdf:
      return 64;
    case InputFormat::ofx:
    case InputFormat::qfx:
    case InputFormat::qbo:
      // The OFX family leaves the switch to share the 170 below, which also covers any value
      // outside the enumerators.
      break;
  }
  return 170;
}

}  // namespace

std::string generate_statement(InputFormat format, std::size_t count, std::uint64_t seed) {
  std::string out;
  out.reserve(1024 + count * bytes_per_line(format));
  switch (format) {
    case InputFormat::csv:
      out.append("date,description,amount,fitid,account,memo,category\n");
      break;
    case InputFormat::qif:
      out.append("!Type:Bank\n");
      break;
    case InputFormat::iif:
      out.append(
          "!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!SPL\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n"
          "!ENDTRNS\n");
      break;
    case InputFormat::pdf:
      out.append("Springfield Savings Bank\nStatement of Account 000123456789\n\n");
      break;
    case InputFormat::ofx:
    case InputFormat::qfx:
    case InputFormat::qbo:
      out.append(ofx_opening);
      break;
  }
  LineSource lines(seed);
  for (std::size_t i = 0; i < count; ++i) {
    const Line line = lines.next();
    switch (format) {
      case InputFormat::csv:
        append_csv_line(out, line);
        break;
      case InputFormat::qif:
        append_qif_line(out, line);
        break;
      case InputFormat::iif:
        append_iif_line(out, line);
        break;
      case InputFormat::pdf:
        append_pdf_line(out, line);
        break;
      case InputFormat::ofx:
      case InputFormat::qfx:
      case InputFormat::qbo: {
        // The FITID is the line number in decimal, unique across the statement.
        std::string fitid;
        append_number(fitid, line.number);
        append_ofx_line(out, line, fitid);
        break;
      }
    }
  }
  if (format == InputFormat::ofx || format == InputFormat::qfx || format == InputFormat::qbo) {
    out.append(ofx_closing);
  }
  return out;
}

// The same lines generate_statement gives for OFX with this seed, one for each FITID in order, but
// carrying the caller's FITIDs, so a statement with repeated FITIDs can be built.
std::string generate_ofx_statement(std::span<const std::string> fitids, std::uint64_t seed) {
  std::string out;
  out.reserve(1024 + fitids.size() * bytes_per_line(InputFormat::ofx));
  out.append(ofx_opening);
  LineSource lines(seed);
  for (const std::string& fitid : fitids) {
    append_ofx_line(out, lines.next(), fitid);
  }
  out.append(ofx_closing);
  return out;
}

std::vector<core::Transaction> generate_transactions(std::size_t count, std::uint64_t seed) {
  std::vector<core::Transaction> transactions;
  transactions.reserve(count);
  const core::Environment environment = fixed_environment(seed);
  core::TransactionIdSource ids(environment);
  // A fresh LineSource with the same seed yields the lines generate_statement writes for this
  // seed, so these records match that payload line for line.
  LineSource lines(seed);
  for (std::size_t i = 0; i < count; ++i) {
    const Line line = lines.next();
    core::Transaction& t = transactions.emplace_back();
    t.id = ids.next();
    t.fitid = std::to_string(line.number);
    append_date(t.date, line.date, "Y-m-d");
    t.amount = static_cast<double>(line.cents) / 100.0;
    t.description = line.merchant;
    t.account = "Checking";
    // An empty memo or category stays absent rather than being set to an empty string.
    if (!line.memo.empty()) {
      t.memo = std::string(line.memo);
    }
    if (!line.category.empty()) {
      t.category = std::string(line.category);
    }
    t.sourceFormat = InputFormat::csv;
  }
  return transactions;
}

std::vector<core::Issue> generate_issues(std::size_t count, std::uint64_t seed) {
  struct Kind {
    std::string_view code;
    core::Severity severity;
    std::string_view message;
    bool fixed;
  };
  // The QB_INVALID_DATE text holds a comma, so the CSV report quotes some rows.
  static constexpr std::array<Kind, 6> kinds = {{
      {"QB_ACCOUNT_MAPPING_MISSING", core::Severity::warning,
       "No account mapping found; default account will be used", false},
      {"QB_DATE_NORMALIZED", core::Severity::info, "Date normalized to YYYY-MM-DD", true},
      {"QB_DUPLICATE_FITID_FIXED", core::Severity::info,
       "Duplicate FITID fixed: 202400000017 -> 202400000017-1", true},
      {"QB_ZERO_AMOUNT", core::Severity::warning,
       "Zero amount transaction may be rejected by QuickBooks", false},
      {"QB_INVALID_DATE", core::Severity::error, "Date 'Jan 5, 2024' is not a recognized format",
       false},
      {"QB_DESCRIPTION_TRUNCATED", core::Severity::info, "Description truncated from 120 chars",
       true},
  }};
  std::vector<core::Issue> issues;
  issues.reserve(count);
  const core::Environment environment = fixed_environment(seed);
  core::TransactionIdSource ids(environment);
  // A separate Random with the same seed picks each issue's kind; the ids come from the
  // environment's own random stream, not from these draws.
  Random random(seed);
  for (std::size_t i = 0; i < count; ++i) {
    const Kind& kind = kinds[random.below(kinds.size())];
    issues.push_back(core::Issue{kind.code, kind.severity,
                                 core::Sentence(std::string(kind.message)), ids.next(),
                                 kind.fixed});
  }
  return issues;
}

// The page's default rules: rename merchants containing Acme to Acme Coffee Shop, map those
// containing Coffee to Meals, and split Coffee merchants into two halves, with memos Personal and
// Business, each with the category Meals.
core::RuleSet page_default_rules() {
  const std::vector<core::SplitPart> halves = {
      {"Personal", 0.5, std::string("Meals")},
      {"Business", 0.5, std::string("Meals")},
  };
  return core::RuleSet{
      {{"Acme", "Acme Coffee Shop"}},
      {{"Coffee", "Meals"}},
      {{"Coffee", halves}},
  };
}

}  // namespace pennywhistle::test_support
