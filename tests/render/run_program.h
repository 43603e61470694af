// Running a program and keeping its status and outputs.
#ifndef ZNV_TEST_RUN_PROGRAM_H
#define ZNV_TEST_RUN_PROGRAM_H

#include <string>
#include <vector>

struct RunResult {
    int status = -1;  // exit status, or -1 if it did not exit
    std::string out;
    std::string err;
};

// Runs `program` with `args` (not through a shell), `input` on its
// standard input.
RunResult RunProgram(const std::string &program, const std::vector<std::string> &args,
                     const std::string &input = std::string());

// The same with a terminal (a pseudo-terminal that nobody types into) as
// standard input.
RunResult RunProgramOnTerminal(const std::string &program, const std::vector<std::string> &args);

#endif
