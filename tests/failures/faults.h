// The faults that bring each failure about: had for real where the platform
// gives them (a class name already taken, a refused window, every stream in
// use), and otherwise injected at the nearest point below the code under test.
#pragma once

#include <windows.h>

#include <stddef.h>

namespace failures {

// The class is registered already in this process, as a second
// registration under the same name meets it.
void TakeClassName(const char* className);

// The window system refuses the program's window number `skip` (0 for its
// first), leaving `code` as the last error: under Windows a CBT hook refuses
// the creation, on the host the layer fails CreateWindowExA.
void RefuseWindow(int skip, DWORD code);

// The next GetMessageA fails with -1 (the host layer only: a fetch for any
// window of the thread does not fail on Windows).
void FailFetch();

// The heap refuses this thread's next request of exactly `size` bytes through
// malloc or realloc, leaving `code` as the last error; the heap goes on
// giving everything else.
enum class Request { Malloc, Realloc };
void RefuseRequest(Request request, size_t size, DWORD code);

// The next GetClassNameA answers `n` and leaves `code` (the host only: with a
// limit of 256 the platform never answers more than 255).
void AnswerClassName(int n, DWORD code);

// On the host: takes every file descriptor but `left` of them, and gives
// them back.
void TakeStreams(int left);
void GiveBackStreams();

}  // namespace failures
