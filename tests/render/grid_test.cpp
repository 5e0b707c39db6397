// The textured grid read from the "grid" parameter of real configuration
// files: points and steps of its layers, the grids it refuses, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/zeConfig.h"
#include "foundation/zeAbstract.h"
#include "render/zeTexturedGrid.h"
#include "ze_test_util.h"

namespace
{

std::vector<std::string> TakeLog()
{
    std::vector<std::string> lines;
    while (zeAbstract::ZEDebug2->Count() > 0)
        lines.push_back(static_cast<const char*>(zeAbstract::ZEDebug2->Pop()));
    return lines;
}

bool Logged(const std::vector<std::string>& lines, const std::string& needle)
{
    for (const std::string& line : lines)
        if (line.find(needle) != std::string::npos)
            return true;
    return false;
}

// A shader configuration whose second parameter is "grid" with the given
// values, each "a b" written as two sub-values (INT for the first value,
// FLOAT for the others).
using Values = std::vector<std::pair<std::string, std::string>>;

class GridConfig
{
public:
    explicit GridConfig(const Values& values)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                          "<ZECONFIG majorversion=\"0\" minorversion=\"0\">\n"
                          "<DEFINITION name=\"g\" class=\"zeShader\" />\n<CONFIGPARAMS>\n"
                          "<PARAM name=\"type\" type=\"NUM\"><VAL><D type=\"NUM\">0</D></VAL>"
                          "</PARAM>\n<PARAM name=\"grid\" type=\"NUM\">\n";
        for (size_t k = 0; k < values.size(); k++)
        {
            const char* type = k == 0 ? "INT" : "FLOAT";
            xml += std::string("<VAL><D type=\"") + type + "\">" + values[k].first +
                   "</D><D type=\"" + type + "\">" + values[k].second + "</D></VAL>\n";
        }
        xml += "</PARAM>\n</CONFIGPARAMS>\n</ZECONFIG>\n";
        zetest::WriteFile(m_dir / "grid.cfg", xml);
        loaded = config.LoadConfig(zeText0((m_dir / "grid.cfg").c_str())) == 0;
    }

    zetest::TempDir m_dir;
    zeConfig config;
    bool loaded = false;
};

void ExpectPoint(const zeTexturedGrid& grid, int layer, int i, int j, float x, float y)
{
    float px = -1.0f, py = -1.0f;
    grid.GetPoint(layer, i, j, px, py);
    EXPECT_FLOAT_EQ(px, x) << "layer " << layer << " point " << i << "," << j;
    EXPECT_FLOAT_EQ(py, y) << "layer " << layer << " point " << i << "," << j;
}

TEST(TexturedGrid, CellCountsAloneGiveAUnitGrid)
{
    GridConfig file(Values{{"4", "3"}});
    ASSERT_TRUE(file.loaded);
    zeTexturedGrid grid;
    ASSERT_TRUE(grid.Init(&file.config, 1));
    EXPECT_EQ(grid.GetWidth(), 5);
    EXPECT_EQ(grid.GetHeight(), 4);
    EXPECT_EQ(grid.GetLayers(), 1);
    EXPECT_FLOAT_EQ(grid.GetXStep(0), 0.25f);
    EXPECT_FLOAT_EQ(grid.GetYStep(0), 1.0f / 3.0f);
    ExpectPoint(grid, 0, 0, 0, 0.0f, 0.0f);
    ExpectPoint(grid, 0, 1, 2, 0.25f, 2.0f / 3.0f);
    ExpectPoint(grid, 0, 4, 3, 1.0f, 1.0f);
    // Layers beyond those in use (texture units) read layer 0.
    ExpectPoint(grid, 1, 4, 3, 1.0f, 1.0f);
    ExpectPoint(grid, 4, 2, 1, 0.5f, 1.0f / 3.0f);
    // The configuration's cursor was moved onto the grid parameter.
    EXPECT_EQ(file.config.GetCurrentParamIndex(), 1);
}

TEST(TexturedGrid, StepPairsGiveOneLayerEach)
{
    GridConfig file(Values{{"2", "2"}, {"0.5", "0.25"}, {"0.125", "2.0"}});
    ASSERT_TRUE(file.loaded);
    zeTexturedGrid grid;
    ASSERT_TRUE(grid.Init(&file.config, 1));
    EXPECT_EQ(grid.GetWidth(), 3);
    EXPECT_EQ(grid.GetHeight(), 3);
    EXPECT_EQ(grid.GetLayers(), 2);
    ExpectPoint(grid, 0, 2, 2, 1.0f, 0.5f);  // positions
    ExpectPoint(grid, 1, 2, 2, 0.25f, 4.0f); // texture unit 0
    ExpectPoint(grid, 2, 2, 2, 1.0f, 0.5f);  // unit 1: no layer of its own
    ExpectPoint(grid, -1, 2, 2, 1.0f, 0.5f); // a negative layer too

    // Assignment copies the layers in use; copy construction all five.
    zeTexturedGrid assigned;
    assigned.Set1QuadGrid();
    assigned = grid;
    zeTexturedGrid copied(grid);
    for (const zeTexturedGrid* g : {&assigned, &copied})
    {
        EXPECT_EQ(g->GetWidth(), 3);
        EXPECT_EQ(g->GetLayers(), 2);
        ExpectPoint(*g, 1, 2, 2, 0.25f, 4.0f);
    }
}

TEST(TexturedGrid, OneQuad)
{
    zeTexturedGrid grid;
    EXPECT_EQ(grid.GetWidth(), 0);
    EXPECT_EQ(grid.GetLayers(), 0);
    grid.Set1QuadGrid();
    EXPECT_EQ(grid.GetWidth(), 2);
    EXPECT_EQ(grid.GetHeight(), 2);
    EXPECT_EQ(grid.GetLayers(), 1);
    ExpectPoint(grid, 0, 1, 1, 1.0f, 1.0f);
    ExpectPoint(grid, 1, 1, 1, 1.0f, 1.0f);
}

// Grids the configuration cannot describe are refused and leave the grid as
// it was: no cell, more step pairs than layers, no values at all.
TEST(TexturedGrid, RefusesCellCountsBelowOneAndTooManyLayers)
{
    const struct
    {
        const char* what;
        Values values;
    } cases[] = {
        {"zero cells across", {{"0", "3"}}},
        {"zero cells down", {{"4", "0"}}},
        {"negative cells", {{"-2", "3"}}},
        {"zero cells with steps", {{"0", "1"}, {"0.5", "0.5"}}},
        {"six step pairs",
         {{"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}}},
        {"no values", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        GridConfig file(c.values);
        ASSERT_TRUE(file.loaded);
        zeTexturedGrid grid;
        grid.Set1QuadGrid();
        TakeLog();
        EXPECT_FALSE(grid.Init(&file.config, 1));
        EXPECT_TRUE(Logged(TakeLog(), "zeTexturedGrid::Init > grid parameter \"grid\""));
        EXPECT_EQ(grid.GetWidth(), 2);
        EXPECT_EQ(grid.GetHeight(), 2);
        EXPECT_EQ(grid.GetLayers(), 1);
        EXPECT_FLOAT_EQ(grid.GetXStep(0), 1.0f);
    }

    // Five step pairs (six values) is the most a grid holds.
    GridConfig five(
        Values{{"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}, {"1", "1"}, {"0.5", "0.25"}});
    zeTexturedGrid grid;
    ASSERT_TRUE(grid.Init(&five.config, 1));
    EXPECT_EQ(grid.GetLayers(), 5);
    ExpectPoint(grid, 4, 1, 1, 0.5f, 0.25f);

    // The same limits for grids made from counts and steps.
    const float steps[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(grid.Init(3, 3, 6, steps, steps));
    EXPECT_FALSE(grid.Init(3, 3, -1, steps, steps));
    EXPECT_FALSE(grid.Init(3, 3, 1, nullptr, steps));
    EXPECT_EQ(grid.GetLayers(), 5);
    EXPECT_TRUE(grid.Init(3, 3, 5, steps, steps));
}

} // namespace
