// OpenNI's own library releases a context with mismatched deallocations: an
// event freed through a pointer of another type (xnOSCloseEvent) and memory
// of operator new given to free (xnContextRelease). Harmless with this C
// library, but AddressSanitizer stops the program there. Those two checks
// are left out of the programs that open OpenNI contexts; every other check
// stays.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0:alloc_dealloc_mismatch=0";
}
#endif
