// The device samples under data/samples listen on fixed UDP ports of their
// own (7773, 7774, and the sketch sample the TUIO port 3333), the OSC
// devices sample answers on 7775 (where its tests listen), and the default
// project's remote control listens on 3334.
// Another test program on the same machine (another build folder, another
// checkout, a sanitizer build) that opens the same samples takes turns with
// this one through a lock file in the temporary folder, held while the
// SamplePortsLock lasts. A case in a network namespace of its own (see
// ze_test_launcher.sh) has the ports to itself and takes no turn.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ze_wait.h"

namespace zetest
{

class SamplePortsLock
{
public:
    SamplePortsLock()
    {
        if (std::getenv("ZE_IN_OWN_NET") != nullptr)
        {
            m_bHeld = true;
            return;
        }
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / "zelvan-sample-ports.lock";
        // Read only: the lock needs no more, and the file another user made
        // serves as well (the temporary folder may refuse creating over it).
        m_Fd = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (m_Fd < 0)
            m_Fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_Fd < 0)
            return;
        // Another run takes a while under a loaded machine or a sanitizer.
        m_bHeld = WaitUntil([this] { return flock(m_Fd, LOCK_EX | LOCK_NB) == 0; },
                            std::chrono::minutes(8), std::chrono::milliseconds(100));
    }
    ~SamplePortsLock()
    {
        if (m_Fd >= 0)
            close(m_Fd); // lets the lock go
    }
    SamplePortsLock(const SamplePortsLock&) = delete;
    SamplePortsLock& operator=(const SamplePortsLock&) = delete;

    bool Held() const { return m_bHeld; }

private:
    int m_Fd = -1;
    bool m_bHeld = false;
};

} // namespace zetest
