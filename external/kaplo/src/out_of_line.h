// KAPLO_OUT_OF_LINE keeps a static cast from being inlined into the dynamic cast that calls it.
// Once inlined, the two bodies are identical, and GCC's identical-code folding on i686 Windows
// then makes one an alias of the other although the member function uses thiscall and the
// static one cdecl: callers of the alias pass their arguments the wrong way.
#ifndef KAPLO_SRC_OUT_OF_LINE_H_
#define KAPLO_SRC_OUT_OF_LINE_H_

#define KAPLO_OUT_OF_LINE __attribute__((noinline))

#endif  // KAPLO_SRC_OUT_OF_LINE_H_
