// The dynamic-array family: growable arrays of one element type, with one
// fallback element that stands in for every out-of-range position. The
// storage grows geometrically, so that filling an array with Add takes
// amortised constant time per element; only the Count elements are built.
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
// name (constructors and assignment returning the named class). Moving an
// array hands its storage over; a moved-from array is empty (after a move
// construction) or holds the target's former elements (after a move
// assignment), and neither changes a fallback element. Everything is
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
// Every element is built by the maker and then assigned. Elements that stay
// when storage is renewed, or that shift for Insert and Remove, are moved
// (copy-assigned when the type has no move assignment); a value being stored
// is copied before anything moves, so it may be an element of the array
// itself. Init, Copy, assignment and the sized constructor obtain storage of
// exactly the size they fill; Empty and removing the last element release it.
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

    zeArrayT() : m_pElements(nullptr), m_nCount(0), m_nCapacity(0), m_Fallback(Maker::Make()) {}

    explicit zeArrayT(int n)
        : m_pElements(nullptr), m_nCount(0), m_nCapacity(0), m_Fallback(Maker::Make())
    {
        if (n >= 1)
        {
            m_pElements = Allocate(static_cast<uint32_t>(n));
            m_nCount = static_cast<uint32_t>(n);
            m_nCapacity = m_nCount;
        }
    }

    zeArrayT(const zeArrayT& src)
        : m_pElements(nullptr), m_nCount(0), m_nCapacity(0), m_Fallback(Maker::Make())
    {
        Copy(src);
    }

    // Takes src's elements; src is left empty and keeps its fallback element,
    // and this array's fallback element is built as the copy constructor's.
    zeArrayT(zeArrayT&& src)
        : m_pElements(src.m_pElements), m_nCount(src.m_nCount), m_nCapacity(src.m_nCapacity),
          m_Fallback(Maker::Make())
    {
        src.m_pElements = nullptr;
        src.m_nCount = 0;
        src.m_nCapacity = 0;
    }

    zeArrayT& operator=(const zeArrayT& src)
    {
        Copy(src);
        return *this;
    }

    // Takes src's elements (the fallback elements stay where they are); src
    // is left with this array's former elements.
    zeArrayT& operator=(zeArrayT&& src) noexcept
    {
        std::swap(m_pElements, src.m_pElements);
        std::swap(m_nCount, src.m_nCount);
        std::swap(m_nCapacity, src.m_nCapacity);
        return *this;
    }

    virtual ~zeArrayT() { Release(m_pElements, m_nCount, m_nCapacity); }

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
            m_nCapacity = m_nCount;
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
        uint32_t oldCapacity = m_nCapacity;
        m_pElements = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
        Release(old, oldCount, oldCapacity);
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
        // A copy first: value may live in (or inside) an element that moves.
        T copy(Maker::Make());
        copy = value;
        uint32_t pos = static_cast<uint32_t>(i);
        if (m_nCount == m_nCapacity)
        {
            uint32_t capacity = Grown(m_nCount + 1);
            T* fresh = Raw(capacity);
            ::new (static_cast<void*>(fresh + pos)) T(Maker::Make());
            fresh[pos] = std::move(copy);
            Relocate(m_pElements, 0, pos, fresh, 0);
            Relocate(m_pElements, pos, m_nCount, fresh, pos + 1);
            Replace(fresh, m_nCount + 1, capacity);
            return;
        }
        ::new (static_cast<void*>(m_pElements + m_nCount)) T(Maker::Make());
        m_nCount++;
        for (uint32_t k = m_nCount - 1; k > pos; k--)
            m_pElements[k] = std::move(m_pElements[k - 1]);
        m_pElements[pos] = std::move(copy);
    }

    const T& Get(int i) const { return IsValid(i) ? m_pElements[i] : m_Fallback; }
    T& GetRef(int i) { return IsValid(i) ? m_pElements[i] : m_Fallback; }
    T& Item(int i) { return GetRef(i); }
    T& operator[](int i) { return GetRef(i); }
    const T& operator[](int i) const { return Get(i); }

    unsigned int Count() const { return m_nCount; }

    // Appends a copy of value, in amortised constant time: the storage grows
    // geometrically and the elements that stay are moved, not copied.
    void Add(const T& value)
    {
        if (m_nCount < m_nCapacity)
        {
            // Nothing moves: value stays valid even when it is an element.
            T* slot = ::new (static_cast<void*>(m_pElements + m_nCount)) T(Maker::Make());
            m_nCount++;
            *slot = value;
            return;
        }
        uint32_t capacity = Grown(m_nCount + 1);
        T* fresh = Raw(capacity);
        // The value is copied while the old storage still holds it; when that
        // fails the array is as it was.
        T* slot = ::new (static_cast<void*>(fresh + m_nCount)) T(Maker::Make());
        try
        {
            *slot = value;
        }
        catch (...)
        {
            slot->~T();
            std::allocator<T>().deallocate(fresh, capacity);
            throw;
        }
        Relocate(m_pElements, 0, m_nCount, fresh, 0);
        Replace(fresh, m_nCount + 1, capacity);
    }

    void Remove(int i)
    {
        if (!IsValid(i))
            return;
        if (m_nCount == 1)
        {
            Empty();
            return;
        }
        for (uint32_t k = static_cast<uint32_t>(i); k + 1 < m_nCount; k++)
            m_pElements[k] = std::move(m_pElements[k + 1]);
        m_nCount--;
        m_pElements[m_nCount].~T();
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

    // The capacity for at least `needed` elements: twice the current one.
    uint32_t Grown(uint32_t needed) const
    {
        uint64_t capacity = static_cast<uint64_t>(m_nCapacity) * 2;
        if (capacity < needed)
            capacity = needed;
        if (capacity > UINT32_MAX)
            capacity = UINT32_MAX;
        return static_cast<uint32_t>(capacity);
    }

    // Storage for n elements, none of them built yet.
    static T* Raw(uint32_t n) { return std::allocator<T>().allocate(n); }

    // Storage of n elements, each built by the maker.
    static T* Allocate(uint32_t n)
    {
        T* block = Raw(n);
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
            std::allocator<T>().deallocate(block, n);
            throw;
        }
        return block;
    }

    // Moves elements first to end - 1 of from into unbuilt storage at to + at;
    // the elements left behind are destroyed.
    static void Relocate(T* from, uint32_t first, uint32_t end, T* to, uint32_t at)
    {
        for (uint32_t k = first; k < end; k++)
        {
            T* slot = ::new (static_cast<void*>(to + at + (k - first))) T(Maker::Make());
            *slot = std::move(from[k]);
            from[k].~T();
        }
    }

    // Destroys the first n elements of a block of `capacity` and releases it.
    static void Release(T* block, uint32_t n, uint32_t capacity)
    {
        if (block == nullptr)
            return;
        for (uint32_t k = 0; k < n; k++)
            block[k].~T();
        std::allocator<T>().deallocate(block, capacity);
    }

    // Puts fresh storage of count built elements in place and releases the old
    // one (after the copy, so values taken from the array itself stay valid
    // while they are read).
    void Install(T* fresh, uint32_t count)
    {
        T* old = m_pElements;
        uint32_t oldCount = m_nCount;
        uint32_t oldCapacity = m_nCapacity;
        m_pElements = fresh;
        m_nCount = count;
        m_nCapacity = count;
        Release(old, oldCount, oldCapacity);
    }

    // As Install, after the old elements have been moved out (and destroyed).
    void Replace(T* fresh, uint32_t count, uint32_t capacity)
    {
        if (m_pElements != nullptr)
            std::allocator<T>().deallocate(m_pElements, m_nCapacity);
        m_pElements = fresh;
        m_nCount = count;
        m_nCapacity = capacity;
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
    uint32_t m_nCapacity;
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

// The array class Name of Type elements built as Type(), its destructor
// declared as Destructor.
#define ZE_ARRAY_CLASS(Name, Type, Destructor)                                                     \
    class Name : public zeArrayT<Type>                                                             \
    {                                                                                              \
    public:                                                                                        \
        Name() {}                                                                                  \
        explicit Name(int n) : zeArrayT<Type>(n) {}                                                \
        Name(const Name& src) : zeArrayT<Type>(src) {}                                             \
        Name(Name&& src) : zeArrayT<Type>(std::move(src)) {}                                       \
        Name& operator=(const Name& src)                                                           \
        {                                                                                          \
            zeArrayT<Type>::operator=(src);                                                        \
            return *this;                                                                          \
        }                                                                                          \
        Name& operator=(Name&& src) noexcept                                                       \
        {                                                                                          \
            zeArrayT<Type>::operator=(std::move(src));                                             \
            return *this;                                                                          \
        }                                                                                          \
        Destructor                                                                                 \
    }

// Declares the array class Name of Type elements built as Type().
#define ZE_ARRAY(Name, Type) ZE_ARRAY_CLASS(Name, Type, virtual ~Name(){})

// ZE_ARRAY whose destructor is defined out of line, in one source file of
// the core library (ZE_ARRAY_OUT_OF_LINE_DESTRUCTOR there): the class's
// virtual table then lives in the core library only, and an array that a
// plug-in built is deleted by the core library's code, even after the
// plug-in is unloaded. For the arrays that travel between plug-ins and the
// console.
#define ZE_ARRAY_CORE(Name, Type) ZE_ARRAY_CLASS(Name, Type, ~Name() override;)

#define ZE_ARRAY_OUT_OF_LINE_DESTRUCTOR(Name)                                                      \
    Name::~Name() {}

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
        Name(Name&& src) : Base(std::move(src)) {}                                                 \
        Name& operator=(const Name& src)                                                           \
        {                                                                                          \
            Base::operator=(src);                                                                  \
            return *this;                                                                          \
        }                                                                                          \
        Name& operator=(Name&& src) noexcept                                                       \
        {                                                                                          \
            Base::operator=(std::move(src));                                                       \
            return *this;                                                                          \
        }                                                                                          \
        virtual ~Name() {}                                                                         \
    }

#endif
