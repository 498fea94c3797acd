// What a failure showed, as one timeline in the order a user met it: records
// of the trace log, the standard output stream, message boxes, and what the
// test saw of the program. A child process records the timeline as it
// happens; its parent reads it back once the child has ended.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace failures {

enum class Channel { Log, Out, Box, Saw };

struct Report {
  Channel channel;
  std::string text;
};

Report Log(const std::string& record);  // as formatted, "\n(...)": CR LF in the file
Report Out(const std::string& text);
Report Box(const std::string& text);    // captioned "Error"
Report Saw(const std::string& what);    // what the test saw of the program
std::vector<Report>& operator+=(std::vector<Report>& reports, const std::vector<Report>& more);

// What stands at the log path, "C:/temp/log.txt".
enum class LogPath { Nothing, File, Directory, Device };

// The child's side. Record() comes first. From then on every message box,
// every write to the standard output stream (on the host; under Windows only
// the boxes and Seen() mark the standard output's progress) and every Seen()
// is an event that notes how far the log and the standard output had come.
void Record();
void Seen(const std::string& what);

// The user in front of a program: the first time the program waits for input
// with a window shown, the user notes what the window shows and closes it.
void SitDown();
// The thread's top-level windows, named by class, once the program is done.
// Then they are destroyed, as the program's own closing would destroy them,
// so that the leak check at the child's end sees only what lives to the end
// by design.
std::string WindowsLeft();

// The parent's side.
void Prepare(LogPath path);
std::string Expected(const std::vector<Report>& reports, LogPath path);
// The child's timeline, rendered as Expected renders; the library's source
// lines are masked as "-", for they are the library's business, not the row's.
std::string Recorded();
void Clear();

}  // namespace failures
