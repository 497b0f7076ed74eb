/* Preloaded into the sanitizer test run only: a dlclose that keeps every
 * library loaded, so that the leak report at exit can still name the GL
 * driver and the other libraries that SDL unloads on quitting (their
 * allocations are suppressed by name in lsan.supp). */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
