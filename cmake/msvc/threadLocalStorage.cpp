// The image's thread-local storage directory, which a C run-time's start-up files otherwise
// bring: the loader reads it from __tls_used, copies the initial data between _tls_start and
// _tls_end (the linker gathers every object's thread_local variables, all of them constant-
// initialized, between the two) for each thread, and writes the image's slot to _tls_index.
// Compiled code reaches its block through the thread's slot array, at offset __tls_array of the
// thread information block.
#include <windows.h>

extern "C" {

ULONG _tls_index = 0;

#pragma section(".tls", read, write)
#pragma section(".tls$ZZZ", read, write)
#pragma section(".CRT$XLA", read)
#pragma section(".CRT$XLZ", read)

__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
// No callbacks: the list between the two markers is empty.
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = nullptr;

extern const IMAGE_TLS_DIRECTORY32 _tls_used = {reinterpret_cast<DWORD>(&_tls_start),
                                                reinterpret_cast<DWORD>(&_tls_end),
                                                reinterpret_cast<DWORD>(&_tls_index),
                                                reinterpret_cast<DWORD>(&__xl_a + 1),
                                                0,
                                                0};

}  // extern "C"

__asm__(".globl __tls_array\n.set __tls_array, 44");
