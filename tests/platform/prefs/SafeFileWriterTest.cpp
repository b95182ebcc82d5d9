// Whole-file writes for what the game writes outside its store (screenshots): a reader sees the old
// file or the new one, a full disk or a path that is no regular file is an error, and nothing blocks.

#include "platform/prefs/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace tw {
namespace {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SafeFileWriterTest, WritesWholeFilesAndRefusesWhatIsNoRegularFile) {
  test::TempFolder dir;
  const auto fifo = dir.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.Path() / "folder");
  const auto existing = dir.Write("old.png", "old bytes");
  struct Case {
    const char* what;
    std::filesystem::path path;
    bool ok;
    const char* error;
  };
  for (const Case& c :
       {Case{"a new file", dir.Path() / "new.png", true, ""}, Case{"over an old file", existing, true, ""},
        Case{"a FIFO (would block)", fifo, false, "is not a regular file"},
        Case{"a device that is always full", "/dev/full", false, "is not a regular file"},
        Case{"a folder", dir.Path() / "folder", false, "is not a regular file"},
        Case{"a missing folder", dir.Path() / "missing" / "x.png", false, "cannot create"}}) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(SafeFileWriter::Write(c.path, "new bytes", error), c.ok);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    if (c.ok) {
      EXPECT_EQ(Contents(c.path), "new bytes");
    }
  }
  EXPECT_TRUE(test::FilesNamedWith(dir.Path(), ".tmp-").empty());
}

// A real filesystem too small for the file: an error, the old file as it was, no temporary left.
// Needs the right to mount (root in most CI containers); skipped elsewhere.
TEST(SafeFileWriterTest, AFullDiskIsAnErrorAndKeepsTheOldFile) {
  test::TempFolder mountPoint;
  if (::mount("tidewater-test", mountPoint.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no right to mount a small filesystem here: " << std::strerror(errno);
  }
  const auto file = mountPoint.Path() / "shot.png";
  std::string error;
  ASSERT_TRUE(SafeFileWriter::Write(file, "old picture", error)) << error;
  EXPECT_FALSE(SafeFileWriter::Write(file, std::string(256 * 1024, 'x'), error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(Contents(file), "old picture");
  EXPECT_TRUE(test::FilesNamedWith(mountPoint.Path(), ".tmp-").empty());
  ::umount2(mountPoint.Path().c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace tw
