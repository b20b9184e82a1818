/*
 * Runs DiskFiles against real directories and checks which entry a name finds, how many of its
 * bytes come back and which status tells of a failure. Tests lay out files, links and permissions
 * in temporary directories, then compare the bytes read with the bytes written, so the content
 * shows which entry was chosen. Where permissions matter, the reading is done with an ordinary
 * user's rights, in a child process if need be. The last tests cover several directories: their
 * order, the dropping of missing or repeated ones, and the default.
 */
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/disk_files.h"
#include "tests/support/temp_dir.h"

namespace drovak {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Status = FileRead::Status;

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A byte depends on its index alone, so a shorter result is the beginning of a longer one. The i /
// 256 term keeps neighbouring blocks of 256 from being equal: byte 0 is 0, byte 256 is 1792 + 1,
// which is 1 after the cast.
std::vector<std::uint8_t> counting_bytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return bytes;
}

// Gives each test a directory of its own. A fatal failure in SetUp keeps the test body from
// running, so no test works on a directory that could not be made.
class DiskFilesInOneDirectory : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  FileRead read(std::string_view name, std::size_t max_bytes = 65542) {
    return DiskFiles(dir_.path()).read_picture(name, max_bytes);
  }
  TempDir dir_;
};

// Only ASCII letters are folded: the UTF-8 bytes C3 A9 and C3 89 are the small and capital e acute
// and do not match. A space counts as part of the name, and ? and * are not wildcards.
TEST_F(DiskFilesInOneDirectory, NamesMatchWithoutRegardToLetterCaseOnly) {
  struct Case {
    const char* entry;
    const char* asked;
    bool found;
  };
  const Case cases[] = {
      {"DROVAK!.SCR", "DROVAK!.SCR", true},   {"drovak!.scr", "DROVAK!.SCR", true},
      {"DrOvAk!.ScR", "drovak!.scr", true},   {"ENDVAK.SCR", "endvak.scr", true},
      {"endvak.scr", "endvak.scr ", false},   {"endvak.scr", "endvak.sc", false},
      {"endvak.scr", " endvak.scr", false},   {"endvak.scr", "endvak?scr", false},
      {"endvak.scr", "endvak.*", false},      {"\xc3\xa9.scr", "\xc3\x89.scr", false},
      {"\xc3\xa9.scr", "\xc3\xa9.SCR", true},
  };
  for (const Case& c : cases) {
    // A directory for each case, since entries of other cases differing only in letter case would
    // match as well.
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write(c.entry, bytes_of(c.entry));
    const FileRead got = DiskFiles(dir.path()).read_picture(c.asked, 100);
    if (c.found) {
      EXPECT_EQ(got.status, Status::Ok) << c.entry << " asked as " << c.asked;
      EXPECT_EQ(got.bytes, bytes_of(c.entry)) << c.entry << " asked as " << c.asked;
    } else {
      EXPECT_EQ(got.status, Status::NotFound) << c.entry << " asked as " << c.asked;
      EXPECT_TRUE(got.bytes.empty());
    }
  }
}

// The three names are separate entries only on a file system that tells letter case apart. With no
// exact match for "eNDVAK.SCR", capitals come first in byte order: N is 0x4E, n is 0x6E.
TEST_F(DiskFilesInOneDirectory, TheExactSpellingWinsThenTheFirstInByteOrder) {
  dir_.write("endvak.scr", bytes_of("lower"));
  dir_.write("ENDVAK.SCR", bytes_of("upper"));
  dir_.write("Endvak.scr", bytes_of("title"));
  EXPECT_EQ(read("endvak.scr").bytes, bytes_of("lower"));
  EXPECT_EQ(read("ENDVAK.SCR").bytes, bytes_of("upper"));
  EXPECT_EQ(read("eNDVAK.SCR").bytes, bytes_of("upper"));  // "ENDVAK.SCR" < "Endvak.scr"
}

TEST_F(DiskFilesInOneDirectory, NoNameLeadsOutOfTheDirectory) {
  const fs::path inner = dir_.path() / "inner";
  ASSERT_TRUE(fs::create_directory(inner));
  dir_.write("secret", bytes_of("outside"));
  ASSERT_TRUE(fs::create_directory(inner / "sub"));
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // anything reads it.
  std::ofstream(inner / "sub" / "x") << "below";
  std::ofstream(inner / "x") << "here";

  DiskFiles files(inner);
  // Several of these paths do lead to a file, such as "sub/../x" to inner/x, so NotFound shows
  // that the name was refused and not merely missing.
  for (const char* name : {"../secret", "..", ".", "", "sub/x", "./x", "/etc/passwd", "sub/../x", "SUB/X", "x/"}) {
    const FileRead got = files.read_picture(name, 100);
    EXPECT_EQ(got.status, Status::NotFound) << name;
    EXPECT_TRUE(got.bytes.empty()) << name;
  }
  // The explicit length keeps the zero byte in the name; cut off at the zero it would be "x",
  // which exists.
  EXPECT_EQ(files.read_picture(std::string_view("x\0y", 3), 100).status, Status::NotFound);
  EXPECT_EQ(files.read_picture("X", 100).bytes, bytes_of("here"));
}

TEST_F(DiskFilesInOneDirectory, ThingsThatAreNotReadableFilesAreReportedAsSuch) {
  ASSERT_TRUE(fs::create_directory(dir_.path() / "DROVAK!.SCR"));
  // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
  // the test here.
  ASSERT_EQ(::mkfifo((dir_.path() / "pipe.scr").c_str(), 0644), 0);
  // A link can be made whatever its target. This one leads to nothing and counts as NotFound; the
  // next leads to itself, cannot be followed and counts as Unreadable.
  fs::create_symlink("nowhere.scr", dir_.path() / "dangling.scr");
  fs::create_symlink("loop.scr", dir_.path() / "loop.scr");
  dir_.write("target.scr", bytes_of("linked"));
  fs::create_symlink("target.scr", dir_.path() / "link.scr");

  EXPECT_EQ(read("drovak!.scr").status, Status::Unreadable);
  EXPECT_EQ(read("PIPE.SCR").status, Status::Unreadable);  // and does not wait for a writer
  EXPECT_EQ(read("dangling.scr").status, Status::NotFound);
  EXPECT_EQ(read("loop.scr").status, Status::Unreadable);
  EXPECT_EQ(read("link.scr").bytes, bytes_of("linked"));
}

// Runs `check` with the rights of an ordinary user: directly when the tests
// do not run as root, else in a child process that gives root up for the
// account "nobody" (root reads and lists whatever the permissions say).
// Returns what `check` returns: 0 when all held, else the number of the first
// thing that did not.
template <typename Check>
int as_ordinary_user(Check check) {
  // A check reports by its return value because an EXPECT failing in the child would not reach the
  // parent's results. Its numbers must stay below 100: 100 means root could not be given up, 101
  // that the child could not be started or did not exit normally.
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The user id goes last, since without root the process could no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(100);
    }
    ::_exit(check());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 101;
  return WEXITSTATUS(status);
}

TEST_F(DiskFilesInOneDirectory, AFileWithoutReadPermissionIsUnreadable) {
  const fs::path file = dir_.write("endvak.scr", bytes_of("closed"));
  fs::permissions(file, fs::perms::none);
  // Everyone may list and enter the directory, so the file's own permissions are the only
  // obstacle.
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  DiskFiles files(dir_.path());
  EXPECT_EQ(as_ordinary_user([&] {
              const FileRead got = files.read_picture("ENDVAK.SCR", 100);
              if (got.status != Status::Unreadable) return 1;
              if (!got.bytes.empty()) return 2;
              return 0;
            }),
            0);
}

TEST_F(DiskFilesInOneDirectory, AnUnlistableDirectoryStillGivesTheExactName) {
  dir_.write("endvak.scr", bytes_of("hidden"));
  fs::permissions(dir_.path() / "endvak.scr", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Execute without read permission lets a known name be opened but not the entries be listed. The
  // exact name therefore works, while another spelling, which needs the listing, is NotFound.
  fs::permissions(dir_.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
  DiskFiles files(dir_.path());
  EXPECT_EQ(as_ordinary_user([&] {
              if (files.read_picture("endvak.scr", 100).bytes != bytes_of("hidden")) return 1;
              if (files.read_picture("ENDVAK.SCR", 100).status != Status::NotFound) return 2;
              return 0;
            }),
            0);
}

TEST_F(DiskFilesInOneDirectory, ReadsNoMoreThanAskedFor) {
  const std::vector<std::uint8_t> big = counting_bytes(1024 * 1024);
  dir_.write("big.scr", big);
  dir_.write("small.scr", counting_bytes(10));
  dir_.write("empty.scr", {});

  struct Case {
    const char* name;
    std::size_t max_bytes;
    std::size_t expected_size;
  };
  const Case cases[] = {
      {"big.scr", 65542, 65542}, {"big.scr", 7, 7},     {"big.scr", 0, 0},   {"big.scr", 200000, 200000},
      {"small.scr", 65542, 10},  {"small.scr", 10, 10}, {"small.scr", 9, 9}, {"empty.scr", 65542, 0},
  };
  // Reaching the limit is no error: 9 bytes of the 10 in small.scr come back as Ok, and a limit of
  // 0 gives Ok with no bytes, just as the empty file does.
  for (const Case& c : cases) {
    const FileRead got = read(c.name, c.max_bytes);
    ASSERT_EQ(got.status, Status::Ok) << c.name;
    ASSERT_EQ(got.bytes.size(), c.expected_size) << c.name << " limit " << c.max_bytes;
    EXPECT_TRUE(std::equal(got.bytes.begin(), got.bytes.end(), counting_bytes(c.expected_size).begin()))
        << c.name << " limit " << c.max_bytes;
  }
}

TEST(DiskFiles, TheFirstDirectoryThatHoldsTheNameDecides) {
  TempDir first, second, third;
  ASSERT_TRUE(first.ok() && second.ok() && third.ok());
  // The earlier directory wins even though the later one has the exact spelling; that preference
  // holds within one directory only.
  second.write("ENDVAK.SCR", bytes_of("second"));
  third.write("endvak.scr", bytes_of("third"));
  third.write("drovak!.scr", bytes_of("third"));
  ASSERT_TRUE(fs::create_directory(second.path() / "drovak!.scr"));

  DiskFiles files({first.path() / "missing", first.path(), second.path(), third.path()});
  const FileRead end = files.read_picture("endvak.scr", 100);
  EXPECT_EQ(end.status, Status::Ok);
  EXPECT_EQ(end.bytes, bytes_of("second"));
  // A directory in the way is reported, not skipped over.
  EXPECT_EQ(files.read_picture("DROVAK!.SCR", 100).status, Status::Unreadable);
  EXPECT_EQ(files.read_picture("title.scr", 100).status, Status::NotFound);
  // An empty list searches nothing, unlike the default constructor, which searches the current
  // directory.
  EXPECT_EQ(DiskFiles(std::vector<fs::path>{}).read_picture("endvak.scr", 100).status, Status::NotFound);
  // locate names the entry that was read, or that stood in the way.
  EXPECT_EQ(files.locate("endvak.scr"), second.path() / "ENDVAK.SCR");
  EXPECT_EQ(files.locate("DROVAK!.SCR"), second.path() / "drovak!.scr");
  EXPECT_EQ(files.locate("title.scr"), std::nullopt);
}

// The candidates as the game makes them, for an installed game and for one
// in a build tree: a directory that does not exist cannot hold the pictures,
// and one reached twice is searched once.
TEST(DiskFiles, OnlyDirectoriesThatExistAreSearchedEachOnce) {
  TempDir root;
  ASSERT_TRUE(root.ok());
  const fs::path installed = root.path() / "usr" / "share" / "games" / "drovak";
  const fs::path games = root.path() / "usr" / "games";
  const fs::path build = root.path() / "build";
  fs::create_directories(installed);
  fs::create_directories(games);
  fs::create_directories(build / "app");
  fs::create_directories(build / "data");
  const fs::path elsewhere = root.path() / "elsewhere";  // no such directory
  const fs::path other_name = root.path() / "data-link";
  fs::create_directory_symlink(build / "data", other_name);
  const std::vector<std::pair<std::vector<fs::path>, std::vector<fs::path>>> cases = {
      // installed: DIR/games/../data is nothing, DIR/games/../share/games/drovak the data directory again
      {{".", installed, games / ".." / "data", games / ".." / "share" / "games" / "drovak"}, {".", installed}},
      // a build tree with nothing installed
      {{".", elsewhere, build / "app" / ".." / "data", build / "app" / ".." / "share" / "games" / "drovak"},
       {".", build / "app" / ".." / "data"}},
      {{".", build / "data", other_name}, {".", build / "data"}},  // the same directory by another name
      {{".", installed / "DROVAK!.SCR"}, {"."}},                   // a name that is not a directory
  };
  // Paths compare by their spelling, so this also checks that the first candidate for a directory
  // is kept as it was written, ".." included.
  for (const auto& [candidates, searched] : cases) EXPECT_EQ(existing_directories(candidates), searched);
}

TEST(DiskFiles, TheCurrentDirectoryIsSearchedByDefault) {
  TempDir here;
  ASSERT_TRUE(here.ok());
  here.write("Drovak!.scr", bytes_of("here"));
  // The current directory belongs to the whole process, so it is put back before the checks and
  // before the temporary directory goes away.
  const fs::path before = fs::current_path();
  fs::current_path(here.path());
  const FileRead got = DiskFiles().read_picture("DROVAK!.SCR", 100);
  fs::current_path(before);
  EXPECT_EQ(got.status, Status::Ok);
  EXPECT_EQ(got.bytes, bytes_of("here"));
}

}  // namespace
}  // namespace drovak
