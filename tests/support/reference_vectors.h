#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vemol::test_support {

// The rows of the independent implementation's compute-sample.csv, header left out: S, R, the
// eight estimates, N, SE and the failure kind, each as its text (the file quotes nothing).
// Empty when the file cannot be read.
inline std::vector<std::vector<std::string>> readReferenceRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string>& row = rows.emplace_back();
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, ',');) {
            row.push_back(field);
        }
        if (!line.empty() && line.back() == ',') {
            row.emplace_back();
        }
    }
    return rows;
}

}  // namespace vemol::test_support
