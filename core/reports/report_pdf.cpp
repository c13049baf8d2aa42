/*
 * Writes a one-page PDF 1.4 report. page_content builds a text stream with a title, the total
 * count and at most the first 40 issues. validation_report_pdf then appends the four fixed objects
 * and that stream as object 5, recording each object's byte offset as it goes. The offsets must be
 * taken while appending, since the cross-reference entries and startxref point at exact byte
 * positions in the output.
 */
#include "core/reports/report_pdf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "core/reports/cp1252.h"

namespace pennywhistle::core {

namespace {

constexpr std::string_view title = "Pennywhistle Validation Report";
// Issues beyond this count appear in the total line but are not listed.
constexpr std::size_t max_entries = 40;

constexpr std::array<std::string_view, 4> fixed_objects = {
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj",
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj",
    "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 "
    "R >> >> /Contents 5 0 R >> endobj",
    "4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> "
    "endobj",
};

std::string_view severity_label(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "ERROR";
    case Severity::warning:
      return "WARN";
    case Severity::info:
      return "INFO";
  }
  // Reached only for a value outside the listed enumerators.
  return "ERROR";
}

// A PDF literal string: backslashes first, so the ones added for parentheses stay single.
void append_pdf_string(std::string& out, std::string_view text) {
  out.push_back('(');
  for (const char c : text) {
    if (c == '\\' || c == '(' || c == ')') {
      out.push_back('\\');
    }
    out.push_back(c);
  }
  out.push_back(')');
}

// One text object, 14 points of leading; every report line is its own string on its own line.
std::string page_content(const std::vector<Issue>& issues) {
  const std::size_t listed = std::min(issues.size(), max_entries);
  std::string content;
  // Font F1 at 10 points with a leading of 14, starting at 50,780 from the lower left of the page.
  // Each T* moves down one line.
  content.append("BT /F1 10 Tf 14 TL 50 780 Td ");
  append_pdf_string(content, title);
  content.append(" Tj T* ");
  append_pdf_string(content, "Total issues: " + std::to_string(issues.size()));
  content.append(" Tj");
  std::string entry;
  for (std::size_t i = 0; i < listed; ++i) {
    const Issue& issue = issues[i];
    // The font draws code page 1252 bytes, so the texts are written in it.
    // Not assign() of a literal: g++ 12 at -O3 reports a false overlap (restrict) there.
    entry.clear();
    entry.push_back('[');
    entry.append(severity_label(issue.severity)).append("] ");
    append_cp1252(entry, issue.code);
    entry.append(" - ");
    append_cp1252(entry, issue.message);
    content.append(" T* ");
    append_pdf_string(content, entry);
    content.append(" Tj");
  }
  content.append(" ET");
  return content;
}

void append_xref_entry(std::string& out, std::size_t offset) {
  std::string digits = std::to_string(offset);
  // Each xref entry is exactly 20 bytes: a ten-digit zero-padded offset (offset 9 gives
  // 0000000009), then " 00000 n " and a newline.
  out.append(10 - std::min<std::size_t>(digits.size(), 10), '0').append(digits);
  out.append(" 00000 n \n");
}

}  // namespace

Result<std::string> validation_report_pdf(const std::vector<Issue>& issues) {
  const std::string content = page_content(issues);
  std::string pdf;
  // The 600 extra bytes are an estimate for the objects and trailer, and a larger result only
  // regrows.
  pdf.reserve(content.size() + 600);
  pdf.append("%PDF-1.4\n");

  std::array<std::size_t, 5> offsets{};
  for (std::size_t i = 0; i < fixed_objects.size(); ++i) {
    offsets[i] = pdf.size();
    pdf.append(fixed_objects[i]).push_back('\n');
  }
  offsets[4] = pdf.size();
  // /Length is the content's byte count; the newline before endstream is not part of it.
  pdf.append("5 0 obj << /Length ").append(std::to_string(content.size())).append(" >> stream\n");
  pdf.append(content).append("\nendstream endobj\n");

  const std::size_t xref_start = pdf.size();
  // The five objects plus the free object 0 that heads the table give /Size 6.
  const std::string object_count = std::to_string(offsets.size() + 1);
  pdf.append("xref\n0 ").append(object_count).append("\n0000000000 65535 f \n");
  for (const std::size_t offset : offsets) {
    append_xref_entry(pdf, offset);
  }
  pdf.append("trailer << /Size ").append(object_count).append(" /Root 1 0 R >>\n");
  pdf.append("startxref\n").append(std::to_string(xref_start)).append("\n%%EOF\n");
  return pdf;
}

}  // namespace pennywhistle::core
