#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QPointer>
#include <QTableView>

#include <optional>

#include <functional>
#include <vector>

namespace platform {

class Query;

// One grid column over a dataset field. Empty caption, alignment or format
// take the field's display label, alignment and display format.
struct GridColumn
{
    QString field;
    QString caption;
    int width = -1; // pixels; -1 keeps the view's default
    Qt::Alignment alignment = {};
    QString format;        // platform::FormatFloat mask for numeric fields
    bool readOnly = false; // on an editable grid: this column takes no typing
    bool bold = false;     // the column's texts in bold, whatever the row's style
    QBrush background;     // the column's own colour where the row gives none
};

// Colours of one grid row; an empty brush keeps the view's own.
struct RowStyle
{
    QBrush background;
    QBrush foreground;
    bool strikeOut = false; // the row's texts struck through
    bool bold = false;
};

// A grid's model over a Query's visible rows. Display text goes through the
// field's display format; Qt::UserRole gives the raw value for sorting and
// totals. Sorting happens in the dataset itself, so its cursor and the grid
// stay on the same row.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetModel(Query *query, QObject *parent = nullptr);

    Query *query() const { return m_query; }
    // Empty list: every field in the dataset's order, titled by its display label.
    void setColumns(const QList<GridColumn> &columns);
    // The columns in use, with the field's own settings filled in.
    QList<GridColumn> columns() const;
    int fieldIndex(int column) const; // the dataset's field index; -1 when absent

    // Called with the dataset reading row `row` (its fields give that row's
    // values) and the row number, for alternating colours.
    std::function<RowStyle(const Query &query, int row)> rowStyle;

    // A title click: ascending, then descending when already ascending.
    void titleClicked(int column);
    // The field's values on the given grid rows, in the order given.
    QVariantList valuesOf(const QList<int> &rows, const QString &field) const;

    // Cells take typing (see DBGrid::setEditable).
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A typed cell goes into its field as a bound edit's text does: numbers with
    // the decimal comma and thousands dots, dates as dd/mm/yyyy; text that does
    // not read as the field's type is refused with a message and changes nothing.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Rows read so far; a paged dataset reads its next page as the view
    // reaches them.
    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

Q_SIGNALS:
    // The dataset's cursor moved to this grid row (-1: none).
    void currentRowChanged(int row);

private:
    GridColumn columnAt(int column) const;
    GridColumn resolveColumn(int column) const;
    int resolveFieldIndex(int column) const;
    // Each column with its field's settings and the field's index, worked out
    // once for the dataset's fields as they are (a grid asks for every cell
    // and role): nullptr for a column out of range.
    struct ResolvedColumn
    {
        GridColumn column;
        int field = -1;
    };
    const ResolvedColumn *resolved(int column) const;

    QPointer<Query> m_query;
    QList<GridColumn> m_columns;
    mutable std::vector<ResolvedColumn> m_resolved;
    mutable quint64 m_resolvedFor = 0; // the dataset's fieldsVersion(); 0: none
    bool m_editable = false;
    bool m_startsEdit = false;
    QPersistentModelIndex m_refused; // the cell whose last typing was refused

    friend class DBGrid;
};

// A data-bound grid: one row selected at a time unless the screen chooses
// another selection mode, read-only unless made editable, title click sorts.
// Clicking a row moves the dataset; moving the dataset moves the selection.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget *parent = nullptr);

    // The grid makes its own model for the dataset.
    void setDataset(Query *query, const QList<GridColumn> &columns = {});
    DatasetModel *datasetModel() const { return m_model; }
    // Cells edited in place (a key or a double click on the cell): typing a
    // cell puts the dataset's row into Edit (as a bound edit does when the
    // dataset allows it, or always with startsEdit), leaving the row posts it.
    // Columns marked readOnly stay closed.
    void setEditable(bool on, bool startsEdit = false);
    Query *dataset() const;
    // The field's values on the selected rows, top to bottom.
    QVariantList selectedValues(const QString &field) const;

Q_SIGNALS:
    void rowDoubleClicked();
    void enterPressed();

public:
    using QTableView::edit;
    void doItemsLayout() override;
    void reset() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A cell of a number column a person types into (one with a rule: a
    // code has none) takes its figure's keys as every figure field does
    // (platform::decimalKey), the key that opens it too.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Typing left for "Cancelar" or "Sair" is given up without a word; a
    // refused cell keeps its editor, and what was typed, to be mended (Esc
    // gives it up).
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    void followDataset(int row);
    std::optional<char16_t> figureMark(const QModelIndex &index) const;
    void applyColumnWidths();

    // What the last layout laid out: rows added after the last of them, and
    // nothing else changed, are laid out without drawing the rows above again.
    struct LaidOut
    {
        int rows = -1;
        int columns = -1;
        QSize viewport;
        int horizontal = 0;
        int vertical = 0;
        bool operator==(const LaidOut &) const = default;
    };
    LaidOut laidOut() const;
    LaidOut m_laidOut;
    int m_appendedFrom = -1; // the first row added since, -1: none, or more than rows added

    DatasetModel *m_model = nullptr;
    bool m_syncing = false;
    bool m_editable = false;
    bool m_startsEdit = false;
    QStringList m_widthsFor;
};

} // namespace platform
