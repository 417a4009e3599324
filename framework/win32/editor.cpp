#include "framework/editor.h"

#include <windows.h>

#include <string>

#include "framework/win32/wide_text.h"

namespace vemol {
namespace {

// Owns a kernel handle and closes it.
class KernelHandle {
public:
    explicit KernelHandle(HANDLE handle) : handle_(handle) {}
    ~KernelHandle() {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
        }
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

private:
    HANDLE handle_;
};

// notepad.exe of the system folder, named in full so that no notepad.exe in the working folder
// or on PATH stands in for it.
std::wstring notepadPath() {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    folder.resize(length);
    return folder + L"\\notepad.exe";
}

}  // namespace

void startEditor(std::string_view fileName) {
    const std::wstring program = notepadPath();
    if (program.empty()) {
        return;
    }
    // CreateProcessW may write into the command line.
    std::wstring commandLine = L"notepad.exe " + wideFromWindows1252(fileName);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    // In the working folder, where the file lies; not waited for, its outcome not examined.
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &started)) {
        const KernelHandle process(started.hProcess);
        const KernelHandle thread(started.hThread);
    }
}

}  // namespace vemol
