// Stands in for notepad.exe in the window tests: appends its command line, after the program
// name, as a line to notepad-calls.txt in the folder it was started in, and ends.
#include <windows.h>

#include <cstdio>

int main() {
    const wchar_t* line = GetCommandLineW();
    // Past the program name, quoted or not, and the blanks after it.
    bool quoted = false;
    while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"') {
            quoted = !quoted;
        }
        ++line;
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    FILE* log = _wfopen(L"notepad-calls.txt", L"ab");
    if (log == nullptr) {
        return 1;
    }
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::fprintf(log, "%s\n", utf8);
    std::fclose(log);
    return 0;
}
