// The compact JSON answers of the conversions: a conversion result and a batch result,
// written in one pass straight from the records into one growing text, members in fixed order,
// absent values as null, no white space outside strings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/records.h"

namespace pennywhistle::desktop {

void write_conversion_result(std::string& out, const core::ConversionResult& result);

// Takes a document in consecutive pieces; together they are exactly the document's text.
using AnswerPieces = std::function<void(std::string_view piece)>;

// The same document as write_conversion_result, handed to `consume` in pieces of about `piece`
// bytes as it is written, so that no text of the whole document is ever built.
void stream_conversion_result(const core::ConversionResult& result, std::size_t piece,
                              const AnswerPieces& consume);
void write_transaction(std::string& out, const core::Transaction& transaction);
void write_issue(std::string& out, const core::Issue& issue);
void write_validation_summary(std::string& out, const core::ValidationSummary& summary);
void write_audit_entry(std::string& out, const core::AuditEntry& entry);

// {"results":[...],"failures":[...]}
void write_batch_result(std::string& out, const core::BatchResult& batch);

// The exact byte sizes of the documents above, counted without building them.
[[nodiscard]] std::size_t conversion_result_size(const core::ConversionResult& result);
[[nodiscard]] std::size_t batch_result_size(const core::BatchResult& batch);

}  // namespace pennywhistle::desktop
