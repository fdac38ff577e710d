#include "platform/display/qt/container_widget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/core/container_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/resource_images.h"

namespace kelvo {

namespace {

// The icon of a record whose pointer has no image.
QIcon PlaceholderIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

// A record's icon: its pointer's image.
QIcon RowIcon(HPOINTER pointer) {
    QIcon icon = PointerIcon(pointer);
    return icon.isNull() ? PlaceholderIcon() : icon;
}

// The widest text an item of the icon view makes room for; longer texts are elided.
constexpr int kIconViewMaxTextWidth = 200;

// Appended rows held back while a list view shows: at least this long, and a millisecond more
// per this many rows shown.
constexpr long long kHoldAtLeastMs = 50;
constexpr long long kRowsPerHeldMillisecond = 2000;

// Items the list views lay out per turn of the event loop. Qt's own batch of 100 makes a
// million rows take ten thousand turns, each with its own repaint, for every relayout; items of
// one size are laid out in well under a millisecond per this many.
constexpr int kListLayoutBatch = 20000;

// While a listing has fewer rows than this, appended rows fit the details view's columns to
// their contents again (about the rows a column measures); after that the widths stay.
constexpr int kFitColumnsBelowRows = 1000;

// Draws the core's selection (the view itself selects nothing) and, in the list views, the
// record's own text with or without its icon.
class RowDelegate : public QStyledItemDelegate {
  public:
    RowDelegate(bool recordText, QObject* parent)
        : QStyledItemDelegate(parent), recordText_(recordText) {}

    void setShowIcon(bool show) { showIcon_ = show; }
    // The icon view: each item's icon above its text, both centred.
    void setIconsAbove(bool above) { iconsAbove_ = above; }

    // The list views give every item one size, which they ask for with a single sample row:
    // sized for the widest record text, no item cuts its text short.
    const QString& widestText() const { return widest_; }
    int widestSlack() const { return slack_; }
    // `slack`: pixels that a text may need beyond the widest one's own width.
    void setWidestText(QString text, int slack) {
        widest_ = std::move(text);
        slack_ = slack;
    }

    // A text cut short by its column shows whole in a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const int room = view->visualRect(index).width();
        if (!opt.text.isEmpty() && sizeHint(option, index).width() > room) {
            QToolTip::showText(event->globalPos(), opt.text, view->viewport(),
                               view->visualRect(index));
        } else {
            QToolTip::hideText();
        }
        return true;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!recordText_) {
            return QStyledItemDelegate::sizeHint(option, index);
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        int slack = 0;
        if (opt.fontMetrics.horizontalAdvance(widest_) >
            opt.fontMetrics.horizontalAdvance(opt.text)) {
            opt.text = widest_;
            slack = slack_;
        }
        if (opt.decorationPosition == QStyleOptionViewItem::Top) {
            opt.text = opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, kIconViewMaxTextWidth);
            slack = 0;
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        size.rwidth() += slack;
        return size;
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(ContainerRowModel::SelectedRole).toBool()) {
            option->state |= QStyle::State_Selected;
        } else {
            option->state &= ~QStyle::State_Selected;
        }
        if (!recordText_) {
            return;
        }
        // Column 0 may be the icon column, which has no text of its own.
        option->text = index.data(ContainerRowModel::RecordTextRole).toString();
        option->features |= QStyleOptionViewItem::HasDisplay;
        if (iconsAbove_) {
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->displayAlignment = Qt::AlignCenter;
            option->showDecorationSelected = false;
            if (const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
                view != nullptr && !view->iconSize().isValid()) {
                const int side =
                    view->style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, view);
                option->decorationSize = QSize(side, side);
            }
        }
        if (option->decorationPosition != QStyleOptionViewItem::Top) {
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;  // else under the icon
        }
        if (showIcon_) {
            option->icon = index.data(ContainerRowModel::RecordIconRole).value<QIcon>();
            option->features |= QStyleOptionViewItem::HasDecoration;
        } else {
            option->icon = QIcon();
            option->features &= ~QStyleOptionViewItem::HasDecoration;
        }
    }

  private:
    const bool recordText_;
    bool showIcon_ = true;
    bool iconsAbove_ = false;
    QString widest_;
    int slack_ = 0;
};

}  // namespace

// ---- The rows.

void ContainerRowModel::replaceRows(std::size_t from, ContainerRows rows) {
    if (from == 0) {
        // Taken over whole: a million rows are never copied.
        rows_ = std::move(rows);
        order_.resize(rows_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) {
            order_[i] = static_cast<std::uint32_t>(i);
        }
        return;
    }
    if (false) {
    } else if (from < order_.size()) {
        // Rare (no report does it today): the rows kept are stored again in their shown order.
        ContainerRows kept;
        for (std::size_t i = 0; i < from; ++i) {
            kept.appendFrom(rows_, order_[i]);
        }
        rows_ = std::move(kept);
        order_.resize(from);
        for (std::size_t i = 0; i < from; ++i) {
            order_[i] = static_cast<std::uint32_t>(i);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        order_.push_back(static_cast<std::uint32_t>(rows_.size()));
        rows_.appendFrom(rows, i);
    }
}

void ContainerRowModel::apply(ContainerSnapshot snapshot) {
    if (!snapshot.order.empty() && snapshot.order.size() == order_.size()) {
        std::vector<std::uint32_t> order;
        order.reserve(order_.size());
        for (std::uint32_t from : snapshot.order) {
            order.push_back(from < order_.size() ? order_[from] : 0);
        }
        order_ = std::move(order);
        if (!order_.empty()) {
            rowsChanged(0, order_.size() - 1);
        }
    }
    if (snapshot.columns.size() != columns_.size()) {
        // New columns are rare (the listing sets them up once): start over.
        beginResetModel();
        columns_ = snapshot.columns;
        replaceRows(snapshot.reset ? 0 : std::min(snapshot.firstRow, order_.size()),
                    std::move(snapshot.rows));
        endResetModel();
        applySelection(snapshot.selection);
        return;
    }
    bool titlesChanged = false;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        titlesChanged = titlesChanged || columns_[i].title != snapshot.columns[i].title ||
                        columns_[i].flData != snapshot.columns[i].flData;
    }
    columns_ = snapshot.columns;
    if (titlesChanged && !columns_.empty()) {
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
    }

    const std::size_t from = snapshot.reset ? 0 : std::min(snapshot.firstRow, order_.size());
    const std::size_t count = from + snapshot.rows.size();
    if (order_.size() > count) {
        beginRemoveRows({}, static_cast<int>(count), static_cast<int>(order_.size()) - 1);
        order_.resize(count);
        endRemoveRows();
    }
    // Rows that stay are changed in place, so the views keep their scroll position; the
    // others are inserted.
    const std::size_t kept = order_.size();
    if (count > kept) {
        beginInsertRows({}, static_cast<int>(kept), static_cast<int>(count) - 1);
    }
    replaceRows(from, std::move(snapshot.rows));
    if (count > kept) {
        endInsertRows();
    }
    if (kept > from) {
        emit dataChanged(index(static_cast<int>(from), 0),
                         index(static_cast<int>(kept) - 1, columnCount() - 1));
    }
    applySelection(snapshot.selection);
}

void ContainerRowModel::applySelection(const std::vector<bool>& selection) {
    const std::size_t n = std::min(selection.size(), order_.size());
    std::size_t first = n;
    std::size_t last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (rows_.selected(order_[i]) != selection[i]) {
            rows_.setSelected(order_[i], selection[i]);
            first = std::min(first, i);
            last = i;
        }
    }
    if (first < n) {
        rowsChanged(first, last, {SelectedRole});
    }
}

void ContainerRowModel::rowsChanged(std::size_t first, std::size_t last, const QList<int>& roles) {
    const auto columns = static_cast<std::size_t>(columnCount());
    if ((last - first + 1) * columns > kMostCellsChanged) {
        emit manyRowsChanged();
        return;
    }
    emit dataChanged(index(static_cast<int>(first), 0),
                     index(static_cast<int>(last), static_cast<int>(columns) - 1), roles);
}

std::string_view ContainerRowModel::recordTextView(int row) const {
    return rows_.text(stored(row));
}

QString ContainerRowModel::recordText(int row) const {
    const std::string_view text = rows_.text(stored(row));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool ContainerRowModel::sameColumns(const std::vector<ContainerColumn>& columns) const {
    return std::equal(columns.begin(), columns.end(), columns_.begin(), columns_.end(),
                      [](const ContainerColumn& a, const ContainerColumn& b) {
                          return a.title == b.title && a.flData == b.flData && a.width == b.width;
                      });
}

int ContainerRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ContainerRowModel::columnCount(const QModelIndex& parent) const {
    // The list views show column 0, which must exist even without detail columns.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

QVariant ContainerRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::size_t row = stored(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    const ULONG flData = column < columns_.size() ? columns_[column].flData : 0;
    switch (role) {
        case Qt::DisplayRole: {
            if ((flData & CFA_BITMAPORICON) != 0 || column >= rows_.cellCount(row)) {
                return {};
            }
            const std::string_view cell = rows_.cell(row, column);
            return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
        }
        case Qt::DecorationRole:
            return (flData & CFA_BITMAPORICON) != 0 ? QVariant(RowIcon(rows_.icon(row)))
                                                    : QVariant();
        case Qt::TextAlignmentRole:
            if ((flData & CFA_RIGHT) != 0) {
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            }
            if ((flData & CFA_CENTER) != 0) {
                return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
            }
            return {};
        case SelectedRole:
            return rows_.selected(row);
        case RecordTextRole:
            return recordText(index.row());
        case RecordIconRole:
            return RowIcon(rows_.icon(row));
        default:
            return {};
    }
}

QVariant ContainerRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
        return {};
    }
    return QString::fromStdString(columns_[static_cast<std::size_t>(section)].title);
}

// ---- The widget.

ContainerWidget::ContainerWidget(HWND hwnd, QWidget* parent)
    : QWidget(parent),
      hwnd_(hwnd),
      model_(new ContainerRowModel(this)),
      tree_(new QTreeView(this)),
      list_(new QListView(this)),
      stack_(new QStackedLayout(this)),
      holdTimer_(new QTimer(this)),
      drops_(hwnd) {
    advances_.fill(-1);
    // Files dragged over any view land here: the views themselves take no drops.
    setAcceptDrops(true);
    connect(model_, &ContainerRowModel::manyRowsChanged, this,
            [this] { currentView()->viewport()->update(); });
    holdTimer_->setSingleShot(true);
    connect(holdTimer_, &QTimer::timeout, this, [this] { showHeld(); });
    stack_->setContentsMargins(0, 0, 0, 0);
    tree_->setUniformRowHeights(true);  // long listings stay smooth
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setAllColumnsShowFocus(true);
    // The columns keep the widths that fit them; a wider view leaves room on the right rather
    // than moving the last column's right-aligned numbers away from its title.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree_->header()->setTextElideMode(Qt::ElideRight);
    tree_->setTextElideMode(Qt::ElideRight);
    // A click on a title asks the program to sort by that column; the view sorts nothing itself.
    tree_->header()->setSectionsClickable(true);
    tree_->header()->setSortIndicatorShown(false);
    connect(tree_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        WinPostMsg(hwnd_, WMP_CNRCOLUMNCLICK, MPFROMLONG(static_cast<ULONG>(column)), nullptr);
    });
    tree_->setItemDelegate(new RowDelegate(false, tree_));
    list_->setUniformItemSizes(true);
    list_->setLayoutMode(QListView::Batched);
    list_->setBatchSize(kListLayoutBatch);
    list_->setItemDelegate(new RowDelegate(true, list_));
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(tree_), static_cast<QAbstractItemView*>(list_)}) {
        setUpView(view);
        stack_->addWidget(view);
    }
    setFocusProxy(tree_);
    showView(CV_ICON);
}

void ContainerWidget::setUpView(QAbstractItemView* view) {
    // The core owns the selection; the view only shows it.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { enter(index.row()); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) {
        QModelIndex index = view->indexAt(pos);
        LONG row = index.isValid() ? index.row() : -1;
        // The program opens its menu where the pointer is: the pointer is where this request
        // came from (also when the keyboard asked).
        QPoint global = view->viewport()->mapToGlobal(pos);
        QScreen* screen = QGuiApplication::primaryScreen();
        int height = screen != nullptr ? screen->geometry().height() : 768;
        SetPointerPosition(POINTL{global.x(), height - 1 - global.y()});
        WinPostMsg(hwnd_, WMP_CNRCONTEXTMENU, MPFROMLONG(static_cast<ULONG>(row)), nullptr);
    });
}

// Only the view on show holds the rows: a view lays out all of its rows again whenever rows are
// appended, and a hidden one would do it for nothing, over and over, through a long listing.
void ContainerWidget::attach(QAbstractItemView* view) {
    if (view->model() == model_) {
        return;
    }
    view->setModel(model_);
    // Keyboard moves of the cursor select as a click would; clicks report themselves.
    currentChanged_ = connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                              [this](const QModelIndex& current) {
                                  if (applying_ || !current.isValid()) {
                                      return;
                                  }
                                  if (current.row() == clickedRow_) {
                                      clickedRow_ = -1;
                                      return;
                                  }
                                  // Only a key moves the marks: Qt also makes a row current when
                                  // the view gets the focus, which must not mark anything.
                                  if (!std::exchange(keyMoving_, false)) {
                                      return;
                                  }
                                  Qt::KeyboardModifiers modifiers =
                                      QApplication::keyboardModifiers();
                                  if ((modifiers & Qt::ControlModifier) == 0) {
                                      select(current.row(), modifiers);
                                  }
                              });
    if (view != tree_) {
        return;
    }
    if (static_cast<int>(columnWidths_.size()) == model_->columnCount()) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            tree_->setColumnWidth(column, columnWidths_[static_cast<std::size_t>(column)]);
        }
    } else {
        fitColumns();
    }
}

void ContainerWidget::detach(QAbstractItemView* view) {
    if (view->model() != model_) {
        return;
    }
    if (view == tree_) {
        // The widths the columns were given, or that the user set, come back with the rows.
        columnWidths_.clear();
        for (int column = 0; column < model_->columnCount(); ++column) {
            columnWidths_.push_back(tree_->columnWidth(column));
        }
    }
    disconnect(currentChanged_);
    view->setModel(nullptr);
}

QAbstractItemView* ContainerWidget::currentView() const {
    return static_cast<QAbstractItemView*>(stack_->currentWidget());
}

void ContainerWidget::apply(ContainerSnapshot snapshot) {
    // The list views lay out every item again for each batch of appended rows: while one shows,
    // appended rows are held back and shown together, at most once per interval that grows with
    // the rows (so that laying them out stays a small share of the time, however many there are).
    const bool appendOnly =
        !snapshot.reset && snapshot.order.empty() && (snapshot.viewAttributes & CV_DETAIL) == 0 &&
        (snapshot.viewAttributes == attributes_) && model_->sameColumns(snapshot.columns);
    const std::size_t shown = static_cast<std::size_t>(model_->rowCount());
    if (held_ && appendOnly && snapshot.firstRow == held_->firstRow + held_->rows.size()) {
        for (std::size_t i = 0; i < snapshot.rows.size(); ++i) {
            held_->rows.appendFrom(snapshot.rows, i);
        }
        if (!snapshot.selection.empty()) {
            held_->selection = std::move(snapshot.selection);
        }
        return;
    }
    showHeld();
    const auto interval = std::chrono::milliseconds(kHoldAtLeastMs + static_cast<long long>(shown) /
                                                                         kRowsPerHeldMillisecond);
    const auto since = std::chrono::steady_clock::now() - appendedAt_;
    if (appendOnly && snapshot.firstRow == shown && since < interval) {
        held_ = std::make_unique<ContainerSnapshot>(std::move(snapshot));
        holdTimer_->start(static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(interval - since).count()));
        return;
    }
    if (!snapshot.rows.empty()) {
        appendedAt_ = std::chrono::steady_clock::now();
    }
    showReport(std::move(snapshot));
}

void ContainerWidget::showHeld() {
    holdTimer_->stop();
    if (held_) {
        std::unique_ptr<ContainerSnapshot> held = std::move(held_);
        appendedAt_ = std::chrono::steady_clock::now();
        showReport(std::move(*held));
    }
}

void ContainerWidget::showReport(ContainerSnapshot snapshot) {
    applying_ = true;
    const int before = model_->rowCount();
    const int firstChanged =
        snapshot.reset ? 0 : static_cast<int>(std::min<std::size_t>(snapshot.firstRow, before));
    const bool rowsChanged = snapshot.reset || !snapshot.rows.empty() ||
                             snapshot.firstRow < static_cast<std::size_t>(before);
    const ULONG attributes = snapshot.viewAttributes;
    model_->apply(std::move(snapshot));
    const int after = model_->rowCount();

    // The list views size their items for the widest record text. The details view needs no
    // such measure: with a million rows it would hold up the screen for seconds, so it is taken
    // only when a list view shows (a new order changes no text).
    if (rowsChanged) {
        if ((attributes & CV_DETAIL) != 0) {
            widestKnown_ = false;
        } else if (widestKnown_ && firstChanged == before && after >= before) {
            measureWidest(before);
        } else {
            measureWidest(0);
        }
    }

    if (after > before && before < kFitColumnsBelowRows) {
        if (tree_->model() == model_) {
            fitColumns();
        } else {
            columnWidths_.clear();  // fitted when the details view shows
        }
    }
    showView(attributes);
    applying_ = false;
}

// Shaping every record text would take seconds for a million rows: a text's width is taken as
// the sum of its characters' advances (measured once per character), and only the widest text
// by that sum is measured whole. Kerning makes a text at most a little narrower than the sum, so
// the items keep room for the sum.
int ContainerWidget::estimateWidth(std::string_view text, const QFontMetrics& metrics) {
    int width = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= advances_.size()) {
            return metrics.horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        }
        int& advance = advances_[byte];
        if (advance < 0) {
            advance = metrics.horizontalAdvance(QChar(byte));
        }
        width += advance;
    }
    return width;
}

void ContainerWidget::measureWidest(int from) {
    auto* delegate = static_cast<RowDelegate*>(list_->itemDelegate());
    const QFontMetrics metrics = list_->fontMetrics();
    if (list_->font() != advancesFont_) {
        advances_.fill(-1);
        advancesFont_ = list_->font();
        from = 0;
    }
    int best = from == 0 ? -1 : widestEstimate_;
    int bestRow = -1;
    for (int row = from; row < model_->rowCount(); ++row) {
        if (int width = estimateWidth(model_->recordTextView(row), metrics); width > best) {
            best = width;
            bestRow = row;
        }
    }
    widestKnown_ = true;
    if (from != 0 && bestRow < 0) {
        return;  // none wider than before
    }
    QString widest = bestRow >= 0 ? model_->recordText(bestRow) : QString();
    widestEstimate_ = std::max(best, 0);
    const int slack = std::max(0, widestEstimate_ - metrics.horizontalAdvance(widest));
    if (widest != delegate->widestText() || slack != delegate->widestSlack()) {
        delegate->setWidestText(widest, slack);
        if (currentView() == list_) {
            list_->doItemsLayout();
        }
    }
}

void ContainerWidget::fitColumns() {
    // No column takes more than half the view: a very long name leaves the others in sight and
    // shows elided, whole in its tooltip. The user may resize every column afterwards.
    const int widest = std::max(tree_->viewport()->width(), width()) / 2;
    for (int column = 0; column < model_->columnCount(); ++column) {
        tree_->resizeColumnToContents(column);
        if (widest > 0 && tree_->columnWidth(column) > widest) {
            tree_->setColumnWidth(column, widest);
        }
    }
}

void ContainerWidget::showView(ULONG attributes) {
    if (attributes == attributes_) {
        return;
    }
    attributes_ = attributes;
    if ((attributes & CV_DETAIL) != 0) {
        detach(list_);
        attach(tree_);
        tree_->header()->setVisible((attributes & CA_DETAILSVIEWTITLES) != 0);
        stack_->setCurrentWidget(tree_);
        setFocusProxy(tree_);
        return;
    }
    detach(tree_);
    attach(list_);
    const bool named = (attributes & (CV_NAME | CV_TEXT)) != 0;
    // The icon view too is a list of items in rows: Qt's own icon mode keeps a position and a
    // place in a search tree for every item, some 150 bytes each, far more than a row's texts.
    // The delegate puts the icons above the texts instead.
    list_->setViewMode(QListView::ListMode);
    // Every property the modes differ in is set each time: once set, QListView keeps it through
    // later mode changes, and the icon view would go on flowing in columns after the name view.
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    if (named) {
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping((attributes & CV_FLOW) != 0);
    } else {
        list_->setFlow(QListView::LeftToRight);  // rows of icons, scrolled up and down
        list_->setWrapping(true);
    }
    auto* delegate = static_cast<RowDelegate*>(list_->itemDelegate());
    delegate->setShowIcon((attributes & CV_TEXT) == 0);
    delegate->setIconsAbove(!named);
    if (!widestKnown_) {
        measureWidest(0);
    }
    // Shown first: the stack sizes only its current widget, and the items are laid out for the
    // size the view has now, not the one it had when it was last shown.
    stack_->setCurrentWidget(list_);
    setFocusProxy(list_);
    list_->doItemsLayout();
}

void ContainerWidget::select(int row, Qt::KeyboardModifiers modifiers) {
    USHORT mode = 0;
    if ((modifiers & Qt::ControlModifier) != 0) {
        mode = 1;
    } else if ((modifiers & Qt::ShiftModifier) != 0) {
        mode = 2;
    }
    WinPostMsg(hwnd_, WMP_CNRSELECT, MPFROMLONG(static_cast<ULONG>(row)), MPFROM2SHORT(mode, 0));
}

void ContainerWidget::enter(int row) {
    if (row >= 0) {
        WinPostMsg(hwnd_, WMP_CNRENTER, MPFROMLONG(static_cast<ULONG>(row)), nullptr);
    }
}

bool ContainerWidget::pressRow(QAbstractItemView* view, QMouseEvent* mouse) {
    pressedRow_ = -1;
    toggleOnRelease_ = false;
    dragAsked_ = false;
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    if (mouse->button() != Qt::LeftButton || !index.isValid()) {
        return false;
    }
    clickedRow_ = index.row();  // the view makes it current: not a keyboard move
    pressedRow_ = index.row();
    pressedAt_ = mouse->position().toPoint();
    const bool marked = index.data(ContainerRowModel::SelectedRole).toBool();
    if ((mouse->modifiers() & Qt::ControlModifier) != 0 && marked) {
        toggleOnRelease_ = true;  // Ctrl and a drag take the marked rows out as they are
    } else {
        select(index.row(), mouse->modifiers());
    }
    return false;
}

bool ContainerWidget::moveMouse(QMouseEvent* mouse) {
    if (pressedRow_ < 0 || (mouse->buttons() & Qt::LeftButton) == 0) {
        return false;
    }
    if (dragAsked_) {
        return true;
    }
    if ((mouse->position().toPoint() - pressedAt_).manhattanLength() <
        QApplication::startDragDistance()) {
        return false;
    }
    // The program decides from the keys whether the marked rows are dragged.
    dragAsked_ = true;
    toggleOnRelease_ = false;
    SetKeyDown(VK_CTRL, (mouse->modifiers() & Qt::ControlModifier) != 0);
    const QPointF global = mouse->globalPosition();
    QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen != nullptr ? screen->geometry().height() : 768;
    SetPointerPosition(
        POINTL{static_cast<LONG>(global.x()), static_cast<LONG>(height - 1 - global.y())});
    WinPostMsg(hwnd_, WMP_CNRINITDRAG, MPFROMLONG(static_cast<ULONG>(pressedRow_)), nullptr);
    return true;
}

void ContainerWidget::releaseMouse() {
    clickedRow_ = -1;
    if (toggleOnRelease_ && pressedRow_ >= 0) {
        select(pressedRow_, Qt::ControlModifier);
    }
    pressedRow_ = -1;
    toggleOnRelease_ = false;
    dragAsked_ = false;
}

void ContainerWidget::dragEnterEvent(QDragEnterEvent* event) {
    drops_.enter(event);
}

void ContainerWidget::dragMoveEvent(QDragMoveEvent* event) {
    drops_.move(event);
}

void ContainerWidget::dragLeaveEvent(QDragLeaveEvent*) {
    drops_.leave();
}

void ContainerWidget::dropEvent(QDropEvent* event) {
    drops_.drop(event);
}

bool ContainerWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (view == nullptr && watched->parent() != nullptr) {
        view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (view != nullptr && view->viewport() != watched) {
            view = nullptr;
        }
        if (view != nullptr && event->type() == QEvent::MouseButtonPress) {
            return pressRow(view, static_cast<QMouseEvent*>(event));
        }
        if (view != nullptr && event->type() == QEvent::MouseMove) {
            return moveMouse(static_cast<QMouseEvent*>(event));
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            releaseMouse();
        }
        return false;
    }
    if (view != nullptr && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enter(view->currentIndex().row());
            return true;
        }
        keyMoving_ = true;  // the view handles the key next and may move the current row
    } else if (view != nullptr && event->type() == QEvent::FocusIn) {
        keyMoving_ = false;
    }
    return false;
}

}  // namespace kelvo
