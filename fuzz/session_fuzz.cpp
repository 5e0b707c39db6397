// Fuzzes the session file reader: any bytes given as a session file (".zes")
// must load or fail cleanly, and every key read must be playable (its texts
// written without fault). A file that loads is saved again; what was saved
// must load into as many keys, each written back as the same XML text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console/zeDataSession.h"
#include "ze_fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = zefuzz::WorkFolder("session");
    static const std::string input = folder + "/input.zes";
    static const std::string saved = folder + "/saved.zes";
    // The session's own file, created once as a first start does.
    static zeDataSessionConfig* config = new zeDataSessionConfig(
        "", folder.c_str(), "console.zel", "sesion.zes", "sesion.mp4", 10000, 3600000, 0, 0);

    zefuzz::WriteInput(input, data, size);

    zeDataSession session;
    session.Set("session 1", config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
                ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
    if (!session.LoadFromFile(zeText0(input.c_str())))
        return 0;
    zefuzz::Check(session.GetKeyBytes() <= session.GetKeyMemory(), "keys within the bound");
    for (int i = 0; i < session.GetKeyCount(); i++)
    {
        zeDataSessionKey* key = session.GetKey(i);
        zefuzz::Check(key != nullptr, "every key present");
        key->ToJSON();
        key->ToXML();
    }
    session.ToJSON();

    zefuzz::Check(session.SaveToFile(zeText0(saved.c_str())), "a loaded session saves");
    zeDataSession again;
    again.Set("session 1", config, ZE_DATASESSION_MODE_DEFAULT, ZE_DATASESSION_RECORD_KEYS,
              ZE_DATASESSION_PLAYBACK_KEYS, nullptr);
    zefuzz::Check(again.LoadFromFile(zeText0(saved.c_str())), "a saved session loads");
    zefuzz::Check(again.GetKeyCount() == session.GetKeyCount(), "a saved session keeps its keys");
    for (int i = 0; i < session.GetKeyCount(); i++)
    {
        const zeText0 before = session.GetKey(i)->ToXML();
        zefuzz::Check(again.GetKey(i)->ToXML() == before, "a saved key comes back as it was");
    }
    return 0;
}
