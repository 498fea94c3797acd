// tracelog's command line (tlcommand.h): on, off, show, follow and summary,
// with their filters, messages and exit statuses.
#include "tlcommand.h"

#include "logshow.h"
#include "logsummary.h"
#include "msgcategory.h"

#include <errno.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The help text spells this path out twice, so a change here must be made there too.
const char kLog[] = "C:/temp/log.txt";

const char kHelp[] =
    "usage: tracelog COMMAND [OPTIONS] [PATH]\n"
    "\n"
    "Reads the trace log, C:/temp/log.txt unless PATH names another.\n"
    "\n"
    "  on        create the log (and its folder): programs trace while it exists\n"
    "  off       delete the log: tracing ends\n"
    "  show      each record on one line, its source place first; a routed\n"
    "            message and its result on one line, indented by depth\n"
    "  follow    show, and go on showing what is added, until Ctrl-C; a log\n"
    "            that is deleted is waited for and read again when it is back\n"
    "  summary   counts per message name (and where they went: map, default,\n"
    "            none), per class and per source place; the messages no map\n"
    "            handles; every failure report\n"
    "\n"
    "Filters of show and follow (each may be given more than once):\n"
    "  --file FILE         records from this source file (src/demo0001.cpp or demo0001.cpp)\n"
    "  --class CLASS       messages to windows of this class\n"
    "  --message NAME      messages of this name (WM_PAINT, #x020A)\n"
    "  --category KIND     mouse, keyboard (and input), window, nonclient, paint,\n"
    "                      timer or other\n"
    "Failure reports and unreadable lines are shown whatever the filters.\n"
    "\n"
    "Colour on a terminal only, and not while NO_COLOR is set.\n"
    "Exit status: 0; 1 when the log is missing or cannot be read or written;\n"
    "2 for a command line that is not understood.\n";

// What Parse fills in: path keeps the default log unless one is given, and filter is filled for
// show and follow only.
struct Args {
  std::string command;
  std::string path = kLog;
  TL_FILTER filter;
};

// Returns the exit status for a bad command line, so that a caller can report and return in one
// statement.
int Usage(const TL_CONTEXT& c, const std::string& problem) {
  fprintf(c.err, "tracelog: %s\nTry 'tracelog --help'.\n", problem.c_str());
  return 2;
}

// Returns -1 when the arguments are fine, else the exit status.
int Parse(int argc, const char* const* argv, const TL_CONTEXT& c, Args* a) {
  // filters turns true only once show or follow has been read, which is why options must follow
  // the command.
  bool filters = false, gotPath = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Help wins wherever it stands, unless an earlier argument was refused. As an option's value
    // it is not seen here: "show --file help" filters by a file named help.
    if (arg == "--help" || arg == "-h" || arg == "help") {
      fputs(kHelp, c.out);
      return 0;
    }
    // An empty argument passes this test too, as its arg[0] is the null character, and is then
    // refused as an unknown command.
    if (a->command.empty() && arg[0] != '-') {
      a->command = arg;
      if (arg != "on" && arg != "off" && arg != "show" && arg != "follow" && arg != "summary")
        return Usage(c, "no command '" + arg + "'");
      filters = arg == "show" || arg == "follow";
      continue;
    }
    // A bare "--" is too short for an option and is refused further down.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      std::string name = arg, value;
      size_t equals = arg.find('=');
      // The first equals sign splits, so --file=a=b has the value a=b. Without one the next
      // argument is the value, even if it starts with a dash.
      if (equals != std::string::npos) {
        name = arg.substr(0, equals);
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        return Usage(c, "option " + arg + " needs a value");
      }
      // Checked after the value is taken, so "on --file" complains of the missing value, while "on
      // --file x" says that --file is not one of on.
      if (!filters) return Usage(c, "option " + name + (a->command.empty() ? " before the command" : " is not one of " + a->command));
      if (name == "--file") {
        a->filter.files.push_back(value);
      } else if (name == "--class") {
        a->filter.classes.push_back(value);
      } else if (name == "--message") {
        a->filter.names.push_back(value);
      } else if (name == "--category") {
        int category = TL_CategoryByWord(value);
        if (!category) return Usage(c, "no category '" + value + "'");
        // Categories add up as bits: mouse (1) and timer (32) give 33.
        a->filter.categories |= category;
      } else {
        return Usage(c, "no option " + name);
      }
      continue;
    }
    // A lone "-" passes as a path. It is also the one argument that can reach the next check while
    // there is no command.
    if (arg[0] == '-' && arg != "-") return Usage(c, "no option " + arg);
    if (a->command.empty()) return Usage(c, "the command comes first");
    if (gotPath) return Usage(c, "one log at a time");
    a->path = arg;
    gotPath = true;
  }
  // Only an empty command line gets here without a command; other arguments would have set one or
  // returned.
  if (a->command.empty()) return Usage(c, "which command? on, off, show, follow or summary");
  return -1;
}

// Every folder on the way to `path`, as far as they can be made: whether
// the log could be, opening it tells.
void MakeFolders(const std::string& path) {
  for (size_t at = path.find_first_of("/\\", 1); at != std::string::npos; at = path.find_first_of("/\\", at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// The path in full, with forward slashes; empty when it cannot be had.
std::string FullPath(const std::string& path) {
  std::vector<char> full(MAX_PATH);
  DWORD n = GetFullPathNameA(path.c_str(), (DWORD)full.size(), full.data(), nullptr);
  // On success the call returns the length without the closing null, so n is below the buffer's
  // size; for a short buffer it returns the size needed, null included. The second call can still
  // fall short if the current folder changed in between, and then the result is empty.
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameA(path.c_str(), (DWORD)full.size(), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return std::string();
  std::string where(full.data(), n);
  for (char& ch : where)
    if (ch == '\\') ch = '/';
  return where;
}

// A log that exists is left as it is and counts as success, so "on" can be repeated.
int On(const TL_CONTEXT& c, const std::string& path) {
  TL_ENTRY kind = TL_Look(path, nullptr);
  if (kind == TL_FOLDER) {
    fprintf(c.err, "tracelog: %s is a folder, not a log\n", path.c_str());
    return 1;
  }
  if (kind == TL_FILE) {
    fprintf(c.out, "tracing is on already: %s\n", path.c_str());
    return 0;
  }
  MakeFolders(path);
  // Append mode creates the file but does not empty one that a program made since the look above.
  FILE* created = fopen(path.c_str(), "ab");
  if (!created) {
    fprintf(c.err, "tracelog: cannot create %s\n", path.c_str());
    return 1;
  }
  fclose(created);
  std::string where = FullPath(path);
  fprintf(c.out, "tracing on: %s", path.c_str());
  // The full path is added only where it tells more: for a relative path, say, or one with
  // backslashes, as FullPath turns them round.
  if (!where.empty() && where != path) fprintf(c.out, " (%s)", where.c_str());
  fprintf(c.out, "\n");
  return 0;
}

// A log that is not there counts as success, as the wanted state is reached; a folder is refused
// before remove is tried.
int Off(const TL_CONTEXT& c, const std::string& path) {
  TL_ENTRY kind = TL_Look(path, nullptr);
  if (kind == TL_FOLDER) {
    fprintf(c.err, "tracelog: %s is a folder, not a log\n", path.c_str());
    return 1;
  }
  if (kind == TL_NOTHING) {
    fprintf(c.out, "tracing is off already: there is no %s\n", path.c_str());
    return 0;
  }
  if (remove(path.c_str()) != 0) {
    fprintf(c.err, "tracelog: cannot delete %s: %s\n", path.c_str(), strerror(errno));
    return 1;
  }
  fprintf(c.out, "tracing off: %s deleted\n", path.c_str());
  return 0;
}

// True means that the message has been written already, so callers just return 1.
bool Missing(const TL_CONTEXT& c, const std::string& path) {
  TL_ENTRY kind = TL_Look(path, nullptr);
  if (kind == TL_FILE) return false;
  if (kind == TL_FOLDER)
    fprintf(c.err, "tracelog: %s is no file\n", path.c_str());
  else
    fprintf(c.err, "tracelog: there is no log at %s (tracing is off; 'tracelog on' turns it on)\n", path.c_str());
  return true;
}

// The whole log through the splitter; false when it cannot be read.
bool ReadAll(const std::string& path, TL_Splitter* splitter) {
  bool read;
  // read is set by TL_Read through the pointer. Flush runs even after a failed read, and before
  // the caller finishes or prints its result.
  TL_Read(path, 0, splitter, &read);
  splitter->Flush();
  return read;
}

// Follow leaves read true, so it ends with status 0 once TL_Follow returns; a failed read gives 1
// after the records that were got have been shown.
int Show(const TL_CONTEXT& c, const Args& a, bool follow) {
  if (Missing(c, a.path)) return 1;
  bool colour = TL_UseColour(c.terminal, c.noColor);
  TL_Show show(c.out, a.filter, colour, a.path, colour ? c.write : nullptr);
  bool read = true;
  if (follow) {
    TL_Follow(a.path, &show, c.step);
  } else {
    TL_Splitter splitter(&show);
    read = ReadAll(a.path, &splitter);
    show.Finish();
  }
  // Asked for only after the reading is over, when the count is complete. Unreadable lines go to
  // the error stream and leave the exit status alone.
  if (show.Bad()) fprintf(c.err, "tracelog: %lld unreadable lines in %s\n", show.Bad(), a.path.c_str());
  if (!read) fprintf(c.err, "tracelog: cannot read %s\n", a.path.c_str());
  return read ? 0 : 1;
}

int Summary(const TL_CONTEXT& c, const Args& a) {
  if (Missing(c, a.path)) return 1;
  TL_Summary summary;
  TL_Splitter splitter(&summary);
  // Unlike Show, this prints nothing of a log that could not be read through, as partial counts
  // would look like whole ones.
  if (!ReadAll(a.path, &splitter)) {
    fprintf(c.err, "tracelog: cannot read %s\n", a.path.c_str());
    return 1;
  }
  summary.Print(c.out, a.path);
  return 0;
}

}  // namespace

// NO_COLOR set to an empty string counts as not set: on a terminal, null and "" give colour, "1"
// does not.
bool TL_UseColour(bool terminal, const char* noColor) { return terminal && !(noColor && *noColor); }

int TL_Main(int argc, const char* const* argv, const TL_CONTEXT& context) {
  Args args;
  int status = Parse(argc, argv, context, &args);
  // Help (0) and a refused command line (2) end here; -1 goes on. Parse lets five commands
  // through, so what is left after the three tests below is show or follow.
  if (status >= 0) return status;
  if (args.command == "on") return On(context, args.path);
  if (args.command == "off") return Off(context, args.path);
  if (args.command == "summary") return Summary(context, args);
  return Show(context, args, args.command == "follow");
}
