// The sanitizers' defaults for every sanitized program we build. ASAN_OPTIONS in the
// environment still overrides them.
//
// intercept_tls_get_addr=0: the runtime's own record of dynamic thread-local blocks takes a
// block that starts 16 bytes into a page for one with a header of an older C library, and reads
// its bounds from there. On this C library that "header" is the allocator's chunk header, so
// the bounds are garbage, and the leak check at exit crashes scanning them ("Tracer caught
// signal 11"). The GL driver's shader compiler keeps its thread-locals in such blocks, so
// whether a run crashed depended only on where the heap put one. Without the record the leak
// check still sees those blocks: they are heap blocks, reachable from the thread's table of
// thread-local blocks, which it scans with the thread.
extern "C" __attribute__((visibility("default"), used)) const char*
__asan_default_options() { // NOLINT(bugprone-reserved-identifier): the runtime's hook
    return "intercept_tls_get_addr=0";
}
