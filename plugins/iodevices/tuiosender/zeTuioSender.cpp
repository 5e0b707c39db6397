/*
 * Sends each frame's touch events to another program through a TUIO server object that the device
 * owns. Init reads the port and host from the configuration and creates the server, Update clears
 * the outlets and passes it the frame's event list, and Finish deletes it. The server is handed
 * the address of the device's inlets, so it must not outlive the device; the destructor calls
 * Finish to see to that. The status and value queries return fixed answers and read no state.
 */
#include "zeTuioSender.h"

#include "config/zeConfig.h"
#include "foundation/zeDebug.h"
#include "resources/zePluginExport.h"

zeTuioSender::zeTuioSender() : m_pTuioServer(nullptr)
{
    SetName("tuiosender");
}

zeTuioSender::~zeTuioSender()
{
    Finish();
}

zeConfigDefinition* zeTuioSender::GetDefinition(zeConfigDefinition* definition)
{
    zeConfigDefinition* def = zeZelvanObject::GetDefinition(definition);
    if (def == nullptr)
        return def;
    const zeValue invalid(zeText0("INVALID"), ZE_VALUE_UNDEFINED);
    def->Add("port", ZE_PARAM_NUM, PARAM_PORT, zeValue("3333", "NUM"), "");
    def->Add("host", ZE_PARAM_TEXT, PARAM_HOST, zeValue("127.0.0.1", "TXT"), "");
    def->Add("cursors", ZE_PARAM_VECTOR, PARAM_CURSORS, invalid, "");
    def->Add("cursor1", ZE_PARAM_VECTOR, PARAM_CURSOR1, invalid, "");
    def->Add("cursor2", ZE_PARAM_VECTOR, PARAM_CURSOR2, invalid, "");
    def->Add("verbose", ZE_PARAM_NUM, PARAM_VERBOSE, zeValue("1", "NUM"), "");
    return def;
}

bool zeTuioSender::Init()
{
    if (!zeZelvanObject::Init())
        return false;
    CreateConnectors();

    // The names are bound to their numbers first, because port and host are read by number below.
    m_Config.DefineParamIndex(PARAM_INLET, "inlet");
    m_Config.DefineParamIndex(PARAM_OUTLET, "outlet");
    m_Config.DefineParamIndex(PARAM_PORT, "port");
    m_Config.DefineParamIndex(PARAM_HOST, "host");
    m_Config.DefineParamIndex(PARAM_CURSORS, "cursors");
    m_Config.DefineParamIndex(PARAM_CURSOR1, "cursor1");
    m_Config.DefineParamIndex(PARAM_CURSOR2, "cursor2");
    m_Config.DefineParamIndex(PARAM_VERBOSE, "verbose");

    const int port = m_Config.Int(zeParamReference(PARAM_PORT));
    zeText0 host = m_Config.Text(zeParamReference(PARAM_HOST));
    host.Trim();
    ZEDebug2->Message(zeText0("Initializing server on port: ") + IntToStr(port));

    // A second Init replaces the server; the old one goes first, so its socket is closed before
    // the new one is created.
    delete m_pTuioServer;
    m_pTuioServer = new zeNetTUIOServer(&GetInlets(), host, port);
    return true;
}

bool zeTuioSender::Finish()
{
    delete m_pTuioServer;
    // Null makes a second call harmless: the destructor runs Finish again after an explicit one.
    m_pTuioServer = nullptr;
    return true;
}

void zeTuioSender::Update(zeEventList* events)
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

    if (m_pTuioServer != nullptr)
    {
        // Read again at each update; exactly 1 turns it on, while 0 or 2 turns it off.
        m_pTuioServer->SetVerbose(m_Config.Int(zeParamReference(PARAM_VERBOSE)) == 1);
        m_pTuioServer->updateServer(events);
    }

    zeZelvanObject::Update(events);
}

signed char zeTuioSender::GetStatus(int)
{
    return -1;
}

int zeTuioSender::GetValue(int)
{
    return -1;
}

bool zeTuioSender::SetStatus(int, signed char)
{
    return true;
}

int zeTuioSender::GetCode(zeText0)
{
    return -1;
}

ZE_PLUGIN_FACTORY_CLASS(IODevice, zeTuioSenderFactory, zeTuioSender)
