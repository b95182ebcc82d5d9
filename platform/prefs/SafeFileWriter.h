#pragma once
// Writes a whole file so that a reader sees the old file or the new one, never a part: the bytes go
// to a temporary name beside it and are renamed over it once written and flushed. Only a regular
// file is ever replaced (a FIFO, a device or a folder at the path is refused, so nothing blocks).
// Any thread; the call blocks for the write.

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

class SafeFileWriter {
 public:
  // True when `bytes` are at `path`; otherwise false with `error` saying why (disk full, not a
  // regular file, no such folder, ...) and whatever was at `path` left as it was.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);
};

}  // namespace tw
