// What the tracelog suites share: a file to catch a command's output in.
#pragma once

#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

namespace tlkit {

// What `fn` writes to the stream it is given.
std::string Output(const std::function<void(FILE*)>& fn);

// The lines of a text, without their line feeds.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tlkit
