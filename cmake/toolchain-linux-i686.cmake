# i686 Linux with Debian's multilib GCC (g++-multilib): the product's 32-bit ABI, with 4-byte
# long and pointers and 64-bit division through libgcc, on a machine that runs it natively, so
# that the sanitizers and the benchmark see the 32-bit paths. Packages are found in Debian's
# i386 folders (libgtest-dev:i386, libbenchmark-dev:i386, ...).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# 64-bit file offsets, as Debian builds its own i386 packages: the tool must see the size of an
# input larger than 4 GiB to refuse it.
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB64_PATHS OFF)
