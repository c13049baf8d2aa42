// The validation report as a one-page PDF 1.4 document in Helvetica with the WinAnsiEncoding; the
// bytes are held in a std::string.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

Result<std::string> validation_report_pdf(const std::vector<Issue>& issues);

}  // namespace pennywhistle::core
