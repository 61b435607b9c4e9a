#pragma once
// Runs a Python script of this folder as an independent reader, feeding it
// an input on stdin, and hands its output back as rows of TAB-separated
// fields, one row a line.
#include "platform/rtl/testing/CommandOutput.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace mailtest {

using Row = std::vector<std::string>;

// What `python3 AScript AArguments` (AScript named relative to this
// folder) prints, fed AInput on stdin.
inline std::string PythonOutput(const std::string& AScript, const std::string& AArguments,
                                const std::string& AInput) {
    char inputName[] = "/tmp/mailtest-inputXXXXXX";
    const int fd = mkstemp(inputName);
    if (fd < 0) throw std::runtime_error("cannot create the input file for " + AScript);
    close(fd);
    std::ofstream(inputName, std::ios::binary) << AInput;
    const std::string script = (std::filesystem::path(__FILE__).parent_path() / AScript).string();
    const std::string command = "python3 '" + script + "' " + AArguments + " < " + inputName;
    testing_support::CommandResult result = testing_support::RunCommand(command);
    std::filesystem::remove(inputName);
    if (!result.Succeeded) throw std::runtime_error(command + " failed");
    return std::move(result.Output);
}

// The rows printed by `python3 AScript AArguments`, fed AInput on stdin.
inline std::vector<Row> PythonRows(const std::string& AScript, const std::string& AArguments,
                                   const std::string& AInput) {
    const std::string output = PythonOutput(AScript, AArguments, AInput);
    std::vector<Row> rows;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        Row row;
        std::size_t from = 0;
        while (true) {
            const std::size_t tab = line.find('\t', from);
            row.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

} // namespace mailtest
