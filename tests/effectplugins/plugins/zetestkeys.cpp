// An input/output device plug-in for the effect plug-in tests: a bank of 32
// keys named "k0" to "k31" (codes 0 to 31) whose status and value the test
// sets with SetStatus and SetValue; any other name is unknown (-1).
#include <cstdlib>
#include <cstring>

#include "objects/zeIODevice.h"
#include "resources/zeIODevicePlugin.h"
#include "resources/zePluginExport.h"

class ZeTestKeys : public zeIODevice
{
public:
    static const int Keys = 32;

    ZeTestKeys()
    {
        SetName("zetestkeys");
        for (int i = 0; i < Keys; i++)
        {
            m_Status[i] = 0;
            m_Value[i] = 0;
        }
    }
    bool Init() override { return true; }
    bool Finish() override { return true; }
    void Update(zeEventList*) override {}
    signed char GetStatus(int code) override { return Valid(code) ? m_Status[code] : 0; }
    int GetValue(int code) override
    {
        if (!Valid(code))
            return 0;
        m_Reads++;
        return m_Value[code];
    }
    void SetValue(int code, int value) override
    {
        if (Valid(code))
            m_Value[code] = value;
    }
    bool SetStatus(int code, signed char state) override
    {
        if (!Valid(code))
            return false;
        m_Status[code] = state;
        return true;
    }
    int GetCode(zeText0 name) override
    {
        const char* s = name;
        if (s == nullptr || s[0] != 'k' || s[1] == '\0')
            return -1;
        char* end = nullptr;
        const long n = std::strtol(s + 1, &end, 10);
        return *end == '\0' && n >= 0 && n < Keys ? static_cast<int>(n) : -1;
    }
    // How many values were read (the value of code -1 is that count).
    int GetNValues(int code) override { return code == -1 ? m_Reads : 0; }

private:
    static bool Valid(int code) { return code >= 0 && code < Keys; }

    signed char m_Status[Keys];
    int m_Value[Keys];
    int m_Reads = 0;
};

ZE_PLUGIN_FACTORY(IODevice, ZeTestKeys)
