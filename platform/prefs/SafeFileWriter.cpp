/*
 * Carries one failure code through write, fsync, close and rename, so the first error is the one
 * reported and cleanup sits in one place. The descriptor is closed even after a failure, but the
 * rename runs only when everything before it succeeded.
 */
#include "platform/prefs/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw {

bool SafeFileWriter::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  struct stat st {};
  // A path that does not exist fails stat and passes on, to be created by the rename.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = path.string() + " is not a regular file";
    return false;
  }
  std::filesystem::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t written = 0;
  int failure = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so a full disk is reported.
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the final name does not point at data still unwritten after a
  // crash.
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temp.c_str());
    error = "cannot write " + path.string() + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace tw
