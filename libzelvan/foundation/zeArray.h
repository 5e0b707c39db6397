// The dynamic-array family: growable arrays of one element type whose storage
// always holds exactly as many elements as they count, with one fallback
// element that stands in for every out-of-range position.
//
// How to declare an array class
// -----------------------------
//   ZE_ARRAY(zeFooArray, zeFoo)
//       declares the class zeFooArray holding zeFoo elements. Every element of
//       new storage and the fallback element are built as zeFoo(): objects are
//       default-constructed, pointers start null and plain numbers start 0.
//
//   ZE_ARRAY_ARGS(zeFooArray, zeFoo, (arg1, arg2))
//       the same for element types built with arguments: every element and
//       the fallback element are built as zeFoo(arg1, arg2).
//
// Both macros may be used at namespace scope in any header or source file; the
// type argument may be a template instance without commas (zeVector3<float>);
// use a typedef for a type whose name holds a comma.
//
// The generated class derives from zeArrayT<Type, Maker> and only adds its own
// name (constructors and assignment returning the named class). Everything is
// inline, so arrays may be created in one module and filled, copied or
// destroyed in another.
//
// Rules shared by every array:
//   - positions are signed 32-bit; a position i is valid when 0 <= i < Count;
//   - Get/GetRef/Item/operator[] answer the fallback element for any other
//     position; Set/Insert/Remove do nothing there; nothing is ever logged;
//   - Insert only inserts before an existing element (appending is Add's job);
//   - assignment and Copy never touch the target's fallback element; Init and
//     writes through a reference to the fallback element do;
//   - an array of pointers never owns what its pointers point to;
//   - assigning or copying an array from itself keeps it as it is (a ranged
//     Copy from itself keeps that range);
//   - the ranged Copy clamps its positions to the source's range.
//
// Elements that stay when storage is renewed are moved (copy-assigned when the
// type has no move assignment); a value being stored is copied first, so it may
// be an element of the array itself.
//
// zeDynamicArray<T> is the template form with three differences: assignment
// (and the copy constructor) also copies the source's fallback element, the
// whole Copy is Copy(src, 0, src.Count() - 1), and the ranged Copy reads every
// position through the source's operator[], so positions outside the source
// contribute copies of the source's fallback element.
#ifndef ZE_FOUNDATION_ZEARRAY_H
#define ZE_FOUNDATION_ZEARRAY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

// Builds elements of T with T(): default construction for objects, null for
// pointers, 0 for numbers.
template <typename T>
struct zeArrayDefaultMaker
{
    static T Make() { return T(); }
};

template <typename T, typename Maker = zeArrayDefaultMaker<T>>
class zeArrayT
{
public:
    typedef T ElementType;

    zeArrayT() : m_pElements(nullptr), m_nCount(0), m_Fallback(Maker::Make()) {}

    explicit zeArrayT(int n) : m_pElements(nullptr), m_nCount(0), m_Fallback(Maker::Make())
    {
        if (n >= 1)
        {
            m_pElements = Allocate(static_cast<uint32_t>(n));
            m_nCount = static_cast<uint32_t>(n);
        }
    }

    zeArrayT(const zeArrayT& src) : m_pElements(nullptr), m_nCount(0), m_Fallback(Maker::Make())
    {
        Copy(src);
    }

    zeArrayT& operator=(const zeArrayT& src)
    {
        Copy(src);
        return *this;
    }

    virtual ~zeArrayT() { Release(m_pElements, m_nCount); }

    // The fallback element becomes value; the array then holds n copies of it
    // (n >= 1) or nothing. True when the array holds elements.
    bool Init(int n, T value)
    {
        m_Fallback = value;
        if (m_nCount != 0)
            Empty();
        if (n >= 1)
        {
            T* fresh = Allocate(static_cast<uint32_t>(n));
            for (int i = 0; i < n; i++)
                fresh[i] = value;
            m_pElements = fresh;
            m_nCount = static_cast<uint32_t>(n);
        }
        return m_pElements != nullptr;
    }

    bool Finish()
    {
        Empty();
        return true;
    }

    void Empty()
    {
        T* old = m_pElements;
        uint32_t oldCount = m_nCount;
        m_pElements = nullptr;
        m_nCount = 0;
        Release(old, oldCount);
    }

    void Set(int i, const T& value)
    {
        if (IsValid(i))
            m_pElements[i] = value;
    }

    // Inserts value before element i; nothing when i is not an element.
    void Insert(int i, const T& value)
    {
        if (!IsValid(i))
            return;
        T* fresh = Allocate(m_nCount + 1);
        uint32_t pos = static_cast<uint32_t>(i);
        fresh[pos] = value;
        for (uint32_t k = 0; k < pos; k++)
            fresh[k] = std::move(m_pElements[k]);
        for (uint32_t k = pos; k < m_nCount; k++)
            fresh[k + 1] = std::move(m_pElements[k]);
        Install(fresh, m_nCount + 1);
    }

    const T& Get(int i) const { return IsValid(i) ? m_pElements[i] : m_Fallback; }
    T& GetRef(int i) { return IsValid(i) ? m_pElements[i] : m_Fallback; }
    T& Item(int i) { return GetRef(i); }
    T& operator[](int i) { return GetRef(i); }
    const T& operator[](int i) const { return Get(i); }

    unsigned int Count() const { return m_nCount; }

    void Add(const T& value)
    {
        T* fresh = Allocate(m_nCount + 1);
        fresh[m_nCount] = value;
        for (uint32_t k = 0; k < m_nCount; k++)
            fresh[k] = std::move(m_pElements[k]);
        Install(fresh, m_nCount + 1);
    }

    void Remove(int i)
    {
        if (!IsValid(i))
            return;
        if (m_nCount == 1)
        {
            Install(nullptr, 0);
            return;
        }
        T* fresh = Allocate(m_nCount - 1);
        uint32_t pos = static_cast<uint32_t>(i);
        uint32_t out = 0;
        for (uint32_t k = 0; k < m_nCount; k++)
            if (k != pos)
                fresh[out++] = std::move(m_pElements[k]);
        Install(fresh, m_nCount - 1);
    }

    // The array becomes a copy of src's elements; its fallback element stays.
    void Copy(const zeArrayT& src)
    {
        if (&src == this)
            return;
        CopyRange(src, 0, static_cast<int64_t>(src.m_nCount) - 1);
    }

    // The array becomes copies of src's elements first to last inclusive.
    // Positions are clamped to src's range; first > last gives an empty array.
    void Copy(const zeArrayT& src, int first, int last) { CopyRange(src, first, last); }

protected:
    bool IsValid(int i) const
    {
        return m_pElements != nullptr && i >= 0 && static_cast<uint32_t>(i) < m_nCount;
    }

    // Storage of n elements, each built by the maker.
    static T* Allocate(uint32_t n)
    {
        std::allocator<T> alloc;
        T* block = alloc.allocate(n);
        uint32_t built = 0;
        try
        {
            for (; built < n; built++)
                ::new (static_cast<void*>(block + built)) T(Maker::Make());
        }
        catch (...)
        {
            while (built > 0)
                block[--built].~T();
            alloc.deallocate(block, n);
            throw;
        }
        return block;
    }

    static void Release(T* block, uint32_t n)
    {
        if (block == nullptr)
            return;
        for (uint32_t k = 0; k < n; k++)
            block[k].~T();
        std::allocator<T>().deallocate(block, n);
    }

    // Puts fresh storage in place and releases the old one (after the copy,
    // so values taken from the array itself stay valid while they are read).
    void Install(T* fresh, uint32_t count)
    {
        T* old = m_pElements;
        uint32_t oldCount = m_nCount;
        m_pElements = fresh;
        m_nCount = count;
        Release(old, oldCount);
    }

    void CopyRange(const zeArrayT& src, int64_t first, int64_t last)
    {
        if (first < 0)
            first = 0;
        if (last > static_cast<int64_t>(src.m_nCount) - 1)
            last = static_cast<int64_t>(src.m_nCount) - 1;
        if (src.m_pElements == nullptr || first > last)
        {
            Empty();
            return;
        }
        uint32_t n = static_cast<uint32_t>(last - first + 1);
        T* fresh = Allocate(n);
        for (uint32_t k = 0; k < n; k++)
            fresh[k] = src.m_pElements[first + k];
        Install(fresh, n);
    }

    T* m_pElements;
    uint32_t m_nCount;
    T m_Fallback;
};

// The template form of the family (see the top of this file for how it
// differs from the named classes).
template <typename T>
class zeDynamicArray : public zeArrayT<T>
{
    typedef zeArrayT<T> Base;

public:
    zeDynamicArray() {}
    explicit zeDynamicArray(int n) : Base(n) {}
    zeDynamicArray(const zeDynamicArray& src) : Base() { Assign(src); }

    zeDynamicArray& operator=(const zeDynamicArray& src)
    {
        if (&src != this)
            Assign(src);
        return *this;
    }

    virtual ~zeDynamicArray() {}

    void Copy(const zeDynamicArray& src)
    {
        if (&src == this)
            return;
        Copy(src, 0, static_cast<int>(src.Count()) - 1);
    }

    // Positions outside src's range contribute copies of src's fallback.
    void Copy(const zeDynamicArray& src, int first, int last)
    {
        if (first > last)
        {
            this->Empty();
            return;
        }
        uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(last) - first + 1);
        T* fresh = Base::Allocate(n);
        for (uint32_t k = 0; k < n; k++)
            fresh[k] = src.Get(static_cast<int>(first + static_cast<int64_t>(k)));
        this->Install(fresh, n);
    }

private:
    void Assign(const zeDynamicArray& src)
    {
        this->Empty();
        T fallback = src.m_Fallback;
        this->Init(static_cast<int>(src.Count()), fallback);
        for (uint32_t k = 0; k < src.m_nCount; k++)
            this->m_pElements[k] = src.m_pElements[k];
    }
};

// Declares the array class Name of Type elements built as Type().
#define ZE_ARRAY(Name, Type)                                                                       \
    class Name : public zeArrayT<Type>                                                             \
    {                                                                                              \
    public:                                                                                        \
        Name() {}                                                                                  \
        explicit Name(int n) : zeArrayT<Type>(n) {}                                                \
        Name(const Name& src) : zeArrayT<Type>(src) {}                                             \
        Name& operator=(const Name& src)                                                           \
        {                                                                                          \
            zeArrayT<Type>::operator=(src);                                                        \
            return *this;                                                                          \
        }                                                                                          \
        virtual ~Name() {}                                                                         \
    }

// Declares the array class Name of Type elements built as Type Args, where
// Args is a parenthesised argument list, e.g. (nullptr, 0, 0).
#define ZE_ARRAY_ARGS(Name, Type, Args)                                                            \
    struct Name##_ElementMaker                                                                     \
    {                                                                                              \
        static Type Make() { return Type Args; }                                                   \
    };                                                                                             \
    class Name : public zeArrayT<Type, Name##_ElementMaker>                                        \
    {                                                                                              \
        typedef zeArrayT<Type, Name##_ElementMaker> Base;                                          \
                                                                                                   \
    public:                                                                                        \
        Name() {}                                                                                  \
        explicit Name(int n) : Base(n) {}                                                          \
        Name(const Name& src) : Base(src) {}                                                       \
        Name& operator=(const Name& src)                                                           \
        {                                                                                          \
            Base::operator=(src);                                                                  \
            return *this;                                                                          \
        }                                                                                          \
        virtual ~Name() {}                                                                         \
    }

#endif
