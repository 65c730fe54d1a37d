// Preloaded into the game program by the end-to-end runs and into the launcher's tests, so
// that no library they load at run time is unloaded before the process ends.
//
// At shut-down the windowing library closes the X display, and the software GL driver is
// unloaded with it. Blocks the driver keeps for the whole process (the code heap of its
// vertex translator) lose their only reference that way before the leak check at exit,
// which then reports them with "<unknown module>" frames that no suppression can name.
// With every library staying until exit such blocks stay reachable, while memory the
// program itself loses is reported as before.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
