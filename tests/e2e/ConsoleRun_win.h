// The headless tools of the Windows build started by CreateProcessW, as a Windows shell or
// script starts them, with what they print on standard error kept.
#pragma once

#include "tests/support/Files.h"

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

using testsupport::ReadBytes;
using testsupport::ToolFolder;

inline constexpr DWORD kWaitMilliseconds = 60000;

// The console programs lie beside the tests in the build's bin folder.
inline std::wstring ConsoleProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program = path;
    program.resize(program.find_last_of(L"\\/") + 1);
    return program + name;
}

struct Outcome {
    DWORD status = 255;
    std::string err;
};

// Runs the console program `name` (kz38-console.exe by default) on the folder with the arguments,
// each quoted (none holds a quote or ends in a backslash), standard input empty and standard error
// kept in a file beside the folder.
inline Outcome RunConsole(const ToolFolder& folder, const ToolFolder& outputs,
                          const std::vector<std::wstring>& args,
                          const wchar_t* name = L"kz38-console.exe") {
    std::wstring commandLine =
        L"\"" + ConsoleProgram(name) + L"\" --dir \"" + folder.path.wstring() + L"\"";
    for (const std::wstring& arg : args) commandLine += L" \"" + arg + L"\"";

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::wstring errFile = (outputs.path / "err").wstring();
    const HANDLE err = CreateFileW(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, &inherit,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = nothing;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Outcome o;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, kWaitMilliseconds) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &o.status);
        else
            TerminateProcess(process.hProcess, 255);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(err);
    CloseHandle(nothing);
    o.err = ReadBytes(outputs.path / "err");
    return o;
}

} // namespace e2e
