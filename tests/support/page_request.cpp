/*
 * Writes conversion requests as compact JSON by appending to one string. written_request fixes the
 * member order, append_rule_set and append_object_array lay out the rules, and append_text_member
 * writes each quoted key and value through desktop::append_json_string. A comma goes before every
 * member except one whose first flag is set. request_json and page_request_json differ only in
 * where the fields come from. arguments_with wraps any one text in a single-member object.
 */
#include "tests/support/page_request.h"

#include <optional>
#include <vector>

#include "desktop/json/json_text.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::test_support {

namespace {

// One "key":"text" member, with its comma unless it is the object's first.
void append_text_member(std::string& out, std::string_view key, std::string_view text,
                        bool first = false) {
  if (!first) {
    out.push_back(',');
  }
  desktop::append_json_string(out, key);
  out.push_back(':');
  desktop::append_json_string(out, text);
}

// "name":[...] with each element an object that `write_members` fills.
template <typename T, typename WriteMembers>
void append_object_array(std::string& out, std::string_view name, const std::vector<T>& elements,
                         WriteMembers write_members) {
  desktop::append_json_string(out, name);
  out.append(":[");
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Elements after the first get a leading comma; an empty vector gives "name":[].
    out.append(i == 0 ? "{" : ",{");
    write_members(elements[i]);
    out.push_back('}');
  }
  out.push_back(']');
}

// As the page writes it: members in declaration order, a part's category left out when absent.
void append_rule_set(std::string& out, const core::RuleSet& rules) {
  out.append(R"("ruleSet":{)");
  // Each lambda captures out by reference and writes its object's first member with first set, so
  // no comma follows the opening brace.
  append_object_array(out, "renameRules", rules.renameRules, [&](const core::RenameRule& rule) {
    append_text_member(out, "fromContains", rule.fromContains, true);
    append_text_member(out, "to", rule.to);
  });
  // append_object_array writes no comma before itself, so one is placed here between the three
  // arrays.
  out.push_back(',');
  append_object_array(out, "categoryMappings", rules.categoryMappings,
                      [&](const core::CategoryMapping& mapping) {
                        append_text_member(out, "merchantContains", mapping.merchantContains, true);
                        append_text_member(out, "category", mapping.category);
                      });
  out.push_back(',');
  append_object_array(
      out, "splitTemplates", rules.splitTemplates, [&](const core::SplitTemplate& split) {
        append_text_member(out, "merchantContains", split.merchantContains, true);
        out.push_back(',');
        append_object_array(out, "splits", split.splits, [&](const core::SplitPart& part) {
          append_text_member(out, "memo", part.memo, true);
          // amountRatio is written as a number, not a string, so it goes through
          // append_json_number after a literal key.
          out.append(R"(,"amountRatio":)");
          desktop::append_json_number(out, part.amountRatio);
          // An absent category leaves out the member entirely rather than writing null.
          if (part.category) {
            append_text_member(out, "category", *part.category);
          }
        });
      });
  out.push_back('}');
}

// Apart from the request, so that a generated payload of many megabytes is not copied.
std::string written_request(core::InputFormat input, core::OutputFormat output,
                            std::string_view raw, const std::optional<std::string>& pdf_template,
                            const core::RuleSet& rules, bool fix_duplicate_fitids) {
  std::string text;
  // Room for the raw text, an eighth more for escapes, and 1024 bytes for the other members, so a
  // large payload is usually not reallocated.
  text.reserve(raw.size() + raw.size() / 8 + 1024);
  text.push_back('{');
  append_text_member(text, "inputFormat", core::input_format_word(input), true);
  append_text_member(text, "outputFormat", core::output_format_word(output));
  append_text_member(text, "raw", raw);
  // Only request_json can reach this, since page_request_json passes nullopt.
  if (pdf_template) {
    append_text_member(text, "pdfTemplate", *pdf_template);
  }
  text.push_back(',');
  append_rule_set(text, rules);
  text.append(fix_duplicate_fitids ? R"(,"autoFixDuplicateFitid":true)"
                                   : R"(,"autoFixDuplicateFitid":false)");
  text.append(R"(,"profileName":"Default"})");
  return text;
}

}  // namespace

std::string request_json(const core::ConversionRequest& request) {
  return written_request(request.inputFormat, request.outputFormat, request.raw,
                         request.pdfTemplate, request.ruleSet, request.autoFixDuplicateFitid);
}

std::string page_request_json(core::InputFormat input, core::OutputFormat output,
                              std::string_view raw) {
  // Built once, on the first call, and kept for all later calls.
  static const core::RuleSet rules = page_default_rules();
  return written_request(input, output, raw, std::nullopt, rules, true);
}

std::string arguments_with(std::string_view key, std::string_view text) {
  std::string arguments;
  arguments.reserve(text.size() + text.size() / 4 + 32);
  arguments.push_back('{');
  append_text_member(arguments, key, text, true);
  arguments.push_back('}');
  return arguments;
}

}  // namespace pennywhistle::test_support
