// The line rules of the tax office's expert-opinion CSV, apart from the record so that they are
// fuzzed alone: a line split into its fields, a text quoted for a line, and the test that finds a
// UTF-8 file among the CP932 ones.
#pragma once

#include <string>
#include <vector>

namespace exchange {

// Fields split at commas outside double quotes; inside quotes a doubled quote is one quote and a
// lone quote stays a character unless a comma follows it or it ends the line.
// The import wizard splits its lines here as well, which serves as its ProtectQuotedText and
// RestoreProtectedText at once: quoted commas and quotes are read where they stand, so no text
// needs a stand-in that a field could also hold.
std::vector<std::string> SplitOpinionCsvLine(const std::string& line);
// The text in double quotes, a quote inside doubled (what SplitOpinionCsvLine reads back whole).
std::string QuoteOpinionCsvText(const std::string& text);
// The line (from 1) of the first character beyond ASCII when the bytes are UTF-8 text with at
// least one such character (a byte-order mark counts); 0 otherwise.
long Utf8TextLine(const std::string& bytes);

}  // namespace exchange
