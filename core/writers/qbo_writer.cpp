#include "core/writers/qbo_writer.h"

#include <algorithm>

#include "core/date.h"
#include "core/text.h"
#include "core/writers/replace_bytes.h"

namespace pennywhistle::core {

namespace {

constexpr std::string_view header =
    "OFXHEADER:100\n"
    "DATA:OFXSGML\n"
    "VERSION:102\n"
    "SECURITY:NONE\n"
    "ENCODING:USASCII\n"
    "CHARSET:1252\n"
    "\n";
constexpr std::string_view opening = "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>";
constexpr std::string_view closing = "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";

// The tags of one block plus room for an ordinary amount and date.
constexpr std::size_t block_overhead = 128;

// An angle bracket would open a tag and a line break would split the value, so neither reaches
// the document.
bool needs_cleaning(std::string_view text) {
  return holds_any<'<', '>', '\r', '\n'>(text);
}

void clean_ofx_text(std::string& out, std::size_t start) {
  replace_bytes<'<', '>', '\r', '\n'>(out, start, [](char c) {
    return c == '<' ? '(' : c == '>' ? ')' : ' ';
  });
}

void append_ofx_text(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  if (needs_cleaning(text)) {
    clean_ofx_text(out, start);
  }
}

void append_compact_date(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c != '-') {
      out.push_back(c);
    }
  }
}

// An unreadable date is written as stored, so it is cleaned like any other text value.
void append_dtposted(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  append_compact_date(out, text);
  if (needs_cleaning(text)) {
    clean_ofx_text(out, start);
  }
}

void append_block(std::string& out, const Transaction& t) {
  out.append("<STMTTRN><TRNTYPE>");
  // An ordered comparison: NaN is a debit, negative zero a credit.
  out.append(t.amount >= 0.0 ? "CREDIT" : "DEBIT");
  out.append("<DTPOSTED>");
  const std::optional<std::string> date = normalize_date(t);
  append_dtposted(out, date ? *date : t.date);
  out.append("<TRNAMT>");
  append_amount(out, t.amount);
  out.append("<FITID>");
  append_ofx_text(out, t.fitid ? std::string_view(*t.fitid) : t.id.view());
  out.append("<NAME>");
  append_ofx_text(out, t.description);
  if (t.memo) {
    out.append("<MEMO>");
    append_ofx_text(out, *t.memo);
  }
  out.append("</STMTTRN>");
}

}  // namespace

std::optional<std::string> qbo_fitid_rewritten(std::string_view fitid) {
  // A FITID is written like every text value, and only cleaning changes it.
  if (!needs_cleaning(fitid)) {
    return std::nullopt;
  }
  std::string written;
  append_ofx_text(written, fitid);
  return written;
}

std::string export_qbo(const std::vector<Transaction>& transactions) {
  std::size_t size = header.size() + opening.size() + closing.size();
  for (const Transaction& t : transactions) {
    size += block_overhead + t.date.size() + std::max(value_or_empty(t.fitid).size(), t.id.size()) +
            t.description.size() + value_or_empty(t.memo).size();
  }
  std::string out;
  out.reserve(size);
  out.append(header).append(opening);
  for (const Transaction& t : transactions) {
    append_block(out, t);
  }
  out.append(closing);
  return out;
}

}  // namespace pennywhistle::core
