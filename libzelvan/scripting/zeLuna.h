// zeLuna<T>: binds a native class T to the shared Lua interpreter.
//
// A bound object is, for the script, a plain table holding one entry per
// method of the class (a closure of function_dispatch with the method's index)
// and, under the key 0, a full userdata that points to the native object.
// Scripts call the methods with the colon form:
//   local p = zeLuaP5()
//   p:background(0, 0, 0)
// so a method finds the object table at stack index 1 and its own first
// argument at index 2; it pushes its results and returns their number.
//
// What T provides:
//   static const char className[];                       the Lua name
//   static const zeLuna<T>::RegType Functions[];         ends with {nullptr, nullptr}
//   static const zeLuna<T>::PropertyType Properties[];   ends with {nullptr, ...}
//   explicit T(lua_State*);
//   bool m_bExisting;   true: the object belongs to native code
//
// Register makes the class constructible: its constructor becomes the global
// className (or an entry of a namespace table) and the class metatable, kept
// in the registry under className, gets "__gc", "__index" and "__newindex".
// An object made by the constructor belongs to the interpreter and is deleted
// when its userdata is collected; createFromExisting hands a native object to
// a script without giving it away; createOwned hands a native object over to
// the interpreter.
//
// Errors (a method called with a dot instead of a colon, on a table of
// another class, or on an object already collected) are raised as Lua errors
// in the calling script. Nothing here keeps a C++ object with a destructor
// alive across a Lua call that may raise, since Lua unwinds with longjmp.
#pragma once

#include <cstdio>

#include <lua.hpp>

template <class T>
class zeLuna
{
public:
    typedef int (T::*Method)(lua_State*);

    struct RegType
    {
        const char* name;
        Method mfunc;
    };

    struct PropertyType
    {
        const char* name;
        Method getter;
        Method setter;
    };

    // The constructor becomes the global className when the namespace name
    // is empty, else the entry className of the global table of that name;
    // the class metatable is made (or found) in the registry.
    static void Register(lua_State* L, const char* namespac = "")
    {
        if (namespac != nullptr && namespac[0] != '\0')
        {
            lua_getglobal(L, namespac);
            if (lua_istable(L, -1))
            {
                lua_pushcfunction(L, &zeLuna<T>::constructor);
                lua_setfield(L, -2, T::className);
            }
            lua_pop(L, 1);
        }
        else
        {
            lua_pushcfunction(L, &zeLuna<T>::constructor);
            lua_setglobal(L, T::className);
        }
        PushMetatable(L);
        lua_pop(L, 1);
    }

    // The Lua constructor: a new native T owned by the interpreter. The
    // script's arguments are ignored. Leaves the object table as the result.
    static int constructor(lua_State* L)
    {
        // The userdata is made before the native object, so that a memory
        // error raised by Lua cannot leave the object behind.
        Holder* holder = NewHolder(L);
        holder->object = new T(L);
        FinishTable(L);
        return 1;
    }

    // Pushes a new object table for a native object that stays native code's:
    // the interpreter never deletes it. Returns obj.
    static T* createFromExisting(lua_State* L, T* obj)
    {
        Holder* holder = NewHolder(L);
        obj->m_bExisting = true;
        holder->object = obj;
        FinishTable(L);
        return obj;
    }

    // Pushes a new object table for a native object that the interpreter
    // takes over: it is deleted when the userdata is collected, also when
    // the class was never registered (its metatable is made here).
    static T* createOwned(lua_State* L, T* obj)
    {
        Holder* holder = NewHolder(L);
        obj->m_bExisting = false;
        holder->object = obj;
        PushMetatable(L);
        lua_pop(L, 1);
        FinishTable(L);
        return obj;
    }

    // The native object of the object table at the index; null when the
    // value is not an object table of this class or the object is gone.
    static T* check(lua_State* L, int index)
    {
        if (!lua_istable(L, index))
            return nullptr;
        lua_pushnumber(L, 0);
        lua_rawget(L, index > 0 || index <= LUA_REGISTRYINDEX ? index : index - 1);
        Holder* holder = static_cast<Holder*>(lua_touserdata(L, -1));
        const bool ours = lua_type(L, -1) == LUA_TUSERDATA && lua_objlen(L, -1) == sizeof(Holder) &&
                          holder->tag == Tag();
        lua_pop(L, 1);
        return ours ? holder->object : nullptr;
    }

    // The C function behind every method entry.
    static int function_dispatch(lua_State* L)
    {
        const lua_Number n = lua_tonumber(L, lua_upvalueindex(1));
        if (!(n >= 0 && n < FunctionCount()))
            return luaL_error(L, "%s: not a method of the class", T::className);
        const int index = static_cast<int>(n);
        T* obj = check(L, 1);
        if (obj == nullptr)
            return luaL_error(L,
                              "%s: a method was called without its object (use "
                              "object:method(...)) or on an object that is gone",
                              T::className);
        return (obj->*(T::Functions[index].mfunc))(L);
    }

    // "__index": a key the object table lacks. nil unless it names a
    // property.
    static int property_getter(lua_State* L)
    {
        const int property = PropertyIndex(L);
        if (property < 0)
        {
            lua_pushnil(L);
            return 1;
        }
        T* obj = check(L, 1);
        if (obj == nullptr)
            return luaL_error(L, "%s: property read on an object that is gone", T::className);
        return (obj->*(T::Properties[property].getter))(L);
    }

    // "__newindex": an assignment to a key the object table lacks. A
    // property's setter gets the value; any other key is stored in the
    // object table itself.
    static int property_setter(lua_State* L)
    {
        const int property = PropertyIndex(L);
        if (property >= 0)
        {
            T* obj = check(L, 1);
            if (obj == nullptr)
                return luaL_error(L, "%s: property set on an object that is gone", T::className);
            lua_pushvalue(L, 3);
            return (obj->*(T::Properties[property].setter))(L);
        }
        if (!lua_istable(L, 1))
            return luaL_error(L, "%s: values are kept in the object table only", T::className);
        lua_settop(L, 3);
        lua_rawset(L, 1);
        return 0;
    }

    // "__gc": deletes an object that belongs to the interpreter. The pointer
    // is cleared, so that a script calling "__gc" itself cannot reach the
    // object twice.
    static int gc_obj(lua_State* L)
    {
        Holder* holder = static_cast<Holder*>(luaL_checkudata(L, 1, T::className));
        T* obj = holder->object;
        if (obj != nullptr && !obj->m_bExisting)
        {
            std::printf("Cleaning up a %s.\n", T::className);
            std::fflush(stdout);
            holder->object = nullptr;
            delete obj;
        }
        return 0;
    }

private:
    // The userdata under key 0: the object and the class it was made for.
    struct Holder
    {
        T* object;
        const void* tag;
    };

    static const void* Tag() { return &T::Functions; }

    static int FunctionCount()
    {
        static const int count = []
        {
            int n = 0;
            while (T::Functions[n].name != nullptr)
                n++;
            return n;
        }();
        return count;
    }

    // Pushes the class metatable, made with its three handlers when missing.
    static void PushMetatable(lua_State* L)
    {
        if (luaL_newmetatable(L, T::className) == 0)
            return;
        lua_pushcfunction(L, &zeLuna<T>::gc_obj);
        lua_setfield(L, -2, "__gc");
        lua_pushcfunction(L, &zeLuna<T>::property_getter);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, &zeLuna<T>::property_setter);
        lua_setfield(L, -2, "__newindex");
    }

    // Pushes a new object table and, above it, its userdata (no object yet).
    static Holder* NewHolder(lua_State* L)
    {
        lua_newtable(L);
        Holder* holder = static_cast<Holder*>(lua_newuserdata(L, sizeof(Holder)));
        holder->object = nullptr;
        holder->tag = Tag();
        return holder;
    }

    // With the object table and its userdata on top: gives both the class
    // metatable (none for a class never registered), stores the userdata
    // under key 0, records the properties and adds the methods. Leaves the
    // object table on top.
    static void FinishTable(lua_State* L)
    {
        const int table = lua_gettop(L) - 1;
        luaL_getmetatable(L, T::className);
        const bool registered = lua_istable(L, -1);
        lua_setmetatable(L, -2);
        lua_pushnumber(L, 0);
        lua_insert(L, -2);
        lua_rawset(L, table);
        if (registered)
        {
            luaL_getmetatable(L, T::className);
            lua_setmetatable(L, table);
            luaL_getmetatable(L, T::className);
            for (int i = 0; T::Properties[i].name != nullptr; i++)
            {
                lua_pushstring(L, T::Properties[i].name);
                lua_pushnumber(L, i);
                lua_rawset(L, -3);
            }
            lua_pop(L, 1);
        }
        for (int i = 0; T::Functions[i].name != nullptr; i++)
        {
            lua_pushstring(L, T::Functions[i].name);
            lua_pushnumber(L, i);
            lua_pushcclosure(L, &zeLuna<T>::function_dispatch, 1);
            lua_rawset(L, table);
        }
    }

    // The property index that the key (stack index 2) names in the metatable
    // of argument 1; -1 when it names none.
    static int PropertyIndex(lua_State* L)
    {
        if (lua_getmetatable(L, 1) == 0)
            return -1;
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        int property = -1;
        if (lua_type(L, -1) == LUA_TNUMBER)
        {
            const lua_Number n = lua_tonumber(L, -1);
            int count = 0;
            while (T::Properties[count].name != nullptr)
                count++;
            if (n >= 0 && n < count)
                property = static_cast<int>(n);
        }
        lua_pop(L, 2);
        return property;
    }
};
