/*
 * Turns the action words of the remote API into integer codes and builds the small action,
 * reaction and listener records. A file-local array of word and code pairs is the single source;
 * constructing a manager copies it into one static map, which the static lookup and the static
 * count then read without needing a manager object. Each manager also has its own listener list,
 * separate from that shared map. A manager therefore has to exist before lookups can succeed.
 */
#include "console/zeReactionListener.h"

// Shared by every manager and not locked here, so the first manager should be built before other
// threads look names up.
std::map<std::string, int> zeReactionListenerManager::m_MapStrToActionType;

// The -1 set here differs from the 0 that StrToActionType gives for an unknown word, so an action
// never given a type can be told from a failed lookup.
zeAction::zeAction() : m_ActionType(ZE_ACTION_UNDEFINED) {}

zeAction::zeAction(zeZelvanActionType type) : m_ActionType(type) {}

zeAction::~zeAction() {}

zeReaction::zeReaction() : m_ReactionType(-1) {}

zeReaction::zeReaction(zeZelvanReactionType type) : m_ReactionType(type) {}

zeReaction::~zeReaction() {}

zeReactionListener::zeReactionListener()
    : m_Host("ZE_ACTION_LISTENER_HOST_UNDEFINED"), m_iPort(7777)
{
}

zeReactionListener::zeReactionListener(const zeText0& host, int port) : m_Host(host), m_iPort(port)
{
}

zeReactionListener::~zeReactionListener() {}

namespace
{

// The names are string literals, so the bare pointers stay valid for the whole run.
struct ActionName
{
    const char* name;
    zeZelvanActionType code;
};

// In the order the table is stored.
const ActionName s_ActionNames[] = {
    {"valueadd", ZE_ACTION_VALUE_ADD},
    {"valuedelete", ZE_ACTION_VALUE_DELETE},
    {"valuesave", ZE_ACTION_VALUE_SAVE},
    {"valueget", ZE_ACTION_VALUE_GET},
    {"valueset", ZE_ACTION_VALUE_SET},
    {"valuerefresh", ZE_ACTION_VALUE_REFRESH},
    {"valuegetcomputed", ZE_ACTION_VALUE_GETCOMPUTED},
    {"preconfigadd", ZE_ACTION_PRECONFIG_ADD},
    {"preconfigdelete", ZE_ACTION_PRECONFIG_DELETE},
    {"preconfigsave", ZE_ACTION_PRECONFIG_SAVE},
    {"preconfigset", ZE_ACTION_PRECONFIG_SET},
    {"paramadd", ZE_ACTION_PARAM_ADD},
    {"paramget", ZE_ACTION_PARAM_GET},
    {"paramset", ZE_ACTION_PARAM_SET},
    {"paramsave", ZE_ACTION_PARAM_SAVE},
    {"objectenable", ZE_ACTION_OBJECT_ENABLE},
    {"objectdisable", ZE_ACTION_OBJECT_DISABLE},
    {"objectadd", ZE_ACTION_OBJECT_ADD},
    {"objectduplicate", ZE_ACTION_OBJECT_DUPLICATE},
    {"objectimport", ZE_ACTION_OBJECT_IMPORT},
    {"objectget", ZE_ACTION_OBJECT_GET},
    {"objectgetstate", ZE_ACTION_OBJECT_GETSTATE},
    {"objectgetconfig", ZE_ACTION_OBJECT_GETCONFIG},
    {"objectgetpreconfig", ZE_ACTION_OBJECT_GETPRECONFIG},
    {"objectgetpreconfigs", ZE_ACTION_OBJECT_GETPRECONFIGS},
    {"objectsave", ZE_ACTION_OBJECT_SAVE},
    {"objectset", ZE_ACTION_OBJECT_SET},
    {"objectdelete", ZE_ACTION_OBJECT_DELETE},
    {"objectmove", ZE_ACTION_OBJECT_MOVE},
    {"effectsetstate", ZE_ACTION_EFFECT_SETSTATE},
    {"effectgetstate", ZE_ACTION_EFFECT_GETSTATE},
    {"effectenable", ZE_ACTION_EFFECT_ENABLE},
    {"effectdisable", ZE_ACTION_EFFECT_DISABLE},
    {"effectplay", ZE_ACTION_EFFECT_PLAY},
    {"effectpause", ZE_ACTION_EFFECT_PAUSE},
    {"effectstop", ZE_ACTION_EFFECT_STOP},
    {"consoleplay", ZE_ACTION_CONSOLE_PLAY},
    {"consoleplaysession", ZE_ACTION_CONSOLE_PLAYSESSION},
    {"consolerecordsession", ZE_ACTION_CONSOLE_RECORDSESSION},
    {"consolerendersession", ZE_ACTION_CONSOLE_RENDERSESSION},
    {"consolesavesessionas", ZE_ACTION_CONSOLE_SAVESESSIONAS},
    {"consolepause", ZE_ACTION_CONSOLE_PAUSE},
    {"consolestop", ZE_ACTION_CONSOLE_STOP},
    {"consolesave", ZE_ACTION_CONSOLE_SAVE},
    {"consolesaveas", ZE_ACTION_CONSOLE_SAVEAS},
    {"consolescreenshot", ZE_ACTION_CONSOLE_SCREENSHOT},
    {"consolepreviewshot", ZE_ACTION_CONSOLE_PREVIEWSHOT},
    {"consolepresentation", ZE_ACTION_CONSOLE_PRESENTATION},
    {"consolefullscreen", ZE_ACTION_CONSOLE_FULLSCREEN},
    {"consolefullscreensecondary", ZE_ACTION_CONSOLE_FULLSCREENSECONDARY},
    {"consolewindowed", ZE_ACTION_CONSOLE_WINDOWED},
    {"consoleget", ZE_ACTION_CONSOLE_GET},
    {"consolegetstate", ZE_ACTION_CONSOLE_GETSTATE},
    {"consolesetstate", ZE_ACTION_CONSOLE_SETSTATE},
    {"consolegetplugins", ZE_ACTION_CONSOLE_GET_PLUGINS},
    {"consolepresetadd", ZE_ACTION_CONSOLE_PRESET_ADD},
    {"consolepresetdelete", ZE_ACTION_CONSOLE_PRESET_DELETE},
    {"consolepresetsave", ZE_ACTION_CONSOLE_PRESET_SAVE},
    {"consolepresetset", ZE_ACTION_CONSOLE_PRESET_SET},
};

} // namespace

zeReactionListenerManager::zeReactionListenerManager()
{
    // The null becomes the list's fallback element, so reading a position outside the list gives a
    // null pointer; a count of 0 allocates nothing.
    m_ReactionListeners.Init(0, nullptr);
    // Assigning by subscript makes this repeatable: a second manager overwrites the same keys with
    // the same codes, and the size stays 59. A word listed twice would keep its last code.
    for (const ActionName& entry : s_ActionNames)
        m_MapStrToActionType[entry.name] = entry.code;
}

zeReactionListenerManager::~zeReactionListenerManager()
{
    m_ReactionListeners.Empty();
}

// The key takes exactly Length() bytes and case matters: "consoleplay" gives 139, "ConsolePlay"
// gives 0.
zeZelvanActionType zeReactionListenerManager::StrToActionType(const zeText0& name)
{
    // A find, never a subscript: names come from peers, and a lookup must
    // not grow the table.
    const auto found =
        m_MapStrToActionType.find(std::string(static_cast<const char*>(name), name.Length()));
    if (found == m_MapStrToActionType.end())
        return ZE_ACTION_NONE;
    // The map holds plain ints, so this cast relies on only enumerator values being stored, as the
    // constructor does.
    return static_cast<zeZelvanActionType>(found->second);
}

// Gives 0 until a manager has been constructed.
int zeReactionListenerManager::ActionNamesCount()
{
    return static_cast<int>(m_MapStrToActionType.size());
}
