/*
 * Reads ConversionRequest records and their nested rule sets from JSON in one pass. It has one
 * reader per field kind (string, optional string, boolean, float, array, enumeration) and one
 * RecordForm per record type, which gives the member names, the optional-member mask and a member
 * reader that switches on the member's index. read_record drives each form, and member readers
 * call read_record and read_array again for nested records. The two public functions hand the top
 * reader to read_whole_text.
 */
#include "desktop/json/request_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/ascii.h"
#include "desktop/json/json_cursor.h"
#include "desktop/json/record_reader.h"

namespace pennywhistle::desktop {

namespace {

using core::CategoryMapping;
using core::ConversionRequest;
using core::InputFormat;
using core::OutputFormat;
using core::RenameRule;
using core::RuleSet;
using core::SplitPart;
using core::SplitTemplate;

// A JSON number starts with a minus sign or a digit; this check picks the "f64" type message
// before any number is read.
bool starts_number(char c) {
  return c == '-' || core::is_ascii_digit(c);
}

// A leading 'n' must spell null and gives an empty optional. Anything else, including an absent
// token, goes to read_string, which reports a non-string or EOF itself.
[[nodiscard]] JsonRead<std::optional<std::string>> read_optional_string(JsonCursor& cursor) {
  if (const auto peek = cursor.peek_token(); peek && *peek == 'n') {
    cursor.advance();
    if (auto rest = cursor.read_literal_rest("ull"); !rest) {
      return std::unexpected(rest.error());
    }
    return std::nullopt;
  }
  auto text = read_string(cursor);
  if (!text) {
    return std::unexpected(text.error());
  }
  return std::optional<std::string>(std::move(*text));
}

// The first byte decides the value; the rest of the literal must follow, so "fals" fails in
// read_literal_rest.
[[nodiscard]] JsonRead<bool> read_boolean(JsonCursor& cursor) {
  const auto peek = peek_value(cursor);
  if (!peek) {
    return std::unexpected(peek.error());
  }
  if (*peek != 't' && *peek != 'f') {
    return std::unexpected(cursor.invalid_type("a boolean"));
  }
  cursor.advance();
  const bool value = *peek == 't';
  if (auto rest = cursor.read_literal_rest(value ? "rue" : "alse"); !rest) {
    return std::unexpected(rest.error());
  }
  return value;
}

[[nodiscard]] JsonRead<double> read_float(JsonCursor& cursor) {
  const auto peek = peek_value(cursor);
  if (!peek) {
    return std::unexpected(peek.error());
  }
  if (!starts_number(*peek)) {
    return std::unexpected(cursor.invalid_type("f64"));
  }
  const auto number = cursor.read_number();
  if (!number) {
    return std::unexpected(number.error());
  }
  // Integer and fractional numbers are both accepted and turned into a double by as_double.
  return number->as_double();
}

// The opening bracket is checked here so that a non-array gets "a sequence"; read_list then reads
// each element with read_element.
template <typename T, typename ReadElement>
[[nodiscard]] JsonRead<std::vector<T>> read_array(JsonCursor& cursor, ReadElement read_element) {
  const auto peek = peek_value(cursor);
  if (!peek) {
    return std::unexpected(peek.error());
  }
  if (*peek != '[') {
    return std::unexpected(cursor.invalid_type("a sequence"));
  }
  return read_list<T>(cursor, read_element);
}

// An enumeration's values in order, with their words.
template <typename Enumeration, std::size_t count>
struct EnumerationForm {
  // The order of values is also the order of the words listed in the unknown-variant message.
  std::array<Enumeration, count> values;
  std::string_view (*word)(Enumeration);
};

constexpr EnumerationForm<InputFormat, 7> input_format_form{
    {InputFormat::csv, InputFormat::ofx, InputFormat::qfx, InputFormat::qif, InputFormat::pdf,
     InputFormat::qbo, InputFormat::iif},
    core::input_format_word};

constexpr EnumerationForm<OutputFormat, 3> output_format_form{
    {OutputFormat::csv, OutputFormat::qbo, OutputFormat::iif}, core::output_format_word};

// After the opening quotation mark: the string, which must be one of the words.
template <typename Enumeration, std::size_t count>
[[nodiscard]] JsonRead<Enumeration> read_enumeration_word(
    JsonCursor& cursor, const EnumerationForm<Enumeration, count>& form) {
  // The caller has already consumed the opening quotation mark.
  const auto text = cursor.read_string_body();
  if (!text) {
    return std::unexpected(text.error());
  }
  for (const auto value : form.values) {
    if (form.word(value) == *text) {
      return value;
    }
  }
  // The words are listed in form order, the first after a bare backquote and each later one after
  // ", `", each closed by a backquote.
  std::string message = "unknown variant `";
  message.append(*text).append("`, expected one of ");
  for (std::size_t i = 0; i < count; ++i) {
    message.append(i == 0 ? "`" : ", `").append(form.word(form.values[i])).append("`");
  }
  return std::unexpected(cursor.error_here(std::move(message)));
}

// The word as a string, or the object with the word as its one member holding null.
template <typename Enumeration, std::size_t count>
[[nodiscard]] JsonRead<Enumeration> read_enumeration(
    JsonCursor& cursor, const EnumerationForm<Enumeration, count>& form) {
  const auto peek = peek_value(cursor);
  if (!peek) {
    return std::unexpected(peek.error());
  }
  // The word form: a plain string naming the value.
  if (*peek == '"') {
    cursor.advance();
    return read_enumeration_word(cursor, form);
  }
  // The object form must be exactly {"word":null}; any other opening byte gets "expected value".
  if (*peek != '{') {
    return std::unexpected(cursor.error_at_next("expected value"));
  }
  // enter can fail, and its error is passed on; the matching leave comes only after the closing
  // brace.
  if (auto entered = cursor.enter(); !entered) {
    return std::unexpected(entered.error());
  }
  cursor.advance();
  const auto eof_object = [&] { return cursor.error_at_next("EOF while parsing an object"); };
  auto token = cursor.peek_token();
  if (!token) {
    return std::unexpected(eof_object());
  }
  // The single member name is the word itself, so it must be a string.
  if (*token != '"') {
    return std::unexpected(cursor.invalid_type("variant identifier"));
  }
  cursor.advance();
  const auto value = read_enumeration_word(cursor, form);
  if (!value) {
    return value;
  }
  if (auto colon = cursor.read_colon(); !colon) {
    return std::unexpected(colon.error());
  }
  token = cursor.peek_token();
  if (!token) {
    return std::unexpected(eof_object());
  }
  // The member's value must be null, which is reported as "unit" otherwise.
  if (*token != 'n') {
    return std::unexpected(cursor.invalid_type("unit"));
  }
  cursor.advance();
  if (auto rest = cursor.read_literal_rest("ull"); !rest) {
    return std::unexpected(rest.error());
  }
  token = cursor.peek_token();
  if (!token) {
    return std::unexpected(eof_object());
  }
  // Only one member is allowed: a comma or any other byte instead of the closing brace gets
  // "expected value".
  if (*token != '}') {
    return std::unexpected(cursor.error_at_next("expected value"));
  }
  cursor.advance();
  cursor.leave();
  return value;
}

// The index of each name is the member number that read_split_part_member switches on, and the
// order of positions in the array form.
constexpr std::array<std::string_view, 3> split_part_members{"memo", "amountRatio", "category"};

[[nodiscard]] JsonRead<void> read_split_part_member(JsonCursor& cursor, SplitPart& part,
                                                    std::size_t member) {
  switch (member) {
    case 0:
      return store(read_string(cursor), part.memo);
    case 1:
      return store(read_float(cursor), part.amountRatio);
    default:
      return store(read_optional_string(cursor), part.category);
  }
}

// Bit i of the mask stands for member i, so 0b100 makes only "category" optional; a missing "memo"
// gives "missing field `memo`". A one-element array form gives "invalid length 1, expected struct
// SplitPart with 3 elements".
constexpr RecordForm<SplitPart> split_part_form{"struct SplitPart",
                                                "struct SplitPart with 3 elements",
                                                split_part_members, 0b100, read_split_part_member};

[[nodiscard]] JsonRead<SplitPart> read_split_part(JsonCursor& cursor) {
  return read_record(cursor, split_part_form);
}

constexpr std::array<std::string_view, 2> split_template_members{"merchantContains", "splits"};

[[nodiscard]] JsonRead<void> read_split_template_member(JsonCursor& cursor, SplitTemplate& split,
                                                        std::size_t member) {
  if (member == 0) {
    return store(read_string(cursor), split.merchantContains);
  }
  // Member 1: the splits are an array of SplitPart records, each in either form.
  return store(read_array<SplitPart>(cursor, read_split_part), split.splits);
}

// A mask of 0 makes both members required.
constexpr RecordForm<SplitTemplate> split_template_form{
    "struct SplitTemplate", "struct SplitTemplate with 2 elements", split_template_members, 0,
    read_split_template_member};

[[nodiscard]] JsonRead<SplitTemplate> read_split_template(JsonCursor& cursor) {
  return read_record(cursor, split_template_form);
}

constexpr std::array<std::string_view, 2> rename_rule_members{"fromContains", "to"};

[[nodiscard]] JsonRead<void> read_rename_rule_member(JsonCursor& cursor, RenameRule& rule,
                                                     std::size_t member) {
  // Member 0 is fromContains; the only other index, 1, is to.
  return store(read_string(cursor), member == 0 ? rule.fromContains : rule.to);
}

constexpr RecordForm<RenameRule> rename_rule_form{"struct RenameRule",
                                                  "struct RenameRule with 2 elements",
                                                  rename_rule_members, 0, read_rename_rule_member};

[[nodiscard]] JsonRead<RenameRule> read_rename_rule(JsonCursor& cursor) {
  return read_record(cursor, rename_rule_form);
}

constexpr std::array<std::string_view, 2> category_mapping_members{"merchantContains", "category"};

[[nodiscard]] JsonRead<void> read_category_mapping_member(JsonCursor& cursor,
                                                          CategoryMapping& mapping,
                                                          std::size_t member) {
  // Member 0 is merchantContains and member 1 is category, both plain required strings.
  return store(read_string(cursor), member == 0 ? mapping.merchantContains : mapping.category);
}

constexpr RecordForm<CategoryMapping> category_mapping_form{
    "struct CategoryMapping", "struct CategoryMapping with 2 elements", category_mapping_members, 0,
    read_category_mapping_member};

[[nodiscard]] JsonRead<CategoryMapping> read_category_mapping(JsonCursor& cursor) {
  return read_record(cursor, category_mapping_form);
}

constexpr std::array<std::string_view, 3> rule_set_members{"renameRules", "categoryMappings",
                                                           "splitTemplates"};

[[nodiscard]] JsonRead<void> read_rule_set_member(JsonCursor& cursor, RuleSet& rules,
                                                  std::size_t member) {
  switch (member) {
    case 0:
      return store(read_array<RenameRule>(cursor, read_rename_rule), rules.renameRules);
    case 1:
      return store(read_array<CategoryMapping>(cursor, read_category_mapping),
                   rules.categoryMappings);
    default:
      return store(read_array<SplitTemplate>(cursor, read_split_template), rules.splitTemplates);
  }
}

// All three rule arrays are required, and each holds records in either form.
constexpr RecordForm<RuleSet> rule_set_form{"struct RuleSet", "struct RuleSet with 3 elements",
                                            rule_set_members, 0, read_rule_set_member};

// Six members, so the array form needs exactly six elements in this order.
constexpr std::array<std::string_view, 6> conversion_request_members{
    "inputFormat", "outputFormat", "raw", "pdfTemplate", "ruleSet", "autoFixDuplicateFitid"};

[[nodiscard]] JsonRead<void> read_conversion_request_member(JsonCursor& cursor,
                                                            ConversionRequest& request,
                                                            std::size_t member) {
  switch (member) {
    case 0:
      return store(read_enumeration(cursor, input_format_form), request.inputFormat);
    case 1:
      return store(read_enumeration(cursor, output_format_form), request.outputFormat);
    case 2:
      return store(read_string(cursor), request.raw);
    case 3:
      return store(read_optional_string(cursor), request.pdfTemplate);
    case 4:
      // The rule set is a nested record read with its own form.
      return store(read_record(cursor, rule_set_form), request.ruleSet);
    default:
      return store(read_boolean(cursor), request.autoFixDuplicateFitid);
  }
}

// 0b1000 sets bit 3, so only pdfTemplate may be left out, and it may also be given as null.
constexpr RecordForm<ConversionRequest> conversion_request_form{
    "struct ConversionRequest", "struct ConversionRequest with 6 elements",
    conversion_request_members, 0b1000, read_conversion_request_member};

[[nodiscard]] JsonRead<ConversionRequest> read_conversion_request(JsonCursor& cursor) {
  return read_record(cursor, conversion_request_form);
}

}  // namespace

std::expected<ConversionRequest, std::string> parse_conversion_request(std::string_view text) {
  return read_whole_text<ConversionRequest>(text, read_conversion_request);
}

// The whole text must be one array; each element is a request, and the first failing element ends
// the read with its message.
std::expected<std::vector<ConversionRequest>, std::string> parse_conversion_request_list(
    std::string_view text) {
  return read_whole_text<std::vector<ConversionRequest>>(text, [](JsonCursor& cursor) {
    return read_array<ConversionRequest>(cursor, read_conversion_request);
  });
}

}  // namespace pennywhistle::desktop
