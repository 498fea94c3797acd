// The log as a file (logfile.h). The C run-times differ in how they give a
// file's size, identity and 64-bit offsets: that is the one place where the
// two targets are told apart, at the end of this file.
#include "logfile.h"

#include <signal.h>

namespace {

volatile sig_atomic_t stopped = 0;

void OnInterrupt(int) { stopped = 1; }

}  // namespace

void TL_Stop() { stopped = 1; }
bool TL_Stopped() { return stopped != 0; }
void TL_Unstop() { stopped = 0; }

bool TL_File::Open(const std::string& path) {
  Close();
  failed_ = false;
  in_ = fopen(path.c_str(), "rb");
  if (in_) setvbuf(in_, nullptr, _IONBF, 0);  // reads are large: no copy through a buffer
  return in_ != nullptr;
}

size_t TL_File::Read(char* buffer, size_t n) {
  if (!in_ || TL_Stopped()) return 0;
  size_t got = fread(buffer, 1, n, in_);
  if (got == 0 && ferror(in_) && !TL_Stopped()) failed_ = true;
  return got;
}

void TL_File::Close() {
  if (in_) fclose(in_);
  in_ = nullptr;
}

// The run-times' own calls ------------------------------------------------
#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <sys/stat.h>

TL_LOOK TL_Look(const std::string& path) {
  TL_LOOK look;
  struct _stat64 st;
  if (_stat64(path.c_str(), &st) != 0) return look;
  if (st.st_mode & _S_IFDIR) {
    look.entry = TL_FOLDER;
    return look;
  }
  look.entry = (st.st_mode & _S_IFREG) ? TL_FILE : TL_STREAM;
  look.size = (uint64_t)st.st_size;
  // Windows gives a file's identity only through an open handle.
  TL_File file;
  if (look.entry == TL_FILE && file.Open(path)) file.Identity(&look.device, &look.index);
  return look;
}

bool TL_File::Seek(uint64_t offset) { return in_ && _fseeki64(in_, (long long)offset, SEEK_SET) == 0; }

void TL_File::Identity(uint64_t* device, uint64_t* index) const {
  BY_HANDLE_FILE_INFORMATION info;
  *device = *index = 0;
  HANDLE h = in_ ? (HANDLE)_get_osfhandle(_fileno(in_)) : INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return;
  *device = info.dwVolumeSerialNumber;
  *index = (uint64_t)info.nFileIndexHigh << 32 | info.nFileIndexLow;
}

void TL_CatchInterrupt() { signal(SIGINT, OnInterrupt); }

#else
#include <sys/stat.h>

TL_LOOK TL_Look(const std::string& path) {
  TL_LOOK look;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return look;
  if (S_ISDIR(st.st_mode)) {
    look.entry = TL_FOLDER;
    return look;
  }
  look.entry = S_ISREG(st.st_mode) ? TL_FILE : TL_STREAM;
  look.size = (uint64_t)st.st_size;
  look.device = (uint64_t)st.st_dev;
  look.index = (uint64_t)st.st_ino;
  return look;
}

bool TL_File::Seek(uint64_t offset) { return in_ && fseeko(in_, (off_t)offset, SEEK_SET) == 0; }

void TL_File::Identity(uint64_t* device, uint64_t* index) const {
  struct stat st;
  *device = *index = 0;
  if (!in_ || fstat(fileno(in_), &st) != 0) return;
  *device = (uint64_t)st.st_dev;
  *index = (uint64_t)st.st_ino;
}

// Without SA_RESTART, so that a read blocked on a FIFO returns at Ctrl-C.
void TL_CatchInterrupt() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}
#endif
