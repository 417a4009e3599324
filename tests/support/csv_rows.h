#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vemol::test_support {

// Every field of every row of the batch tool's output, which ends each row with LF and quotes a
// field (doubling its quotes) when it holds a comma, quote or line end. Unlike the tool's own
// reader, this one keeps all fields whole. `wellFormed` turns false on a stray quote.
inline std::vector<std::vector<std::string>> splitCsvRows(std::string_view text,
                                                          bool* wellFormed = nullptr) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool fieldWasQuoted = false;
    const auto fault = [wellFormed] {
        if (wellFormed != nullptr) {
            *wellFormed = false;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            if (!field.empty() || fieldWasQuoted) {
                fault();
            }
            quoted = true;
            fieldWasQuoted = true;
        } else if (c == ',' || c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            fieldWasQuoted = false;
            if (c == '\n') {
                rows.push_back(std::move(row));
                row.clear();
            }
        } else {
            if (fieldWasQuoted) {
                fault();
            }
            field += c;
        }
    }
    if (quoted || !field.empty() || !row.empty()) {
        fault();
    }
    return rows;
}

}  // namespace vemol::test_support
