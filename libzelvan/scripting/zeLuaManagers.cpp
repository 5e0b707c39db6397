/*
 * Gives Lua scripts access to the resource manager and, through it, to the texture, video and
 * sound managers and their video buffers. A script starts from a resource manager wrapper, whose
 * getters build further wrappers, fill them with Set and hand them to the interpreter with
 * createOwned. Methods read their arguments from the Lua stack above the object itself, ask the
 * wrapped object and return the number of values they pushed. A wrapper begins with a null
 * pointer, so methods test it before use; the answer in that case differs between classes: a
 * default number, a message text or no value at all.
 */
#include "scripting/zeLuaManagers.h"

#include <cstdint>

#include "foundation/zeText0.h"
#include "media/zeSound.h"
#include "media/zeVideoManager.h"
#include "render/zeTextureManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Writes the address of the interpreter state as a decimal number, so that log lines from
// different states can be told apart.
zeText0 Address(lua_State* L)
{
    return IntToStr(static_cast<long long>(reinterpret_cast<intptr_t>(L)));
}

// Argument i after the object, truncated toward zero to an int (NaN gives 0,
// values beyond the range the nearest int).
int IntArg(lua_State* L, int i)
{
    // The object sits in stack slot 1, so argument 1 is read from slot 2. A missing or non-numeric
    // argument reads as 0, while a numeric string such as "12" reads as 12.
    const lua_Number n = lua_tonumber(L, i + 1);
    // NaN is the one value that differs from itself. It has to be caught before the range tests,
    // since it would fail both of them and reach the cast, which is undefined for it.
    if (!(n == n))
        return 0;
    // Casting a double outside the range of int is undefined, so the limits are applied first:
    // 1e12 becomes 2147483647.
    if (n >= 2147483647.0)
        return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int constant.
    if (n <= -2147483648.0)
        return -2147483647 - 1;
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(n);
}

// Argument i after the object as a text: strings and numbers; "" for anything
// else. A number is converted on a copy, so the argument stays a number.
zeText0 TextArg(lua_State* L, int i)
{
    const int index = i + 1;
    // The type is tested first, so nil, booleans, tables and missing arguments all end up as the
    // same empty text, and callers cannot tell them apart.
    if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER)
        return zeText0("");
    // lua_tostring changes a number in its slot into a string, hence the pushed copy. The text is
    // built while that copy is still on the stack, which keeps the string from being collected,
    // and the pop then restores the stack height.
    lua_pushvalue(L, index);
    zeText0 text(lua_tostring(L, -1));
    lua_pop(L, 1);
    return text;
}

int PushNumber(lua_State* L, double value)
{
    lua_pushnumber(L, value);
    return 1;
}

int PushText(lua_State* L, const zeText0& text)
{
    // The length is passed along, so Lua does not stop at a zero byte inside the text.
    lua_pushlstring(L, static_cast<const char*>(text), text.Length());
    return 1;
}

// Answers a call on a wrapper without a texture manager. The message is an ordinary string result
// and no Lua error is raised, so a script that expects a number has to check the type of what it
// gets.
int NoTextureManager(lua_State* L, const char* method)
{
    lua_pushfstring(L, "zeLuaTextureManager::%s > no m_pTextureMan pointer", method);
    return 1;
}

} // namespace

// ---------------------------------------------------------------- zeLuaResourceManager

const char zeLuaResourceManager::className[] = "zeLuaResourceManager";

// Pairs the names scripts call with the methods that answer them. The null pair marks the end of
// the list, so new entries belong before it.
const zeLuna<zeLuaResourceManager>::RegType zeLuaResourceManager::Functions[] = {
    {"GetResourceCount", &zeLuaResourceManager::GetResourceCount},
    {"GetResource", &zeLuaResourceManager::GetResource},
    {"GetResourceIndex", &zeLuaResourceManager::GetResourceIndex},
    {"GetResourceByType", &zeLuaResourceManager::GetResourceByType},
    {"GetResourceName", &zeLuaResourceManager::GetResourceName},
    {"GetResourceLabelName", &zeLuaResourceManager::GetResourceLabelName},
    {"GetResourceType", &zeLuaResourceManager::GetResourceType},
    {"GetTextureMan", &zeLuaResourceManager::GetTextureMan},
    {"GetVideoMan", &zeLuaResourceManager::GetVideoMan},
    {"GetSoundMan", &zeLuaResourceManager::GetSoundMan},
    {nullptr, nullptr}};

// No properties are offered to scripts; the list holds only its end mark.
const zeLuna<zeLuaResourceManager>::PropertyType zeLuaResourceManager::Properties[] = {
    {nullptr, nullptr, nullptr}};

// Starts without a manager. Until one is set, the methods give their fallback answers.
zeLuaResourceManager::zeLuaResourceManager(lua_State* L)
    : m_bExisting(false), m_pResourceMan(nullptr)
{
    zeLogMessage(zeText0("zeLuaResourceManager constructor > L: ") + Address(L));
}

// Deletes nothing, so the resource manager outlives a wrapper that the interpreter collects.
zeLuaResourceManager::~zeLuaResourceManager() {}

int zeLuaResourceManager::GetResourceCount(lua_State* L)
{
    return PushNumber(L, m_pResourceMan != nullptr ? m_pResourceMan->Resources().Count() : 0);
}

int zeLuaResourceManager::GetResource(lua_State* L)
{
    // The script receives the id of the resource, not an object. -1 covers both a missing manager
    // and an index for which the manager returns null.
    zeResource* resource =
        m_pResourceMan != nullptr ? m_pResourceMan->GetResource(IntArg(L, 1)) : nullptr;
    return PushNumber(L, resource != nullptr ? resource->GetId() : -1);
}

int zeLuaResourceManager::GetResourceIndex(lua_State* L)
{
    int index = -1;
    {
        // The inner block ends the life of the text before the result is pushed. An empty label,
        // which is also what a nil or table argument becomes, is not looked up and leaves -1; the
        // number 5 is looked up as the label "5".
        const zeText0 label = TextArg(L, 1);
        if (m_pResourceMan != nullptr && label.Length() > 0)
            index = m_pResourceMan->GetResourceIndex(label);
    }
    return PushNumber(L, index);
}

int zeLuaResourceManager::GetResourceByType(lua_State* L)
{
    return PushNumber(L, -1);
}

int zeLuaResourceManager::GetResourceName(lua_State* L)
{
    // Without a manager the name stays as constructed, so the script still receives a text and not
    // nil.
    zeText0 name;
    if (m_pResourceMan != nullptr)
        name = m_pResourceMan->GetResourceName(IntArg(L, 1));
    return PushText(L, name);
}

int zeLuaResourceManager::GetResourceLabelName(lua_State* L)
{
    zeText0 name;
    if (m_pResourceMan != nullptr)
        name = m_pResourceMan->GetResourceLabelName(IntArg(L, 1));
    return PushText(L, name);
}

int zeLuaResourceManager::GetResourceType(lua_State* L)
{
    // The enumeration value is passed as a plain number, with 0 standing in when there is no
    // manager.
    const int type = m_pResourceMan != nullptr
                         ? static_cast<int>(m_pResourceMan->GetResourceType(IntArg(L, 1)))
                         : 0;
    return PushNumber(L, type);
}

int zeLuaResourceManager::GetTextureMan(lua_State* L)
{
    // Returning 0 means no results, which a script sees as nil when it assigns the call.
    if (m_pResourceMan == nullptr)
        return 0;
    // Each call makes a new wrapper, so two calls give a script two distinct objects for the same
    // texture manager.
    zeLuaTextureManager* wrapper = new zeLuaTextureManager(L);
    // The manager's pointer is not tested here, unlike in PushWrapper, so the script gets a
    // wrapper even when there is no texture manager.
    wrapper->Set(m_pResourceMan->GetTextureMan());
    // From here on the interpreter owns the wrapper, so it must not be deleted in this function.
    zeLuna<zeLuaTextureManager>::createOwned(L, wrapper);
    return 1;
}

int zeLuaResourceManager::GetVideoMan(lua_State* L)
{
    if (m_pResourceMan == nullptr)
        return 0;
    zeLuaVideoManager* wrapper = new zeLuaVideoManager(L);
    // Set comes before createOwned, so the script never sees the wrapper without its video
    // manager.
    wrapper->Set(m_pResourceMan->GetVideoMan());
    zeLuna<zeLuaVideoManager>::createOwned(L, wrapper);
    return 1;
}

int zeLuaResourceManager::GetSoundMan(lua_State* L)
{
    // Only a missing resource manager gives no value; a missing sound manager is not tested for.
    if (m_pResourceMan == nullptr)
        return 0;
    zeLuaSoundManager* wrapper = new zeLuaSoundManager(L);
    wrapper->Set(m_pResourceMan->GetSoundMan());
    zeLuna<zeLuaSoundManager>::createOwned(L, wrapper);
    return 1;
}

// ---------------------------------------------------------------- zeLuaTextureManager

const char zeLuaTextureManager::className[] = "zeLuaTextureManager";

const zeLuna<zeLuaTextureManager>::RegType zeLuaTextureManager::Functions[] = {
    {"GetTextureCount", &zeLuaTextureManager::GetTextureCount},
    {"GetTextureZEId", &zeLuaTextureManager::GetTextureZEId},
    {"GetTextureBuffer", &zeLuaTextureManager::GetTextureBuffer},
    {"AddTexture", &zeLuaTextureManager::AddTexture},
    {"DeleteTexture", &zeLuaTextureManager::DeleteTexture},
    {"AddTextureBuffer", &zeLuaTextureManager::AddTextureBuffer},
    {"DeleteTextureBuffer", &zeLuaTextureManager::DeleteTextureBuffer},
    {"GetGLId", &zeLuaTextureManager::GetGLId},
    {"ValidTexture", &zeLuaTextureManager::ValidTexture},
    {nullptr, nullptr}};

const zeLuna<zeLuaTextureManager>::PropertyType zeLuaTextureManager::Properties[] = {
    {nullptr, nullptr, nullptr}};

// Starts without a texture manager; the query methods then answer with a message text until Set
// supplies one.
zeLuaTextureManager::zeLuaTextureManager(lua_State* L) : m_bExisting(false), m_pTextureMan(nullptr)
{
    zeLogMessage(zeText0("zeLuaTextureManager > constructor L: ") + Address(L));
}

// Deletes nothing: the texture manager was only lent by the resource manager, and collecting the
// wrapper leaves it in place.
zeLuaTextureManager::~zeLuaTextureManager() {}

int zeLuaTextureManager::GetTextureCount(lua_State* L)
{
    if (m_pTextureMan == nullptr)
        return NoTextureManager(L, "GetTextureCount");
    return PushNumber(L, m_pTextureMan->GetTextureCount());
}

int zeLuaTextureManager::GetTextureZEId(lua_State* L)
{
    // A script can get three kinds of answer from this method: this message, the message about an
    // empty name, or the number the manager returns.
    if (m_pTextureMan == nullptr)
        return NoTextureManager(L, "GetTextureZEId");
    int id = -1;
    bool empty = false;
    {
        // The outcome is carried out of the block in id and empty, so the text is already
        // destroyed when results are pushed. lua_pushstring can raise a memory error, and in a Lua
        // built as C that jumps over pending destructors.
        const zeText0 name = TextArg(L, 1);
        empty = name.Length() == 0;
        if (!empty)
            id = m_pTextureMan->GetTextureZEId(name, 0, false);
    }
    if (empty)
    {
        lua_pushstring(L, "zeLuaTextureManager::GetTextureZEId > first parameter cannot be empty");
        return 1;
    }
    return PushNumber(L, id);
}

int zeLuaTextureManager::GetTextureBuffer(lua_State* L)
{
    if (m_pTextureMan == nullptr)
        return NoTextureManager(L, "GetTextureBuffer");
    int index = -1;
    {
        // Both texts live only inside this block and are gone before the push. Unlike
        // GetTextureZEId, this method passes an empty name on to the manager.
        const zeText0 name = TextArg(L, 1);
        // Any nonzero number asks for creation and is reduced to 1, so -3 counts as 1. An omitted
        // argument reads as 0, and so does a fraction such as 0.5, because it is truncated first.
        const int create = IntArg(L, 2);
        const zeText0 format = TextArg(L, 3);
        index = m_pTextureMan->GetTextureBuffer(name, create != 0 ? 1u : 0u, format);
    }
    return PushNumber(L, index);
}

int zeLuaTextureManager::AddTexture(lua_State* L)
{
    zeLogMessage(zeText0("zeLuaTextureManager::AddTexture > TODO implement L: ") + Address(L));
    return 0;
}

int zeLuaTextureManager::DeleteTexture(lua_State* L)
{
    zeLogMessage(zeText0("zeLuaTextureManager::DeleteTexture > TODO implement L: ") + Address(L));
    return 0;
}

int zeLuaTextureManager::AddTextureBuffer(lua_State* L)
{
    zeLogMessage(zeText0("zeLuaTextureManager::AddTextureBuffer > TODO implement L: ") +
                 Address(L));
    return 0;
}

int zeLuaTextureManager::DeleteTextureBuffer(lua_State* L)
{
    zeLogMessage(zeText0("zeLuaTextureManager::DeleteTextureBuffer > TODO implement L: ") +
                 Address(L));
    return 0;
}

int zeLuaTextureManager::GetGLId(lua_State* L)
{
    if (m_pTextureMan == nullptr)
        return NoTextureManager(L, "GetGLId");
    const int index = IntArg(L, 1);
    // Negative indexes are answered with 0 here, because the cast would turn -1 into 4294967295
    // and ask the manager for that index.
    return PushNumber(L, index >= 0 ? m_pTextureMan->GetGLId(static_cast<unsigned int>(index)) : 0);
}

int zeLuaTextureManager::ValidTexture(lua_State* L)
{
    if (m_pTextureMan == nullptr)
        return NoTextureManager(L, "ValidTexture");
    const int index = IntArg(L, 1);
    // The sign is tested first, so a negative index is reported as not valid without reaching the
    // cast or the manager.
    const bool valid = index >= 0 && m_pTextureMan->ValidTexture(static_cast<unsigned int>(index));
    // The answer is a number, not a boolean. Lua treats 0 as true, so scripts must compare the
    // result with 1.
    return PushNumber(L, valid ? 1 : 0);
}

// ---------------------------------------------------------------- zeLuaVideoManager

namespace
{

// A new wrapper of class W around the object, handed to the interpreter; no
// value for a null object.
template <class W, class T>
int PushWrapper(lua_State* L, T* object)
{
    // Nothing is allocated for a null object, and the script sees nil for an index that the
    // manager does not resolve.
    if (object == nullptr)
        return 0;
    // Only W is named by the callers; T follows from the pointer. The wrapper is filled before it
    // is handed over, and afterwards its lifetime is the interpreter's business, so it is not
    // touched again.
    W* wrapper = new W(L);
    wrapper->Set(object);
    zeLuna<W>::createOwned(L, wrapper);
    return 1;
}

} // namespace

const char zeLuaVideoManager::className[] = "zeLuaVideoManager";

// The counts and getters come in pairs, one pair for each kind of video object the manager holds.
const zeLuna<zeLuaVideoManager>::RegType zeLuaVideoManager::Functions[] = {
    {"GetVideoBufferCount", &zeLuaVideoManager::GetVideoBufferCount},
    {"GetVideoBuffer", &zeLuaVideoManager::GetVideoBuffer},
    {"GetCircularVideoBufferCount", &zeLuaVideoManager::GetCircularVideoBufferCount},
    {"GetCircularVideoBuffer", &zeLuaVideoManager::GetCircularVideoBuffer},
    {"GetVideoBufferPathCount", &zeLuaVideoManager::GetVideoBufferPathCount},
    {"GetVideoBufferPath", &zeLuaVideoManager::GetVideoBufferPath},
    {nullptr, nullptr}};

const zeLuna<zeLuaVideoManager>::PropertyType zeLuaVideoManager::Properties[] = {
    {nullptr, nullptr, nullptr}};

// Starts without a video manager: the count methods then answer 0 and the getters give no value.
zeLuaVideoManager::zeLuaVideoManager(lua_State* L) : m_bExisting(false), m_pVideoMan(nullptr)
{
    zeLogMessage(zeText0("zeLuaVideoManager constructor > L: ") + Address(L));
}

int zeLuaVideoManager::GetVideoBufferCount(lua_State* L)
{
    // A missing manager and a manager without buffers both read as 0.
    return PushNumber(L, m_pVideoMan != nullptr ? m_pVideoMan->GetVideoBufferCount() : 0);
}

int zeLuaVideoManager::GetVideoBuffer(lua_State* L)
{
    if (m_pVideoMan == nullptr)
        return 0;
    // The index is not checked here; it goes to the manager as truncated, so 2.7 asks for buffer 2
    // and an omitted argument for buffer 0.
    return PushWrapper<zeLuaVideoBuffer>(L, m_pVideoMan->GetVideoBuffer(IntArg(L, 1)));
}

int zeLuaVideoManager::GetCircularVideoBufferCount(lua_State* L)
{
    return PushNumber(L, m_pVideoMan != nullptr ? m_pVideoMan->GetCircularVideoBufferCount() : 0);
}

int zeLuaVideoManager::GetCircularVideoBuffer(lua_State* L)
{
    // The manager must be tested before the index is used; PushWrapper only guards against a null
    // buffer, not a null manager.
    if (m_pVideoMan == nullptr)
        return 0;
    return PushWrapper<zeLuaCircularVideoBuffer>(L,
                                                 m_pVideoMan->GetCircularVideoBuffer(IntArg(L, 1)));
}

int zeLuaVideoManager::GetVideoBufferPathCount(lua_State* L)
{
    return PushNumber(L, m_pVideoMan != nullptr ? m_pVideoMan->GetVideoBufferPathCount() : 0);
}

int zeLuaVideoManager::GetVideoBufferPath(lua_State* L)
{
    if (m_pVideoMan == nullptr)
        return 0;
    // A new wrapper is made on every successful call, so scripts that poll a path should keep the
    // object instead of fetching it again.
    return PushWrapper<zeLuaVideoBufferPath>(L, m_pVideoMan->GetVideoBufferPath(IntArg(L, 1)));
}

// ---------------------------------------------------------------- zeLuaSoundManager

const char zeLuaSoundManager::className[] = "zeLuaSoundManager";

const zeLuna<zeLuaSoundManager>::RegType zeLuaSoundManager::Functions[] = {
    {"GetSoundCount", &zeLuaSoundManager::GetSoundCount},
    {"GetSound", &zeLuaSoundManager::GetSound},
    {nullptr, nullptr}};

const zeLuna<zeLuaSoundManager>::PropertyType zeLuaSoundManager::Properties[] = {
    {nullptr, nullptr, nullptr}};

// Starts without a sound manager, for which GetSoundCount answers 0.
zeLuaSoundManager::zeLuaSoundManager(lua_State* L) : m_bExisting(false), m_pSoundMan(nullptr)
{
    zeLogMessage(zeText0("zeLuaSoundManager > constructor L: ") + Address(L));
}

int zeLuaSoundManager::GetSoundCount(lua_State* L)
{
    return PushNumber(L, m_pSoundMan != nullptr ? m_pSoundMan->GetSoundCount() : 0);
}

int zeLuaSoundManager::GetSound(lua_State* L)
{
    if (m_pSoundMan != nullptr)
        m_pSoundMan->GetSound(IntArg(L, 1));
    return 0;
}

// ---------------------------------------------------------------- zeLuaCircularVideoBuffer

const char zeLuaCircularVideoBuffer::className[] = "zeLuaCircularVideoBuffer";

const zeLuna<zeLuaCircularVideoBuffer>::RegType zeLuaCircularVideoBuffer::Functions[] = {
    {"StartRecording", &zeLuaCircularVideoBuffer::StartRecording},
    {"PauseRecording", &zeLuaCircularVideoBuffer::PauseRecording},
    {"ContinueRecording", &zeLuaCircularVideoBuffer::ContinueRecording},
    {"StopRecording", &zeLuaCircularVideoBuffer::StopRecording},
    {"GetRecordPosition", &zeLuaCircularVideoBuffer::GetRecordPosition},
    {"GetFrameCount", &zeLuaCircularVideoBuffer::GetFrameCount},
    {"IsRecording", &zeLuaCircularVideoBuffer::IsRecording},
    {nullptr, nullptr}};

const zeLuna<zeLuaCircularVideoBuffer>::PropertyType zeLuaCircularVideoBuffer::Properties[] = {
    {nullptr, nullptr, nullptr}};

// Starts without a buffer. The recording commands then do nothing, while the queries answer -1, 0
// or false.
zeLuaCircularVideoBuffer::zeLuaCircularVideoBuffer(lua_State* L)
    : m_bExisting(false), m_pBuffer(nullptr)
{
    zeLogMessage(zeText0("zeLuaCircularVideoBuffer constructor > L: ") + Address(L));
}

int zeLuaCircularVideoBuffer::StartRecording(lua_State* L)
{
    // An omitted position reads as 0. It is written to the debug output even when there is no
    // buffer to record into.
    const int position = IntArg(L, 1);
    ZEDebug2->Push(zeText0("at_position:") + IntToStr(position));
    if (m_pBuffer != nullptr)
        m_pBuffer->StartRecording(position);
    return 0;
}

int zeLuaCircularVideoBuffer::PauseRecording(lua_State* L)
{
    // The log line is written before the test, so it shows that the script made the call, not that
    // a recording was paused.
    zeLogMessage(zeText0("zeLuaCircularVideoBuffer::PauseRecording > L: ") + Address(L));
    if (m_pBuffer != nullptr)
        m_pBuffer->PauseRecording();
    return 0;
}

int zeLuaCircularVideoBuffer::ContinueRecording(lua_State* L)
{
    zeLogMessage(zeText0("zeLuaCircularVideoBuffer::ContinueRecording > L: ") + Address(L));
    if (m_pBuffer != nullptr)
        m_pBuffer->ContinueRecording();
    // No value comes back whether or not there was a buffer; a script can ask IsRecording for the
    // state.
    return 0;
}

int zeLuaCircularVideoBuffer::StopRecording(lua_State* L)
{
    zeLogMessage(zeText0("zeLuaCircularVideoBuffer::StopRecording > L: ") + Address(L));
    // A call without a buffer is ignored silently apart from the log line above.
    if (m_pBuffer != nullptr)
        m_pBuffer->StopRecording();
    return 0;
}

int zeLuaCircularVideoBuffer::GetRecordPosition(lua_State* L)
{
    // -1 marks a missing buffer. The position is cast to double so that both branches have the
    // same type and the -1 stays negative even if the position type is unsigned.
    return PushNumber(L, m_pBuffer != nullptr ? static_cast<double>(m_pBuffer->GetRecordPosition())
                                              : -1.0);
}

int zeLuaCircularVideoBuffer::GetFrameCount(lua_State* L)
{
    // A missing buffer counts as 0 frames here, whereas the method of the same name in
    // zeLuaVideoBuffer returns no value.
    return PushNumber(L, m_pBuffer != nullptr ? m_pBuffer->GetFrameCount() : 0);
}

int zeLuaCircularVideoBuffer::IsRecording(lua_State* L)
{
    // The && binds tighter than the ?:, so a missing buffer gives false. This is a real Lua
    // boolean that scripts can test directly, unlike the 1 or 0 of ValidTexture and LoadCompleted.
    lua_pushboolean(L, m_pBuffer != nullptr && m_pBuffer->IsRecording() ? 1 : 0);
    return 1;
}

// ---------------------------------------------------------------- zeLuaVideoBuffer

const char zeLuaVideoBuffer::className[] = "zeLuaVideoBuffer";

const zeLuna<zeLuaVideoBuffer>::RegType zeLuaVideoBuffer::Functions[] = {
    {"GetFrameCount", &zeLuaVideoBuffer::GetFrameCount}, {nullptr, nullptr}};

const zeLuna<zeLuaVideoBuffer>::PropertyType zeLuaVideoBuffer::Properties[] = {
    {nullptr, nullptr, nullptr}};

zeLuaVideoBuffer::zeLuaVideoBuffer(lua_State* L) : m_bExisting(false), m_pBuffer(nullptr)
{
    zeLogMessage(zeText0("zeLuaVideoBuffer constructor > L: ") + Address(L));
}

int zeLuaVideoBuffer::GetFrameCount(lua_State* L)
{
    // The 0 is a count of results, not a frame count: the script gets nil, which fails in
    // arithmetic where a number would not.
    if (m_pBuffer == nullptr)
        return 0;
    return PushNumber(L, m_pBuffer->GetFrameCount());
}

// ---------------------------------------------------------------- zeLuaVideoBufferPath

const char zeLuaVideoBufferPath::className[] = "zeLuaVideoBufferPath";

const zeLuna<zeLuaVideoBufferPath>::RegType zeLuaVideoBufferPath::Functions[] = {
    {"GetPath", &zeLuaVideoBufferPath::GetPath},
    {"GetCompletePath", &zeLuaVideoBufferPath::GetCompletePath},
    {"GetTotalFiles", &zeLuaVideoBufferPath::GetTotalFiles},
    {"GetImagesProcessed", &zeLuaVideoBufferPath::GetImagesProcessed},
    {"LoadCompleted", &zeLuaVideoBufferPath::LoadCompleted},
    {nullptr, nullptr}};

const zeLuna<zeLuaVideoBufferPath>::PropertyType zeLuaVideoBufferPath::Properties[] = {
    {nullptr, nullptr, nullptr}};

// Starts without a path object; until one is set, every method of this class returns no value.
zeLuaVideoBufferPath::zeLuaVideoBufferPath(lua_State* L)
    : m_bExisting(false), m_pBufferPath(nullptr)
{
    zeLogMessage(zeText0("zeLuaVideoBufferPath constructor > L: ") + Address(L));
}

int zeLuaVideoBufferPath::GetPath(lua_State* L)
{
    // The 0 after the colon is the number of results, so without a path object the script receives
    // nil and not an empty text.
    return m_pBufferPath != nullptr ? PushText(L, m_pBufferPath->GetPath()) : 0;
}

int zeLuaVideoBufferPath::GetCompletePath(lua_State* L)
{
    return m_pBufferPath != nullptr ? PushText(L, m_pBufferPath->GetCompletePath()) : 0;
}

int zeLuaVideoBufferPath::GetTotalFiles(lua_State* L)
{
    // Nil therefore means that there is no path object, while the number 0 comes from the object
    // itself.
    return m_pBufferPath != nullptr ? PushNumber(L, m_pBufferPath->GetTotalFiles()) : 0;
}

int zeLuaVideoBufferPath::GetImagesProcessed(lua_State* L)
{
    return m_pBufferPath != nullptr ? PushNumber(L, m_pBufferPath->GetImagesProcessed()) : 0;
}

int zeLuaVideoBufferPath::LoadCompleted(lua_State* L)
{
    // Three outcomes are possible: 1, 0, or no value without a path object. Since 0 is true in
    // Lua, a loop waiting for completion has to compare with 1.
    return m_pBufferPath != nullptr ? PushNumber(L, m_pBufferPath->LoadCompleted() ? 1 : 0) : 0;
}
