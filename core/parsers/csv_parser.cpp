#include "core/parsers/csv_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/parsers/line_reading.h"
#include "core/text.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

// Columns past the category are read but not kept.
constexpr std::size_t kept_columns = 7;

bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}

// Splits the payload into rows of fields. A field is a view into the payload, or into a buffer of
// its own when unquoting changed it; the buffers are reused from row to row.
class RecordReader {
 public:
  explicit RecordReader(std::string_view payload) : rest_(payload) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (rest_.starts_with(byte_order_mark)) {
      rest_.remove_prefix(byte_order_mark.size());
    }
  }

  // Reads the next row; false at the end of the payload.
  bool next_row() {
    while (!rest_.empty() && is_line_end(rest_.front())) {
      rest_.remove_prefix(1);
    }
    if (rest_.empty()) {
      return false;
    }
    field_count_ = 0;
    while (true) {
      read_field();
      if (rest_.empty()) {
        return true;
      }
      const char separator = rest_.front();
      rest_.remove_prefix(1);
      if (separator == '\r') {
        if (!rest_.empty() && rest_.front() == '\n') {
          rest_.remove_prefix(1);
        }
        return true;
      }
      if (separator == '\n') {
        return true;
      }
      if (rest_.empty()) {
        // A comma at the very end of the payload still opens a last, empty field.
        store({});
        return true;
      }
    }
  }

  std::size_t field_count() const { return field_count_; }

  // True once a quoted field ran to the end of the payload without its closing quote.
  bool quote_left_open() const { return quote_left_open_; }

  // Field `index` of the current row; only the first `kept_columns` are kept.
  std::string_view field(std::size_t index) const { return fields_[index]; }

 private:
  void read_field() {
    if (rest_.empty() || rest_.front() != '"') {
      store(take_until_field_end());
      return;
    }
    rest_.remove_prefix(1);
    Value value(buffers_[std::min(field_count_, kept_columns)]);
    while (true) {
      const std::size_t quote = rest_.find('"');
      if (quote == std::string_view::npos) {
        value.append(rest_);
        rest_ = {};
        quote_left_open_ = true;
        break;
      }
      value.append(rest_.substr(0, quote));
      rest_.remove_prefix(quote + 1);
      if (rest_.starts_with('"')) {
        // A doubled quote stands for one.
        value.append(rest_.substr(0, 1));
        rest_.remove_prefix(1);
        continue;
      }
      // Text between the closing quote and the end of the field is kept as it stands.
      value.append(take_until_field_end());
      break;
    }
    store(value.view());
  }

  std::string_view take_until_field_end() {
    // A plain loop: find_first_of looks each byte up in the set with a call of its own.
    const auto end = static_cast<std::size_t>(
        std::ranges::find_if(rest_, [](char c) { return c == ',' || is_line_end(c); }) -
        rest_.begin());
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return taken;
  }

  void store(std::string_view value) {
    if (field_count_ < kept_columns) {
      fields_[field_count_] = value;
    }
    ++field_count_;
  }

  // A quoted field's value: a view of the payload while it is one piece, else joined in a buffer.
  class Value {
   public:
    explicit Value(std::string& buffer) : buffer_(buffer) {}

    void append(std::string_view piece) {
      if (piece.empty()) {
        return;
      }
      if (pieces_ == 0) {
        single_ = piece;
      } else {
        if (pieces_ == 1) {
          buffer_.assign(single_);
        }
        buffer_.append(piece);
      }
      ++pieces_;
    }

    std::string_view view() const { return pieces_ > 1 ? std::string_view(buffer_) : single_; }

   private:
    std::string& buffer_;
    std::string_view single_;
    std::size_t pieces_ = 0;
  };

  std::string_view rest_;
  std::size_t field_count_ = 0;
  bool quote_left_open_ = false;
  std::array<std::string_view, kept_columns> fields_{};
  // One per kept column and one shared by the columns after them.
  std::array<std::string, kept_columns + 1> buffers_{};
};

// Columns 3 to 6: trimmed, absent when missing or blank.
std::optional<std::string> optional_column(const RecordReader& row, std::size_t index) {
  if (index >= row.field_count()) {
    return std::nullopt;
  }
  const std::string_view value = trim_white_space(row.field(index));
  if (value.empty()) {
    return std::nullopt;
  }
  return std::string(value);
}

std::string text_column(const RecordReader& row, std::size_t index) {
  return index < row.field_count() ? std::string(trim_white_space(row.field(index)))
                                   : std::string();
}

// The amount column untrimmed ("0" when the row has none).
std::string_view amount_text(const RecordReader& row) {
  return row.field_count() <= 2 ? std::string_view("0") : row.field(2);
}

// A quote never closed would swallow every later row into one value.
[[nodiscard]] std::unexpected<CoreError> quote_not_closed() {
  return parse_error("Quoted field is not closed");
}

}  // namespace

Result<std::vector<Transaction>> parse_csv(std::string_view payload,
                                           const Environment& environment) {
  RecordReader row(payload);
  std::vector<Transaction> transactions;
  if (!row.next_row()) {
    return transactions;  // the header is read and never looked at
  }
  if (row.quote_left_open()) {
    return quote_not_closed();
  }
  transactions.reserve(transactions_to_reserve(
      static_cast<std::size_t>(std::ranges::count(payload, '\n')), payload.size()));
  TransactionIdSource ids(environment);
  while (row.next_row()) {
    if (row.quote_left_open()) {
      return quote_not_closed();
    }
    const std::string_view amount = amount_text(row);
    const std::optional<double> value = parse_grouped_amount(amount);
    if (!value) {
      std::string message = "Invalid amount: ";
      message.append(amount);
      return parse_error(std::move(message));
    }
    Transaction& transaction = transactions.emplace_back();
    transaction.id = ids.next();
    transaction.date = text_column(row, 0);
    transaction.description = text_column(row, 1);
    transaction.amount = *value;
    transaction.fitid = optional_column(row, 3);
    transaction.account = optional_column(row, 4);
    transaction.memo = optional_column(row, 5);
    transaction.category = optional_column(row, 6);
    transaction.sourceFormat = InputFormat::csv;
  }
  return transactions;
}

}  // namespace pennywhistle::core
