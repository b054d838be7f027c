/* A Bfb95eg.dll of the other word size than the program's: a 64-bit library beside the 32-bit
 * program (or the other way round), as a technician may pick the wrong build of the maker's
 * library. No program of ours can load it, so one entry point is enough to make it look the part.
 */
__declspec(dllexport) int WLibraryVersion(char *text) {
    static const char version[] = "Corvane Simulated Phones service library, other word size";
    for (unsigned i = 0; i < sizeof version; ++i) {
        text[i] = version[i];
    }
    return 1;
}
