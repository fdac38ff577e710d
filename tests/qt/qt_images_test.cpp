// The program's images on the Qt screen against a program on its own thread: bitmap buttons,
// container rows, icon and bitmap statics and the frame's icon show the images of their
// resources, and fall back to text or a placeholder when a resource has no image.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTreeView>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/container_api.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/qt_display.h"
#include "platform/display/qt/resource_images.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

// The client handles nothing itself beyond code sent through RunPostedCode; every test drives it
// through ask.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Pixels compared in one format: how a pixmap was made does not matter.
QImage Pixels(const QPixmap& pixmap) {
    // Converting to ARGB32 makes two images compare equal whenever their pixels match, whatever
    // format each pixmap had.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Renders the icon at 32 by 32, so icons are always compared at one size. mode selects the normal
// look or another one.
QImage Pixels(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return Pixels(icon.pixmap(QSize(32, 32), mode));
}

// A pointer id that names no image.
constexpr ULONG kNoImage = 4999;

// Each test gets a program on its own thread whose frame is made with FCF_ICON and resource id
// 4000. SetUp waits until that frame's widget is visible.
class QtImagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtImagesClient", ClientProc, "Images", 500, 400, FCF_ICON, 4000});
        ASSERT_TRUE(WaitUntil([this] {
            // The frame's widget is only looked up once the client exists.
            QWidget* frame = program_->client != 0 ? widget(program_->frame) : nullptr;
            return frame != nullptr && frame->isVisible();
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

    // A control on the client, once the screen shows it.
    template <class W>
    W* create(PCSZ windowClass, const std::string& text, ULONG style, LONG cx, LONG cy,
              HWND* hwnd = nullptr) {
        // Copied out of program_ so the lambda holds only values. text is captured by value as
        // well, because the lambda runs later on the program thread.
        HWND client = program_->client;
        HWND control = ask<HWND>([client, windowClass, text, style, cx, cy] {
            // Every control sits at (10, 10) with id 300 on the client; only the size comes from
            // the caller.
            return WinCreateWindow(client, windowClass, text.c_str(), style | WS_VISIBLE, 10, 10,
                                   cx, cy, client, HWND_TOP, 300, nullptr, nullptr);
        });
        if (hwnd != nullptr) {
            *hwnd = control;
        }
        // On time-out this fails the test but still returns. The cast then yields null, which
        // every caller asserts against.
        EXPECT_TRUE(WaitUntil([&] { return widget(control) != nullptr; }));
        // Also null when the widget exists but is not a W.
        return qobject_cast<W*>(widget(control));
    }

    QWidget* widget(HWND hwnd) const { return display_.widgetFor(hwnd); }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

TEST_F(QtImagesTest, AFrameWithAnIconShowsItsResourceAsTheWindowIcon) {
    QWidget* frame = widget(program_->frame);
    ASSERT_NE(frame, nullptr);
    // The resource must have an image; otherwise the comparison below would pass for two null
    // images.
    ASSERT_FALSE(ResourcePixmap(4000).isNull());
    EXPECT_EQ(Pixels(frame->windowIcon()), Pixels(ResourcePixmap(4000)));

    // Without FCF_ICON a frame takes no icon of its own.
    HWND plain = ask<HWND>([] {
        // Only a title bar, without FCF_ICON, even though resource id 4000 is passed.
        ULONG flags = FCF_TITLEBAR;
        return WinCreateStdWindow(HWND_DESKTOP, 0, &flags, nullptr, "Plain", 0, 0, 4000, nullptr);
    });
    ASSERT_TRUE(WaitUntil([&] { return widget(plain) != nullptr; }));
    EXPECT_NE(Pixels(widget(plain)->windowIcon()), Pixels(ResourcePixmap(4000)));
    // Destroyed on the program thread; its answer goes unchecked.
    ask<bool>([plain] { return WinDestroyWindow(plain) != FALSE; });
}

TEST_F(QtImagesTest, BitmapButtonsShowTheBitmapTheirTextNames) {
    // Each text "#id" selects the bitmap of that id; for example, "#103" must show
    // ResourcePixmap(103).
    for (ULONG id = 100; id <= 112; ++id) {
        SCOPED_TRACE(id);
        const std::string text = "#" + std::to_string(id);
        auto* button = create<QAbstractButton>(
            WC_BUTTON, text, BS_PUSHBUTTON | BS_BITMAP | BS_NOPOINTERFOCUS, 32, 32);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        // A 32 by 32 button gets a 26 by 26 icon, and the icon is compared at that same size.
        EXPECT_EQ(button->iconSize(), QSize(26, 26));
        ASSERT_FALSE(button->icon().isNull());
        EXPECT_EQ(Pixels(button->icon().pixmap(QSize(26, 26))), Pixels(ResourcePixmap(id)));
    }

    // Without an image of that id, and without BS_BITMAP, a button shows its text.
    struct TextCase {
        const char* text;
        ULONG style;
    };
    // "#99" has no image, "Add" names no id, and "#103" lacks BS_BITMAP. Each must show its text
    // and no icon.
    for (const TextCase& c :
         {TextCase{"#99", BS_PUSHBUTTON | BS_BITMAP}, TextCase{"Add", BS_PUSHBUTTON | BS_BITMAP},
          TextCase{"#103", BS_PUSHBUTTON}}) {
        SCOPED_TRACE(c.text);
        auto* button = create<QAbstractButton>(WC_BUTTON, c.text, c.style, 60, 32);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), c.text);
        EXPECT_TRUE(button->icon().isNull());
    }
}

TEST_F(QtImagesTest, ABitmapButtonFollowsItsTextAndLooksDisabledWhenDisabled) {
    HWND hwnd = 0;
    auto* button =
        create<QAbstractButton>(WC_BUTTON, "#103", BS_PUSHBUTTON | BS_BITMAP, 32, 32, &hwnd);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return button->isVisible(); }));
    // Grabbed once visible, as the enabled look that both later comparisons use.
    const QImage enabled = button->grab().toImage();

    ask<bool>([hwnd] { return WinEnableWindow(hwnd, FALSE) != FALSE; });
    ASSERT_TRUE(WaitUntil([&] { return !button->isEnabled(); }));
    EXPECT_NE(button->grab().toImage(), enabled) << "a disabled bitmap looks different";
    ask<bool>([hwnd] { return WinEnableWindow(hwnd, TRUE) != FALSE; });
    ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }));
    // Enabling the button again must bring back exactly the enabled pixels.
    EXPECT_EQ(button->grab().toImage(), enabled);

    // A new text names another bitmap.
    ask<bool>([hwnd] { return WinSetWindowText(hwnd, "#104") != FALSE; });
    // The new bitmap arrives after the text changes on the program thread, so it is polled.
    ASSERT_TRUE(WaitUntil([&] {
        return Pixels(button->icon().pixmap(QSize(26, 26))) == Pixels(ResourcePixmap(104));
    }));
    EXPECT_TRUE(button->text().isEmpty());
}

TEST_F(QtImagesTest, ContainerRowsShowTheImagesOfTheirPointers) {
    HWND client = program_->client;
    // Rows in this order: a folder, a document, a pointer without an image, no pointer.
    HWND cnr = ask<HWND>([client] {
        // One detail column shows CFA_BITMAPORICON data, read through offStruct from each record's
        // hptrIcon.
        HWND c = WinCreateWindow(client, WC_CONTAINER, "", WS_VISIBLE | CCS_MINIRECORDCORE, 10, 10,
                                 400, 300, client, HWND_TOP, 401, nullptr, nullptr);
        auto* column = static_cast<PFIELDINFO>(
            PVOIDFROMMR(WinSendMsg(c, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(1), nullptr)));
        column->pTitleData = const_cast<char*>("Icon");
        column->flTitle = CFA_STRING;
        column->flData = CFA_BITMAPORICON;
        column->offStruct = offsetof(MINIRECORDCORE, hptrIcon);
        FIELDINFOINSERT columns;
        columns.cb = sizeof columns;
        columns.pFieldInfoOrder = reinterpret_cast<PFIELDINFO>(CMA_FIRST);
        columns.fInvalidateFieldInfo = TRUE;
        columns.cFieldInfoInsert = 1;
        WinSendMsg(c, CM_INSERTDETAILFIELDINFO, MPFROMP(column), MPFROMP(&columns));
        // kNoImage loads a pointer that has no image, while 0 leaves the record without any
        // pointer. Rows 2 and 3 cover these two cases.
        for (ULONG id : {4013u, 4012u, kNoImage, 0u}) {
            auto* r = static_cast<PRECORDCORE>(
                PVOIDFROMMR(WinSendMsg(c, CM_ALLOCRECORD, MPFROMLONG(0), MPFROMSHORT(1))));
            r->pszIcon = const_cast<char*>("member");
            r->hptrIcon = id != 0 ? WinLoadPointer(HWND_DESKTOP, 0, id) : 0;
            RECORDINSERT insert;
            insert.cb = sizeof insert;
            insert.pRecordOrder = reinterpret_cast<PRECORDCORE>(CMA_END);
            insert.zOrder = CMA_TOP;
            insert.cRecordsInsert = 1;
            WinSendMsg(c, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&insert));
        }
        CNRINFO info;
        info.cb = sizeof info;
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        WinSendMsg(c, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
        return c;
    });
    ContainerWidget* container = nullptr;
    // Waits until all four inserted records have become rows in the model.
    ASSERT_TRUE(WaitUntil([&] {
        container = qobject_cast<ContainerWidget*>(widget(cnr));
        return container != nullptr && container->rowModel()->rowCount() == 4;
    }));
    QAbstractItemModel* model = container->rowModel();
    auto icon = [&](int row, int role) { return model->index(row, 0).data(role).value<QIcon>(); };
    // Both roles must yield the same images for every row.
    for (int role : {int(Qt::DecorationRole), int(ContainerRowModel::RecordIconRole)}) {
        SCOPED_TRACE(role);
        const QIcon folder = icon(0, role);
        const QIcon document = icon(1, role);
        ASSERT_FALSE(folder.isNull());
        ASSERT_FALSE(document.isNull());
        EXPECT_EQ(Pixels(folder), Pixels(ResourcePixmap(4013)));
        EXPECT_EQ(Pixels(document), Pixels(ResourcePixmap(4012)));
        EXPECT_NE(Pixels(folder), Pixels(document));
        // Rows whose pointer has no image keep the placeholder.
        for (int row : {2, 3}) {
            EXPECT_FALSE(icon(row, role).isNull()) << row;
            EXPECT_NE(Pixels(icon(row, role)), Pixels(folder)) << row;
            EXPECT_NE(Pixels(icon(row, role)), Pixels(document)) << row;
        }
    }
}

TEST_F(QtImagesTest, IconStaticsShowTheirPointerAndFollowSetHandle) {
    HWND hwnd = 0;
    auto* label = create<QLabel>(WC_STATIC, "#4000", SS_ICON, 40, 40, &hwnd);
    ASSERT_NE(label, nullptr);
    // Polled, because the label gets its pixmap only after creation on the program thread.
    ASSERT_TRUE(WaitUntil([&] { return Pixels(label->pixmap()) == Pixels(ResourcePixmap(4000)); }));

    // What the product information does every 400 ms, and a pointer without an image.
    struct Step {
        ULONG id;
        bool hasImage;
    };
    // The pixmap shown last, so a step without an image can be seen to change it.
    QImage previous = Pixels(label->pixmap());
    // Switching to 4011 and back to 4000 repeats the animation; kNoImage then checks the fallback.
    for (Step step : {Step{4011, true}, Step{4000, true}, Step{kNoImage, false}}) {
        SCOPED_TRACE(step.id);
        ask<bool>([hwnd, id = step.id] {
            // Loads a new pointer for the id on the program thread and hands it to the static with
            // SM_SETHANDLE.
            return WinSendMsg(hwnd, SM_SETHANDLE, MPFROMLONG(WinLoadPointer(HWND_DESKTOP, 0, id)),
                              nullptr) != nullptr;
        });
        if (step.hasImage) {
            EXPECT_TRUE(WaitUntil(
                [&] { return Pixels(label->pixmap()) == Pixels(ResourcePixmap(step.id)); }));
        } else {
            // Without an image, the pixmap must still move away from the previous image to a
            // placeholder.
            EXPECT_TRUE(WaitUntil([&] { return Pixels(label->pixmap()) != previous; }));
            EXPECT_FALSE(label->pixmap().isNull()) << "the placeholder";
        }
        previous = Pixels(label->pixmap());
    }

    // A bitmap static shows the bitmap its text names.
    auto* bitmap = create<QLabel>(WC_STATIC, "#106", SS_BITMAP, 32, 32);
    ASSERT_NE(bitmap, nullptr);
    // Compared at once, without polling, so the bitmap must already be set by the time create has
    // found the widget.
    EXPECT_EQ(Pixels(bitmap->pixmap()), Pixels(ResourcePixmap(106)));
}

}  // namespace
}  // namespace kelvo::testing
