// The settings notebook on the Qt screen: its five pages as tabs with their mnemonics, each page
// whole inside its tab when it is on top, the tab the user clicks followed by the core, and the
// icon-size spin box reporting what the user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/dialog_api.h"
#include "platform/core/notebook_constants.h"
#include "platform/core/spin_button_constants.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"
#include "resources/resource_ids.h"
#include "settings/settings_notebook.h"

namespace kelvo::testing {
namespace {

// Posted messages that RunPostedCode takes are answered with null here; every other message gets
// the default window handling.
MRESULT NotebookClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The handle is read from the widget's kelvoHwnd property, so a widget without that property gives
// 0.
HWND HwndOf(const QWidget* widget) {
    return widget->property("kelvoHwnd").value<quint32>();
}

// The part of `inner` that lies outside `outer`'s own rectangle, both as the screen shows them.
bool Inside(const QWidget* inner, const QWidget* outer) {
    // Both rectangles are mapped into the coordinates of outer's top-level window, so widgets with
    // different parents can be compared. The result is true when inner lies wholly within outer,
    // edges included. For example, a 100x50 widget at (10,10) lies inside a 200x200 widget at
    // (0,0), but not when it sits at (150,10).
    const QRect rect(inner->mapTo(outer->window(), QPoint(0, 0)), inner->size());
    const QRect bounds(outer->mapTo(outer->window(), QPoint(0, 0)), outer->size());
    return bounds.contains(rect);
}

class QtNotebookTest : public ::testing::Test {
  protected:
    // The display is set before the program starts, so the program's windows are shown through it.
    void SetUp() override {
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtNotebookClient", NotebookClientProc, "Notebook", 700, 500});
        // The client handle is filled in by the program's own thread, so the test waits for it.
        ASSERT_TRUE(WaitUntil([this] { return program_->client != 0; }));
        const HWND client = program_->client;
        // The lambda holds its own copy of the shared flag. The flag therefore stays alive for as
        // long as the posted code may still write to it.
        auto done = done_;
        // WinDlgBox runs the settings dialog modally on the program's thread and returns only once
        // the dialog ends. Only then is done set.
        program_->post([client, done] {
            WinDlgBox(HWND_DESKTOP, client, SettingsDlgProc, 0, dialog_id::kSettings, nullptr);
            *done = true;
        });
    }
    // The program is ended before the display is removed, the reverse of the order in SetUp.
    void TearDown() override {
        program_.reset();
        SetDisplay(nullptr);
    }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(QtNotebookTest, EveryPageShowsWholeInItsTabAndTheCoreFollowsTheUsersTab) {
    QTabWidget* tabs = nullptr;
    // The test waits for the visible window titled "Save Settings" to have all five tabs. It also
    // waits for the fifth page to have children, which shows the last page has been filled.
    ASSERT_TRUE(WaitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == "Save Settings") {
                tabs = w->findChild<QTabWidget*>();
            }
        }
        return tabs != nullptr && tabs->count() == 5 && tabs->widget(4)->children().size() > 0;
    }));
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) {
        texts << tabs->tabText(i);
    }
    // In a tab text, "&&" shows one literal ampersand and a single "&" marks the mnemonic letter.
    EXPECT_EQ(texts, (QStringList{"&Setup", "&Container", "&Add", "&Extract", "&Drag && Drop"}));
    const HWND notebook = HwndOf(tabs);

    // The order ends with 0, so the first tab is also reached by a click from another tab.
    for (int i : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(i);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QWidget* holder = tabs->widget(i);
        QWidget* page = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            // The page is taken to be the first direct child widget of the tab's holder.
            const auto pages = holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            page = pages.isEmpty() ? nullptr : pages.front();
            return tabs->currentIndex() == i && page != nullptr && page->isVisible();
        }));
        // The top page id is asked on the program's thread, which is where the notebook's messages
        // are answered.
        const ULONG top = program_->ask<ULONG>([notebook] {
            return LONGFROMMR(
                WinSendMsg(notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0)));
        });
        // The id of the i-th page is found by starting at BKA_FIRST and stepping BKA_NEXT i times.
        // For example, i=3 gives the first id and then three steps.
        const ULONG expected = program_->ask<ULONG>([notebook, i] {
            ULONG id = LONGFROMMR(
                WinSendMsg(notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
            for (int n = 0; n < i; ++n) {
                id = LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, MPFROMLONG(id),
                                           MPFROM2SHORT(BKA_NEXT, 0)));
            }
            return id;
        });
        EXPECT_EQ(top, expected);
        // Nothing clipped: the page inside its tab, every control inside the page.
        EXPECT_TRUE(Inside(page, holder));
        // Only visible direct children of the page count as controls.
        int controls = 0;
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()) {
                ++controls;
                EXPECT_TRUE(Inside(control, page)) << control->metaObject()->className();
            }
        }
        // More than one visible control is required, so an empty page, or a page that shows only
        // one child, fails.
        EXPECT_GT(controls, 1);
    }

    // The icon size, typed over.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // The spin box's maximum of 99 shows that the core has set its limits.
    QSpinBox* size = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        size = tabs->widget(1)->findChild<QSpinBox*>();
        return size != nullptr && size->isVisible() && size->maximum() == 99;
    }));
    const HWND spin = HwndOf(size);
    // Select-all makes the typed "42" replace the current value instead of adding to it.
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, "42");
    // The value starts at 0 and is filled in by SPBM_QUERYVALUE. The wait ends once the core
    // reports the typed 42.
    EXPECT_TRUE(WaitUntil([&] {
        return program_->ask<LONG>([spin] {
            LONG value = 0;
            WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, 0));
            return value;
        }) == 42;
    }));

    // Escape ends the dialog, so WinDlgBox returns and sets done.
    QTest::keyClick(size, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return done_->load(); }));
}

}  // namespace
}  // namespace kelvo::testing
