#pragma once

#include "app/searchdialog.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "stock/inventory/inventorycounts.h"

#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class FieldSteps;

// What the windows of the two count families share: the list of counts, a
// pop-up item on a grid, the typing of a count's lines and the two searches
// that typing opens.
namespace inventory {

// The columns of a list of counts: number, date, user, state and application.
QList<platform::GridColumn> countColumns(bool applied = true);
// A grid over the dataset; a double click or Enter runs `picked`.
platform::DBGrid *countGrid(QWidget *parent, const char *name, platform::Query *query,
                            const QList<platform::GridColumn> &columns, std::function<void()> picked = {});
// A pop-up menu item on the grid.
QAction *popupItem(platform::DBGrid *grid, const char *name, const QString &caption, std::function<void()> handler);

} // namespace inventory

// The typing of one count's lines: product, quantity and counter, each looked
// up when its box is left, and "Inserir" while both are in hand.
class CountTypingWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQtde = nullptr;
    QLineEdit *edtCodFunc = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblEstoque = nullptr;
    QLabel *lblFuncionario = nullptr;
    QLabel *lblQtdeItens = nullptr;
    QLabel *lblInventario = nullptr; // the header bar
    QPushButton *btnInserir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    QAction *ExcluirItem1 = nullptr;

    platform::Query *qryItens = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryFuncionario = nullptr;

    void edtCodProdExit();
    void edtCodFuncExit();
    void edtQtdeExit();
    void btnInserirClick();
    void ExcluirItem1Click();

    qint64 count() const { return m_codinvent; }

protected:
    struct Setup
    {
        const inventory::Family *family;
        QString linesSql;        // names :codinvent
        QString productSearch;   // window names
        QString employeeSearch;
        QString emptyQuantity;   // what an empty quantity box becomes
    };
    CountTypingWindow(QWidget *owner, const Setup &setup);
    // The typing page, for the window to place.
    QWidget *typingPage() const { return m_page; }
    // Reads the count's lines and shows its number and date.
    void selectCount(qint64 codinvent, const QDate &date);
    // After a line went in.
    virtual void lineInserted() {}

private:
    void updateInsert();
    void showLineCount();
    Setup m_setup;
    QWidget *m_page = nullptr;
    FieldSteps *m_steps = nullptr;
    qint64 m_codinvent = 0;
    bool m_product = false;
    bool m_employee = false;
};

// The two name searches of the typing windows: resale products by
// description, employees by name. The pick goes into the typing window's box
// and its step runs again.
class CountProductSearch : public SearchDialog
{
    Q_OBJECT

protected:
    CountProductSearch(QWidget *owner, const char *name, const QString &caption);
};

class CountEmployeeSearch : public SearchDialog
{
    Q_OBJECT

protected:
    CountEmployeeSearch(QWidget *owner, const char *name, const QString &caption);
};
