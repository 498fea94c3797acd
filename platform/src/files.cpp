// Files and folders, and Sleep: what a console program needs beside the C
// run-time, with the last errors Windows gives (measured under Wine). Paths
// are POSIX paths: "C:/temp" is a folder "C:" in the working directory.
#include "internal.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A missing name is a missing file when its folder is there, else a
// missing path.
DWORD MissingError(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  struct stat folder;
  std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  return stat(parent.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD ErrorOf(int error, const std::string& path) {
  switch (error) {
    case ENOENT: return MissingError(path);
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    default: return ERROR_INVALID_FUNCTION;
  }
}

// 100 ns steps since 1601, as Windows counts.
FILETIME FileTime(const struct timespec& t) {
  unsigned long long ticks = ((unsigned long long)t.tv_sec + 11644473600ull) * 10000000ull + (unsigned long long)t.tv_nsec / 100;
  return FILETIME{(DWORD)ticks, (DWORD)(ticks >> 32)};
}

}  // namespace

void WINAPI Sleep(DWORD milliseconds) {
  struct timespec wait = {(time_t)(milliseconds / 1000), (long)(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (host::Fails("CreateDirectoryA")) return FALSE;
  if (mkdir(path, 0777) == 0) return TRUE;
  SetLastError(ErrorOf(errno, path));
  return FALSE;
}

BOOL WINAPI GetFileAttributesExA(LPCSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID information) {
  if (host::Fails("GetFileAttributesExA")) return FALSE;
  if (level != GetFileExInfoStandard) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat status;
  if (stat(name, &status) != 0) {
    SetLastError(ErrorOf(errno, name));
    return FALSE;
  }
  WIN32_FILE_ATTRIBUTE_DATA* data = (WIN32_FILE_ATTRIBUTE_DATA*)information;
  // Wine's reading of a Unix file: a folder, or a file to archive.
  data->dwFileAttributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(status.st_mode & S_IWUSR)) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  data->ftCreationTime = FileTime(status.st_mtim);
  data->ftLastAccessTime = FileTime(status.st_atim);
  data->ftLastWriteTime = FileTime(status.st_mtim);
  unsigned long long size = S_ISDIR(status.st_mode) ? 0 : (unsigned long long)status.st_size;
  data->nFileSizeHigh = (DWORD)(size >> 32);
  data->nFileSizeLow = (DWORD)size;
  return TRUE;
}

DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart) {
  if (host::Fails("GetFullPathNameA")) return 0;
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string whole = name;
  if (whole[0] != '/') {
    std::vector<char> here(4096);
    if (!getcwd(here.data(), here.size())) {
      SetLastError(ErrorOf(errno, "."));
      return 0;
    }
    whole = std::string(here.data()) + "/" + whole;
  }
  // "." and ".." go by the letters, as on Windows: nothing is looked up.
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= whole.size()) {
    size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  if (full.empty() || whole.back() == '/') full += "/";
  if (full.size() + 1 > size) return (DWORD)(full.size() + 1);
  memcpy(buffer, full.c_str(), full.size() + 1);
  if (filePart) {
    char* last = strrchr(buffer, '/') + 1;
    *filePart = *last ? last : nullptr;
  }
  return (DWORD)full.size();
}
