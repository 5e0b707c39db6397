#include "zeTuioReceiver.h"

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "resources/zePluginExport.h"

zeTuioReceiver::zeTuioReceiver() : m_pTuioListener(nullptr)
{
    SetName("tuioreceiver");
}

zeTuioReceiver::~zeTuioReceiver()
{
    Finish();
}

zeConfigDefinition* zeTuioReceiver::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    if (def == nullptr)
        return def;
    def->Add("port", ZE_PARAM_NUM, PARAM_PORT, zeValue("3333", "NUM"), "");
    def->Add("host", ZE_PARAM_TEXT, PARAM_HOST, zeValue(zeText0("INVALID"), ZE_VALUE_UNDEFINED),
             "");
    def->Add("verbose", ZE_PARAM_NUM, PARAM_VERBOSE, zeValue("1", "NUM"), "");
    return def;
}

bool zeTuioReceiver::Init()
{
    if (!zeZelvanObject::Init())
        return false;
    CreateConnectors();

    m_Config.DefineParamIndex(PARAM_INLET, "inlet");
    m_Config.DefineParamIndex(PARAM_OUTLET, "outlet");
    m_Config.DefineParamIndex(PARAM_PORT, "port");
    m_Config.DefineParamIndex(PARAM_HOST, "host");
    m_Config.DefineParamIndex(PARAM_VERBOSE, "verbose");

    const int port = m_Config.Int(zeParamReference(PARAM_PORT));
    // The receiver listens on loopback unless the project names an address.
    zeText0 host = m_Config.Text(zeParamReference(PARAM_HOST));
    host.Trim();
    if (host == "INVALID")
        host = "";
    ZEDebug2->Message(zeText0("Initializing listener on port: ") + IntToStr(port));

    delete m_pTuioListener;
    m_pTuioListener = new zeNetTUIOListener(&GetOutlets(), host, port);
    return true;
}

bool zeTuioReceiver::Finish()
{
    delete m_pTuioListener;
    m_pTuioListener = nullptr;
    return true;
}

void zeTuioReceiver::Update(zeEventList* events)
{
    zeOutlets& outlets = GetOutlets();
    for (unsigned i = 0; i < outlets.Count(); i++)
    {
        zeOutlet* outlet = outlets.Get(static_cast<int>(i));
        if (outlet == nullptr)
            continue;
        outlet->GetMessages().Empty();
        outlet->Update(false);
    }

    // The cursors' paths, from which the tracking data is built.
    if (m_pTuioListener != nullptr)
        m_pTuioListener->CollectPaths(m_PathFrame);
    else
        m_PathFrame.Clear();

    if (m_pTuioListener != nullptr)
    {
        m_pTuioListener->SetVerbose(m_Config.Int(zeParamReference(PARAM_VERBOSE)) == 1);
        m_pTuioListener->updateOutlets();
        m_pTuioListener->updateEvents(events);
    }

    zeZelvanObject::Update(events);
}

signed char zeTuioReceiver::GetStatus(int)
{
    return -1;
}

int zeTuioReceiver::GetValue(int)
{
    return -1;
}

bool zeTuioReceiver::SetStatus(int, signed char)
{
    return true;
}

int zeTuioReceiver::GetCode(zeText0)
{
    return -1;
}

// ---- Factory -------------------------------------------------------------------------------

zeIODevice* zeTuioReceiverFactory::Create()
{
    return new zeTuioReceiver();
}

void zeTuioReceiverFactory::Destroy(zeIODevice* device)
{
    delete device;
}

namespace
{
zeTuioReceiverFactory* s_pFactory = nullptr;
}

ZE_PLUGIN_EXPORT zeIODeviceFactory* CreateIODeviceFactory()
{
    if (s_pFactory == nullptr)
        s_pFactory = new zeTuioReceiverFactory();
    return s_pFactory;
}

ZE_PLUGIN_EXPORT void DestroyIODeviceFactory()
{
    delete s_pFactory;
    s_pFactory = nullptr;
}
