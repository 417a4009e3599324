#include "framework/web/files_at_start.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vemol::web {
namespace {

struct FileAtStart {
    std::string name;
    ino_t inode;
    off_t size;
    time_t modified;
};

std::vector<FileAtStart>& filesAtStart() {
    static std::vector<FileAtStart> files;
    return files;
}

bool same(const FileAtStart& file, const struct stat& now) {
    return S_ISREG(now.st_mode) && file.inode == now.st_ino && file.size == now.st_size &&
           file.modified == now.st_mtime;
}

}  // namespace

void rememberFilesAtStart() {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("."), ::closedir);
    if (!folder) {
        return;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        struct stat status {};
        if (::stat(entry->d_name, &status) == 0 && S_ISREG(status.st_mode)) {
            filesAtStart().push_back(
                {entry->d_name, status.st_ino, status.st_size, status.st_mtime});
        }
    }
}

bool cameWithProgram(std::string_view fileName) {
    const std::string name(fileName);
    struct stat now {};
    if (::stat(name.c_str(), &now) != 0) {
        return false;
    }
    const auto& files = filesAtStart();
    return std::any_of(files.begin(), files.end(), [&](const FileAtStart& file) {
        return file.name == fileName && same(file, now);
    });
}

}  // namespace vemol::web
