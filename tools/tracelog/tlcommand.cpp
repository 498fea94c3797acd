// tracelog's command line (tlcommand.h): on, off, show, follow, summary,
// slow and export, with their filters, messages and exit statuses.
#include "tlcommand.h"

#include "logexport.h"
#include "logfile.h"
#include "logshow.h"
#include "logslow.h"
#include "logsummary.h"
#include "msgcategory.h"
#include "msgtable.h"
#include "parallel.h"

#include <errno.h>
#include <string.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Args.path starts with this, so it stands whenever no LOG is given. The help text below spells
// the same path out twice, and a change here has to be made there too.
const char kLog[] = "C:/temp/log.txt";

const char kHelp[] =
    "usage: tracelog COMMAND [OPTIONS] [LOG]\n"
    "\n"
    "Reads the trace log, C:/temp/log.txt unless LOG names another.\n"
    "\n"
    "  on        create the log (and its folder): programs trace while it exists\n"
    "  off       delete the log: tracing ends\n"
    "  show      each record on one line; a routed message and its result on\n"
    "            one line, indented by depth, its parameters decoded\n"
    "  follow    show, and go on showing what is added, until Ctrl-C; a log\n"
    "            not there yet, deleted or replaced is waited for and read anew\n"
    "  summary   counts per message (and where they went: map, default, none),\n"
    "            per class, window, thread and source place; each class's\n"
    "            messages that no map handled; every failure report\n"
    "  slow      the handlers that took longest, by class and message, and the\n"
    "            gaps where a thread's loop ran no message\n"
    "  export    the log as Trace Event Format JSON on standard output, for\n"
    "            Perfetto's UI, chrome://tracing or speedscope\n"
    "\n"
    "Filters of show, follow, summary, slow and export (each may be given more\n"
    "than once: any of its values; different filters must all hold):\n"
    "  --file FILE         records from this source file (src/demo0001.cpp or demo0001.cpp)\n"
    "  --class CLASS       messages to windows of this class, in any letter case\n"
    "  --message MSG       messages by name in any case (WM_KEYDOWN, wm_keyfirst),\n"
    "                      WM_USER+n, WM_APP+n, or number (5, 0x0005, #x0005)\n"
    "  --category KIND     mouse, keyboard (or input), window, nonclient, paint,\n"
    "                      timer or other\n"
    "  --hwnd HANDLE       messages to this window (0x00030060)\n"
    "  --thread TID        messages on this thread\n"
    "  --process PID       messages of this process\n"
    "The program's own records are shown with the messages whose handlers wrote\n"
    "them; failure reports and unreadable lines whatever the filters.\n"
    "  --slower-than TIME  show, follow: only messages whose handler took longer\n"
    "                      (16ms, 500us, 1.5s), with what they led to\n"
    "  --gap TIME          slow: the loop's gaps longer than this (100ms unless given)\n"
    "\n"
    "Colour on a terminal only, and not while NO_COLOR is set.\n"
    "Exit status: 0; 1 when the log is missing or cannot be read or written;\n"
    "2 for a command line that is not understood.\n";

const char kUsage[] = "usage: tracelog on|off|show|follow|summary|slow|export [OPTIONS] [LOG]\n";

// What Parse gathers and Run hands on to the commands. The initial values are the defaults, so an
// option left out needs no further handling.
struct Args {
  std::string command;
  std::string path = kLog;
  TL_FILTER filter;
  // In microseconds; 0 means no limit was asked for, and only then may TL_ShowAll read the log
  // with several threads.
  uint64_t slowerThan = 0;
  // Microseconds again: 100000 is the 100ms that the help promises.
  uint64_t gap = 100000;
};

// Gives back the exit status 2, so that a caller can report and leave in one return. The problem
// often quotes what the user typed, so it goes through TL_Visible and is printed as an argument,
// never as the format.
int Usage(const TL_CONTEXT& c, const std::string& problem) {
  fprintf(c.err, "tracelog: %s\n%sTry 'tracelog --help'.\n", TL_Visible(problem).c_str(), kUsage);
  return 2;
}

// Letter case counts here. A new command needs its name in this list, its options in Takes and a
// line in Run, which treats a name it does not test for as show.
bool Known(const std::string& command) {
  for (const char* c : {"on", "off", "show", "follow", "summary", "slow", "export"})
    if (command == c) return true;
  return false;
}

// Which options a command takes.
bool Takes(const std::string& command, const std::string& option) {
  bool filters = command == "show" || command == "follow" || command == "summary" || command == "slow" ||
                 command == "export";
  if (option == "--slower-than") return command == "show" || command == "follow";
  if (option == "--gap") return command == "slow";
  // Reached for the plain filters, which on and off do not take. The name itself is not checked
  // here: Parse has already looked it up in kOptions.
  return filters;
}

// Stores one option's value; -1 means go on, anything else is the exit status. Given again, a
// filter gains one more value, while --slower-than and --gap keep the last one.
int Option(const TL_CONTEXT& c, Args* a, const std::string& name, const std::string& value) {
  if (name == "--file") {
    a->filter.files.push_back(value);
  } else if (name == "--class") {
    a->filter.classes.push_back(value);
  } else if (name == "--message") {
    // Names become numbers here, so the filter compares numbers only: wm_keyfirst and WM_KEYDOWN
    // both store 0x0100.
    uint32_t msg = TL_UserMessage(value);
    if (msg == TL_NO_MESSAGE) {
      std::string closest;
      for (const std::string& n : TL_ClosestNames(value, 3)) closest += (closest.empty() ? "" : ", ") + n;
      return Usage(c, "no message '" + value + "'; the closest known: " + closest);
    }
    a->filter.messages.push_back(msg);
  } else if (name == "--category") {
    int category = TL_CategoryByWord(value);
    if (!category) return Usage(c, "no category '" + value + "'; the categories: " + TL_CATEGORY_WORDS);
    // Categories are bits of one mask, unlike the other filters, which are lists; 0 is left to
    // mean an unknown word.
    a->filter.categories |= category;
  } else if (name == "--hwnd") {
    uint64_t h;
    if (!TL_Handle(value, &h)) return Usage(c, "no window handle '" + value + "' (0x00030060)");
    a->filter.hwnds.push_back(h);
  } else if (name == "--thread" || name == "--process") {
    uint32_t id;
    // substr(2) drops the two dashes, so --thread gives "no thread id" and --process "no process
    // id".
    if (!TL_Id(value, &id)) return Usage(c, "no " + name.substr(2) + " id '" + value + "'");
    (name == "--thread" ? a->filter.threads : a->filter.processes).push_back(id);
  } else if (name == "--slower-than" || name == "--gap") {
    // Both times are kept in microseconds: 16ms is stored as 16000.
    uint64_t us;
    if (!TL_Duration(value, &us)) return Usage(c, "no time '" + value + "' (16ms, 500us, 1.5s)");
    (name == "--gap" ? a->gap : a->slowerThan) = us;
  }
  return -1;
}

// A name added here needs a branch in Option as well; without one its value would be accepted and
// then ignored.
const char* const kOptions[] = {"--file", "--class", "--message", "--category", "--hwnd",
                                "--thread", "--process", "--slower-than", "--gap"};

// Returns -1 when the arguments are fine, else the exit status.
int Parse(int argc, const char* const* argv, const TL_CONTEXT& c, Args* a) {
  bool gotPath = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Looked for at every argument, so "show --help" works too. A value taken by the option before
    // it never gets here: "--class help" filters by a class named help.
    if (arg == "--help" || arg == "-h" || arg == "help") {
      fputs(kHelp, c.out);
      return 0;
    }
    // The first word without a dash is the command; once it is set, later words fall through to
    // the log's path.
    if (a->command.empty() && !arg.empty() && arg[0] != '-') {
      a->command = arg;
      if (!Known(arg)) return Usage(c, "no command '" + arg + "'");
      continue;
    }
    // A bare "--" is too short for this branch and is refused further down as an unknown option.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      std::string name = arg, value;
      // Only the first equals sign divides: --file=a=b gives the name --file and the value a=b.
      size_t equals = arg.find('=');
      if (equals != std::string::npos) name = arg.substr(0, equals);
      bool known = false;
      for (const char* o : kOptions) known = known || name == o;
      if (!known) return Usage(c, "unknown option " + name);
      // Has to come before Takes, which would answer for an empty command and give a misleading
      // message.
      if (a->command.empty()) return Usage(c, "option " + name + " before the command");
      if (!Takes(a->command, name)) return Usage(c, "option " + name + " is not one of " + a->command);
      // Tests for the sign, not for an empty value: "--class=" passes an empty value and leaves
      // the next argument alone. Without the sign the next argument is the value even if it starts
      // with a dash.
      if (equals != std::string::npos)
        value = arg.substr(equals + 1);
      else if (i + 1 < argc)
        value = argv[++i];
      else
        return Usage(c, "option " + name + " needs a value");
      int status = Option(c, a, name, value);
      if (status >= 0) return status;
      continue;
    }
    // A lone "-" is let through and becomes the log's path.
    if (!arg.empty() && arg[0] == '-' && arg != "-") return Usage(c, "unknown option " + arg);
    // Only an empty argument or "-" can get here without a command.
    if (a->command.empty()) return Usage(c, "the command comes first");
    // A flag is needed because the path is never empty: it starts as kLog.
    if (gotPath) return Usage(c, "one log at a time");
    a->path = arg;
    gotPath = true;
  }
  if (a->command.empty()) return Usage(c, "which command? on, off, show, follow, summary, slow or export");
  return -1;
}

// Every folder on the way to `path`, as far as they can be made: whether
// the log could be, opening it tells.
void MakeFolders(const std::string& path) {
  // Searching from the second character skips a leading slash, and the last part, the log itself,
  // is never made. For C:/temp/log.txt it tries C: and then C:/temp; calls that fail, as for a
  // folder that exists, are passed over.
  for (size_t at = path.find_first_of("/\\", 1); at != std::string::npos; at = path.find_first_of("/\\", at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// The path in full, with forward slashes; empty when it cannot be had.
std::string FullPath(const std::string& path) {
  std::vector<char> full(MAX_PATH);
  DWORD n = GetFullPathNameA(path.c_str(), (DWORD)full.size(), full.data(), nullptr);
  // When the buffer is too small the call returns the size it needs, terminator included; when it
  // fits, the length without it. So n at or above the size means grow and ask once more.
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameA(path.c_str(), (DWORD)full.size(), full.data(), nullptr);
  }
  // The second call can fail or fall short as well, for instance if the current folder changed in
  // between.
  if (n == 0 || n >= full.size()) return std::string();
  std::string where(full.data(), n);
  for (char& ch : where)
    if (ch == '\\') ch = '/';
  return where;
}

int On(const TL_CONTEXT& c, const std::string& path) {
  TL_ENTRY kind = TL_Look(path).entry;
  std::string shown = TL_Visible(path);
  if (kind == TL_FOLDER) {
    fprintf(c.err, "tracelog: %s is a folder, not a log\n", shown.c_str());
    return 1;
  }
  if (kind == TL_FILE) {
    fprintf(c.out, "tracing is on already: %s\n", shown.c_str());
    return 0;
  }
  MakeFolders(path);
  // Append mode creates the file but keeps the contents of one that appeared since TL_Look.
  FILE* created = fopen(path.c_str(), "ab");
  if (!created) {
    fprintf(c.err, "tracelog: cannot create %s\n", shown.c_str());
    return 1;
  }
  fclose(created);
  std::string where = FullPath(path);
  fprintf(c.out, "tracing on: %s", shown.c_str());
  // The full path is added only when it tells more: log.txt gets it, C:/temp/log.txt does not.
  if (!where.empty() && where != path) fprintf(c.out, " (%s)", TL_Visible(where).c_str());
  fprintf(c.out, "\n");
  return 0;
}

int Off(const TL_CONTEXT& c, const std::string& path) {
  TL_ENTRY kind = TL_Look(path).entry;
  std::string shown = TL_Visible(path);
  if (kind == TL_FOLDER) {
    fprintf(c.err, "tracelog: %s is a folder, not a log\n", shown.c_str());
    return 1;
  }
  // No log is what was asked for, so turning tracing off twice still succeeds.
  if (kind == TL_NOTHING) {
    fprintf(c.out, "tracing is off already: there is no %s\n", shown.c_str());
    return 0;
  }
  if (remove(path.c_str()) != 0) {
    fprintf(c.err, "tracelog: cannot delete %s: %s\n", shown.c_str(), strerror(errno));
    return 1;
  }
  fprintf(c.out, "tracing off: %s deleted\n", shown.c_str());
  return 0;
}

// True means the reason has been printed and the caller should return 1. A stream passes as well
// as a file. A log can still fail to be read later, which Unreadable reports.
bool Missing(const TL_CONTEXT& c, const std::string& path) {
  TL_ENTRY kind = TL_Look(path).entry;
  if (kind == TL_FILE || kind == TL_STREAM) return false;
  std::string where = TL_Visible(path);
  if (kind == TL_FOLDER)
    fprintf(c.err, "tracelog: %s is no file\n", where.c_str());
  else
    fprintf(c.err, "tracelog: there is no log at %s (tracing is off; 'tracelog on' turns it on)\n", where.c_str());
  return true;
}

void Unreadable(const TL_CONTEXT& c, const Args& a) {
  fprintf(c.err, "tracelog: cannot read %s\n", TL_Visible(a.path).c_str());
}

int Show(const TL_CONTEXT& c, const Args& a, bool follow) {
  // follow goes without this check because it waits for a log that is not there yet.
  if (!follow && Missing(c, a.path)) return 1;
  bool colour = TL_UseColour(c.terminal, c.noColor);
  // Declared before show, which keeps a pointer to it: show is destroyed first, then this one
  // flushes what is left.
  TL_Output out(c.out, colour ? c.write : nullptr);
  TL_Show show(&out, a.filter, colour, a.path, a.slowerThan);
  bool read = true;
  long long bad = 0;
  if (follow) {
    TL_Follow(a.path, &show, c.step);
    bad = show.Bad();
  } else {
    // A large log is read by parts with their own TL_Show, and this show sees none of it. The
    // count of bad lines therefore comes back through the parameter, not from show.Bad().
    read = TL_ShowAll(a.path, &show, &out, a.filter, colour, a.slowerThan, &bad);
  }
  if (bad) fprintf(c.err, "tracelog: %lld unreadable lines in %s\n", bad, TL_Visible(a.path).c_str());
  // With a limit set the log is not read in parts, so show itself has seen the records and can
  // answer for them.
  if (a.slowerThan && show.Untimed())
    fprintf(c.err, "tracelog: times are missing: %s has records written before they carried them\n",
            TL_Visible(a.path).c_str());
  if (!read) Unreadable(c, a);
  return read ? 0 : 1;
}

int Summary(const TL_CONTEXT& c, const Args& a) {
  if (Missing(c, a.path)) return 1;
  long long records = 0;
  std::unique_ptr<TL_Summary> summary = TL_SummarizeAll(a.path, a.filter, &records);
  if (!summary) {
    Unreadable(c, a);
    return 1;
  }
  summary->Print(c.out, a.path, records);
  return 0;
}

int Slow(const TL_CONTEXT& c, const Args& a) {
  if (Missing(c, a.path)) return 1;
  // The reader feeds this object through a pointer, so it has to be declared first. The log is
  // read in one pass by one thread, and nothing is printed unless that pass succeeds.
  TL_Slow slow(a.filter, a.gap);
  TL_Reader reader(&slow);
  if (!TL_ReadAll(a.path, &reader)) {
    Unreadable(c, a);
    return 1;
  }
  slow.Print(c.out, a.path);
  return 0;
}

int Export(const TL_CONTEXT& c, const Args& a) {
  if (Missing(c, a.path)) return 1;
  // No colour writer is passed, so the JSON goes out through plain fwrite even on a terminal.
  TL_Output out(c.out);
  bool untimed = false;
  bool read = TL_ExportAll(a.path, &out, a.filter, &untimed);
  // A warning only: the export is still complete, and the exit status depends on read alone.
  if (untimed)
    fprintf(c.err, "tracelog: times are missing: %s has records written before they carried them; "
                   "its messages are laid out one microsecond apart, in the log's order\n",
            TL_Visible(a.path).c_str());
  if (!read) Unreadable(c, a);
  return read ? 0 : 1;
}

}  // namespace

// An empty NO_COLOR counts as not set, the same as a null pointer.
bool TL_UseColour(bool terminal, const char* noColor) { return terminal && !(noColor && *noColor); }

namespace {
int Run(const TL_CONTEXT& context, const Args& args);
}

int TL_Main(int argc, const char* const* argv, const TL_CONTEXT& context) {
  Args args;
  int status = Parse(argc, argv, context, &args);
  // Covers 0 as well, when the help was printed and there is nothing to run.
  if (status >= 0) return status;
  status = Run(context, args);
  // Ctrl-C is the normal end of follow, so its own status stands. For the other commands the
  // output may be cut short, and 130 replaces whatever Run returned.
  if (TL_Stopped() && args.command != "follow") {
    fprintf(context.err, "tracelog: interrupted\n");
    return 130;
  }
  return status;
}

namespace {

int Run(const TL_CONTEXT& context, const Args& args) {
  if (args.command == "on") return On(context, args.path);
  if (args.command == "off") return Off(context, args.path);
  if (args.command == "summary") return Summary(context, args);
  if (args.command == "slow") return Slow(context, args);
  if (args.command == "export") return Export(context, args);
  // Parse lets only known commands through, so what is left is show or follow.
  return Show(context, args, args.command == "follow");
}

}  // namespace
