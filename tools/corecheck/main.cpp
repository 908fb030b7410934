// Linking is the check; running it does nothing.
int main() { return 0; }
