// The vocabulary of the remote-control interface: every operation that a peer
// may ask of the console (over the OSC remote API, or replayed from a session
// file) is named by a short lower-case word ("objectenable", "consoleplay")
// and performed by its integer action code (zeZelvanActionType).
//
// zeReactionListenerManager holds the process-wide table from action name to
// action code; constructing one (the console holds one) fills it. Looking a
// name up never changes the table: a name that is not in it, whatever a peer
// sends, gives code 0 and is not added.
//
// zeAction, zeReaction and zeReactionListener are the small records that go
// with the table; the console keeps a list of listeners that nothing fills yet.
#ifndef ZE_CONSOLE_ZEREACTIONLISTENER_H
#define ZE_CONSOLE_ZEREACTIONLISTENER_H

#include <cstdint>
#include <map>
#include <string>

#include "config/zeData.h"
#include "foundation/zeAbstract.h"
#include "foundation/zeArrays.h"
#include "foundation/zeText0.h"

// The action codes of the remote API and of recorded session keys. 129, 130,
// 138 and 154 belong to no name. The console's two remote-control event codes
// (333 a reply to send, 444 a request received) are in objects/zeEvent.h.
enum zeZelvanActionType : int32_t
{
    ZE_ACTION_UNDEFINED = -1,
    ZE_ACTION_NONE = 0, // what an unknown name gives
    ZE_ACTION_VALUE_ADD = 100,
    ZE_ACTION_VALUE_DELETE = 101,
    ZE_ACTION_VALUE_SAVE = 102,
    ZE_ACTION_VALUE_REFRESH = 103,
    ZE_ACTION_VALUE_SET = 104,
    ZE_ACTION_VALUE_GET = 105,
    ZE_ACTION_VALUE_GETCOMPUTED = 106,
    ZE_ACTION_PARAM_ADD = 107,
    ZE_ACTION_PARAM_GET = 108,
    ZE_ACTION_PARAM_SET = 109,
    ZE_ACTION_PARAM_SAVE = 110,
    ZE_ACTION_PRECONFIG_ADD = 111,
    ZE_ACTION_PRECONFIG_DELETE = 112,
    ZE_ACTION_PRECONFIG_SAVE = 113,
    ZE_ACTION_PRECONFIG_SET = 114,
    ZE_ACTION_OBJECT_ADD = 115,
    ZE_ACTION_OBJECT_DUPLICATE = 116,
    ZE_ACTION_OBJECT_IMPORT = 117,
    ZE_ACTION_OBJECT_GET = 118,
    ZE_ACTION_OBJECT_GETSTATE = 119,
    ZE_ACTION_OBJECT_GETCONFIG = 120,
    ZE_ACTION_OBJECT_GETPRECONFIG = 121,
    ZE_ACTION_OBJECT_GETPRECONFIGS = 122,
    ZE_ACTION_OBJECT_SAVE = 123,
    ZE_ACTION_OBJECT_SET = 124,
    ZE_ACTION_OBJECT_DELETE = 125,
    ZE_ACTION_OBJECT_MOVE = 126,
    ZE_ACTION_OBJECT_ENABLE = 127,
    ZE_ACTION_OBJECT_DISABLE = 128,
    ZE_ACTION_EFFECT_ENABLE = 131,
    ZE_ACTION_EFFECT_DISABLE = 132,
    ZE_ACTION_EFFECT_SETSTATE = 133,
    ZE_ACTION_EFFECT_GETSTATE = 134,
    ZE_ACTION_EFFECT_PLAY = 135,
    ZE_ACTION_EFFECT_STOP = 136,
    ZE_ACTION_EFFECT_PAUSE = 137,
    ZE_ACTION_CONSOLE_PLAY = 139,
    ZE_ACTION_CONSOLE_PLAYSESSION = 140,
    ZE_ACTION_CONSOLE_RECORDSESSION = 141,
    ZE_ACTION_CONSOLE_RENDERSESSION = 142,
    ZE_ACTION_CONSOLE_SAVESESSIONAS = 143,
    ZE_ACTION_CONSOLE_PAUSE = 144,
    ZE_ACTION_CONSOLE_STOP = 145,
    ZE_ACTION_CONSOLE_SAVE = 146,
    ZE_ACTION_CONSOLE_SAVEAS = 147,
    ZE_ACTION_CONSOLE_SCREENSHOT = 148,
    ZE_ACTION_CONSOLE_PREVIEWSHOT = 149,
    ZE_ACTION_CONSOLE_PRESENTATION = 150,
    ZE_ACTION_CONSOLE_FULLSCREEN = 151,
    ZE_ACTION_CONSOLE_FULLSCREENSECONDARY = 152,
    ZE_ACTION_CONSOLE_WINDOWED = 153,
    ZE_ACTION_CONSOLE_GET = 155,
    ZE_ACTION_CONSOLE_GETSTATE = 156,
    ZE_ACTION_CONSOLE_SETSTATE = 157,
    ZE_ACTION_CONSOLE_GET_PLUGINS = 158,
    ZE_ACTION_CONSOLE_PRESET_ADD = 159,
    ZE_ACTION_CONSOLE_PRESET_DELETE = 160,
    ZE_ACTION_CONSOLE_PRESET_SAVE = 161,
    ZE_ACTION_CONSOLE_PRESET_SET = 162
};

// The kinds of reactions; nothing defines one yet.
typedef int32_t zeZelvanReactionType;

// One requested operation with its arguments.
class zeAction
{
public:
    // Action type -1, no arguments.
    zeAction();
    explicit zeAction(zeZelvanActionType type);
    virtual ~zeAction();

    zeZelvanActionType m_ActionType;
    zeDatas m_Arguments;
};

class zeReaction
{
public:
    // Reaction type -1.
    zeReaction();
    explicit zeReaction(zeZelvanReactionType type);
    virtual ~zeReaction();

    zeZelvanReactionType m_ReactionType;
};

// A peer that wants to hear about reactions: its host and port.
class zeReactionListener
{
public:
    // Host "ZE_ACTION_LISTENER_HOST_UNDEFINED", port 7777.
    zeReactionListener();
    zeReactionListener(const zeText0& host, int port);
    virtual ~zeReactionListener();

    zeText0 m_Host;
    int32_t m_iPort;
};

class zeReactionListenerManager : public zeAbstract
{
public:
    // An empty listener list; (re)stores the 59 action names in the
    // process-wide table.
    zeReactionListenerManager();
    // The listener list goes (not the listeners); the table stays.
    ~zeReactionListenerManager() override;

    zeReactionListenerManager(const zeReactionListenerManager&) = delete;
    zeReactionListenerManager& operator=(const zeReactionListenerManager&) = delete;

    // The code of an action name, compared byte for byte; 0 for a name that
    // is not in the table (the table is left as it is), and for every name
    // before the first manager is constructed.
    static zeZelvanActionType StrToActionType(const zeText0& name);
    // The number of names in the table.
    static int ActionNamesCount();

    zeReactionListeners& ReactionListeners() { return m_ReactionListeners; }

    // Name -> code; filled by the constructor.
    static std::map<std::string, int> m_MapStrToActionType;

protected:
    zeReactionListeners m_ReactionListeners;
};

#endif
