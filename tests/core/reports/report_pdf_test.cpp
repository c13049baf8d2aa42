/*
 * Checks the one-page PDF that validation_report_pdf builds from a list of issues. The first tests
 * take the content stream apart and check how each line is escaped and encoded, and that at most
 * forty issues are listed. They also check that the cross-reference offsets, /Length and startxref
 * agree with the bytes written. The last tests write the PDF to a temporary file and run the
 * poppler tools pdftotext and pdfinfo on it. Those tests are skipped when the tools are not
 * installed.
 */
#include "core/reports/report_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pennywhistle::core {
namespace {

// A failed build counts as a test failure, but an empty string is still returned so the caller can
// go on.
std::string pdf_of(const std::vector<Issue>& issues) {
  const auto pdf = validation_report_pdf(issues);
  EXPECT_TRUE(pdf.has_value());
  return pdf.value_or("");
}

// Takes the bytes between the first "stream\n" and "\nendstream"; 7 is the length of "stream\n".
std::string stream_of(const std::string& pdf) {
  const std::size_t start = pdf.find("stream\n") + 7;
  return pdf.substr(start, pdf.find("\nendstream") - start);
}

// Numbering starts at 1, so the texts run from "Issue number 1" to "Issue number count".
std::vector<Issue> numbered_issues(std::size_t count) {
  std::vector<Issue> issues;
  for (std::size_t i = 1; i <= count; ++i) {
    issues.push_back({"QB_ZERO_AMOUNT", Severity::warning,
                      Sentence("Issue number " + std::to_string(i)), "t", false});
  }
  return issues;
}

// The stream is one BT/ET text object: font F1 at 10 points, leading 14, starting at 50 780. Each
// line is a Tj string, and T* moves down one line. A backslash or parenthesis is escaped with a
// backslash, so a\b \(c becomes a\\b \\\(c. The lines are the title, then the total, then one per
// issue.
TEST(ReportPdf, DrawsEachLineAsItsOwnStringOnItsOwnTextLine) {
  struct Case {
    std::vector<Issue> issues;
    std::string content;
  };
  const Case cases[] = {
      {{},
       "BT /F1 10 Tf 14 TL 50 780 Td (Pennywhistle Validation Report) Tj T* (Total issues: 0) Tj "
       "ET"},
      {{{"QB_ZERO_AMOUNT", Severity::warning, "Amount is zero", "t", false},
        {"QB_INVALID_DATE", Severity::error, "Bad (date)", std::nullopt, false},
        {"QB_X", Severity::info, "a\\b \\(c", "t", true}},
       "BT /F1 10 Tf 14 TL 50 780 Td (Pennywhistle Validation Report) Tj T* (Total issues: 3) Tj "
       "T* ([WARN] QB_ZERO_AMOUNT - Amount is zero) Tj T* ([ERROR] QB_INVALID_DATE - Bad "
       "\\(date\\))"
       " Tj T* ([INFO] QB_X - a\\\\b \\\\\\(c) Tj ET"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stream_of(pdf_of(c.issues)), c.content);
  }
}

// Helvetica is given the WinAnsiEncoding, so the entries are written in code page 1252.
TEST(ReportPdf, WritesTheEntriesInTheFontsEncoding) {
  // A message with characters both inside and outside code page 1252, plus parentheses and a
  // backslash.
  const std::string pdf =
      pdf_of({{"QB_X", Severity::error, "Caf\xC3\xA9 \xE2\x80\x98(ok)\xE2\x80\x99 \xE6\x9D\xB1 \\",
               "t", false}});
  EXPECT_NE(pdf.find("\n4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
                     "/WinAnsiEncoding >> endobj\n"),
            std::string::npos);
  // Characters in the code page become their single byte, a character outside it becomes one
  // question mark, and parentheses and backslashes are still escaped after the conversion.
  EXPECT_TRUE(
      stream_of(pdf).ends_with(" T* ([ERROR] QB_X - Caf\xE9 \x91\\(ok\\)\x92 ? \\\\) Tj ET"));
}

// With 41 issues the total still says 41, but only issues 1 to 40 are drawn. That makes 42 Tj
// strings: the title, the total and forty entries.
TEST(ReportPdf, ListsTheFirstFortyIssuesAndCountsThemAll) {
  const std::string content = stream_of(pdf_of(numbered_issues(41)));
  EXPECT_NE(
      content.find(" T* (Total issues: 41) Tj T* ([WARN] QB_ZERO_AMOUNT - Issue number 1) Tj"),
      std::string::npos);
  EXPECT_TRUE(content.ends_with(" T* ([WARN] QB_ZERO_AMOUNT - Issue number 40) Tj ET"));
  EXPECT_EQ(content.find("Issue number 41"), std::string::npos);
  std::size_t shown = 0;
  for (std::size_t at = content.find(" Tj"); at != std::string::npos;
       at = content.find(" Tj", at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, 42u);
}

// Offsets, /Length and startxref must agree with the bytes written, non-ASCII text included.
TEST(ReportPdf, CrossReferenceAndLengthMatchTheBytesWritten) {
  // An empty list, a list with multi-byte UTF-8 text, and more issues than the forty that are
  // drawn.
  const std::vector<std::vector<Issue>> lists = {
      {},
      {{"QB_X", Severity::error, "caf\xC3\xA9 \xF0\x9F\x98\x80 (x)", "t", false}},
      numbered_issues(50),
  };
  for (const auto& issues : lists) {
    const std::string pdf = pdf_of(issues);
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"));
    EXPECT_TRUE(pdf.ends_with("%%EOF\n"));

    const std::string content = stream_of(pdf);
    EXPECT_NE(pdf.find("<< /Length " + std::to_string(content.size()) + " >> stream\n"),
              std::string::npos);

    const std::size_t xref = pdf.rfind("xref\n0 6\n");
    ASSERT_NE(xref, std::string::npos);
    // Apart from the content stream and the digits of its /Length, the document takes 386 bytes
    // before the xref. For example, a 120-byte stream puts xref at 386 + 120 + 3 = 509.
    EXPECT_EQ(xref, 386 + content.size() + std::to_string(content.size()).size());
    EXPECT_TRUE(pdf.ends_with("trailer << /Size 6 /Root 1 0 R >>\nstartxref\n" +
                              std::to_string(xref) + "\n%%EOF\n"));

    // 9 skips "xref\n0 6\n"; the table has the free entry 0 and then objects 1 to 5.
    std::istringstream table(pdf.substr(xref + 9));
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line, "0000000000 65535 f ");
    // These offsets are the same for every list, so each object starts before any issue text.
    const std::size_t expected_offsets[] = {9, 58, 115, 241, 338};
    for (int object = 1; object <= 5; ++object) {
      std::getline(table, line);
      // Each entry is a 10-digit offset, a space, a 5-digit generation, a space, n and a space.
      // That is 19 bytes once getline drops the line feed.
      ASSERT_EQ(line.size(), 19u);
      EXPECT_TRUE(line.ends_with(" 00000 n "));
      const std::size_t offset = std::stoul(line.substr(0, 10));
      EXPECT_EQ(offset, expected_offsets[object - 1]);
      // The offset must point exactly at the "N 0 obj " that opens the object.
      EXPECT_EQ(pdf.compare(offset, 8, std::to_string(object) + " 0 obj "), 0) << object;
    }
  }
}

// Runs a poppler tool on the report written to a temporary file; the tool's stdout, or absent
// when it failed.
class PopplerTool {
 public:
  // The file name holds only the process id, so every instance in one process writes the same
  // path.
  explicit PopplerTool(const std::string& pdf) {
    path_ = std::filesystem::temp_directory_path() /
            ("pennywhistle-report-" + std::to_string(::getpid()) + ".pdf");
    // Binary mode writes the code page 1252 bytes unchanged.
    std::ofstream(path_, std::ios::binary) << pdf;
  }
  ~PopplerTool() { std::filesystem::remove(path_); }

  // Asks the shell whether the tool is on the PATH; only exit status 0 counts as available.
  static bool available(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
  }

  // Runs "{tool} {options} {file} {trailing}"; its stdout, with stderr going to `errors`.
  std::optional<std::string> run(const std::string& tool_and_options, const std::string& trailing,
                                 std::string& errors) const {
    // The tool's stderr goes to a file beside the PDF, read back into errors after the run.
    const std::filesystem::path err = path_.string() + ".err";
    // The PDF path is wrapped in single quotes for the shell.
    const std::string command =
        tool_and_options + " '" + path_.string() + "' " + trailing + " 2>'" + err.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
      return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, read);
    }
    // pclose waits for the tool and gives its status. On a nonzero status, errors has already been
    // filled, so the caller's assertion can show it.
    const int status = ::pclose(pipe);
    std::ifstream err_file(err);
    errors.assign(std::istreambuf_iterator<char>(err_file), {});
    std::filesystem::remove(err);
    if (status != 0) {
      return std::nullopt;
    }
    return out;
  }

 private:
  std::filesystem::path path_;
};

// Drops empty lines and lines that are only a form feed, which pdftotext writes at the end of a
// page.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line != "\f") {
      lines.push_back(line);
    }
  }
  return lines;
}

// The first two issues are replaced, and a 41st is added that must not appear. The reader should
// see backslashes and parentheses unescaped and each entry on its own line.
TEST(ReportPdf, PdfReaderShowsEveryLineOnItsOwnLine) {
  if (!PopplerTool::available("pdftotext")) {
    GTEST_SKIP() << "pdftotext is not installed";
  }
  std::vector<Issue> issues = numbered_issues(40);
  issues[0] = {"QB_INVALID_DATE", Severity::error, "Date (03\\04) is unreadable", "t", false};
  issues[1] = {"QB_X", Severity::info, "Fixed", "t", true};
  issues.push_back({"QB_ZERO_AMOUNT", Severity::warning, "Not listed", "t", false});

  std::string errors;
  // "-" as the output file makes pdftotext write to stdout, which run captures.
  const auto text = PopplerTool(pdf_of(issues)).run("pdftotext -enc UTF-8", "-", errors);
  ASSERT_TRUE(text.has_value()) << errors;
  EXPECT_EQ(errors, "");

  std::vector<std::string> expected = {"Pennywhistle Validation Report", "Total issues: 41",
                                       "[ERROR] QB_INVALID_DATE - Date (03\\04) is unreadable",
                                       "[INFO] QB_X - Fixed"};
  for (int i = 3; i <= 40; ++i) {
    expected.push_back("[WARN] QB_ZERO_AMOUNT - Issue number " + std::to_string(i));
  }
  EXPECT_EQ(lines_of(*text), expected);
}

// Each character outside the code page comes back as exactly one question mark, whatever its UTF-8
// length. pdfinfo must also read the same file without writing to stderr.
TEST(ReportPdf, PdfReaderShowsAccentedLettersAndMarksWhatTheFontLacks) {
  if (!PopplerTool::available("pdftotext") || !PopplerTool::available("pdfinfo")) {
    GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
  }
  struct Case {
    std::string_view message;
    std::string_view shown;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 cr\xC3\xA8me Z\xC3\xBCrich \xC3\x85se \xC3\xB1",
       "Caf\xC3\xA9 cr\xC3\xA8me Z\xC3\xBCrich \xC3\x85se \xC3\xB1"},
      {"it's \xE2\x80\x9Cquoted\xE2\x80\x9D 12\xE2\x82\xAC",
       "it's \xE2\x80\x9Cquoted\xE2\x80\x9D 12\xE2\x82\xAC"},
      {"\xE6\x9D\xB1\xE4\xBA\xAC \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xF0\x9F\x98\x80",
       "?? ?????? ?"},
  };
  std::vector<Issue> issues;
  std::vector<std::string> expected = {"Pennywhistle Validation Report", "Total issues: 3"};
  for (const auto& c : cases) {
    issues.push_back({"QB_X", Severity::error, Sentence(std::string(c.message)), "t", false});
    expected.push_back("[ERROR] QB_X - " + std::string(c.shown));
  }
  // One tool object keeps the file for both runs, since its destructor removes it.
  const PopplerTool tool(pdf_of(issues));
  std::string errors;
  const auto text = tool.run("pdftotext -enc UTF-8", "-", errors);
  ASSERT_TRUE(text.has_value()) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(lines_of(*text), expected);
  const auto info = tool.run("pdfinfo", "", errors);
  ASSERT_TRUE(info.has_value()) << errors;
  EXPECT_EQ(errors, "");
}

// The value of a "Name:   value" line of pdfinfo's answer.
std::string field_of(const std::string& info, const std::string& name) {
  for (const std::string& line : lines_of(info)) {
    if (line.starts_with(name + ":")) {
      return line.substr(line.find_first_not_of(' ', name.size() + 1));
    }
  }
  return "";
}

TEST(ReportPdf, PdfReaderAcceptsTheDocumentAsOnePage) {
  if (!PopplerTool::available("pdfinfo")) {
    GTEST_SKIP() << "pdfinfo is not installed";
  }
  // Even 60 issues stay on one page, because only forty are drawn.
  for (const std::size_t count : {0u, 3u, 60u}) {
    std::string errors;
    const auto info = PopplerTool(pdf_of(numbered_issues(count))).run("pdfinfo", "", errors);
    ASSERT_TRUE(info.has_value()) << errors;
    EXPECT_EQ(errors, "") << count;
    EXPECT_EQ(field_of(*info, "Pages"), "1") << *info;
    EXPECT_EQ(field_of(*info, "PDF version"), "1.4") << *info;
  }
}

}  // namespace
}  // namespace pennywhistle::core
