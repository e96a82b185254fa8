#pragma once
// Folders for tests that touch the disk: a fresh temporary one, and a tiny tmpfs that a test can
// fill up or make read-only to see how the game takes a disk that refuses its writes.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hh::test {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hh_disk_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A tmpfs of a few hundred kilobytes, mounted for one test. Mounting needs root (as in CI); tests
// that need it skip without.
class SmallDisk {
 public:
  SmallDisk() { mounted_ = mount("hh-small-disk", dir_.path().c_str(), "tmpfs", 0, kOptions) == 0; }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& path() const { return dir_.path(); }
  // Takes every free byte, so the next write that needs a new block fails.
  void fill() {
    std::ofstream out(filler(), std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
  }
  void setReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    ASSERT_EQ(0, mount("hh-small-disk", path().c_str(), "tmpfs", flags, kOptions));
  }
  // Ends whichever trouble the test caused.
  void heal() {
    setReadOnly(false);
    fs::remove(filler());
  }

 private:
  static constexpr const char* kOptions = "size=256k";
  fs::path filler() const { return path() / "filler"; }
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace hh::test
