#include <cstdio>
int main() { std::puts("veldrun"); return 0; }
