// What the linker resolves CorvaneAbsentFunction against on ELF systems. The library built from
// this file is named libcorvane-absent-stub.so but records the soname libcorvane-absent.so.1, the
// name a library linked against it then needs, and which no file carries.
extern "C" __attribute__((visibility("default"))) int CorvaneAbsentFunction() {
    return 0;
}
