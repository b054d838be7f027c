// Linked into the variant of the simulator that cannot be loaded because a library it needs
// exists nowhere: the reference below makes the linker import CorvaneAbsentFunction from that
// library (CorvaneAbsent.dll, libcorvane-absent.so.1; simulator/CMakeLists.txt).
extern "C" int CorvaneAbsentFunction();

extern "C" __attribute__((used)) int (*const corvaneAbsentReference)() = &CorvaneAbsentFunction;
