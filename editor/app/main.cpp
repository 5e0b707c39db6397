#include "zeConductorApp.h"

#include <climits>
#include <cstring>

#include <unistd.h>

#include "foundation/zeCommon.h"
#include "foundation/zeDescriptor.h"
#include "foundation/zeFloatingPoint.h"

#if defined(__ELF__)
namespace
{

// The folder the program was started from, for the command line's relative
// project path.
char s_StartFolder[PATH_MAX];

// The editor works in its program's folder. The core library creates its log
// files in the working folder when it loads, so the folder changes before any
// library starts: the loader runs this before the libraries' initialisation.
// Nothing of the libraries is ready yet: only system calls here (the answer
// to a broken pipe is one sigaction, and so is each end signal's: one that
// comes while the editor starts waits for its main loop; a standard
// descriptor the editor was started without gets /dev/null, before any
// library opens one that would be taken for it), and the floating-point
// mode of the main thread, set before any thread is started from it.
void EnterProgramFolder(int, char**, char**)
{
    zeFillStandardDescriptors();
    zeFlushSubnormals();
    zeKeepOnBrokenPipe();
    zeConductorApp::CatchEndSignals();
    if (getcwd(s_StartFolder, sizeof s_StartFolder) == nullptr)
        s_StartFolder[0] = '\0';
    char program[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    if (n <= 0)
        return;
    program[n] = '\0';
    char* slash = std::strrchr(program, '/');
    if (slash == nullptr)
        return;
    slash[slash == program ? 1 : 0] = '\0';
    if (chdir(program) == 0 && s_StartFolder[0] != '\0')
        zeConductorApp::s_pStartFolder = s_StartFolder;
}

__attribute__((section(".preinit_array"),
               used)) void (*const s_EnterProgramFolder)(int, char**, char**) = EnterProgramFolder;

} // namespace
#endif

wxIMPLEMENT_APP(zeConductorApp);
