// The container control on the screen: the core's formatted rows in one table model, shown by a
// tree view (details view) or a list view (icon, name and text views). The selection shown is
// always the core's; the user's clicks only ask the core to change it.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "platform/display/display.h"

class QAbstractItemView;
class QListView;
class QStackedLayout;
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
    // keep their scroll position and long listings stay cheap.
    void apply(const ContainerSnapshot& snapshot);
    // Marks changed without their rows; only the rows whose mark changed are repainted.
    void applySelection(const std::vector<bool>& selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<ContainerColumn> columns_;
    std::vector<ContainerRow> rows_;
};

class ContainerWidget : public QWidget {
    Q_OBJECT

  public:
    ContainerWidget(HWND hwnd, QWidget* parent);

    void apply(const ContainerSnapshot& snapshot);

    QTreeView* treeView() const { return tree_; }
    QListView* listView() const { return list_; }
    // The view that the current view attributes show.
    QAbstractItemView* currentView() const;
    ContainerRowModel* rowModel() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setUpView(QAbstractItemView* view);
    void fitColumns();
    void showView(ULONG attributes);
    void select(int row, Qt::KeyboardModifiers modifiers);
    void enter(int row);

    const HWND hwnd_;
    ContainerRowModel* model_;
    QTreeView* tree_;
    QListView* list_;
    QStackedLayout* stack_;
    ULONG attributes_ = ~0u;  // none shown yet
    bool applying_ = false;   // the core's report is being shown
    int clickedRow_ = -1;     // the row a click just made current
    bool keyMoving_ = false;  // a key press is being handled by the view
};

}  // namespace kelvo
