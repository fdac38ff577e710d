// The container control on the screen: the core's formatted rows in one table model, shown by a
// tree view (details view) or a list view (icon, name and text views). The selection shown is
// always the core's; the user's clicks only ask the core to change it.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/qt/drop_target.h"

class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTimer;
class QTreeView;

namespace kelvo {

class ContainerRowModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Whether the core has the row selected (bool).
    static constexpr int SelectedRole = Qt::UserRole + 1;
    // The record's own text, which the icon, name and text views show (QString).
    static constexpr int RecordTextRole = Qt::UserRole + 2;
    // The record's icon, which the icon, name and text views show (QIcon).
    static constexpr int RecordIconRole = Qt::UserRole + 3;

    using QAbstractTableModel::QAbstractTableModel;

    // Applies a report: appended rows are inserted, replaced ones changed in place, so the views
    // keep their scroll position and long listings stay cheap; a new order moves no row's texts.
    void apply(ContainerSnapshot snapshot);
    // Marks changed without their rows; only the rows whose mark changed are repainted.
    void applySelection(const std::vector<bool>& selection);
    // The record text of a row.
    QString recordText(int row) const;
    std::string_view recordTextView(int row) const;  // UTF-8, as the core sent it
    bool sameColumns(const std::vector<ContainerColumn>& columns) const;

    // A change of more cells than this is not told cell by cell (dataChanged makes a view ask
    // for the place of every cell in the range) but by manyRowsChanged.
    static constexpr std::size_t kMostCellsChanged = 200;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    // The order or the marks of many rows changed, not their texts' sizes: the view that shows
    // them repaints what is in sight.
    void manyRowsChanged();

  private:
    std::size_t stored(int row) const { return order_[static_cast<std::size_t>(row)]; }
    // Rows `first` to `last` show something else in every column.
    void rowsChanged(std::size_t first, std::size_t last, const QList<int>& roles = {});
    // Replaces the rows from `from` on with the report's.
    void replaceRows(std::size_t from, ContainerRows rows);

    std::vector<ContainerColumn> columns_;
    // The rows as they came; order_[i] is the stored row shown at row i.
    ContainerRows rows_;
    std::vector<std::uint32_t> order_;
};

class ContainerWidget : public QWidget {
    Q_OBJECT

  public:
    ContainerWidget(HWND hwnd, QWidget* parent);

    void apply(ContainerSnapshot snapshot);

    QTreeView* treeView() const { return tree_; }
    QListView* listView() const { return list_; }
    // The view that the current view attributes show.
    QAbstractItemView* currentView() const;
    ContainerRowModel* rowModel() const { return model_; }

    // The program's answer to the latest drag over the container.
    void dropAnswer(USHORT indicator) { drops_.answer(indicator); }
    const DropTarget& dropTarget() const { return drops_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Shows a report at once.
    void showReport(ContainerSnapshot snapshot);
    // Shows the appended rows held back, if any.
    void showHeld();
    void setUpView(QAbstractItemView* view);
    void attach(QAbstractItemView* view);
    void detach(QAbstractItemView* view);
    void fitColumns();
    // Sizes the list views' items for the widest record text from row `from` on (0: all).
    void measureWidest(int from);
    int estimateWidth(std::string_view text, const QFontMetrics& metrics);
    void showView(ULONG attributes);
    void select(int row, Qt::KeyboardModifiers modifiers);
    void enter(int row);
    // The mouse on a view's viewport: a press on a row, and a move of the pressed mouse that
    // starts dragging it. True when the event is taken.
    bool pressRow(QAbstractItemView* view, QMouseEvent* mouse);
    bool moveMouse(QMouseEvent* mouse);
    void releaseMouse();

    const HWND hwnd_;
    ContainerRowModel* model_;
    QTreeView* tree_;
    QListView* list_;
    QStackedLayout* stack_;
    QTimer* holdTimer_;
    std::unique_ptr<ContainerSnapshot> held_;  // appended rows not shown yet
    std::chrono::steady_clock::time_point appendedAt_;
    ULONG attributes_ = ~0u;   // none shown yet
    bool widestKnown_ = true;  // the list views' item size is measured for the rows there are
    bool applying_ = false;    // the core's report is being shown
    int clickedRow_ = -1;      // the row a click just made current
    // A press on a row that may become a drag: the row, where the press was, whether its
    // Ctrl-toggle waits for the release (a drag of the marked rows keeps them marked), and
    // whether the drag was asked for.
    int pressedRow_ = -1;
    QPoint pressedAt_;
    bool toggleOnRelease_ = false;
    bool dragAsked_ = false;
    DropTarget drops_;
    bool keyMoving_ = false;                  // a key press is being handled by the view
    QMetaObject::Connection currentChanged_;  // of the view that holds the rows
    std::vector<int> columnWidths_;           // the details view's, while it holds no rows
    std::array<int, 128> advances_{};         // of the list views' font, -1 when not measured
    QFont advancesFont_;
    int widestEstimate_ = 0;
};

}  // namespace kelvo
