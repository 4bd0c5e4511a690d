// Not yet built: the editor's entry point comes with its start-up.
int main() { return 1; }
