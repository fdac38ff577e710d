// A click on a column title of the details view sorts as the Sort menu does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/container_api.h"
#include "settings/settings_record.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"

namespace kelvo::testing {
namespace {

class ColumnTitlesTest : public ProgramFixture {
  public:
    // Waits until everything the program was asked before has been carried out: a click's sort
    // command is posted once the container has taken the click, so two rounds of a pop-up menu
    // (each sent through the same queue) come after it.
    void settle() {
        for (int round = 0; round < 2; ++round) {
            display.contextMenu(AppGlobals.hwndContainer, -1);
            ASSERT_TRUE(Until(display, [](const Screen& s) { return !s.popups.empty(); }));
            display.dismissPopup();
        }
    }
};

struct TitleClick {
    LONG column;  // place among the columns shown
    CnrSort sort;
    std::vector<std::string> order;  // empty: not checked (members of equal date)
};

TEST_F(ColumnTitlesTest, ATitleClickRunsItsColumnsSortCommand) {
    const std::string archive = makeArchive(
        "t.zip", {{"b.txt", "bb"}, {"DIR/FILE", "f"}, {"a.txt", "aaaaa"}, {"C.txt", "ccc"}});
    const std::vector<std::string> byName{"C.txt", "DIR/", "DIR/FILE", "a.txt", "b.txt"};
    const std::vector<std::string> byLength{"DIR/", "DIR/FILE", "b.txt", "C.txt", "a.txt"};

    struct Case {
        const char* name;
        unsigned containerWord;  // the details view, with or without the icon column
        std::vector<TitleClick> clicks;
    };
    const Case cases[] = {
        {"with the icon column",
         0x0008,
         {
             {0, CnrSort::kNone, {}},  // Icon: nothing
             {1, CnrSort::kName, byName},
             {1, CnrSort::kName, byName},  // again: the same sort
             {4, CnrSort::kLength, byLength},
             {5, CnrSort::kLength, byLength},  // Ratio: nothing
             {6, CnrSort::kLength, byLength},  // Size: nothing
             {2, CnrSort::kDateTime, {}},
             {1, CnrSort::kName, byName},
             {3, CnrSort::kDateTime, {}},  // Time sorts as Date does
         }},
        {"without the icon column",
         0x0000,
         {
             {0, CnrSort::kName, byName},
             {3, CnrSort::kLength, byLength},
             {1, CnrSort::kDateTime, {}},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(settings, c.containerWord);
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(5));
        const std::vector<std::string> archiverOrder = ShownNames(display.screen());
        for (const TitleClick& click : c.clicks) {
            SCOPED_TRACE("column " + std::to_string(click.column));
            display.clickColumnTitle(AppGlobals.hwndContainer, click.column);
            settle();
            EXPECT_EQ(ProgramSettings().container.sort(), click.sort);
            if (click.sort == CnrSort::kNone) {
                EXPECT_EQ(ShownNames(display.screen()), archiverOrder);
            } else if (!click.order.empty()) {
                EXPECT_TRUE(Until(display, [&](const Screen& s) {
                    return ShownNames(s) == click.order;
                })) << ::testing::PrintToString(ShownNames(display.screen()));
            }
        }
    }
}

}  // namespace
}  // namespace kelvo::testing
