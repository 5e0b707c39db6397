// What a plug-in library writes to be found by the loaders: its factory and
// its two exported functions, for one of the six kinds.
//
//   #include "resources/zePluginExport.h"
//   #include "resources/zeResourcePlugin.h"
//   class MyResource : public zeResource { ... };   // sets its name to the
//                                                   // library's file name
//   ZE_PLUGIN_FACTORY(Resource, MyResource)
//
// Kind is one of Effect, PreEffect, PostEffect, MasterEffect, IODevice and
// Resource. The macro defines the factory class and exports, with C linkage,
// Create<Kind>Factory (makes the library's one factory on its first call and
// returns the same one afterwards) and Destroy<Kind>Factory (deletes it).
// Plug-ins are built with hidden visibility, so these two are the library's
// only exports. Use the macro once per library, at namespace scope.
#pragma once

#define ZE_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// ZE_PLUGIN_FACTORY_CLASS names the factory class (FactoryClass) for a
// library whose factory has a name of its own; ZE_PLUGIN_FACTORY makes one.
#define ZE_PLUGIN_FACTORY_CLASS(Kind, FactoryClass, Class)                                         \
    class FactoryClass final : public ze##Kind##Factory                                            \
    {                                                                                              \
    public:                                                                                        \
        ze##Kind* Create() override { return new Class(); }                                        \
        void Destroy(ze##Kind* object) override { delete object; }                                 \
    };                                                                                             \
    namespace                                                                                      \
    {                                                                                              \
    ze##Kind##Factory* g_pPluginFactory = nullptr;                                                 \
    }                                                                                              \
    ZE_PLUGIN_EXPORT ze##Kind##Factory* Create##Kind##Factory()                                    \
    {                                                                                              \
        if (g_pPluginFactory == nullptr)                                                           \
            g_pPluginFactory = new FactoryClass();                                                 \
        return g_pPluginFactory;                                                                   \
    }                                                                                              \
    ZE_PLUGIN_EXPORT void Destroy##Kind##Factory()                                                 \
    {                                                                                              \
        delete g_pPluginFactory;                                                                   \
        g_pPluginFactory = nullptr;                                                                \
    }

#define ZE_PLUGIN_FACTORY(Kind, Class) ZE_PLUGIN_FACTORY_CLASS(Kind, Class##_PluginFactory, Class)
