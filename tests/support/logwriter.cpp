// One of the concurrent writers: appends `count` note records to the trace
// log as writer `id`, each record in one write. It starts writing when its
// standard input ends, so that a test can let all writers go at once.
#include <stdio.h>
#include <stdlib.h>

#include "log.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: logwriter id count\n");
    return 2;
  }
  char label[32];
  snprintf(label, sizeof label, "writer%d", atoi(argv[1]));
  int count = atoi(argv[2]);
  while (getchar() != EOF) {
  }
  for (int i = 0; i < count; ++i) LOG_Note(SOURCE_PATH, i, label);
  return 0;
}
