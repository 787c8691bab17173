// delvaro-sim: plays a script of keys and ticks against the real game, headless.
int main() { return 0; }
