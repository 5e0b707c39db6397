// The remote-control action names: the table that a console fills, and
// lookups that never change it.
#include <gtest/gtest.h>

#include "console/zeConsole.h"
#include "console/zeReactionListener.h"

TEST(ActionNames, NamesGiveTheirCodesAndUnknownNamesGiveZeroWithoutGrowingTheTable)
{
    // Constructing the console is enough to fill the table; Init is not called here.
    zeConsole console;
    EXPECT_EQ(zeReactionListenerManager::ActionNamesCount(), 59);

    // Matching is exact: a change of case ("ConsolePlay") or a trailing space gives 0, the same
    // answer as for an unknown or empty name.
    const struct
    {
        const char* name;
        int code;
    } cases[] = {{"consoleplay", 139},
                 {"objectenable", 127},
                 {"valuedelete", 101},
                 {"valueget", 105},
                 {"valueset", 104},
                 {"effectpause", 137},
                 {"effectstop", 136},
                 {"consoleget", 155},
                 {"consolegetplugins", 158},
                 {"consolepresetset", 162},
                 {"ConsolePlay", 0},
                 {"consoleplay ", 0},
                 {"", 0},
                 {"no such action", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(zeReactionListenerManager::StrToActionType(c.name), c.code) << c.name;
    // Lookups of unknown names added nothing.
    EXPECT_EQ(zeReactionListenerManager::ActionNamesCount(), 59);

    // No name gives the codes that belong to none.
    for (const auto& [name, code] : zeReactionListenerManager::m_MapStrToActionType)
    {
        // From 100 to 162 there are 63 codes; less the four excluded below, 59 remain, as many as
        // there are names.
        EXPECT_TRUE(code >= 100 && code <= 162) << name;
        EXPECT_TRUE(code != 129 && code != 130 && code != 138 && code != 154) << name;
    }

    // A second manager stores the same pairs again.
    zeReactionListenerManager second;
    // The table is static and shared by all managers, so storing the same names again must leave
    // the count alone.
    EXPECT_EQ(zeReactionListenerManager::ActionNamesCount(), 59);
}

TEST(ActionNames, DispatcherLooksNamesUpWithoutAddingThem)
{
    zeConsole console;
    zeDatas request;
    request.Add(zeData(zeText0("peer-invented-name")));
    // The two refusals have different results: 1 for a null message, 2 for one with no data.
    EXPECT_EQ(console.ProcessZelvanAPIMessage(nullptr), 1);
    zeDatas empty;
    EXPECT_EQ(console.ProcessZelvanAPIMessage(&empty), 2);
    // The result is ignored on purpose, since only the table size matters here: a lookup that
    // inserted the missing name would make it 60.
    console.ProcessZelvanAPIMessage(&request);
    EXPECT_EQ(zeReactionListenerManager::ActionNamesCount(), 59);
}

TEST(ActionNames, RecordsHaveTheirDefaults)
{
    // These records are built on their own, without a console.
    zeAction action;
    EXPECT_EQ(action.m_ActionType, ZE_ACTION_UNDEFINED);
    EXPECT_EQ(action.m_Arguments.Count(), 0u);
    zeReaction reaction;
    EXPECT_EQ(reaction.m_ReactionType, -1);
    zeReactionListener listener;
    EXPECT_TRUE(listener.m_Host == "ZE_ACTION_LISTENER_HOST_UNDEFINED");
    EXPECT_EQ(listener.m_iPort, 7777);
}
