// Not yet built: the fixer's entry point comes with its pass.
int main() { return 1; }
