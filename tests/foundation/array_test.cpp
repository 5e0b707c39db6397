/*
 * Checks growable arrays: ready-made ones for numbers, flags, files and texts, others built here
 * with ZE_ARRAY and ZE_ARRAY_ARGS, and the zeDynamicArray template. Much turns on the fallback, an
 * extra element that an array keeps beside its contents and hands out for an index outside them.
 * Small element types count their live instances or assignments in static counters, which a test
 * resets before it relies on them. Contents are read out through Get and compared as plain
 * vectors.
 */
#include "foundation/zeArrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

std::vector<unsigned> Items(const zeIntArray& a)
{
    std::vector<unsigned> out;
    for (unsigned i = 0; i < a.Count(); i++)
        out.push_back(a.Get(static_cast<int>(i)));
    return out;
}

zeIntArray Abc()
{
    zeIntArray a;
    a.Add(1);
    a.Add(2);
    a.Add(3);
    return a;
}

// Counts live instances, to show which arrays own their elements.
struct Tracked
{
    // Shared by the tests that use this type, so each sets it to zero while no instance exists.
    static int live;
    int value;
    Tracked() : value(0) { live++; }
    // A copy is a new instance and its destructor will count down, so it must count up here;
    // assignment creates nothing and leaves the counter alone.
    Tracked(const Tracked& o) : value(o.value) { live++; }
    Tracked& operator=(const Tracked& o)
    {
        value = o.value;
        return *this;
    }
    ~Tracked() { live--; }
};
int Tracked::live = 0;

ZE_ARRAY(TrackedPtrs, Tracked*);
ZE_ARRAY(TrackedArray, Tracked);

// An element type built with arguments only.
struct Attr
{
    Attr(void* d, long a, long b) : data(d), a(a), b(b) {}
    void* data;
    long a;
    long b;
};
// The last argument is the constructor argument list for elements the array must make itself,
// since Attr has no default constructor.
ZE_ARRAY_ARGS(AttrArray, Attr, (nullptr, 0, 0));

TEST(Array, FallbackElement)
{
    zeIntArray empty;
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.Get(0), 0u);
    EXPECT_EQ(empty.Get(-1), 0u);

    zeIntArray a = Abc();
    // Init with size 0 empties the array yet still replaces the fallback, so a later read outside
    // the range gives 77.
    a.Init(0, 77);
    EXPECT_EQ(a.Count(), 0u);
    EXPECT_EQ(a.Get(-1), 77u);
    a = Abc();
    EXPECT_EQ(a.Get(3), 77u) << "assignment keeps the target's fallback";

    // An index outside the range yields a reference to the fallback itself, so this write changes
    // what later reads at 100 or -7 return, and no element is touched.
    a.GetRef(-1) = 5;
    EXPECT_EQ(a.Get(100), 5u);
    a.Item(3) = 6;
    EXPECT_EQ(a[-7], 6u);
    a[1] = 9;
    EXPECT_EQ(Items(a), (std::vector<unsigned>{1, 9, 3}));
}

TEST(Array, EditingTable)
{
    // Each row edits a fresh {1, 2, 3} whose fallback is 42. Insert, Remove and Set ignore an
    // index outside the elements, and Copy takes an inclusive range clipped to the source, so
    // Copy(-5,10) gives all three and Copy(2,1) none.
    struct
    {
        const char* name;
        std::function<void(zeIntArray&)> edit;
        std::vector<unsigned> expected;
    } const cases[] = {
        {"Insert(0)", [](zeIntArray& a) { a.Insert(0, 7); }, {7, 1, 2, 3}},
        {"Insert(1)", [](zeIntArray& a) { a.Insert(1, 7); }, {1, 7, 2, 3}},
        {"Insert(2)", [](zeIntArray& a) { a.Insert(2, 7); }, {1, 2, 7, 3}},
        {"Insert(3)", [](zeIntArray& a) { a.Insert(3, 7); }, {1, 2, 3}},
        {"Insert(-1)", [](zeIntArray& a) { a.Insert(-1, 7); }, {1, 2, 3}},
        {"Insert own", [](zeIntArray& a) { a.Insert(0, a.Get(2)); }, {3, 1, 2, 3}},
        {"Remove(0)", [](zeIntArray& a) { a.Remove(0); }, {2, 3}},
        {"Remove(1)", [](zeIntArray& a) { a.Remove(1); }, {1, 3}},
        {"Remove(2)", [](zeIntArray& a) { a.Remove(2); }, {1, 2}},
        {"Remove(3)", [](zeIntArray& a) { a.Remove(3); }, {1, 2, 3}},
        {"Remove(-1)", [](zeIntArray& a) { a.Remove(-1); }, {1, 2, 3}},
        {"Set(1)", [](zeIntArray& a) { a.Set(1, 7); }, {1, 7, 3}},
        {"Set(3)", [](zeIntArray& a) { a.Set(3, 7); }, {1, 2, 3}},
        {"Add own", [](zeIntArray& a) { a.Add(a.Get(0)); }, {1, 2, 3, 1}},
        {"Init(4)", [](zeIntArray& a) { EXPECT_TRUE(a.Init(4, 8)); }, {8, 8, 8, 8}},
        {"Init(0)", [](zeIntArray& a) { EXPECT_FALSE(a.Init(0, 8)); }, {}},
        {"Init(-1)", [](zeIntArray& a) { EXPECT_FALSE(a.Init(-1, 8)); }, {}},
        {"Finish", [](zeIntArray& a) { EXPECT_TRUE(a.Finish()); }, {}},
        {"Copy(1,2)", [](zeIntArray& a) { a.Copy(Abc(), 1, 2); }, {2, 3}},
        {"Copy(2,1)", [](zeIntArray& a) { a.Copy(Abc(), 2, 1); }, {}},
        {"Copy(-5,10)", [](zeIntArray& a) { a.Copy(Abc(), -5, 10); }, {1, 2, 3}},
        {"Copy(5,9)", [](zeIntArray& a) { a.Copy(Abc(), 5, 9); }, {}},
        {"Copy(-9,-5)", [](zeIntArray& a) { a.Copy(Abc(), -9, -5); }, {}},
        {"Copy empty", [](zeIntArray& a) { a.Copy(zeIntArray(), 0, 0); }, {}},
        {"Copy self", [](zeIntArray& a) { a.Copy(a); }, {1, 2, 3}},
        {"Copy self ranged", [](zeIntArray& a) { a.Copy(a, 1, 5); }, {2, 3}},
        {"assign self", [](zeIntArray& a) { a = *&a; }, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        zeIntArray a = Abc();
        // The order matters: Init sets the fallback but empties the array, and the assignment then
        // refills it without touching the fallback.
        a.Init(0, 42);
        a = Abc();
        c.edit(a);
        EXPECT_EQ(Items(a), c.expected) << c.name;
        // The row's name picks the expected fallback: one starting with "Init" must pass 8 as its
        // fill value, which becomes the fallback even for size 0 or -1. Other rows must leave 42
        // in place.
        EXPECT_EQ(a.Get(-1), std::string(c.name).rfind("Init", 0) == 0 ? 8u : 42u) << c.name;
    }

    zeIntArray one;
    // Index 0 equals the count here, and Insert accepts only the index of an existing element, so
    // an empty array stays empty.
    one.Insert(0, 5);
    EXPECT_EQ(one.Count(), 0u) << "Insert never appends";
    one.Add(5);
    one.Remove(0);
    EXPECT_EQ(one.Count(), 0u);
    EXPECT_EQ(one.Get(0), 0u);
}

TEST(Array, SizedConstructorAndPlainValues)
{
    zeIntArray ints(3);
    EXPECT_EQ(Items(ints), (std::vector<unsigned>{0, 0, 0}));
    EXPECT_EQ(zeIntArray(0).Count(), 0u);
    EXPECT_EQ(zeIntArray(-2).Count(), 0u);

    zeFileArray files(2);
    EXPECT_EQ(files.Get(0), nullptr);
    EXPECT_EQ(files.Get(5), nullptr);

    zeBoolArray flags;
    flags.Add(true);
    flags.Add(false);
    EXPECT_TRUE(flags.Get(0));
    EXPECT_FALSE(flags.Get(9));

    zeFloatArray floats;
    floats.Init(2, 1.5f);
    floats.Add(2.5f);
    // The source holds 1.5, 1.5, 2.5 with fallback 1.5; the copy gets the three elements but
    // starts with a fallback of 0, which index 3 shows.
    zeFloatArray copy(floats);
    EXPECT_FLOAT_EQ(copy.Get(2), 2.5f);
    EXPECT_FLOAT_EQ(copy.Get(3), 0.0f) << "the copy does not take the fallback";
}

TEST(Array, PointerArraysDoNotOwn)
{
    Tracked::live = 0;
    Tracked a, b;
    {
        TrackedPtrs ptrs;
        ptrs.Init(0, nullptr);
        ptrs.Add(&a);
        ptrs.Add(&b);
        TrackedPtrs copy(ptrs);
        EXPECT_EQ(copy.Get(0), &a);
        EXPECT_EQ(copy.Get(1), &b);
        copy.Remove(0);
        ptrs.Empty();
    }
    // Only a and b themselves are counted. Remove, Empty and the end of both arrays dropped the
    // pointers without deleting what they point to.
    EXPECT_EQ(Tracked::live, 2);
}

TEST(Array, ObjectArraysOwnAndCopy)
{
    Tracked::live = 0;
    {
        TrackedArray objects(3);
        EXPECT_EQ(Tracked::live, 4) << "three elements and the fallback";
        // Remove destroys one element, 4 to 3; Empty destroys the other two but keeps the
        // fallback, which goes only with the array.
        objects.Remove(1);
        EXPECT_EQ(Tracked::live, 3);
        objects.Empty();
        EXPECT_EQ(Tracked::live, 1);
    }
    EXPECT_EQ(Tracked::live, 0);

    zeTextArray texts;
    texts.Add("one");
    texts.Add("two");
    // The argument comes from the array being changed. The contents go from one, two to one, two,
    // one, then one, two, two, one after Insert, and back to one, two, one after Remove.
    texts.Add(texts.Get(0));
    texts.Insert(1, texts.Get(1));
    texts.Remove(1);
    zeTextArray copy;
    copy = texts;
    // Changes to the copy must not show in texts, so the strings have to be held separately.
    copy[0] = "changed";
    copy.GetRef(1) += "!";
    EXPECT_EQ(texts.Get(0), "one");
    EXPECT_EQ(texts.Get(1), "two");
    EXPECT_EQ(texts.Get(2), "one");
    EXPECT_EQ(copy.Get(0), "changed");
    EXPECT_EQ(copy.Get(1), "two!");
    EXPECT_EQ(copy.Get(5).Length(), 0u);

    AttrArray attrs(2);
    EXPECT_EQ(attrs.Get(1).data, nullptr);
    EXPECT_EQ(attrs.Get(1).a, 0);
    EXPECT_EQ(attrs.Get(-1).b, 0);
    int x = 0;
    attrs.Add(Attr(&x, 4, 5));
    AttrArray attrCopy(attrs);
    EXPECT_EQ(attrCopy.Get(2).data, &x);
    EXPECT_EQ(attrCopy.Get(2).b, 5);
}

// Counts the assignments of its elements, copies and moves apart.
struct Counted
{
    static int copies;
    static int moves;
    int value = 0;
    Counted() = default;
    Counted& operator=(const Counted& o)
    {
        value = o.value;
        copies++;
        return *this;
    }
    // Declaring this also deletes the implicit copy constructor, so an array can only
    // default-construct elements and assign to them, and the counters see each transfer of a
    // value.
    Counted& operator=(Counted&& o) noexcept
    {
        value = o.value;
        moves++;
        return *this;
    }
};
int Counted::copies = 0;
int Counted::moves = 0;
ZE_ARRAY(CountedArray, Counted);

TEST(Array, AddTakesAmortisedConstantTime)
{
    Counted::copies = Counted::moves = 0;
    CountedArray counted;
    Counted c;
    for (int i = 0; i < 1000; i++)
    {
        c.value = i;
        counted.Add(c);
    }
    ASSERT_EQ(counted.Count(), 1000u);
    EXPECT_EQ(Counted::copies, 1000) << "each value copied once";
    // Growth by doubling stays within this: 1 + 2 + 4 and so on up to 512 is 1023 moves. Growing
    // by one slot each time would need 0 + 1 up to 999, which is 499500.
    EXPECT_LE(Counted::moves, 2000) << "the elements that stay are moved a few times at most";
    bool inOrder = true;
    for (int i = 0; i < 1000; i++)
        inOrder = inOrder && counted.Get(i).value == i;
    EXPECT_TRUE(inOrder);

    // Values taken from the array itself, with and without room to grow.
    zeTextArray texts;
    for (const char* t : {"a", "b", "c", "d"})
        texts.Add(t);
    // Starting from a b c d, the two Adds give a b c d a a, the two Inserts a a b c d a a a, and
    // Remove(2) takes out the b. The value must survive even if its own array reallocates or
    // shifts elements meanwhile.
    texts.Add(texts.Get(0));
    texts.Add(texts.Get(4));
    texts.Insert(0, texts.Get(5));
    texts.Insert(6, texts.Get(1));
    texts.Remove(2);
    std::vector<std::string> got;
    for (unsigned i = 0; i < texts.Count(); i++)
        got.push_back(static_cast<char*>(texts.Get(static_cast<int>(i))));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "a", "c", "d", "a", "a", "a"}));
    EXPECT_EQ(texts.Get(7).Length(), 0u);

    // Removing keeps exactly the elements that stay alive.
    Tracked::live = 0;
    {
        TrackedArray objects;
        for (int i = 0; i < 5; i++)
            objects.Add(Tracked());
        // The temporaries passed to Add are already gone, so the exact 6 also means that spare
        // capacity holds no constructed elements.
        EXPECT_EQ(Tracked::live, 6) << "five elements and the fallback";
        objects.Remove(0);
        // Four elements remain after the first Remove, so index 3 is the last one; three elements
        // and the fallback are left.
        objects.Remove(3);
        EXPECT_EQ(Tracked::live, 4);
    }
    EXPECT_EQ(Tracked::live, 0);

    // Moving an array hands its storage over and leaves both fallbacks.
    zeIntArray source = Abc();
    source.Init(0, 5);
    source.Add(1);
    zeIntArray target(std::move(source));
    EXPECT_EQ(Items(target), (std::vector<unsigned>{1}));
    EXPECT_EQ(source.Count(), 0u);
    EXPECT_EQ(source.Get(0), 5u);
    zeIntArray assigned;
    assigned.Init(0, 9);
    assigned = Abc();
    // Move assignment swaps the contents: target ends up with the 1, 2, 3 that assigned held,
    // while assigned keeps its own fallback of 9.
    assigned = std::move(target);
    EXPECT_EQ(Items(assigned), (std::vector<unsigned>{1}));
    EXPECT_EQ(assigned.Get(3), 9u);
    EXPECT_EQ(Items(target), (std::vector<unsigned>{1, 2, 3}));
}

TEST(Array, DynamicArrayDifferences)
{
    // Unlike the arrays above, this template passes its fallback on when assigned or
    // copy-constructed.
    zeDynamicArray<int> src;
    src.Init(0, -1);
    src.Add(10);
    src.Add(20);

    zeDynamicArray<int> assigned;
    assigned.Init(0, 99);
    assigned = src;
    EXPECT_EQ(assigned.Count(), 2u);
    EXPECT_EQ(assigned.Get(1), 20);
    EXPECT_EQ(assigned.Get(5), -1) << "assignment copies the fallback";
    zeDynamicArray<int> constructed(src);
    EXPECT_EQ(constructed.Get(-3), -1);

    zeDynamicArray<int> ranged;
    ranged.Init(0, 7);
    // The range is inclusive and not clipped to the source: 0 to 3 asks for four elements, and the
    // two beyond the source's end are filled with its fallback, -1.
    ranged.Copy(src, 0, static_cast<int>(src.Count()) + 1);
    ASSERT_EQ(ranged.Count(), 4u);
    EXPECT_EQ(ranged.Get(0), 10);
    EXPECT_EQ(ranged.Get(1), 20);
    EXPECT_EQ(ranged.Get(2), -1);
    EXPECT_EQ(ranged.Get(3), -1);
    EXPECT_EQ(ranged.Get(4), 7) << "Copy keeps the target's fallback";

    ranged.Copy(src);
    EXPECT_EQ(ranged.Count(), 2u);
    ranged.Copy(ranged);
    ranged = ranged;
    EXPECT_EQ(ranged.Count(), 2u);
    EXPECT_EQ(ranged.Get(1), 20);
    ranged.Copy(src, 1, 0);
    EXPECT_EQ(ranged.Count(), 0u);
}

} // namespace
