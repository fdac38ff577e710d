// A stand-in for a file manager in drag and drop tests under a real X server.
//
//   dnd_peer target --folder DIR --mode directsave|urilist|dbus [--caption T] [--place X,Y,W,H]
//     A window that takes drops. directsave: X Direct Save as GTK file managers speak it (the
//     name in the source's XdndDirectSave0 property becomes the URI of a file in DIR, then the
//     drag's XdndDirectSave0 data is asked for); urilist: the dropped local files are copied into
//     DIR; dbus: the extract service's bus name and object path are reported, for the caller to
//     call. Each drop prints one line on standard output.
//   dnd_peer source [--caption T] [--place X,Y,W,H] FILE...
//     A window that drags FILE... as a list of URIs when the pointer is pressed and moved in it.
//   dnd_peer offer [--caption T] [--place X,Y,W,H] NAME
//     A window that drags out as Kelvo's list does (the platform's drag out, offering NAME), and
//     reports each folder a target names.
//
// Lines printed: "READY", then per drop "FORMATS <f> ...", and one of "DIRECTSAVE <answer>
// <folder>", "URILIST <n>", "DBUS <service> <path>", "REFUSED <why>", "DRAGGED <action>" or "NAMED
// <folder>".
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/qt/drag_out_session.h"

namespace {

void Say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// ---- the X requests a GTK target makes for Direct Save ----------------------------------------

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The drag's source window: for Qt sources the XdndSelection owner is the window the XdndEnter
// message names, which is where GTK targets look.
xcb_window_t DragSource(xcb_connection_t* c) {
    std::unique_ptr<xcb_get_selection_owner_reply_t, FreeDeleter> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, "XdndSelection")),
                                      nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

std::optional<std::string> ReadName(xcb_connection_t* c, xcb_window_t source) {
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, source, Atom(c, "XdndDirectSave0"), Atom(c, "text/plain"), 0, 1024),
        nullptr));
    if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

void WriteUri(xcb_connection_t* c, xcb_window_t source, const QByteArray& uri) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, source, Atom(c, "XdndDirectSave0"),
                        Atom(c, "text/plain"), 8, static_cast<uint32_t>(uri.size()),
                        uri.constData());
    xcb_flush(c);
}

// ---- the windows ------------------------------------------------------------------------------

class Target : public QLabel {
  public:
    Target(QString mode, QString folder) : mode_(std::move(mode)), folder_(std::move(folder)) {
        setAcceptDrops(true);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setText("Drop here\n(" + mode_ + ")\n" + folder_);
        setStyleSheet("QLabel { background: #dfe8f2; border: 2px dashed #5b7fa6; }");
    }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (wanted(event->mimeData())) {
            event->acceptProposedAction();
            setStyleSheet("QLabel { background: #b9d3ee; border: 2px solid #2c5d94; }");
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        setStyleSheet("QLabel { background: #dfe8f2; border: 2px dashed #5b7fa6; }");
    }
    void dropEvent(QDropEvent* event) override {
        dragLeaveEvent(nullptr);
        const QMimeData* data = event->mimeData();
        Say("FORMATS " + data->formats().join(' '));
        if (mode_ == "directsave")
            directSave(data);
        else if (mode_ == "dbus")
            Say("DBUS " +
                QString::fromUtf8(data->data("application/x-kde-ark-dndextract-service")) + " " +
                QString::fromUtf8(data->data("application/x-kde-ark-dndextract-path")));
        else
            copyFiles(data);
        event->acceptProposedAction();
    }

  private:
    bool wanted(const QMimeData* data) const {
        if (mode_ == "directsave")
            return data->hasFormat("XdndDirectSave0");
        if (mode_ == "dbus")
            return data->hasFormat("application/x-kde-ark-dndextract-service");
        return data->hasUrls();
    }

    void directSave(const QMimeData* data) {
        xcb_connection_t* c = Connection();
        const xcb_window_t source = c ? DragSource(c) : xcb_window_t{XCB_WINDOW_NONE};
        const std::optional<std::string> name = source ? ReadName(c, source) : std::nullopt;
        if (!name || name->empty() || name->find('/') != std::string::npos) {
            Say("REFUSED no valid name offered");
            return;
        }
        const QString file = QDir(folder_).filePath(QString::fromStdString(*name));
        WriteUri(c, source, QUrl::fromLocalFile(file).toEncoded());
        // Asking for the data makes the source answer: S (saved), F (fall back) or E (error).
        const QByteArray answer = data->data("XdndDirectSave0");
        Say("DIRECTSAVE " + QString::fromLatin1(answer) + " " + folder_);
    }

    void copyFiles(const QMimeData* data) {
        int copied = 0;
        for (const QUrl& url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QFileInfo from(url.toLocalFile());
            if (QFile::copy(from.filePath(), QDir(folder_).filePath(from.fileName())))
                ++copied;
        }
        Say("URILIST " + QString::number(copied));
    }

    QString mode_;
    QString folder_;
};

class Source : public QLabel {
  public:
    explicit Source(QStringList files) : files_(std::move(files)) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setText("Drag from here:\n" + files_.join('\n'));
        setStyleSheet("QLabel { background: #f2eadf; border: 2px solid #a6845b; }");
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressedAt_).manhattanLength() <
                QApplication::startDragDistance())
            return;
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& file : files_)
            urls.append(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        Say(QString("DRAGGED ") + (action == Qt::CopyAction ? "copy" : "none"));
    }

  private:
    QStringList files_;
    QPoint pressedAt_;
};

class Offer : public QLabel {
  public:
    explicit Offer(QString name) : name_(std::move(name)) {
        setAlignment(Qt::AlignCenter);
        setText("Drag out:\n" + name_);
        setStyleSheet("QLabel { background: #e4f2df; border: 2px solid #5ba66b; }");
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressedAt_).manhattanLength() <
                QApplication::startDragDistance())
            return;
        kelvo::qt::DragOutOffer offer;
        offer.suggestedName = name_.toStdString();
        kelvo::qt::RunDragOut(this, offer, [](const std::string& folder) {
            Say("NAMED " + QString::fromStdString(folder));
        });
        Say("DRAGGED");
    }

  private:
    QString name_;
    QPoint pressedAt_;
};

[[noreturn]] void Usage() {
    std::fputs(
        "usage: dnd_peer target --folder DIR --mode directsave|urilist|dbus [--caption T] "
        "[--place X,Y,W,H]\n       dnd_peer source [--caption T] [--place X,Y,W,H] FILE...\n"
        "       dnd_peer offer [--caption T] [--place X,Y,W,H] NAME\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes the toolkit's own options (-geometry, -title ...)
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        Usage();
    const QString role = args.takeFirst();
    QString mode = "urilist", folder, title = "DnD Peer";
    QRect geometry(520, 60, 260, 260);
    QStringList files;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if ((arg == "--folder" || arg == "--mode" || arg == "--caption" || arg == "--place") &&
            args.isEmpty())
            Usage();
        if (arg == "--folder")
            folder = QFileInfo(args.takeFirst()).absoluteFilePath();
        else if (arg == "--mode")
            mode = args.takeFirst();
        else if (arg == "--caption")
            title = args.takeFirst();
        else if (arg == "--place") {
            const QStringList n = args.takeFirst().split(',');
            if (n.size() != 4)
                Usage();
            geometry = QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        } else
            files.append(arg);
    }
    std::unique_ptr<QWidget> window;
    if (role == "target" && !folder.isEmpty())
        window = std::make_unique<Target>(mode, folder);
    else if (role == "source" && !files.isEmpty())
        window = std::make_unique<Source>(files);
    else if (role == "offer" && files.size() == 1)
        window = std::make_unique<Offer>(files.front());
    else
        Usage();
    window->setWindowTitle(title);
    window->setGeometry(geometry);
    window->show();
    Say("READY");
    return app.exec();
}
