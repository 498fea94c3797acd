// Files and folders as a console program meets them (the log's folder made,
// a file's kind and size, a path in full) and Sleep.
#include <testkit.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Checks the Windows calls for folders, file attributes, full paths and sleeping by their results
// and, for most failures, by the error code they leave. The folder cases work on the real disk in
// one scratch folder under the working folder, which is removed before and after each of them, so
// each must make it first. The path and sleep cases need no fixture and leave nothing on disk.
const char kDir[] = "files_test.dir";

class Files : public ::testing::Test {
 protected:
  // Clearing here as well removes what an aborted run left, which would make the first
  // CreateDirectoryA fail with ERROR_ALREADY_EXISTS.
  void SetUp() override { std::filesystem::remove_all(kDir); }
  void TearDown() override { std::filesystem::remove_all(kDir); }
};

std::string Sub(const char* name) { return std::string(kDir) + "/" + name; }

// Lets paths be compared whichever separator the platform writes: a\b and a/b both become a/b.
std::string Forward(std::string path) {
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  return path;
}

TEST_F(Files, CreateDirectoryMakesOneFolderAndSaysWhyNot) {
  struct Case {
    std::string path;
    BOOL made;
    DWORD error;
  };
  // The rows run in order on one folder: a/b is refused while a is missing and made once the
  // fourth row has made a.
  const Case cases[] = {
      {kDir, TRUE, 0},
      {kDir, FALSE, ERROR_ALREADY_EXISTS},
      {Sub("a/b"), FALSE, ERROR_PATH_NOT_FOUND},  // one level at a time
      {Sub("a"), TRUE, 0},
      {Sub("a/b"), TRUE, 0},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.made, CreateDirectoryA(c.path.c_str(), nullptr)) << c.path;
    if (!c.made) {
      EXPECT_EQ(c.error, GetLastError()) << c.path;
    }
  }
}

TEST_F(Files, GetFileAttributesExTellsAFolderFromAFileAndGivesTheSize) {
  ASSERT_TRUE(CreateDirectoryA(kDir, nullptr));
  FILE* file = fopen(Sub("five.txt").c_str(), "wb");
  ASSERT_NE(nullptr, file);
  fwrite("12345", 1, 5, file);
  fclose(file);

  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(kDir, GetFileExInfoStandard, &data));
  EXPECT_EQ((DWORD)FILE_ATTRIBUTE_DIRECTORY, data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  ASSERT_TRUE(GetFileAttributesExA(Sub("five.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(0u, data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(0u, data.nFileSizeHigh);
  EXPECT_EQ(5u, data.nFileSizeLow);
  // The high half counts steps of 2^32 times 100 ns, about seven minutes, since 1601, so a
  // present-day time cannot leave it zero.
  EXPECT_NE(0u, data.ftLastWriteTime.dwHighDateTime);

  const struct {
    std::string path;
    DWORD error;
  } missing[] = {{Sub("none.txt"), ERROR_FILE_NOT_FOUND}, {Sub("none/five.txt"), ERROR_PATH_NOT_FOUND}};
  for (const auto& m : missing) {
    SetLastError(0);
    EXPECT_FALSE(GetFileAttributesExA(m.path.c_str(), GetFileExInfoStandard, &data)) << m.path;
    EXPECT_EQ(m.error, GetLastError()) << m.path;
  }
}

TEST(FullPaths, ARelativePathGoesOnFromTheWorkingFolderByTheLetters) {
  char here[1024], full[1024];
  DWORD n = GetFullPathNameA(".", sizeof here, here, nullptr);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, sizeof here);
  EXPECT_EQ(strlen(here), n);

  char* name = nullptr;
  // Nothing of this path exists: "." and "dir/.." drop out as text alone, and name points into
  // full at the last part.
  n = GetFullPathNameA("no-such/./dir/../log.txt", sizeof full, full, &name);
  EXPECT_EQ(Forward(here) + "/no-such/log.txt", Forward(full));
  EXPECT_EQ(strlen(full), n);
  ASSERT_NE(nullptr, name);
  EXPECT_STREQ("log.txt", name);

  // Too small a buffer: the size it takes, the terminating zero included.
  char small[4];
  EXPECT_EQ(n + 1, GetFullPathNameA("no-such/./dir/../log.txt", sizeof small, small, nullptr));
}

TEST(Sleeping, SleepWaitsAtLeastAsLongAsAsked) {
  auto start = std::chrono::steady_clock::now();
  Sleep(0);
  Sleep(30);
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), 25);  // Windows' clock ticks may round a little
}

}  // namespace
