// Connectors, inlets, outlets and connections.
#include <gtest/gtest.h>

#include "config/zeParam.h"
#include "config/zeParamDefinition.h"
#include "config/zeValue.h"
#include "objects/zeConnector.h"

namespace
{

// The value arrives as const, so AddValue is handed a modifiable local copy and the caller's value
// stays as it was.
zeParam MakeParam(const char* name, zeParamType type, const zeValue& value)
{
    zeParamDefinition definition(name, type);
    zeParam param(definition);
    zeValue copy = value;
    param.AddValue(copy);
    return param;
}

} // namespace

TEST(Connector, TypeTextsGiveTheirDataTypes)
{
    // Both short names and full enumerator names are accepted, and case matters: "FLOAT" gives
    // ZE_DATA_NUMBER_FLOAT while "Float" gives ZE_DATA_UNDEFINED.
    struct Case
    {
        const char* text;
        zeDataType type;
    } cases[] = {
        {"DATA", ZE_DATA_POINTER},
        {"POINTER", ZE_DATA_POINTER},
        {"FLOAT", ZE_DATA_NUMBER_FLOAT},
        {"Float", ZE_DATA_UNDEFINED},
        {"VECTOR3F", ZE_DATA_VECTOR3F},
        {"VECTOR2I", ZE_DATA_VECTOR2I},
        {"IMAGE", ZE_DATA_IMAGESAMPLE},
        {"MESSAGES", ZE_DATA_MESSAGES},
        {"TEXT", ZE_DATA_TEXT},
        {"ZE_DATA_NUMBER_DOUBLE", ZE_DATA_NUMBER_DOUBLE},
        {"ZE_DATA_FUNCTION", ZE_DATA_FUNCTION},
        {"", ZE_DATA_UNDEFINED},
    };
    for (const Case& c : cases)
    {
        zeInlet inlet;
        // Init returns true even for the unknown and empty texts, so a caller has to look at
        // GetType for ZE_DATA_UNDEFINED to notice a bad type text.
        EXPECT_TRUE(inlet.Init(zeText0("in"), 3, zeText0(c.text)));
        EXPECT_EQ(inlet.GetType(), c.type) << c.text;
        EXPECT_EQ(inlet.GetConnectorId(), 3);
        EXPECT_EQ(inlet.GetConnectorLabelName(), zeText0("in"));
    }
    zeOutlet outlet;
    // This Init takes a parameter type and maps it to a data type. No zeParam object is bound,
    // which is why IsParameterDependent stays false below.
    outlet.Init(zeText0("o"), 0, ZE_PARAM_COLOR);
    EXPECT_EQ(outlet.GetType(), ZE_DATA_VECTOR4F);
    outlet.Init(zeText0("o"), 0, ZE_PARAM_FILE);
    EXPECT_EQ(outlet.GetType(), ZE_DATA_NUMBER);
    EXPECT_FALSE(outlet.IsParameterDependent());
}

TEST(Connector, BindingToParameters)
{
    // A NUM parameter seeds the datum from its current value.
    zeParam half = MakeParam("speed", ZE_PARAM_NUM, zeValue(zeText0("0.5"), ZE_VALUE_FLOAT));
    zeConnector seeded;
    seeded.Init(zeText0("speed"), 0, &half);
    EXPECT_EQ(seeded.GetType(), ZE_DATA_NUMBER_FLOAT);
    EXPECT_FLOAT_EQ(seeded.GetInternalData()->Float(), 0.5f);

    // The parameter is again NUM, but its value is text that is no number, so the connector's type
    // comes out as ZE_DATA_NUMBER_LONG instead of following a float value as above.
    zeParam text = MakeParam("speed", ZE_PARAM_NUM, zeValue(zeText0("abc"), ZE_VALUE_TXT));
    zeConnector unseeded;
    unseeded.Init(zeText0("speed"), 0, &text);
    EXPECT_EQ(unseeded.GetType(), ZE_DATA_NUMBER_LONG);

    // GetData follows the parameter whatever the own datum holds.
    zeData own(3.0);
    // SetData keeps the pointer itself. From here GetType and GetInternalData answer from own, a
    // double, while GetData still returns the parameter's datum.
    unseeded.SetData(&own);
    EXPECT_EQ(unseeded.GetData(), &text.GetData());
    EXPECT_EQ(unseeded.GetType(), ZE_DATA_NUMBER_DOUBLE);
    EXPECT_EQ(unseeded.GetInternalData(), &own);
}

TEST(Connector, OnlyAnInletMarksItsParametersExternalDatumFresh)
{
    zeParam param = MakeParam("speed", ZE_PARAM_NUM, zeValue(zeText0("7"), ZE_VALUE_NUM));
    zeInlet inlet;
    inlet.Init(zeText0("speed"), 0, &param);
    // Binding an inlet registers its internal datum with the parameter, so a value written there
    // can reach the parameter without a copy.
    ASSERT_EQ(param.GetExternData(), inlet.GetInternalData());

    // An outlet carrying the same parameter never overrides it.
    zeOutlet outlet;
    outlet.Init(zeText0("speed"), 0, &param);
    outlet.Update(true);
    outlet.Update(false);
    EXPECT_FALSE(param.IsExternDataUpdated());
    EXPECT_EQ(param.GetData().Long(), 7);

    // Writing the datum comes first, then Update(true) marks it fresh. Only then does the
    // parameter answer 42 in place of its own 7, and the outlet, which reads through the same
    // parameter, gives 42 too.
    inlet.GetInternalData()->SetLong(42);
    inlet.Update(true);
    EXPECT_TRUE(param.IsExternDataUpdated());
    EXPECT_EQ(param.GetData().Long(), 42);
    EXPECT_EQ(outlet.GetData()->Long(), 42);

    // A fresh datum stays the parameter's external datum.
    inlet.NewData();
    EXPECT_EQ(param.GetExternData(), inlet.GetInternalData());
    // The inlet was declared after param and is destroyed before it, so the parameter lets go of
    // the inlet's datum first.
    param.SetExternData(nullptr);
}

TEST(Connector, ConnectionsAndMessages)
{
    // Declared before the outlet, the inlets outlive it, so they still exist when its destructor
    // handles the remaining connection.
    zeInlet a, b, c;
    a.Init(zeText0("a"), 0, ZE_DATA_NUMBER);
    b.Init(zeText0("b"), 1, ZE_DATA_NUMBER);
    c.Init(zeText0("c"), 2, ZE_DATA_NUMBER);
    for (zeInlet* inlet : {&a, &b, &c})
    {
        inlet->SetZelvanId(7);
        inlet->SetZelvanLabelName("dst");
    }
    zeOutlet outlet;
    EXPECT_TRUE(outlet.Connect(&a));
    // A second connection to the same inlet is refused and adds nothing, hence the count of 3
    // below.
    EXPECT_FALSE(outlet.Connect(&a));
    EXPECT_TRUE(outlet.Connect(&b));
    EXPECT_TRUE(outlet.Connect(&c));
    ASSERT_EQ(outlet.GetConnections().Count(), 3u);
    EXPECT_EQ(outlet.GetConnections().Get(0)->GetDestinationZelvanLabelName(), zeText0("dst"));
    EXPECT_EQ(outlet.GetConnections().Get(0)->GetDestinationConnectorLabelName(), zeText0("a"));

    EXPECT_TRUE(outlet.Disconnect(&b));
    EXPECT_FALSE(outlet.Disconnect(&b));
    ASSERT_EQ(outlet.GetConnections().Count(), 2u);
    // Removing b closes the gap: c moves from index 2 to index 1 but keeps its connector id 2.
    EXPECT_EQ(outlet.GetConnections().Get(1)->GetDestinationConnectorId(), 2);

    // The first AddData opens a message and later calls append to it, so 1 to 4 share message 0.
    // AddMessage then adds a separate message 1.
    a.AddData(zeData(1));
    for (int i = 2; i <= 4; i++)
        a.AddData(zeData(i));
    zeDatas second;
    second.Add(zeData(5));
    a.AddMessage(second);
    ASSERT_EQ(a.GetMessages().Count(), 2u);
    EXPECT_EQ(a.GetMessages().Get(0).Count(), 4u);
    EXPECT_EQ(a.GetMessages().Get(0).Get(3).Int(), 4);

    // Connections left at destruction are the outlet's to delete (checked by
    // the leak checker of the sanitizer build).
    EXPECT_TRUE(outlet.Finish());
    EXPECT_EQ(outlet.GetConnections().Count(), 0u);
    // Finish has emptied the list, so c is connected again to leave the destructor one connection
    // to delete.
    outlet.Connect(&c);
}
