// What the DLL adds around DbFormatter's members: its entry routine and the
// constructor's entry point.
//
// Hosts built with Microsoft's compiler expect a constructor to return the
// object's address (in EAX or RAX); GCC's constructors return nothing.
// Entry point 100 is therefore this thunk, which runs the constructor in the
// host's storage and hands the storage back.  On 32-bit Windows it takes the
// storage in ECX, as every fixed-argument member does (__thiscall).
#include <windows.h>

#include <new>

#include "dbfmt.h"

// GCC warns that __thiscall is meant for members; here it is the point.
// (On 64-bit Windows there is one convention, and the object comes in RCX.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
extern "C" DbFormatter* __thiscall dbfmt_construct(void* storage) noexcept {
    return ::new (storage) DbFormatter();
}
#pragma GCC diagnostic pop

// The library has no global state: loading, unloading and thread
// notifications need no work.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
