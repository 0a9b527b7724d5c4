// Under AddressSanitizer: fontconfig (through pango) keeps its font cache
// until the process ends, which LeakSanitizer would report as our leak.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
