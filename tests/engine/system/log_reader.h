// The system log of a test's program folder, read back line by line.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "host/testing.h"

namespace lumora::test {

inline std::vector<std::string> ReadLogLines(const host::test::TempProgramFolder& folder,
                                             const char* log_name = "Duskmere") {
    std::ifstream in(std::string(folder.path()) + log_name + "_systemlog.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines that begin with "ERROR: ".
inline std::vector<std::string> ErrorLines(const std::vector<std::string>& lines) {
    std::vector<std::string> errors;
    for (const std::string& line : lines)
        if (line.rfind("ERROR: ", 0) == 0)
            errors.push_back(line);
    return errors;
}

}  // namespace lumora::test
