// One object's descriptor kept together with the object's configuration,
// loaded from the object's file in the project's folder.
#ifndef ZE_EDITOR_ZEZOBCONFIGHOLDER_H
#define ZE_EDITOR_ZEZOBCONFIGHOLDER_H

#include "config/zeConfig.h"
#include "zeDescriptors.h"

class zeZobConfigHolder
{
public:
    bool Init(const zeZobDescriptor& zob);
    void SetZob(const zeZobDescriptor& zob) { m_ZobDescriptor = zob; }
    zeZobDescriptor GetZob() const { return m_ZobDescriptor; }
    // <project folder>/<configuration name>.cfg: true when it loaded.
    bool LoadConfig();
    // True in every case.
    bool UnloadConfig();
    bool Finish() { return UnloadConfig(); }
    bool IsConfigLoaded() const { return m_Config.IsConfigLoaded(); }
    // The whole configuration file as text; empty when nothing is loaded or
    // the file cannot be read.
    zeText0 GetConfigText() const;
    bool HasText() const { return m_Text.Length() > 0; }
    static bool IsValidText(const zeText0& text) { return text.Length() > 0; }
    zeConfig& GetConfig() { return m_Config; }

private:
    zeText0 ConfigPath() const;

    zeZobDescriptor m_ZobDescriptor;
    zeConfig m_Config;
    zeText0 m_Text;
};

#endif
