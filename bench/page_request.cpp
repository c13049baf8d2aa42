/*
 * Builds a conversion request as JSON text, in the form the page sends it, and wraps that text as
 * convert_payload arguments. request_json writes its members in a fixed order: the two formats,
 * the raw statement, an optional PDF template, the rule set, the auto-fix flag and a fixed profile
 * name. append_rule_set builds its nested arrays through append_object_array, which calls back
 * once per element to write that element's members. page_request_json fills in the page default
 * rules and turns auto-fix on.
 */
#include "bench/page_request.h"

#include <vector>

#include "bench/statement_generator.h"
#include "desktop/json/json_text.h"

namespace pennywhistle::bench {

namespace {

// One "key":"text" member, with its comma unless it is the object's first.
void append_text_member(std::string& out, std::string_view key, std::string_view text,
                        bool first = false) {
  // Callers pass first = true right after an opening brace. For example, the two rename-rule
  // members give {"fromContains":"x","to":"y"}.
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
    // Every element after the first gets a leading comma. An empty vector gives "name":[].
    out.append(i == 0 ? "{" : ",{");
    write_members(elements[i]);
    out.push_back('}');
  }
  out.push_back(']');
}

// As the page writes it: members in declaration order, a part's category left out when absent.
void append_rule_set(std::string& out, const core::RuleSet& rules) {
  // All three arrays are always written, even when empty, and the commas between them are pushed
  // here.
  out.append(R"("ruleSet":{)");
  append_object_array(out, "renameRules", rules.renameRules, [&](const core::RenameRule& rule) {
    append_text_member(out, "fromContains", rule.fromContains, true);
    append_text_member(out, "to", rule.to);
  });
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
        // Each split template holds its own splits array, written by the same helper one level
        // deeper.
        append_object_array(out, "splits", split.splits, [&](const core::SplitPart& part) {
          append_text_member(out, "memo", part.memo, true);
          out.append(R"(,"amountRatio":)");
          desktop::append_json_number(out, part.amountRatio);
          // An absent category is left out entirely rather than written as null.
          if (part.category) {
            append_text_member(out, "category", *part.category);
          }
        });
      });
  out.push_back('}');
}

}  // namespace

std::string request_json(const core::ConversionRequest& request) {
  std::string text;
  // The reservation is the raw size, plus an eighth for growth, plus 1024 for the other members.
  // It is only a capacity hint.
  text.reserve(request.raw.size() + request.raw.size() / 8 + 1024);
  text.push_back('{');
  append_text_member(text, "inputFormat", core::input_format_word(request.inputFormat), true);
  append_text_member(text, "outputFormat", core::output_format_word(request.outputFormat));
  append_text_member(text, "raw", request.raw);
  if (request.pdfTemplate) {
    append_text_member(text, "pdfTemplate", *request.pdfTemplate);
  }
  // append_rule_set writes no leading comma of its own, so the comma before "ruleSet" is pushed
  // here.
  text.push_back(',');
  append_rule_set(text, request.ruleSet);
  text.append(request.autoFixDuplicateFitid ? R"(,"autoFixDuplicateFitid":true)"
                                            : R"(,"autoFixDuplicateFitid":false)");
  // The profile name is always "Default", and this append also closes the object.
  text.append(R"(,"profileName":"Default"})");
  return text;
}

std::string page_request_json(core::InputFormat input, core::OutputFormat output,
                              std::string_view raw) {
  // The raw text is copied into a temporary request because request_json reads a whole
  // ConversionRequest.
  return request_json({
      .inputFormat = input,
      .outputFormat = output,
      .raw = std::string(raw),
      .pdfTemplate = std::nullopt,
      .ruleSet = page_default_rules(),
      .autoFixDuplicateFitid = true,
  });
}

std::string convert_payload_arguments(std::string_view request_json) {
  std::string text;
  text.reserve(request_json.size() + request_json.size() / 4 + 32);
  text.push_back('{');
  // The request text is embedded as a JSON string value, not as a nested object. The reservation
  // above adds a quarter of its size for growth.
  append_text_member(text, "requestJson", request_json, true);
  text.push_back('}');
  return text;
}

}  // namespace pennywhistle::bench
