#include "core/writers/iif_writer.h"

#include "core/date.h"
#include "core/text.h"
#include "core/writers/replace_bytes.h"

namespace pennywhistle::core {

namespace {

constexpr std::string_view header = "!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!ENDTRNS\n";
constexpr std::string_view default_account = "Checking";

// The keywords, separators and room for an ordinary amount.
constexpr std::size_t row_overhead = 48;

// A TAB would start a new field and a CR or LF a new row, so each becomes one space.
void append_field(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  if (holds_any<'\t', '\r', '\n'>(text)) {
    replace_bytes<'\t', '\r', '\n'>(out, start, [](char) { return ' '; });
  }
}

}  // namespace

Result<std::string> export_iif(const std::vector<Transaction>& transactions) {
  std::size_t size = header.size();
  for (const Transaction& t : transactions) {
    size += row_overhead + t.date.size() + value_or_empty(t.account).size() + t.description.size() +
            value_or_empty(t.memo).size();
  }
  std::string out;
  out.reserve(size);
  out.append(header);
  for (const Transaction& t : transactions) {
    out.append("TRNS\t");
    const std::optional<std::string> date = normalize_date(t);
    append_field(out, date ? *date : t.date);
    out.push_back('\t');
    append_field(out, t.account ? std::string_view(*t.account) : default_account);
    out.push_back('\t');
    append_amount(out, t.amount);
    out.push_back('\t');
    append_field(out, t.description);
    out.push_back('\t');
    append_field(out, value_or_empty(t.memo));
    out.append("\nENDTRNS\n");
  }
  return out;
}

}  // namespace pennywhistle::core
