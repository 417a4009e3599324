#include "cli/fit_input.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "analysis/count_text.h"
#include "cli/csv_reader.h"

namespace vemol::cli {

namespace {

using analysis::FrequencyTable;
using analysis::kLargestCount;

// Classes beyond this are refused rather than given a table of that many cells.
constexpr std::uint64_t kLargestClass = 100000;

constexpr std::string_view kCsvProblems[] = {
    "",
    "a quote stands inside an unquoted field",
    "a quoted field has text after its closing quote",
    "a quoted field is not closed before the end of the input",
};

using analysis::trimmedBlanks;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

ReadSample sampleOf(std::vector<std::uint64_t> frequencies) {
    if (std::string problem = analysis::tableProblem(frequencies); !problem.empty()) {
        return {{}, problem};
    }
    return {FrequencyTable::fromFrequencies(std::move(frequencies)), {}};
}

using RowHandler = std::function<std::string(std::span<const std::string_view> fields)>;

// Reads the records in order until the first that fails; a handler returns "" or the reason,
// which comes back prefixed with the row's number. The first record goes to onHeader when
// isHeader says it is one.
std::string readRows(std::string_view csv, const std::function<bool(const CsvRecord&)>& isHeader,
                     const RowHandler& onHeader, const RowHandler& onRow) {
    std::string error;
    std::size_t row = 0;
    readCsv(csv, [&](const CsvRecord& record) {
        ++row;
        if (!error.empty()) {
            return;
        }
        std::string reason;
        if (record.problem != CsvProblem::none) {
            reason = kCsvProblems[static_cast<std::size_t>(record.problem)];
        } else if (row == 1 && isHeader(record)) {
            reason = onHeader(record.fields);
        } else {
            reason = onRow(record.fields);
        }
        if (!reason.empty()) {
            error = "row " + std::to_string(row) + ": " + reason;
        }
    });
    return error;
}

// The header rule of frequencies and counts: its first field is no whole number.
bool firstFieldIsNoNumber(const CsvRecord& record) {
    return !analysis::wholeCount(record.fields[0]);
}

std::string countClass(std::vector<std::uint64_t>& frequencies, std::uint64_t k,
                       std::uint64_t individuals) {
    if (k > kLargestClass) {
        return "k = " + std::to_string(k) + " is beyond " + std::to_string(kLargestClass) +
               ", the largest number of captures taken";
    }
    if (frequencies.size() < k) {
        frequencies.resize(k);
    }
    if (frequencies[k - 1] > kLargestCount - individuals) {
        return "the number of individuals caught " + std::to_string(k) +
               " times is beyond 2^53, too large to count";
    }
    frequencies[k - 1] += individuals;
    return {};
}

std::string skipHeader(std::span<const std::string_view>) {
    return {};
}

ReadSample readFrequencyRows(std::string_view csv) {
    std::vector<std::uint64_t> frequencies;
    std::map<std::uint64_t, bool> seen;
    const std::string error = readRows(
        csv, firstFieldIsNoNumber, skipHeader,
        [&](std::span<const std::string_view> fields) -> std::string {
            if (fields.size() != 2) {
                return "a row holds k,f_k (two fields), this one " + std::to_string(fields.size());
            }
            const auto k = analysis::wholeCount(fields[0]);
            if (!k) {
                return analysis::notWholeCount("k", fields[0]);
            }
            if (*k == 0) {
                return "k = 0: k counts the times an individual was caught, from 1";
            }
            if (seen[*k]) {
                return "k = " + std::to_string(*k) + " stands in an earlier row too";
            }
            seen[*k] = true;
            const auto fk = analysis::wholeCount(fields[1]);
            if (!fk) {
                return analysis::notWholeCount("f_k", fields[1]);
            }
            return countClass(frequencies, *k, *fk);
        });
    if (!error.empty()) {
        return {{}, error};
    }
    return sampleOf(std::move(frequencies));
}

ReadSample readCountRows(std::string_view csv) {
    std::vector<std::uint64_t> frequencies;
    const std::string error =
        readRows(csv, firstFieldIsNoNumber, skipHeader,
                 [&](std::span<const std::string_view> fields) -> std::string {
                     const auto k = analysis::wholeCount(fields[0]);
                     if (!k) {
                         return analysis::notWholeCount("the number of captures", fields[0]);
                     }
                     if (*k == 0) {
                         return "an individual caught 0 times is not in the sample";
                     }
                     return countClass(frequencies, *k, 1);
                 });
    if (!error.empty()) {
        return {{}, error};
    }
    return sampleOf(std::move(frequencies));
}

// The column by its 1-based number, or by its name in the header (the first row).
struct IdColumn {
    std::optional<std::size_t> index;  // 0-based, once known
    std::string name;                  // the header name asked for, or ""
};

std::string findInHeader(IdColumn& column, std::span<const std::string_view> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (trimmedBlanks(fields[i]) == column.name) {
            column.index = i;
            return {};
        }
    }
    std::string names;
    for (const std::string_view field : fields) {
        names += (names.empty() ? "" : ", ") + quoted(field);
    }
    return "--id " + quoted(column.name) + " names no column of the header (" + names + ")";
}

ReadSample readCaptureRows(std::string_view csv, std::string_view idText) {
    IdColumn column;
    if (const auto number = analysis::wholeCount(idText); number) {
        if (*number == 0) {
            return {{}, "--id: columns are numbered from 1"};
        }
        column.index = *number - 1;
    } else {
        column.name = trimmedBlanks(idText);
    }
    std::map<std::string, std::uint64_t, std::less<>> captures;
    const std::string error = readRows(
        csv, [&](const CsvRecord&) { return !column.index; },
        [&](std::span<const std::string_view> fields) { return findInHeader(column, fields); },
        [&](std::span<const std::string_view> fields) -> std::string {
            const std::size_t index = *column.index;
            if (index >= fields.size()) {
                return "the row has no column " + std::to_string(index + 1);
            }
            const std::string_view id = trimmedBlanks(fields[index]);
            if (id.empty()) {
                return "the individual's id (column " + std::to_string(index + 1) + ") is empty";
            }
            ++captures[std::string(id)];
            return {};
        });
    if (!error.empty()) {
        return {{}, error};
    }
    std::vector<std::uint64_t> frequencies;
    for (const auto& [id, k] : captures) {
        if (std::string problem = countClass(frequencies, k, 1); !problem.empty()) {
            return {{}, "individual " + quoted(id) + ": " + problem};
        }
    }
    return sampleOf(std::move(frequencies));
}

}  // namespace

ReadSample readFrequencyList(std::string_view list) {
    std::vector<std::uint64_t> frequencies;
    std::size_t item = 0;
    for (std::size_t start = 0; start <= list.size(); ++item) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view text = list.substr(start, comma - start);
        const auto value = analysis::wholeCount(text);
        if (!value) {
            return {
                {},
                "--frequencies: " + analysis::notWholeCount("f" + std::to_string(item + 1), text)};
        }
        frequencies.push_back(*value);
        start = comma + 1;
    }
    if (frequencies.size() > kLargestClass) {
        return {{}, "--frequencies: more than " + std::to_string(kLargestClass) + " classes"};
    }
    if (ReadSample sample = sampleOf(frequencies); !sample.error.empty()) {
        return {{}, "--frequencies: " + sample.error};
    } else {
        return sample;
    }
}

ReadSample readSample(std::string_view csv, FitInputKind kind, std::string_view idColumn) {
    switch (kind) {
        case FitInputKind::frequencies:
            return readFrequencyRows(csv);
        case FitInputKind::counts:
            return readCountRows(csv);
        case FitInputKind::captures:
            return readCaptureRows(csv, idColumn);
    }
    return {};
}

ReadSample readTotals(std::string_view S, std::string_view R) {
    const auto s = analysis::wholeCount(S);
    if (!s) {
        return {{}, "--s: " + analysis::notWholeCount("S", S)};
    }
    const auto r = analysis::wholeCount(R);
    if (!r) {
        return {{}, "--r: " + analysis::notWholeCount("R", R)};
    }
    if (std::string problem = analysis::totalsProblem(*s, *r); !problem.empty()) {
        return {{}, problem};
    }
    return {FrequencyTable::fromTotals(*s, *r), {}};
}

}  // namespace vemol::cli
