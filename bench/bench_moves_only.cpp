// SPDX-License-Identifier: GPL-3.0-or-later
// familyfiler_bench_moves LIST: the least a filer must do on disk, and nothing
// else: for every font in LIST (NUL-separated paths of the bench's tree, named
// "FontN-Source.ttf"), make the folder of its source's first word beside it
// once and rename it in without replacing, all through folder handles. No
// font is read and nothing is checked: its time bounds what any filer of the
// same tree spends on moves.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
        return 2;
    }
    FILE *list = std::fopen(argv[1], "re");
    if (!list) {
        std::perror(argv[1]);
        return 1;
    }
    std::map<std::string, int> folders; // a font's folder, and folder/family
    const auto folderFd = [&](const std::string &key, int at, const char *name) {
        const auto found = folders.find(key);
        if (found != folders.end())
            return found->second;
        if (at != AT_FDCWD)
            ::mkdirat(at, name, 0777);
        const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folders.emplace(key, fd);
        return fd;
    };
    char *line = nullptr;
    size_t size = 0;
    int status = 0;
    while (::getdelim(&line, &size, '\0', list) > 0) {
        char *slash = std::strrchr(line, '/');
        const char *dash = slash ? std::strchr(slash, '-') : nullptr;
        if (!dash) {
            std::fprintf(stderr, "not a bench font: %s\n", line);
            status = 1;
            continue;
        }
        *slash = '\0';
        const std::string folder = line;
        const char *name = slash + 1;
        const std::string family(dash + 1, std::strcspn(dash + 1, "-."));
        const int from = folderFd(folder, AT_FDCWD, folder.c_str());
        const int to = from < 0 ? -1 : folderFd(folder + '/' + family, from, family.c_str());
        if (to < 0 || ::renameat2(from, name, to, name, RENAME_NOREPLACE) != 0) {
            std::fprintf(stderr, "%s/%s: %s\n", folder.c_str(), name, std::strerror(errno));
            status = 1;
        }
    }
    std::free(line);
    std::fclose(list);
    return status;
}
