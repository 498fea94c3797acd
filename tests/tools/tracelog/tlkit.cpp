/*
 * Runs a callback against a temporary file and returns what it wrote, and cuts such a text into
 * lines. The files are numbered, so a call made inside another's callback has a file of its own.
 */
#include "tlkit.h"

#include <sstream>
#include <string>

namespace tlkit {

std::string Output(const std::function<void(FILE*)>& fn) {
  static int calls = 0;  // one file per call, as calls nest
  std::string file = "tracelog-output-" + std::to_string(++calls) + ".tmp";
  const char* name = file.c_str();
  // Binary mode keeps line ends as they were written, and w+ lets the same stream be read back.
  FILE* out = fopen(name, "w+b");
  if (!out) return "(no output file)";
  fn(out);
  fflush(out);
  rewind(out);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  fclose(out);
  remove(name);
  return text;
}

// A line feed at the end adds no empty line, but one in the middle does: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tlkit
