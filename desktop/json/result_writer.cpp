#include "desktop/json/result_writer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "desktop/json/json_text.h"

namespace pennywhistle::desktop {

namespace {

// Where a document goes: all of it into one text, or, with `consume` set, handed on in pieces of
// about `piece` bytes at the ends of elements and inside long strings, the text then being only a
// buffer of that size.
struct Output {
  std::string& text;
  const AnswerPieces* consume = nullptr;
  std::size_t piece = 0;

  void end_of_element() {
    if (consume != nullptr && text.size() >= piece) {
      (*consume)(text);
      text.clear();
    }
  }
};

// One open object: writes "," before every member but the first.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : ObjectWriter(Output{out}) {}
  explicit ObjectWriter(Output out) : output_(out), out_(out.text) { out_.push_back('{'); }

  std::string& member(std::string_view key) {
    // Keys are this file's own short names, which need no escapes. The comma, the quoted key and
    // the colon go out in one piece: records have many members, and every append of its own costs
    // a call and a capacity check.
    char text[40];
    std::size_t length = 0;
    if (has_members_) {
      text[length++] = ',';
    }
    has_members_ = true;
    text[length++] = '"';
    if (length + key.size() + 2 > sizeof text) {
      out_.append(text, length).append(key).append("\":");
      return out_;
    }
    length = static_cast<std::size_t>(std::copy(key.begin(), key.end(), text + length) - text);
    text[length++] = '"';
    text[length++] = ':';
    out_.append(text, length);
    return out_;
  }

  void string(std::string_view key, std::string_view value) {
    append_json_string(member(key), value);
  }

  // A string of any length, escaped and handed on a piece at a time.
  void long_string(std::string_view key, std::string_view value) {
    member(key).push_back('"');
    if (output_.consume == nullptr) {
      append_json_string_body(out_, value);
    } else {
      for (std::size_t at = 0; at < value.size(); at += output_.piece) {
        append_json_string_body(out_, value.substr(at, output_.piece));
        output_.end_of_element();
      }
    }
    out_.push_back('"');
  }

  template <typename Text>
  void optional_string(std::string_view key, const std::optional<Text>& value) {
    if (value) {
      string(key, *value);
    } else {
      member(key).append("null");
    }
  }

  void count(std::string_view key, std::uint64_t value) { append_json_integer(member(key), value); }

  void boolean(std::string_view key, bool value) { member(key).append(value ? "true" : "false"); }

  void amount(std::string_view key, double value) { append_json_number(member(key), value); }

  template <typename T, typename WriteElement>
  void array(std::string_view key, const std::vector<T>& elements, WriteElement write_element) {
    auto& out = member(key);
    out.push_back('[');
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i != 0) {
        out.push_back(',');
      }
      write_element(out, elements[i]);
      output_.end_of_element();
    }
    out.push_back(']');
  }

  void close() { out_.push_back('}'); }

 private:
  Output output_;
  std::string& out_;
  bool has_members_ = false;
};

void write_failure(std::string& out, const std::string& failure) {
  append_json_string(out, failure);
}

}  // namespace

void write_transaction(std::string& out, const core::Transaction& transaction) {
  ObjectWriter object(out);
  object.string("id", transaction.id);
  object.optional_string("fitid", transaction.fitid);
  object.string("date", transaction.date);
  object.amount("amount", transaction.amount);
  object.string("description", transaction.description);
  object.optional_string("account", transaction.account);
  object.optional_string("memo", transaction.memo);
  object.optional_string("category", transaction.category);
  object.string("sourceFormat", core::input_format_word(transaction.sourceFormat));
  object.close();
}

void write_issue(std::string& out, const core::Issue& issue) {
  ObjectWriter object(out);
  object.string("code", issue.code);
  object.string("severity", core::severity_word(issue.severity));
  object.string("message", issue.message);
  object.optional_string("transactionId", issue.transactionId);
  object.boolean("fixApplied", issue.fixApplied);
  object.close();
}

void write_validation_summary(std::string& out, const core::ValidationSummary& summary) {
  ObjectWriter object(out);
  object.count("errors", summary.errors);
  object.count("warnings", summary.warnings);
  object.count("infos", summary.infos);
  object.close();
}

void write_audit_entry(std::string& out, const core::AuditEntry& entry) {
  ObjectWriter object(out);
  object.string("timestamp", entry.timestamp);
  object.string("event", entry.event);
  object.string("detail", entry.detail);
  object.close();
}

namespace {

void write_result_to(Output out, const core::ConversionResult& result) {
  ObjectWriter object(out);
  object.array("transactions", result.transactions, write_transaction);
  object.array("issues", result.issues, write_issue);
  object.long_string("output", result.output);
  object.string("outputFormat", core::output_format_word(result.outputFormat));
  write_validation_summary(object.member("validationSummary"), result.validationSummary);
  object.long_string("reportCsv", result.reportCsv);
  object.long_string("reportPdfBase64", result.reportPdfBase64);
  object.array("auditEntries", result.auditEntries, write_audit_entry);
  object.close();
}

// {"results":[...],"failures":[...]}, each result handed on in pieces like a single one.
void write_batch_to(Output out, const core::BatchResult& batch) {
  ObjectWriter object(out);
  std::string& text = object.member("results");
  text.push_back('[');
  for (std::size_t i = 0; i < batch.results.size(); ++i) {
    if (i != 0) {
      text.push_back(',');
    }
    write_result_to(out, batch.results[i]);
  }
  text.push_back(']');
  object.array("failures", batch.failures, write_failure);
  object.close();
}

// Writes a document with `write` into a buffer handed to `consume` in pieces of about `piece`
// bytes, so that no text of the whole document is ever built.
template <typename Document>
void stream_document(const Document& document, void (*write)(Output, const Document&),
                     std::size_t piece, const AnswerPieces& consume) {
  std::string buffer;
  // A piece of a long string grows by at most six times when escaped.
  buffer.reserve(7 * piece + 4096);
  write(Output{buffer, &consume, std::max<std::size_t>(piece, 1)}, document);
  if (!buffer.empty()) {
    consume(buffer);
  }
}

// Sizes are counted by writing the document a piece at a time and keeping only the count.
template <typename Document>
std::size_t counted_size(const Document& document, void (*write)(Output, const Document&)) {
  std::size_t size = 0;
  stream_document(document, write, std::size_t{64} << 10,
                  [&size](std::string_view piece) { size += piece.size(); });
  return size;
}

}  // namespace

void write_conversion_result(std::string& out, const core::ConversionResult& result) {
  write_result_to(Output{out}, result);
}

void stream_conversion_result(const core::ConversionResult& result, std::size_t piece,
                              const AnswerPieces& consume) {
  stream_document(result, write_result_to, piece, consume);
}

void write_batch_result(std::string& out, const core::BatchResult& batch) {
  write_batch_to(Output{out}, batch);
}

std::size_t conversion_result_size(const core::ConversionResult& result) {
  return counted_size(result, write_result_to);
}

std::size_t batch_result_size(const core::BatchResult& batch) {
  return counted_size(batch, write_batch_to);
}

}  // namespace pennywhistle::desktop
