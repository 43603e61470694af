/*
 * Runs a program in a forked child and returns its exit status and output. Both entry points
 * prepare a standard input, from a string or a pseudo-terminal, and share Run. Output goes to
 * temporary files, so the child never blocks on a full pipe while the parent waits.
 */
#include "run_program.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Slurp(FILE *file)
{
    std::string text;
    // The child wrote through a duplicate descriptor sharing this offset, which now stands after
    // its output.
    rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

RunResult Run(const std::string &program, const std::vector<std::string> &args, FILE *in)
{
    RunResult result;
    FILE *out = tmpfile(), *err = tmpfile();
    if (!in || !out || !err)
        return result;
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(in), 0);
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails, so the caller sees status 127.
        _exit(127);
    }
    int status = 0;
    // A child killed by a signal leaves status at -1, but its output is still read.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = Slurp(out);
    result.err = Slurp(err);
    return result;
}

}  // namespace

RunResult RunProgram(const std::string &program, const std::vector<std::string> &args, const std::string &input)
{
    FILE *in = tmpfile();
    if (!in)
        return RunResult();
    fwrite(input.data(), 1, input.size(), in);
    fflush(in);
    rewind(in);
    RunResult result = Run(program, args, in);
    fclose(in);
    return result;
}

RunResult RunProgramOnTerminal(const std::string &program, const std::vector<std::string> &args)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return RunResult();
    FILE *in = fopen(ptsname(master), "r");
    RunResult result = Run(program, args, in);
    if (in)
        fclose(in);
    // Kept open until the child has ended, because closing it hangs up the terminal.
    close(master);
    return result;
}
