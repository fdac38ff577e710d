// The container on the Qt screen against a program on its own thread: the core's rows reach the
// views, and the user's clicks reach the core, which owns the selection.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QListView>
#include <QStyle>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/container_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

// When RunPostedCode reports that it handled the message, the procedure answers nullptr; every
// other message goes to WinDefWindowProc.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A record as a listing keeps one: its size, then its name inside the record.
struct MemberRecord {
    // The core comes first, so a PRECORDCORE that the container hands back can be cast to
    // MemberRecord; the offsets of pszName and cbLength become the column offsets in createFilled.
    MINIRECORDCORE core;
    ULONG cbLength;
    PSZ pszName;
    // A trailing array: each allocation adds room for the full name and its terminator, and the
    // name is copied in place.
    char szName[1];
};

// The container messages take placement codes such as CMA_FIRST and CMA_END where a record pointer
// is expected, so the code is widened to a pointer-sized integer and cast.
PRECORDCORE Position(USHORT cma) {
    return reinterpret_cast<PRECORDCORE>(static_cast<std::uintptr_t>(cma));
}

std::string NameOf(PRECORDCORE record) {
    // A null record, such as the end of an emphasis query, prints as "(none)".
    return record != nullptr ? reinterpret_cast<MemberRecord*>(record)->szName : "(none)";
}

// For example, MemberName(7) is "dir/member 7.txt"; rows are checked against this same text.
std::string MemberName(int i) {
    return "dir/member " + std::to_string(i) + ".txt";
}

class QtContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The display is installed before the program starts, so that the program's windows appear
        // on display_; TearDown undoes this in the reverse order, program first.
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtContainerClient", ClientProc, "Container", 600, 450});
        // An ASSERT inside SetUp stops the test before its body runs if the client handle or the
        // visible frame widget never appears.
        ASSERT_TRUE(WaitUntil([this] {
            return program_->client != 0 && display_.widgetFor(program_->frame) != nullptr &&
                   display_.widgetFor(program_->frame)->isVisible();
        }));
    }
    void TearDown() override {
        program_.reset();
        SetDisplay(nullptr);
    }

    // Runs `fn` on the program thread and waits for its answer.
    template <class T>
    T ask(std::function<T()> fn) {
        return program_->ask<T>(std::move(fn));
    }

    // A container on the client with three columns and `count` records, in the details view.
    HWND createFilled(int count) {
        // The handle is copied into the lambda because the lambda runs on the program thread, not
        // on the test thread.
        HWND client = program_->client;
        return ask<HWND>([client, count] {
            HWND cnr = WinCreateWindow(client, WC_CONTAINER, "",
                                       WS_VISIBLE | CCS_EXTENDSEL | CCS_MINIRECORDCORE, 10, 10, 560,
                                       380, client, HWND_TOP, 401, nullptr, nullptr);
            // CM_ALLOCDETAILFIELDINFO returns three columns linked through pNextFieldInfo, which
            // the loop below walks in the same order as `defs`.
            auto* chain = static_cast<PFIELDINFO>(
                PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(3), nullptr)));
            struct Def {
                const char* title;
                ULONG flData;
                ULONG offset;
            };
            // Each offset tells the container where in a record to read the column's value: the
            // icon handle inside MINIRECORDCORE, the name through the pszName pointer, and the
            // length from cbLength.
            static const Def defs[] = {
                {"Icon", CFA_BITMAPORICON, offsetof(MINIRECORDCORE, hptrIcon)},
                {"Name", CFA_STRING, offsetof(MemberRecord, pszName)},
                {"Length", CFA_ULONG | CFA_RIGHT, offsetof(MemberRecord, cbLength)},
            };
            PFIELDINFO column = chain;
            for (const Def& d : defs) {
                column->pTitleData = const_cast<char*>(d.title);
                column->flTitle = CFA_STRING;
                column->flData = d.flData;
                column->offStruct = d.offset;
                column = column->pNextFieldInfo;
            }
            FIELDINFOINSERT columns;
            columns.cb = sizeof columns;
            // CMA_FIRST is a placement code passed where a FIELDINFO pointer is expected, in the
            // same way as Position() does for records.
            columns.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(CMA_FIRST);
            columns.fInvalidateFieldInfo = TRUE;
            columns.cFieldInfoInsert = 3;
            WinSendMsg(cnr, CM_INSERTDETAILFIELDINFO, MPFROMP(chain), MPFROMP(&columns));
            // One allocation and one insert per record, so the 10,000-row test sends 20,000
            // messages from the program thread.
            for (int i = 0; i < count; ++i) {
                std::string name = MemberName(i);
                // This counts the bytes needed past MINIRECORDCORE: MemberRecord's own fields plus
                // the name and its NUL. For "dir/member 0.txt", that is 16 + 1 extra bytes on top
                // of the struct; szName[1] already counts one byte, so one byte is spare.
                auto own = static_cast<ULONG>(sizeof(MemberRecord) - sizeof(MINIRECORDCORE) +
                                              name.size() + 1);
                auto* r = static_cast<PRECORDCORE>(
                    PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(own), MPFROMSHORT(1))));
                auto* m = reinterpret_cast<MemberRecord*>(r);
                std::memcpy(m->szName, name.c_str(), name.size() + 1);
                // The name column and the icon text both point into the record's own storage, so
                // they stay valid as long as the record does.
                m->pszName = m->szName;
                m->core.pszIcon = m->szName;
                // Row i shows a length of i * 10, for example "49990" in row 4999.
                m->cbLength = static_cast<ULONG>(i * 10);
                RECORDINSERT insert;
                insert.cb = sizeof insert;
                // Each record is appended at the end, so row i in the model is MemberName(i).
                insert.pRecordOrder = Position(CMA_END);
                insert.zOrder = CMA_TOP;
                insert.cRecordsInsert = 1;
                WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&insert));
            }
            // The view is switched only after every record is in, so the details view receives the
            // full set of rows when it first gets them.
            setView(cnr, CV_DETAIL | CA_DETAILSVIEWTITLES);
            return cnr;
        });
    }

    // Static and free of `this`, so program-thread lambdas can call it. CMA_FLWINDOWATTR tells the
    // container to read only flWindowAttr, which is why the other CNRINFO fields are left unset.
    static void setView(HWND cnr, ULONG attributes) {
        CNRINFO info;
        info.cb = sizeof info;
        info.flWindowAttr = attributes;
        WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
    }

    // The names of the selected records, as the program asks for them.
    std::vector<std::string> selected(HWND cnr) {
        // The query starts at CMA_FIRST and restarts from each record it finds until it returns
        // null, which yields the selected names in container order.
        return ask<std::vector<std::string>>([cnr] {
            std::vector<std::string> names;
            PRECORDCORE r = Position(CMA_FIRST);
            while ((r = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
                        cnr, CM_QUERYRECORDEMPHASIS, MPFROMP(r), MPFROMSHORT(CRA_SELECTED))))) !=
                   nullptr) {
                names.push_back(NameOf(r));
            }
            return names;
        });
    }

    // The container's widget, once the screen has made it.
    ContainerWidget* container(HWND cnr) const {
        // The wait's result is ignored; if the widget never appears, the cast below yields
        // nullptr, which the callers ASSERT against.
        WaitUntil([&] { return display_.widgetFor(cnr) != nullptr; });
        return qobject_cast<ContainerWidget*>(display_.widgetFor(cnr));
    }

    // Declared before program_, so the display is destroyed after the program even without
    // TearDown.
    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
    auto* list = qobject_cast<QListView*>(view);
    // A list view shows only its modelColumn; in the tree, column 1 is the Name column, which is
    // clicked rather than the icon column 0.
    QModelIndex index = view->model()->index(row, list != nullptr ? list->modelColumn() : 1);
    // Scrolling first puts the row on screen, so its visualRect is a point inside the viewport,
    // which row 9000 of 10,000 needs.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

TEST_F(QtContainerTest, DetailsViewShowsTenThousandRowsAndClicksSelectInTheCore) {
    constexpr int kRows = 10000;
    HWND cnr = createFilled(kRows);
    ContainerWidget* widget = container(cnr);
    ASSERT_NE(widget, nullptr);
    QTreeView* tree = widget->treeView();
    // Only the view on show holds the rows: the details view gets them with the first report.
    ASSERT_TRUE(
        WaitUntil([&] { return tree->model() != nullptr && tree->model()->rowCount() == kRows; }));
    EXPECT_EQ(widget->currentView(), tree);
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(tree->header()->isHidden());
    QAbstractItemModel* model = tree->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Length");
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).isNull()) << "placeholder icon";
    for (int row : {0, 1, 4999, kRows - 1}) {
        EXPECT_EQ(model->index(row, 1).data().toString().toStdString(), MemberName(row)) << row;
        EXPECT_EQ(model->index(row, 2).data().toString().toStdString(), std::to_string(row * 10))
            << row;
    }

    // The core decides: each click's outcome is the selection the program reads back, and
    // the view shows exactly that.
    struct Step {
        int row;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> expected;
    };
    // Traced against the core: Ctrl on 9 adds it to 7; Shift on 12 replaces everything with 9..12;
    // Ctrl on 10 removes only 10; a plain click on 9000 leaves it alone.
    const Step steps[] = {
        {3, Qt::NoModifier, {3}},
        {7, Qt::NoModifier, {7}},
        {9, Qt::ControlModifier, {7, 9}},
        {12, Qt::ShiftModifier, {9, 10, 11, 12}},  // from the last Ctrl+click
        {10, Qt::ControlModifier, {9, 11, 12}},
        {9000, Qt::NoModifier, {9000}},
    };
    for (const Step& step : steps) {
        ClickRow(tree, step.row, step.modifiers);
        std::vector<std::string> want;
        for (int row : step.expected) {
            want.push_back(MemberName(row));
        }
        // selected() asks the program thread again on every poll, so this waits for the core's own
        // answer rather than for the view.
        EXPECT_TRUE(WaitUntil([&] { return selected(cnr) == want; })) << "click on " << step.row;
        // Only the first 20 rows and row 9000 are compared through SelectedRole, enough to cover
        // every step without reading all 10,000 marks on each poll.
        EXPECT_TRUE(WaitUntil([&] {
            for (int row = 0; row < 20; ++row) {
                bool on = std::find(step.expected.begin(), step.expected.end(), row) !=
                          step.expected.end();
                if (model->index(row, 0).data(ContainerRowModel::SelectedRole).toBool() != on) {
                    return false;
                }
            }
            return model->index(9000, 0).data(ContainerRowModel::SelectedRole).toBool() ==
                   (step.row == 9000);
        })) << "shown after click on "
            << step.row;
        // The Qt selection model stays empty; what is shown as selected comes only from
        // SelectedRole.
        EXPECT_FALSE(tree->selectionModel()->hasSelection()) << "the view selects nothing itself";
    }
}

TEST_F(QtContainerTest, AppendedRowsAreInsertedNotReset) {
    HWND cnr = createFilled(5);
    ContainerWidget* widget = container(cnr);
    ASSERT_NE(widget, nullptr);
    QAbstractItemModel* model = widget->rowModel();
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 5; }));
    int resets = 0;
    int inserted = 0;
    // The counters start after the first 5 rows are in, so they see only the append that follows.
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         EXPECT_GE(first, 5) << "only the appended range";
                         inserted += last - first + 1;
                     });
    // post does not wait for an answer; the rowCount wait below is what syncs with the program
    // thread.
    program_->post([cnr] {
        // The 32 spare bytes hold each name, whose 17 bytes with the NUL (e.g. "dir/member 5.txt")
        // fit well inside.
        auto own = static_cast<ULONG>(sizeof(MemberRecord) + 32);
        auto* r = static_cast<PRECORDCORE>(
            PVOIDFROMMR(WinSendMsg(cnr, CM_ALLOCRECORD, MPFROMLONG(own), MPFROMSHORT(3))));
        PRECORDCORE chain = r;
        // The three records come back as one chain linked through preccNextRecord, which ends in
        // null and is inserted in a single message.
        for (int i = 5; r != nullptr; r = r->preccNextRecord, ++i) {
            auto* m = reinterpret_cast<MemberRecord*>(r);
            std::string name = MemberName(i);
            std::memcpy(m->szName, name.c_str(), name.size() + 1);
            m->pszName = m->szName;
            m->core.pszIcon = m->szName;
        }
        RECORDINSERT insert;
        insert.cb = sizeof insert;
        insert.pRecordOrder = Position(CMA_END);
        insert.zOrder = CMA_TOP;
        insert.cRecordsInsert = 3;
        WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(chain), MPFROMP(&insert));
    });
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 8; }));
    // Rows 5..7 arrive as one insertion of three rows, with no reset, and row 0 keeps its text.
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(inserted, 3);
    EXPECT_EQ(model->index(7, 1).data().toString().toStdString(), MemberName(7));
    EXPECT_EQ(model->index(0, 1).data().toString().toStdString(), MemberName(0));
}

// Reports that append rows while a list view shows are shown in batches of the widget's own:
// whatever the batches, every row arrives in order with its latest mark, and a report of
// another kind (here a new order) comes after the rows held back.
TEST(QtContainerRows, RowsAppendedWhileAListViewShowsArriveInOrderWithTheirMarks) {
    // No core stands behind this widget: each snapshot is built by hand and given to apply
    // directly.
    ContainerWidget widget(0, nullptr);
    widget.resize(400, 300);
    widget.show();
    const std::vector<ContainerColumn> columns = {{"Name", CFA_STRING, 0}};
    auto report = [&](int first, int count, std::vector<bool> selection) {
        ContainerSnapshot snapshot;
        snapshot.viewAttributes = CV_ICON;
        snapshot.columns = columns;
        // Only the first report replaces the rows; every later one appends at firstRow.
        snapshot.reset = first == 0;
        snapshot.firstRow = static_cast<std::size_t>(first);
        for (int row = first; row < first + count; ++row) {
            const std::string name = MemberName(row);
            const std::string_view cells[] = {name};
            snapshot.rows.append(cells, name, 0, false);
        }
        // An empty selection leaves the existing marks as they are. Steps 20 and 21 send marks for
        // all rows so far (525 and 550 of them), and the later step's marks replace the earlier's.
        snapshot.selection = std::move(selection);
        widget.apply(std::move(snapshot));
    };
    constexpr int kSteps = 40;
    constexpr int kPerStep = 25;
    constexpr int kRows = kSteps * kPerStep;
    for (int step = 0; step < kSteps; ++step) {
        // Halfway, every row so far is marked, and then the rows at even places only.
        std::vector<bool> marks;
        if (step == kSteps / 2) {
            marks.assign(static_cast<std::size_t>(step * kPerStep + kPerStep), true);
        } else if (step == kSteps / 2 + 1) {
            for (int row = 0; row < step * kPerStep + kPerStep; ++row) {
                marks.push_back(row % 2 == 0);
            }
        }
        report(step * kPerStep, kPerStep, std::move(marks));
    }
    ContainerRowModel* model = widget.rowModel();
    // Rows are let through in the widget's own batches, so the full count is waited for.
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == kRows; }));
    auto markedAt = [&](int row) {
        return model->index(row, 0).data(ContainerRowModel::SelectedRole).toBool();
    };
    // Worked: marksEnd is (20 + 2) * 25 = 550, so row 524 (even) is marked, row 525 (odd) lost
    // step 20's mark, and row 550 came after the last marks and has none.
    const int marksEnd = (kSteps / 2 + 2) * kPerStep;
    for (int row = 0; row < kRows; ++row) {
        ASSERT_EQ(model->recordText(row).toStdString(), MemberName(row));
        EXPECT_EQ(markedAt(row), row < marksEnd && row % 2 == 0) << row;
    }
    EXPECT_EQ(widget.listView()->model()->rowCount(), kRows);

    // Held rows go before a report of another kind, which counts on them.
    report(kRows, kPerStep, {});
    ContainerSnapshot reversed;
    reversed.viewAttributes = CV_ICON;
    reversed.columns = columns;
    reversed.reset = false;
    // firstRow equals the row count after the 25 appended rows (1025), so the order covers them
    // too.
    reversed.firstRow = kRows + kPerStep;
    for (int row = kRows + kPerStep - 1; row >= 0; --row) {
        reversed.order.push_back(static_cast<std::uint32_t>(row));
    }
    widget.apply(std::move(reversed));
    // No wait here: applying a report of another kind first lets the held rows in, then reverses
    // all 1025 of them.
    ASSERT_EQ(model->rowCount(), kRows + kPerStep);
    EXPECT_EQ(model->recordText(0).toStdString(), MemberName(kRows + kPerStep - 1));
    EXPECT_EQ(model->recordText(kRows + kPerStep - 1).toStdString(), MemberName(0));
}

// The screen's rows as reports leave them: a new order moves the rows with their marks and keeps
// every row in place for the views (no reset), and rows appended after it follow.
TEST(QtContainerRows, ReportsOfRowsOrderAndMarksBuildTheRowsInTurn) {
    ContainerRowModel model;
    const std::vector<ContainerColumn> columns = {{"Name", CFA_STRING, 0},
                                                  {"Length", CFA_ULONG | CFA_RIGHT, 0}};
    // The cells are the name and its length as text; the name is also the record text.
    auto rows = [](std::vector<std::pair<std::string, bool>> named) {
        ContainerRows result;
        for (const auto& [name, marked] : named) {
            result.append(ContainerRow{{name, std::to_string(name.size())}, name, 0, marked});
        }
        return result;
    };
    auto shown = [&model] {
        std::vector<std::string> result;
        for (int row = 0; row < model.rowCount(); ++row) {
            result.push_back(
                model.index(row, 0).data().toString().toStdString() +
                (model.index(row, 1).data(ContainerRowModel::SelectedRole).toBool() ? "*" : "") +
                "/" + model.index(row, 1).data().toString().toStdString());
        }
        return result;
    };
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    ContainerSnapshot first;
    first.columns = columns;
    first.rows = rows({{"ccc", false}, {"a", true}, {"bb", false}});
    model.apply(std::move(first));
    EXPECT_EQ(shown(), (std::vector<std::string>{"ccc/3", "a*/1", "bb/2"}));
    const int resetsBefore = resets;

    struct Step {
        std::vector<std::uint32_t> order;
        std::size_t firstRow;
        std::vector<std::pair<std::string, bool>> appended;
        std::vector<bool> selection;
        std::vector<std::string> want;
    };
    // The order gives, for each new place, the row previously in it; {1, 2, 0} turns ccc, a, bb
    // into a, bb, ccc. A selection marks rows at their new places, so step three marks dddd and
    // ccc and clears a. An empty order keeps the rows where they are.
    const std::vector<Step> steps = {
        {{1, 2, 0}, 3, {}, {}, {"a*/1", "bb/2", "ccc/3"}},
        {{2, 0, 1}, 3, {{"dddd", false}}, {}, {"ccc/3", "a*/1", "bb/2", "dddd/4"}},
        {{3, 2, 1, 0}, 4, {}, {true, false, false, true}, {"dddd*/4", "bb/2", "a/1", "ccc*/3"}},
        {{}, 4, {{"e", true}}, {}, {"dddd*/4", "bb/2", "a/1", "ccc*/3", "e*/1"}},
    };
    for (const Step& step : steps) {
        ContainerSnapshot report;
        report.columns = columns;
        report.reset = false;
        report.order = step.order;
        report.firstRow = step.firstRow;
        report.rows = rows(step.appended);
        report.selection = step.selection;
        model.apply(std::move(report));
        EXPECT_EQ(shown(), step.want);
    }
    // The reset from the first apply is the only one; reorders and appends never reset.
    EXPECT_EQ(resets, resetsBefore);
    EXPECT_EQ(model.recordText(4).toStdString(), "e");
}

TEST(QtContainerRows, OrdersAndMarksOfManyRowsAreToldAtOnceNotCellByCell) {
    ContainerRowModel model;
    const std::vector<ContainerColumn> columns = {{"Name", CFA_STRING, 0},
                                                  {"Length", CFA_ULONG | CFA_RIGHT, 0}};
    // More cells than are told one by one.
    const std::size_t count = ContainerRowModel::kMostCellsChanged;
    ContainerSnapshot first;
    first.columns = columns;
    for (std::size_t i = 0; i < count; ++i) {
        first.rows.append(ContainerRow{{MemberName(static_cast<int>(i)), "1"}, "", 0, false});
    }
    model.apply(std::move(first));
    std::size_t mostCellsTold = 0;
    int toldAtOnce = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         // Records the largest block of cells named in any single dataChanged.
                         mostCellsTold = std::max<std::size_t>(
                             mostCellsTold,
                             static_cast<std::size_t>(to.row() - from.row() + 1) *
                                 static_cast<std::size_t>(to.column() - from.column() + 1));
                     });
    QObject::connect(&model, &ContainerRowModel::manyRowsChanged, [&] { ++toldAtOnce; });
    auto report = [&] {
        ContainerSnapshot next;
        next.columns = columns;
        next.reset = false;
        // firstRow equals the current count, so these reports append nothing.
        next.firstRow = count;
        return next;
    };

    ContainerSnapshot reversed = report();
    for (std::size_t i = 0; i < count; ++i) {
        reversed.order.push_back(static_cast<std::uint32_t>(count - 1 - i));
    }
    model.apply(std::move(reversed));
    EXPECT_EQ(model.index(0, 0).data().toString().toStdString(),
              MemberName(static_cast<int>(count) - 1));
    ContainerSnapshot allMarked = report();
    allMarked.selection.assign(count, true);
    model.apply(std::move(allMarked));
    EXPECT_TRUE(
        model.index(static_cast<int>(count) - 1, 0).data(ContainerRowModel::SelectedRole).toBool());
    EXPECT_EQ(toldAtOnce, 2);
    // The reverse and the marking of every row are each told once as manyRowsChanged, with no
    // dataChanged at all.
    EXPECT_EQ(mostCellsTold, 0u);

    // A few marks are told cell by cell, so only their rows are drawn again.
    ContainerSnapshot oneUnmarked = report();
    oneUnmarked.selection.assign(count, true);
    oneUnmarked.selection[3] = false;
    model.apply(std::move(oneUnmarked));
    EXPECT_EQ(toldAtOnce, 2);
    // One changed mark is told by dataChanged over its row's two cells, and not as
    // manyRowsChanged.
    EXPECT_EQ(mostCellsTold, columns.size());
}

TEST_F(QtContainerTest, NameFlowViewShowsTheNamesInAListView) {
    HWND cnr = createFilled(50);
    ContainerWidget* widget = container(cnr);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return widget->rowModel()->rowCount() == 50; }));
    // The view change is made by the program on its own thread; the screen follows with its next
    // report.
    program_->post([cnr] { setView(cnr, CV_NAME | CV_FLOW); });
    QListView* list = widget->listView();
    ASSERT_TRUE(WaitUntil([&] { return widget->currentView() == list && list->isVisible(); }));
    EXPECT_FALSE(widget->treeView()->isVisible());
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    EXPECT_EQ(list->flow(), QListView::TopToBottom);
    EXPECT_TRUE(list->isWrapping());
    ASSERT_EQ(list->model()->rowCount(), 50);
    for (int row : {0, 49}) {
        // The record text is read through RecordTextRole from the column that the list view shows.
        QModelIndex index = list->model()->index(row, list->modelColumn());
        EXPECT_EQ(index.data(ContainerRowModel::RecordTextRole).toString().toStdString(),
                  MemberName(row));
    }

    // A click in the list view selects in the core just as in the details view.
    ClickRow(list, 2);
    EXPECT_TRUE(WaitUntil([&] { return selected(cnr) == std::vector{MemberName(2)}; }));
}

// The icon view lays its items out in rows, each icon above its text, in the list mode that
// keeps no position per item (Qt's icon mode costs some 150 bytes per item: 150 MB for a
// million members).
TEST_F(QtContainerTest, IconViewShowsIconsAboveTextsInRowsWithoutAPlacePerItem) {
    HWND cnr = createFilled(50);
    ContainerWidget* widget = container(cnr);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return widget->rowModel()->rowCount() == 50; }));
    program_->post([cnr] { setView(cnr, CV_ICON); });
    QListView* list = widget->listView();
    ASSERT_TRUE(WaitUntil([&] { return widget->currentView() == list && list->isVisible(); }));
    // List mode rather than icon mode, with left-to-right flow and wrapping to lay the items out
    // in rows.
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    EXPECT_EQ(list->flow(), QListView::LeftToRight);
    EXPECT_TRUE(list->isWrapping());
    const QModelIndex first = list->model()->index(0, list->modelColumn());
    const QModelIndex second = list->model()->index(1, list->modelColumn());
    // The layout happens after the view is shown, so the test waits until the second item has a
    // rectangle.
    ASSERT_TRUE(WaitUntil([&] { return list->visualRect(second).isValid(); }));
    // Side by side in one row, each as tall as an icon above a line of text.
    EXPECT_EQ(list->visualRect(first).top(), list->visualRect(second).top());
    EXPECT_LT(list->visualRect(first).left(), list->visualRect(second).left());
    // The style's icon-view icon size is the height taken up by the icon above the text line.
    const int iconSide = list->style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, list);
    EXPECT_GE(list->visualRect(first).height(), iconSide + list->fontMetrics().height());
    // The whole name shows: the item is at least as wide as its text.
    EXPECT_GE(list->visualRect(first).width(),
              list->fontMetrics().horizontalAdvance(QString::fromStdString(MemberName(0))));

    ClickRow(list, 3);
    EXPECT_TRUE(WaitUntil([&] { return selected(cnr) == std::vector{MemberName(3)}; }));
}

}  // namespace
}  // namespace kelvo::testing
