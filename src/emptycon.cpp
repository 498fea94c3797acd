// emptycon: a console program that does nothing and ends with status 0.

int main(int, char**, char**) { return 0; }
