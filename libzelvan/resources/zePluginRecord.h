// The record of one loaded plug-in library, shared by the six plug-in kinds,
// and the creation and deletion steps that every kind's pair of free
// functions (zeNewEffect/zeDeleteEffect and their twins) runs.
//
// A record is made by the first creation call for its path and loads the
// library at once. It then is
//   - loaded with a factory: objects are made through it; when the deletion of
//     its last object succeeds the library's destroy export is called, the
//     library is released and the record leaves its list (and is deleted);
//   - loaded without a factory (no create export, or it gave null): it stays
//     in the list and every creation call for the path gives null;
//   - not loaded (the library could not be opened, logged once): it stays in
//     the list as a dead record, and creation calls for the path give null
//     without trying again and without logging again.
// Every record of a list has its own path; paths are compared without regard
// to case, and the first path built for a library is the one kept.
//
// One library may have records in several lists (two scenes, a scene and the
// console): they share the library's one factory, which is destroyed when
// the last of them unloads.
//
// Records and lists belong to the frame-loop thread; only the count of the
// records sharing each factory is locked.
#pragma once

#include <cstdint>

#include "foundation/zeAbstract.h"
#include "foundation/zeArray.h"
#include "foundation/zeText0.h"
#include "resources/zePluginLibrary.h"

// What tells one plug-in kind from another.
struct zePluginKind
{
    // The folder under the modules folder, with its slashes: "/effects/".
    const char* folder;
    // The names of the library's two exports.
    const char* createExport;
    const char* destroyExport;
    // The beginning of the line logged when the library cannot be opened.
    const char* loadFailurePrefix;
};

template <class FactoryT, class ProductT>
class zePluginRecord
{
public:
    typedef FactoryT Factory;
    typedef ProductT Product;
    typedef Factory* (*CreateFactoryFunction)();
    typedef void (*DestroyFactoryFunction)();

    // Empty, then loads the library at path.
    zePluginRecord(const zePluginKind& kind, zeText0 path)
        : m_Kind(kind), m_nObjects(0), m_pCreateFactory(nullptr), m_pDestroyFactory(nullptr),
          m_pFactory(nullptr), m_hLibrary(nullptr)
    {
        m_Objects.Init(0, nullptr);
        Load(path);
    }
    // Unloads a library that is still loaded.
    virtual ~zePluginRecord()
    {
        if (m_hLibrary != nullptr)
            Unload();
    }

    zePluginRecord(const zePluginRecord&) = delete;
    zePluginRecord& operator=(const zePluginRecord&) = delete;

    // Keeps the path as the record's name, loads the library, binds its two
    // exports and asks it for its factory. A library that cannot be opened
    // is logged as an error and nothing is bound.
    void Load(zeText0 path)
    {
        m_Name = path;
        m_hLibrary = zeLoadPlugin(path);
        if (m_hLibrary == nullptr)
        {
            zeAbstract::ZEDebug2->Error(zeText0(m_Kind.loadFailurePrefix) + path +
                                        " failed: " + zePluginLastError());
            return;
        }
        m_pCreateFactory = reinterpret_cast<CreateFactoryFunction>(
            zePluginSymbol(m_hLibrary, m_Kind.createExport));
        m_pDestroyFactory = reinterpret_cast<DestroyFactoryFunction>(
            zePluginSymbol(m_hLibrary, m_Kind.destroyExport));
        if (m_pCreateFactory != nullptr)
            m_pFactory = m_pCreateFactory();
        if (m_pFactory != nullptr)
            zePluginShareFactory(m_hLibrary);
    }

    // Lets the library delete its factory, unless the records of other lists
    // still make objects with it (the library's one factory serves every
    // record of the library), then releases this hold on the library.
    void Unload()
    {
        const bool lastUser = m_pFactory != nullptr ? zePluginReleaseFactory(m_hLibrary)
                                                    : !zePluginFactoryInUse(m_hLibrary);
        if (m_pDestroyFactory != nullptr && lastUser)
            m_pDestroyFactory();
        m_pFactory = nullptr;
        m_pCreateFactory = nullptr;
        m_pDestroyFactory = nullptr;
        zeUnloadPlugin(m_hLibrary);
    }

    // A new object from the library's factory, recorded here; null without a
    // factory or when the factory makes nothing.
    Product* Create()
    {
        if (m_pFactory == nullptr)
            return nullptr;
        Product* object = m_pFactory->Create();
        if (object == nullptr)
            return nullptr;
        m_Objects.Add(object);
        m_nObjects++;
        return object;
    }

    // Deletes the object through the factory when this record made it. True
    // when it did; the object no longer exists then.
    bool Destroy(Product* object)
    {
        if (m_pFactory == nullptr || object == nullptr)
            return false;
        for (int i = 0; i < static_cast<int>(m_Objects.Count()); i++)
        {
            if (m_Objects.Get(i) == object)
            {
                m_pFactory->Destroy(object);
                m_Objects.Remove(i);
                m_nObjects--;
                return true;
            }
        }
        return false;
    }

    // Whether this record made the object and it is alive (pointers are
    // compared; the object is not read).
    bool Holds(const Product* object) const
    {
        for (int i = 0; i < static_cast<int>(m_Objects.Count()); i++)
            if (m_Objects.Get(i) == object)
                return true;
        return false;
    }

    // The full path of the library, the key by which the record is found.
    zeText0 GetName() const { return m_Name; }
    int GetObjectCount() const { return m_nObjects; }
    bool IsLoaded() const { return m_hLibrary != nullptr; }
    Factory* GetFactory() const { return m_pFactory; }
    const zePluginKind& GetKind() const { return m_Kind; }

protected:
    const zePluginKind& m_Kind;
    zeArrayT<Product*> m_Objects;
    int32_t m_nObjects;
    CreateFactoryFunction m_pCreateFactory;
    DestroyFactoryFunction m_pDestroyFactory;
    Factory* m_pFactory;
    zeText0 m_Name;
    zePluginHandle m_hLibrary;
};

// The position of the first record of the list whose path equals path
// without regard to case; -1 when none.
template <class List>
int zeFindPluginRecord(List& list, const zeText0& path)
{
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
    {
        auto* record = list.Get(i);
        if (record != nullptr && zePluginSameName(record->GetName(), path))
            return i;
    }
    return -1;
}

// The creation steps of every kind. caller names the creation function in the
// log line of a refused name.
template <class Record, class List>
typename Record::Product* zeNewPluginObject(const zeText0& name, List& list, const char* caller)
{
    if (zePluginIsNil(name))
        return nullptr;
    if (!zePluginNameIsPlain(name))
    {
        zeAbstract::ZEDebug2->Error(zeText0(caller) +
                                    " > Refused plug-in name (not a plain file name): " + name);
        return nullptr;
    }
    const zeText0 path = zePluginPath(Record::Kind().folder, name);
    Record* record = nullptr;
    const int index = zeFindPluginRecord(list, path);
    if (index >= 0)
        record = list.Get(index);
    else
    {
        record = new Record(path);
        list.Add(record);
    }
    if (record->GetFactory() == nullptr)
        return nullptr;
    return record->Create();
}

// Whether a record of the list made the object and it is still alive. Only
// then may the object be read: an object deleted before is never touched.
template <class List, class Product>
bool zePluginObjectIsHeld(List& list, const Product* object)
{
    if (object == nullptr)
        return false;
    for (int i = 0; i < static_cast<int>(list.Count()); i++)
    {
        auto* record = list.Get(i);
        if (record != nullptr && record->Holds(object))
            return true;
    }
    return false;
}

// The deletion steps of every kind: the record is found again from the
// object's own name (its plug-in name), which the caller reads only after
// zePluginObjectIsHeld. After the record's last object the record is
// unloaded, taken out of the list and deleted.
template <class Record, class List>
bool zeDeletePluginObject(typename Record::Product* object, const zeText0& name, List& list)
{
    if (object == nullptr || name.Length() == 0 || !zePluginNameIsPlain(name))
        return false;
    const zeText0 path = zePluginPath(Record::Kind().folder, name);
    const int index = zeFindPluginRecord(list, path);
    if (index < 0)
        return false;
    Record* record = list.Get(index);
    const bool destroyed = record->Destroy(object);
    if (destroyed && record->GetObjectCount() == 0)
    {
        record->Unload();
        list.Remove(index);
        delete record;
    }
    return destroyed;
}

// Deletes every record of the list that holds no object (dead records and
// libraries without a factory) and takes it out of the list; records whose
// objects are still alive stay. Owners call it when they are done with their
// list. Returns the number of records left.
template <class List>
int zeReleasePluginRecords(List& list)
{
    int i = 0;
    while (i < static_cast<int>(list.Count()))
    {
        auto* record = list.Get(i);
        if (record == nullptr)
            list.Remove(i);
        else if (record->GetObjectCount() == 0)
        {
            list.Remove(i);
            delete record;
        }
        else
            i++;
    }
    return static_cast<int>(list.Count());
}
