/*
 * Guards file access against symbolic links in two ways: a check by name over a store's files, and
 * an open that refuses a link itself.
 */
#include "core/OwnFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace hh {

std::optional<std::string> symlinkAmongStoreFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    std::string name = path + suffix;
    // Looks at the link rather than its target; a missing file just reports another type.
    if (std::filesystem::symlink_status(name, ec).type() == std::filesystem::file_type::symlink) {
      return name;
    }
  }
  return std::nullopt;
}

std::FILE* createOwnFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? "it is a symbolic link, which the game never follows"
                           : std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (!file) {
    // Read errno before close(), which may overwrite it.
    error = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

}  // namespace hh
