// Runs a program of the build (kz38, kz37, kzhost) the way a script would, its input from
// /dev/null so that it can never wait for a person, and keeps what it printed.
#pragma once

#include "tests/support/Files.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace testsupport {

struct Outcome {
    int status = -1; // the exit status; -1 when the program did not exit by itself
    std::string out, err;
};

// Runs `binary args` (args already quoted where needed); the output goes through files in
// `outputs`.
inline Outcome RunProgram(const std::string& binary, const std::string& args,
                          const ToolFolder& outputs) {
    const std::string out = (outputs.path / "out").string();
    const std::string err = (outputs.path / "err").string();
    const std::string command =
        "'" + binary + "' " + args + " </dev/null >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    Outcome o;
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = ReadBytes(out);
    o.err = ReadBytes(err);
    return o;
}

} // namespace testsupport
