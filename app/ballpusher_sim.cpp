#include <cstdio>
int main() { std::puts("ballpusher-sim"); return 0; }
