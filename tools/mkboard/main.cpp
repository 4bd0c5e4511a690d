// Not yet built.
int main() { return 1; }
